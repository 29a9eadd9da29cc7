/*
 * Tests how GXScheduler runs per-frame updates by priority, retains and releases targets, and
 * handles changes made in the middle of a frame: unscheduling, rescheduling, new entries, pausing,
 * time scale, bulk removal and targets that unschedule from their destructors. Most tests register
 * Probe targets on the fixture's scheduler, run frame(dt) and compare the events the probes
 * logged. A final death test checks that bad arguments abort with their messages.
 */
#include <algorithm>
#include <climits>

#include "tests/scheduler/SchedulerProbe.h"

using namespace gx;
using namespace gx::test;

namespace {

TEST_F(SchedulerTest, LowestPriorityRunsFirstAndEqualPrioritiesInRegistrationOrder)
{
    // The registration order is mixed on purpose. The expected order sorts by priority from
    // INT_MIN up. Equal priorities (m1/m1b, z1/z2, p5/p5b) keep the order in which they were
    // registered.
    const std::vector<std::pair<std::string, int>> registrations = {
        {"p5", 5}, {"z1", 0}, {"sys", INT_MIN}, {"m1", -1}, {"z2", 0}, {"p1", 1}, {"m1b", -1}, {"p5b", 5}, {"m7", -7},
    };
    for (const auto& [name, priority] : registrations) {
        scheduler->scheduleUpdateForTarget(probe(name), priority, false);
    }
    const Events expected = {"sys.update(0.5)", "m7.update(0.5)", "m1.update(0.5)", "m1b.update(0.5)", "z1.update(0.5)",
                             "z2.update(0.5)",  "p1.update(0.5)", "p5.update(0.5)", "p5b.update(0.5)"};
    EXPECT_EQ(frame(0.5f), expected);
    // A second identical frame shows the order stays the same across frames.
    EXPECT_EQ(frame(0.5f), expected);
}

TEST_F(SchedulerTest, RegisteringRetainsTheTargetAndUnschedulingReleasesIt)
{
    Probe* a = probe("A");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    // Registering adds one reference to the one the test holds, giving 2. Unscheduling brings it
    // back to 1.
    EXPECT_EQ(a->retainCount(), 2u);
    scheduler->unscheduleUpdateForTarget(a);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(frame(1), Events{});

    // A target without an update, and a null one, are ignored.
    scheduler->unscheduleUpdateForTarget(a);
    // Neither a null target nor one with no scheduled update should fail here.
    scheduler->unscheduleUpdateForTarget(nullptr);
    scheduler->unscheduleAllForTarget(nullptr);
}

TEST_F(SchedulerTest, UpdateUnscheduledDuringTheFrameIsSkippedAndFreedAfterIt)
{
    Probe* a = probe("A");
    Probe* b = probe("B");
    unsigned int retainedDuringFrame = 0;
    // A has priority 0, so it runs before B at priority 1 and removes B before B's turn in the
    // same frame.
    a->hooks["update"] = [&] {
        scheduler->unscheduleUpdateForTarget(b);
        retainedDuringFrame = b->retainCount();
    };
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 1, false);

    EXPECT_EQ(frame(0.25f), Events{"A.update(0.25)"});
    // B is still held while the frame is walking its lists. Its reference is dropped only once the
    // frame ends.
    EXPECT_EQ(retainedDuringFrame, 2u) << "freed while the frame still walks its lists";
    EXPECT_EQ(b->retainCount(), 1u);
    // The next frame confirms that B stays removed.
    EXPECT_EQ(frame(0.25f), Events{"A.update(0.25)"});
}

TEST_F(SchedulerTest, UpdateScheduledAgainInTheSameFrameKeepsItsOldPriority)
{
    Probe* a = probe("A");
    Probe* b = probe("B");
    Probe* c = probe("C");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 5, false);
    scheduler->scheduleUpdateForTarget(c, 3, false);
    // The hook erases itself, so B is rescheduled only during the first frame.
    a->hooks["update"] = [&] {
        a->hooks.erase("update");
        scheduler->unscheduleUpdateForTarget(b);
        scheduler->scheduleUpdateForTarget(b, 1, false);
    };

    // B was rescheduled at 1 during the frame, yet it still runs after C at 3. This holds in later
    // frames too, so the old priority 5 was kept.
    const Events expected = {"A.update(1)", "C.update(1)", "B.update(1)"};
    EXPECT_EQ(frame(1), expected);
    EXPECT_EQ(frame(1), expected);
    // A count of 2 shows that B ends up registered once, not twice.
    EXPECT_EQ(b->retainCount(), 2u);
}

