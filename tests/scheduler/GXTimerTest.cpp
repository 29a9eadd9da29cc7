#include <algorithm>

#include "tests/harness/GXLogCapture.h"
#include "tests/scheduler/SchedulerProbe.h"

using namespace gx;
using namespace gx::test;

namespace {

TEST_F(SchedulerTest, FirstTimerTickOnlyInitialises)
{
    Probe* x = probe("X");
    // Neither a zero interval nor a zero delay fires on the first frame.
    scheduler->scheduleSelector(sel(&Probe::a), x, 0, kGXRepeatForever, 0, false);
    scheduler->scheduleSelector(sel(&Probe::b), x, 0, 0, 0, false);
    EXPECT_EQ(frame(5), Events{});
    EXPECT_EQ(frame(0.5f), (Events{"X.a(0.5)", "X.b(0.5)"}));
    EXPECT_EQ(frame(0.5f), (Events{"X.a(0.5)"}));
}

TEST_F(SchedulerTest, RepeatRFiresRPlusOneTimesThenReleasesTheTarget)
{
    struct Case {
        unsigned int repeat;
        float interval;
        float delay;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0.5f, 0}, {3, 0.5f, 0}, {2, 1.0f, 1.5f}, {0, 0, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "repeat " << c.repeat << " delay " << c.delay);
        Probe* x = probe("X");
        scheduler->scheduleSelector(sel(&Probe::a), x, c.interval, c.repeat, c.delay, false);
        log.clear();
        for (int i = 0; i < 40; ++i) {
            scheduler->update(0.5f);
        }
        EXPECT_EQ(log.size(), c.repeat + 1);
        EXPECT_EQ(x->retainCount(), 1u) << "the finished timer's group still holds its target";
    }
}

TEST_F(SchedulerTest, DelayCarriesItsExcessOverAndIntervalDropsIt)
{
    Probe* x = probe("X");
    scheduler->scheduleSelector(sel(&Probe::a), x, 1.0f, kGXRepeatForever, 1.0f, false);
    log.clear();
    for (int i = 0; i < 7; ++i) {
        scheduler->update(0.75f);
    }
    // 0.75 + 0.75 passes the delay with 0.5 over; 0.5 + 0.75 reaches the interval;
    // that excess is dropped, so the next firing needs two whole frames.
    EXPECT_EQ(log, (Events{"X.a(1.5)", "X.a(1.25)", "X.a(1.5)"}));
}

TEST_F(SchedulerTest, IntervalTimerDropsItsExcess)
{
    Probe* x = probe("X");
    scheduler->scheduleSelector(sel(&Probe::a), x, 1.0f, 3, 0, false);
    log.clear();
    for (int i = 0; i < 9; ++i) {
        scheduler->update(0.75f);
    }
    EXPECT_EQ(log, (Events{"X.a(1.5)", "X.a(1.5)", "X.a(1.5)", "X.a(1.5)"}));
}

// Timer a is removed from a's own callback or from the later b's; either way
// the walk goes on with the timer after the caller.
TEST_F(SchedulerTest, TimerUnschedulingItselfOrAnEarlierOneDoesNotSkipTheNext)
{
    for (const char* caller : {"a", "b"}) {
        SCOPED_TRACE(caller);
        Probe* x = probe("X");
        for (auto selector : {&Probe::a, &Probe::b, &Probe::c}) {
            scheduler->scheduleSelector(sel(selector), x, 0, kGXRepeatForever, 0, false);
        }
        x->hooks[caller] = [&] { scheduler->unscheduleSelector(sel(&Probe::a), x); };
        frame(1);
        EXPECT_EQ(frame(1), (Events{"X.a(1)", "X.b(1)", "X.c(1)"}));
        EXPECT_EQ(frame(1), (Events{"X.b(1)", "X.c(1)"}));
        scheduler->unscheduleAllForTarget(x);
    }
}