TEST_F(SchedulerTest, UpdateScheduledAgainOutsideAFrameTakesTheNewPriority)
{
    Probe* a = probe("A");
    Probe* b = probe("B");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 5, false);
    scheduler->unscheduleUpdateForTarget(b);
    scheduler->scheduleUpdateForTarget(b, -5, false);
    // Outside a frame the new priority applies: B at -5 now runs before A at 0.
    EXPECT_EQ(frame(1), (Events{"B.update(1)", "A.update(1)"}));
}

// Whether an entry added during the walk runs in the same frame depends on where
// it lands relative to the successor read before the running entry was called.
// R has priority 2, S priority 4; the hook's owner adds N once.
TEST(SchedulerWalkTest, EntryAddedDuringTheWalkRunsWhenItLandsBehindTheSuccessor)
{
    struct Case {
        const char* where;
        bool addedBySuccessor;
        int priority;
        bool runsInTheSameFrame;
    };
    // Only priorities 4 and 5 land behind S, the successor already read, so only they run this
    // frame. In the last case S is the final entry and N is appended after it, so the walk has
    // already ended.
    const Case cases[] = {
        {"in front of the running entry", false, 1, false},
        {"behind the running entry, equal priority", false, 2, false},
        {"between the running entry and its successor", false, 3, false},
        {"behind the successor, equal priority", false, 4, true},
        {"behind the successor", false, 5, true},
        {"into the zero list, already walked", false, 0, false},
        {"appended while the last entry runs", true, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::vector<std::string> log;
        // Each case gets its own scheduler, so no entries carry over from earlier cases.
        auto* scheduler = new GXScheduler();
        Probe running("R", log);
        Probe successor("S", log);
        Probe added("N", log);
        scheduler->scheduleUpdateForTarget(&running, 2, false);
        scheduler->scheduleUpdateForTarget(&successor, 4, false);
        // Picks whether R or S is the update that adds N.
        Probe& owner = c.addedBySuccessor ? successor : running;
        owner.hooks["update"] = [&] {
            owner.hooks.erase("update");
            scheduler->scheduleUpdateForTarget(&added, c.priority, false);
        };

        scheduler->update(1);
        const auto ran = std::count(log.begin(), log.end(), "N.update(1)");
        // ran counts N's updates in the first frame: 1 when it runs in that frame, 0 otherwise.
        EXPECT_EQ(ran, c.runsInTheSameFrame ? 1 : 0);
        log.clear();
        scheduler->update(1);
        // Whatever the case, N runs exactly once in the next frame.
        EXPECT_EQ(std::count(log.begin(), log.end(), "N.update(1)"), 1);
        // The scheduler is released while the stack probes it still references are alive.
        scheduler->release();
    }
}

TEST_F(SchedulerTest, EntryAddedToALaterListRunsInTheSameFrame)
{
    Probe* negative = probe("M");
    Probe* added = probe("Z");
    negative->hooks["update"] = [&] {
        negative->hooks.erase("update");
        // Priority 0 goes into the zero list, which is walked after the negative list. Z is
        // therefore reached in the same frame.
        scheduler->scheduleUpdateForTarget(added, 0, false);
    };
    scheduler->scheduleUpdateForTarget(negative, -1, false);
    EXPECT_EQ(frame(1), (Events{"M.update(1)", "Z.update(1)"}));
}

TEST_F(SchedulerTest, PausedUpdatesAreSkippedUntilResumed)
{
    Probe* a = probe("A");
    Probe* b = probe("B");
    // A is registered already paused, so only B runs at first.
    scheduler->scheduleUpdateForTarget(a, 0, true);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    EXPECT_EQ(frame(1), Events{"B.update(1)"});
    scheduler->resumeTarget(a);
    scheduler->pauseTarget(b);
    // Resuming A and pausing B between frames swaps which one runs.
    EXPECT_EQ(frame(1), Events{"A.update(1)"});
}

TEST_F(SchedulerTest, PausingATargetFromAnotherTargetsUpdateTakesEffectAtOnce)
{
    Probe* a = probe("A");
    Probe* b = probe("B");
    scheduler->scheduleUpdateForTarget(a, -1, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    scheduler->scheduleSelector(sel(&Probe::a), b, 0, kGXRepeatForever, 0, false);
    // This first frame only initialises B's timer, so the next frame shows updates first and then
    // the timer.
    frame(1);
    EXPECT_EQ(frame(1), (Events{"A.update(1)", "B.update(1)", "B.a(1)"}));

    // A runs at -1, before B. Pausing B skips both B's update and B's timer within this same
    // frame.
    a->hooks["update"] = [&] { scheduler->pauseTarget(b); };
    EXPECT_EQ(frame(1), Events{"A.update(1)"});

    a->hooks["update"] = [&] { scheduler->resumeTarget(b); };
    EXPECT_EQ(frame(1), (Events{"A.update(1)", "B.update(1)", "B.a(1)"}));
}

TEST_F(SchedulerTest, TimeScaleMultipliesTheFrameTime)
{
    Probe* a = probe("A");
    Probe* t = probe("T");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleSelector(sel(&Probe::a), t, 0, kGXRepeatForever, 0, false);
    scheduler->scheduleSelector(sel(&Probe::b), t, 0.5f, kGXRepeatForever, 0, false);
    // A warm-up frame initialises both timers before the scale changes.
    frame(1);

    scheduler->setTimeScale(0.5f);
    EXPECT_EQ(scheduler->getTimeScale(), 0.5f);
    // A frame of 1 scaled by 0.5 gives 0.5. That reaches b's 0.5 interval, so b fires with 0.5.
    EXPECT_EQ(frame(1), (Events{"A.update(0.5)", "T.a(0.5)", "T.b(0.5)"}));

    // Time stops for every entry; timers of interval 0 still fire every frame.
    scheduler->setTimeScale(0);
    // At scale 0, b's elapsed time never grows, so b stays silent. The interval-0 timer a still
    // fires with 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame(1), (Events{"A.update(0)", "T.a(0)"}));
    }
}

TEST_F(SchedulerTest, UnscheduleAllFromPriorityKeepsLowerUpdatesAndDropsEveryTimer)
{
    Probe* sys = probe("sys");
    Probe* neg = probe("neg");
    Probe* zero = probe("zero");
    Probe* pos = probe("pos");
    Probe* timed = probe("timed");
    scheduler->scheduleUpdateForTarget(sys, INT_MIN, false);
    scheduler->scheduleUpdateForTarget(neg, -3, false);
    scheduler->scheduleUpdateForTarget(zero, 0, false);
    scheduler->scheduleUpdateForTarget(pos, 2, false);
    // A target with a timer loses its update too, whatever its priority.
    scheduler->scheduleUpdateForTarget(timed, -10, false);
    scheduler->scheduleSelector(sel(&Probe::a), timed, 0, kGXRepeatForever, 0, false);

    // Updates at -3 and above are removed, so neg goes too. Timed goes as well despite its -10,
    // because it has a timer. Only sys at INT_MIN is left.
    scheduler->unscheduleAllFromPriority(-3);
    EXPECT_EQ(frame(1), Events{"sys.update(1)"});
    EXPECT_EQ(timed->retainCount(), 1u);

    // unscheduleAll also removes the INT_MIN entry and releases sys back to the test's single
    // reference.
    scheduler->unscheduleAll();
    EXPECT_EQ(frame(1), Events{});
    EXPECT_EQ(sys->retainCount(), 1u);
}

// Held only by the scheduler, it unschedules and lets go of what it owns
// when it goes, as a node does with its children.
class Owner : public Probe {
public:
    Owner(GXScheduler* scheduler, Probe* owned, std::vector<std::string>& log)
        : Probe("owner", log), m_pScheduler(scheduler), m_pOwned(owned)
    {
        // The owner's own reference keeps owned alive until the owner is destroyed.
        m_pOwned->retain();
    }
    ~Owner() override
    {
        // This runs while the scheduler is inside unscheduleAll, so it changes the scheduler's
        // tables during that call.
        m_pScheduler->unscheduleAllForTarget(m_pOwned);
        m_pOwned->release();
    }

private:
    GXScheduler* m_pScheduler;
    Probe* m_pOwned;
};

// Unscheduling everything releases the owner in the middle of the walk, and
// the owner takes the timers and the update of what it owns with it.
TEST_F(SchedulerTest, UnscheduleAllSurvivesATargetThatTakesOthersWithIt)
{
    // Both registration orders are tried, so the owner dies either before or after the walk
    // reaches owned's entries.
    for (bool ownerFirst : {true, false}) {
        SCOPED_TRACE(ownerFirst);
        Probe* owned = probe("owned");
        Probe* other = probe("other");
        auto* owner = new Owner(scheduler, owned, log);
        const auto scheduleOwner = [&] {
            scheduler->scheduleUpdateForTarget(owner, 0, false);
            scheduler->scheduleSelector(sel(&Probe::a), owner, 0, kGXRepeatForever, 0, false);
        };
        if (ownerFirst) {
            scheduleOwner();
        }
        scheduler->scheduleUpdateForTarget(owned, 0, false);
        scheduler->scheduleSelector(sel(&Probe::b), owned, 0, kGXRepeatForever, 0, false);
        scheduler->scheduleSelector(sel(&Probe::c), other, 0, kGXRepeatForever, 0, false);
        if (!ownerFirst) {
            scheduleOwner();
        }
        // After this release the scheduler holds the owner's only reference, so unscheduleAll
        // destroys it.
        owner->release();

        scheduler->unscheduleAll();
        EXPECT_EQ(frame(1), Events{});
        // Only the test's reference remains on owned and other.
        EXPECT_EQ(owned->retainCount(), 1u);
        EXPECT_EQ(other->retainCount(), 1u);
    }
}

TEST_F(SchedulerTest, UnscheduleAllDuringAFrameSkipsTheRestAndCleansUpAfter)
{
    Probe* a = probe("A");
    Probe* b = probe("B");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 1, false);
    scheduler->scheduleSelector(sel(&Probe::a), b, 0, kGXRepeatForever, 0, false);
    // A at 0 runs before B at 1. Clearing everything mid-frame skips B's update and B's timer, and
    // both targets are released once the frame ends.
    a->hooks["update"] = [&] { scheduler->unscheduleAll(); };
    EXPECT_EQ(frame(1), Events{"A.update(1)"});
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
}

// Only the scheduler holds this target, which takes itself out again from its
// destructor, as a node's cleanup may do.
class SelfUnscheduling : public GXObject {
public:
    explicit SelfUnscheduling(GXScheduler* scheduler) : m_pScheduler(scheduler) {}
    // Unscheduling from its own destructor re-enters the scheduler while it is removing this same
    // target.
    ~SelfUnscheduling() override { m_pScheduler->unscheduleAllForTarget(this); }

private:
    GXScheduler* m_pScheduler;
};

TEST_F(SchedulerTest, TargetDyingOfItsLastReleaseMayUnscheduleItself)
{
    auto* target = new SelfUnscheduling(scheduler);
    scheduler->scheduleUpdateForTarget(target, 0, false);
    // After this release the scheduler holds the only reference.
    target->release();
    // Dropping that last reference destroys the target, whose destructor calls back into the
    // scheduler for the target being removed.
    scheduler->unscheduleUpdateForTarget(target);

    auto* marked = new SelfUnscheduling(scheduler);
    Probe* a = probe("A");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(marked, 1, false);
    marked->release();
    // marked is removed mid-frame by A at priority 0. Its release, and the re-entrant call from
    // its destructor, come after the walk. Only A's update is logged.
    a->hooks["update"] = [&] { scheduler->unscheduleUpdateForTarget(marked); };
    EXPECT_EQ(frame(1), Events{"A.update(1)"});
}