TEST_F(SchedulerTest, GroupEmptiedAndRefilledInsideItsOwnCallbackSurvives)
{
    // Removing one timer steps the walk back, so the new timer is reached (and
    // initialised) in the same frame; emptying the group does not.
    struct Case {
        const char* how;
        bool all;
        Events thirdFrame;
    };
    const Case cases[] = {
        {"unscheduleAllForTarget", true, {"Y.a(1)"}},
        {"unscheduleSelector", false, {"X.d(1)", "Y.a(1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Probe* x = probe("X");
        Probe* y = probe("Y");
        scheduler->scheduleSelector(sel(&Probe::a), x, 0, kGXRepeatForever, 0, false);
        scheduler->scheduleSelector(sel(&Probe::a), y, 0, kGXRepeatForever, 0, false);
        x->hooks["a"] = [&] {
            x->hooks.erase("a");
            if (c.all) {
                scheduler->unscheduleAllForTarget(x);
            } else {
                scheduler->unscheduleSelector(sel(&Probe::a), x);
            }
            scheduler->scheduleSelector(sel(&Probe::d), x, 0, kGXRepeatForever, 0, false);
        };
        frame(1);
        EXPECT_EQ(frame(1), (Events{"X.a(1)", "Y.a(1)"}));
        EXPECT_EQ(x->retainCount(), 2u);
        EXPECT_EQ(frame(1), c.thirdFrame);
        // X keeps its place in the table ahead of Y.
        EXPECT_EQ(frame(1), (Events{"X.d(1)", "Y.a(1)"}));
        scheduler->unscheduleAll();
    }
}

TEST_F(SchedulerTest, GroupEmptiedByItsOwnCallbackIsRemovedAfterItsRun)
{
    Probe* x = probe("X");
    Probe* y = probe("Y");
    scheduler->scheduleSelector(sel(&Probe::a), x, 0, kGXRepeatForever, 0, false);
    scheduler->scheduleSelector(sel(&Probe::b), x, 0, kGXRepeatForever, 0, false);
    scheduler->scheduleSelector(sel(&Probe::a), y, 0, kGXRepeatForever, 0, false);
    unsigned int retainedInRun = 0;
    x->hooks["a"] = [&] {
        scheduler->unscheduleAllForTarget(x);
        retainedInRun = x->retainCount();
    };
    frame(1);
    EXPECT_EQ(frame(1), (Events{"X.a(1)", "Y.a(1)"}));
    EXPECT_EQ(retainedInRun, 2u);
    EXPECT_EQ(x->retainCount(), 1u);

    // A target that got its group back later goes to the end of the table.
    x->hooks.clear();
    scheduler->scheduleSelector(sel(&Probe::a), x, 0, kGXRepeatForever, 0, false);
    frame(1);
    EXPECT_EQ(frame(1), (Events{"Y.a(1)", "X.a(1)"}));
}

TEST_F(SchedulerTest, TimerAddedDuringTheTimerWalkInitialisesInTheSameFrame)
{
    Probe* x = probe("X");
    Probe* y = probe("Y");
    scheduler->scheduleSelector(sel(&Probe::a), x, 0, kGXRepeatForever, 0, false);
    x->hooks["a"] = [&] {
        x->hooks.erase("a");
        // A new group for Y at the end of the table, and one more timer for X.
        scheduler->scheduleSelector(sel(&Probe::a), y, 0, 0, 0, false);
        scheduler->scheduleSelector(sel(&Probe::b), x, 0, 0, 0, false);
    };
    frame(1);
    EXPECT_EQ(frame(1), Events{"X.a(1)"});
    EXPECT_EQ(frame(1), (Events{"X.a(1)", "X.b(1)", "Y.a(1)"}));
    EXPECT_EQ(frame(1), Events{"X.a(1)"});
}

TEST_F(SchedulerTest, SchedulingARunningTimerAgainChangesOnlyItsInterval)
{
    Probe* x = probe("X");
    scheduler->scheduleSelector(sel(&Probe::a), x, 1.0f, 1, 0, false);
    frame(1);
    frame(0.5f);
    GXLogCapture capture;
    scheduler->scheduleSelector(sel(&Probe::a), x, 2.0f, kGXRepeatForever, 7.0f, false);
    EXPECT_TRUE(capture.contains(
        "GXScheduler#scheduleSelector. Selector already scheduled. Updating interval from: 1.0000 to 2.0000"));

    // Elapsed time and count are kept: 0.5 + 1.5 reaches the new interval at once,
    // and the old repeat still ends the timer after its second firing.
    log.clear();
    for (int i = 0; i < 6; ++i) {
        scheduler->update(1.5f);
    }
    EXPECT_EQ(log, (Events{"X.a(2)", "X.a(3)"}));
}

TEST_F(SchedulerTest, PausedTimersDoNotRunUntilResumed)
{
    Probe* x = probe("X");
    scheduler->scheduleSelector(sel(&Probe::a), x, 0, kGXRepeatForever, 0, true);
    EXPECT_EQ(frame(1), Events{});
    EXPECT_EQ(frame(1), Events{});
    scheduler->resumeTarget(x);
    EXPECT_EQ(frame(1), Events{});
    EXPECT_EQ(frame(1), Events{"X.a(1)"});
}

TEST_F(SchedulerTest, UnscheduleSelectorIgnoresWhatIsNotScheduled)
{
    Probe* x = probe("X");
    Probe* y = probe("Y");
    scheduler->scheduleSelector(sel(&Probe::a), x, 0, kGXRepeatForever, 0, false);
    scheduler->unscheduleSelector(sel(&Probe::b), x);
    scheduler->unscheduleSelector(sel(&Probe::a), y);
    scheduler->unscheduleSelector(nullptr, x);
    scheduler->unscheduleSelector(sel(&Probe::a), nullptr);
    frame(1);
    EXPECT_EQ(frame(1), Events{"X.a(1)"});
}

// A one-shot timer whose callback replaces itself with a fresh timer of the same
// selector: finishing must remove the old timer, not the new one.
TEST_F(SchedulerTest, FinishedTimerDoesNotRemoveItsReplacement)
{
    Probe* x = probe("X");
    scheduler->scheduleSelector(sel(&Probe::a), x, 0, 0, 0, false);
    x->hooks["a"] = [&] {
        x->hooks.erase("a");
        scheduler->unscheduleSelector(sel(&Probe::a), x);
        scheduler->scheduleSelector(sel(&Probe::a), x, 0, 0, 0, false);
    };
    frame(1);
    // The replacement takes the old one's slot and so is initialised in the same frame.
    EXPECT_EQ(frame(1), Events{"X.a(1)"});
    EXPECT_EQ(frame(1), Events{"X.a(1)"});
    EXPECT_EQ(frame(1), Events{});
    EXPECT_EQ(x->retainCount(), 1u);
}

TEST_F(SchedulerTest, UnschedulingAnotherTargetsGroupDuringTheWalk)
{
    Probe* x = probe("X");
    Probe* y = probe("Y");
    Probe* z = probe("Z");
    for (Probe* p : {x, y, z}) {
        scheduler->scheduleSelector(sel(&Probe::a), p, 0, kGXRepeatForever, 0, false);
    }
    x->hooks["a"] = [&] { scheduler->unscheduleAllForTarget(y); };
    frame(1);
    EXPECT_EQ(frame(1), (Events{"X.a(1)", "Z.a(1)"}));
    EXPECT_EQ(y->retainCount(), 1u);
}

}  // namespace