using SchedulerDeathTest = SchedulerTest;

TEST_F(SchedulerDeathTest, PreconditionsStopTheProgram)
{
    Probe* a = probe("A");
    // Each death test checks that the call aborts and that the given text appears in the program's
    // output.
    EXPECT_DEATH(scheduler->scheduleSelector(nullptr, a, 0, 0, 0, false), "Argument selector must be non-NULL");
    EXPECT_DEATH(scheduler->scheduleSelector(sel(&Probe::a), nullptr, 0, 0, 0, false),
                 "Argument target must be non-NULL");
    EXPECT_DEATH(scheduler->pauseTarget(nullptr), "Argument target must be non-NULL");
    EXPECT_DEATH(scheduler->resumeTarget(nullptr), "Argument target must be non-NULL");

    scheduler->scheduleSelector(sel(&Probe::a), a, 0, 0, 0, false);
    // Scheduling a second selector for the same target with a different paused flag aborts.
    EXPECT_DEATH(scheduler->scheduleSelector(sel(&Probe::b), a, 0, 0, 0, true), "paused differently");

    scheduler->scheduleUpdateForTarget(a, 0, false);
    // Registering a second update for the same target aborts, unlike a repeated selector, which
    // only has its interval updated.
    EXPECT_DEATH(scheduler->scheduleUpdateForTarget(a, 0, false), "already scheduled");
}

}  // namespace
