/*
 * Exercises the timing rules of composite actions (sequence, spawn, repeat, repeat-forever, delay)
 * built from probe actions that append their start, update, fire and stop events to the fixture's
 * shared log. Each test hands an action and its frame times to the fixture's run, or calls
 * startWithTarget, update and step itself. It then compares the log, the duration or the done
 * state. A sequence splits its normalized time at the first action's share of the total, a spawn
 * pads the shorter action, and a repeat scales time by its count, so most expected entries follow
 * from those ratios.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXArray.h"
#include "tests/actions/ActionTestSupport.h"
#include "tests/harness/GXLogCapture.h"

using namespace gx;
using gx::test::ActionTest;
using gx::test::ProbeInstant;
using gx::test::ProbeInterval;
using gx::test::ProbeLog;
using gx::test::probeTime;

namespace {

using SequenceTest = ActionTest;

TEST_F(SequenceTest, InstantFirstRunsWholeOnTheFirstStep)
{
    // The instant starts, fires and stops inside the first update at time 0, and only then is the
    // interval after it started and given 0.
    auto* pSequence = GXSequence::create(ProbeInstant::create("i", &log), ProbeInterval::create(1, "a", &log), nullptr);
    run(pSequence, {0.0f});
    EXPECT_EQ(log, (ProbeLog{"i start", "i fire", "i stop", "a start", "a 0"}));
}

TEST_F(SequenceTest, InstantLastRunsOnlyWhenTimeReachesOne)
{
    // The split is 1 s / 1 s = 1, so the trailing instant cannot start until the normalized time
    // reaches 1.
    auto* pSequence = GXSequence::create(ProbeInterval::create(1, "a", &log), ProbeInstant::create("i", &log), nullptr);
    run(pSequence, {0.0f, 0.5f});
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0", "a 0.5"}));
    log.clear();
    // Half a second more brings elapsed to 1 s: a is given 1 and stopped, then the instant starts
    // and fires; no stop of the instant is logged.
    pSequence->step(0.5f);
    EXPECT_EQ(log, (ProbeLog{"a 1", "a stop", "i start", "i fire"}));
    EXPECT_TRUE(pSequence->isDone());
}

TEST_F(SequenceTest, TwoInstantsFireOnTheFirstStepAndFinishOnTheSecond)
{
    auto* pSequence = GXSequence::create(ProbeInstant::create("i1", &log), ProbeInstant::create("i2", &log), nullptr);
    // Two zero-length actions give the sequence a duration of FLT_EPSILON rather than 0.
    EXPECT_EQ(pSequence->getDuration(), FLT_EPSILON);
    run(pSequence, {1.0f / 60});
    EXPECT_EQ(log, (ProbeLog{"i1 start", "i1 fire", "i1 stop", "i2 start", "i2 fire"}));
    // Although both instants have fired, the first step leaves the sequence unfinished; only the
    // second step, which logs nothing, marks it done.
    EXPECT_FALSE(pSequence->isDone());
    log.clear();
    pSequence->step(1.0f / 60);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(pSequence->isDone());
}

TEST_F(SequenceTest, FrameThatJumpsTheSplitFinishesTheFirstAction)
{
    auto* pSequence =
        GXSequence::create(ProbeInterval::create(1, "a", &log), ProbeInterval::create(1, "b", &log), nullptr);
    // Split 0.5: after 1.5 s of 2 the time is 0.75, so a is given 1 and stopped, and b starts at
    // (0.75 − 0.5) / 0.5 = 0.5.
    run(pSequence, {0.0f, 1.5f});
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0", "a 1", "a stop", "b start", "b 0.5"}));
}

TEST_F(SequenceTest, ListFoldsFromTheLeft)
{
    // ((a, b), c) with 1, 1 and 2 s: the outer split is 0.5, the inner one 0.5.
    auto* pSequence = GXSequence::create(ProbeInterval::create(1, "a", &log), ProbeInterval::create(1, "b", &log),
                                         ProbeInterval::create(2, "c", &log), nullptr);
    EXPECT_EQ(pSequence->getDuration(), 4.0f);
    // Elapsed 1 s is t = 0.25, which the outer split maps to 0.5 for the inner pair, finishing a;
    // at 2 s the inner pair gets 1 and c starts at 0; at 3 s c gets (0.75 − 0.5) / 0.5 = 0.5.
    run(pSequence, {0.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0", "a 1", "a stop", "b start", "b 0", "b 1", "b stop", "c start", "c 0",
                             "c 0.5", "c 1"}));
    EXPECT_TRUE(pSequence->isDone());
}

TEST_F(SequenceTest, LoneActionIsPairedWithAnEmptyAction)
{
    auto* pSequence = GXSequence::create(ProbeInterval::create(2, "a", &log), nullptr);
    // The lone action's 2 s plus its zero-length partner make the whole duration.
    EXPECT_EQ(pSequence->getDuration(), 2.0f);
    run(pSequence, {0.0f, 2.0f});
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0", "a 1", "a stop"}));
    EXPECT_TRUE(pSequence->isDone());
    // A list whose only entry is null yields no sequence at all.
    EXPECT_EQ(GXSequence::create(static_cast<GXFiniteTimeAction*>(nullptr)), nullptr);
}

TEST_F(SequenceTest, ArrayCreatorMatchesTheListCreator)
{
    auto* pEmpty = GXArray::create();
    // An empty array also yields null.
    EXPECT_EQ(GXSequence::create(pEmpty), nullptr);

    auto* pActions = GXArray::create(ProbeInterval::create(1, "a", &log), ProbeInterval::create(3, "b", &log), nullptr);
    auto* pSequence = GXSequence::create(pActions);
    EXPECT_EQ(pSequence->getDuration(), 4.0f);
    // Durations 1 and 3 give a split of 0.25; at 2 s the time is 0.5, so b gets (0.5 − 0.25) /
    // 0.75 = 1/3.
    run(pSequence, {0.0f, 2.0f});
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0", "a 1", "a stop", "b start", "b " + probeTime(1.0f / 3)}));
}

TEST_F(SequenceTest, ReverseRunsTheReversedActionsBackwards)
{
    auto* pSequence =
        GXSequence::create(ProbeInterval::create(1, "a", &log), ProbeInterval::create(1, "b", &log), nullptr);
    // The reversed sequence runs the reverse of b first, then the reverse of a; the primed names
    // are what the reversed probes log under.
    run(pSequence->reverse(), {0.0f, 1.0f, 1.0f});
    EXPECT_EQ(log, (ProbeLog{"b' start", "b' 0", "b' 1", "b' stop", "a' start", "a' 0", "a' 1"}));
}

TEST_F(SequenceTest, TimeGoingBackStopsTheSecondActionAndRestartsTheFirst)
{
    auto* pSequence =
        GXSequence::create(ProbeInterval::create(1, "a", &log), ProbeInterval::create(1, "b", &log), nullptr);
    // Started and updated directly, without step, so update can be handed any time, including one
    // earlier than the last.
    pSequence->startWithTarget(nullptr);
    pSequence->update(0.75f);
    log.clear();
    pSequence->update(0.25f);
    // Going from 0.75 back to 0.25 crosses the 0.5 split backwards: b is given 0 and stopped, and
    // a is started again at 0.25 / 0.5 = 0.5.
    EXPECT_EQ(log, (ProbeLog{"b 0", "b stop", "a start", "a 0.5"}));
}

TEST_F(SequenceTest, CopyCarriesParametersButNoRunState)
{
    auto* pSequence =
        GXSequence::create(ProbeInterval::create(1, "a", &log), ProbeInterval::create(1, "b", &log), nullptr);
    pSequence->setTag(7);
    run(pSequence, {0.0f, 1.5f});
    log.clear();
    // The copy is taken after the original has run past its split. It still starts over: tag and
    // duration are carried, but elapsed time and target are not.
    auto* pCopy = static_cast<GXSequence*>(pSequence->copy()->autorelease());
    EXPECT_EQ(pCopy->getTag(), 7);
    EXPECT_EQ(pCopy->getDuration(), 2.0f);
    EXPECT_EQ(pCopy->getElapsed(), 0.0f);
    EXPECT_EQ(pCopy->getTarget(), nullptr);
    run(pCopy, {0.0f});
    // The copy's first step starts a again rather than continuing in b.
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0"}));
}

using SpawnTest = ActionTest;

TEST_F(SpawnTest, ShorterActionIsPaddedAndHoldsItsEnd)
{
    // Durations 1 and 3: the spawn lasts as long as the longer action, and a is padded out to 3 s.
    auto* pSpawn = GXSpawn::create(ProbeInterval::create(1, "a", &log), ProbeInterval::create(3, "b", &log), nullptr);
    EXPECT_EQ(pSpawn->getDuration(), 3.0f);
    run(pSpawn, {0.0f, 1.0f, 1.0f, 1.0f});
    // b logs its start before a; once a reaches 1 at elapsed 1 s it is stopped, while b keeps
    // running through 1/3, 2/3 and 1.
    EXPECT_EQ(log, (ProbeLog{"b start", "a start", "a 0", "b 0", "a 1", "a stop", "b " + probeTime(1.0f / 3),
                             "b " + probeTime(2.0f / 3), "b 1"}));
    EXPECT_TRUE(pSpawn->isDone());
    log.clear();
    // Stopping the finished spawn stops only b; a was already stopped when its own time ran out.
    pSpawn->stop();
    EXPECT_EQ(log, (ProbeLog{"b stop"}));
}

TEST_F(SpawnTest, EqualDurationsAreNotPadded)
{
    auto* pSpawn =
        GXSpawn::createWithTwoActions(ProbeInterval::create(2, "a", &log), ProbeInterval::create(2, "b", &log));
    run(pSpawn, {0.0f, 1.0f});
    // With equal durations both start in creation order, and each update reaches both.
    EXPECT_EQ(log, (ProbeLog{"a start", "b start", "a 0", "b 0", "a 0.5", "b 0.5"}));
}

TEST_F(SpawnTest, ReversePutsThePaddingInFront)
{
    auto* pSpawn = GXSpawn::create(ProbeInterval::create(1, "a", &log), ProbeInterval::create(2, "b", &log), nullptr);
    run(pSpawn->reverse(), {0.0f, 1.0f, 1.0f});
    // Reversed, the padding comes first: b' runs alone until t = 0.5 (1 s of 2), then a' starts at
    // 0 and reaches 1 together with b'.
    EXPECT_EQ(log, (ProbeLog{"b' start", "b' 0", "a' start", "a' 0", "b' 0.5", "a' 1", "b' 1"}));
}

using RepeatTest = ActionTest;

TEST_F(RepeatTest, FrameCrossingABoundaryRestartsTheInnerAction)
{
    auto* pRepeat = GXRepeat::create(ProbeInterval::create(1, "a", &log), 3);
    // Three repetitions of 1 s give 3 s.
    EXPECT_EQ(pRepeat->getDuration(), 3.0f);
    run(pRepeat, {0.0f, 0.5f});
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0", "a 0.5"}));
    log.clear();

    // 1.25 s: past the first boundary. The inner action gets the time past the
    // boundary in the repeat's own scale, not its own.
    pRepeat->step(0.75f);
    // t = 1.25 / 3 ≈ 0.4167 and the first boundary r = 1/3, so the inner action is given about
    // 0.0833 rather than the 0.25 s it ran past the boundary.
    float t = 1.25f / 3;
    float r = 1.0f / 3;
    EXPECT_EQ(log, (ProbeLog{"a 1", "a stop", "a start", "a " + probeTime(t - (r + r - r))}));
    log.clear();

    // Inside a repetition the inner time is fmodf(t × count, 1): at 1.5 s, 0.5 × 3 = 1.5 gives
    // 0.5.
    pRepeat->step(0.25f);
    EXPECT_EQ(log, (ProbeLog{"a " + probeTime(fmodf(1.5f / 3 * 3, 1))}));
    log.clear();

    // One step to the end finishes the second run and starts a third, which is given 1 and
    // stopped, and the repeat is done.
    pRepeat->step(1.5f);
    EXPECT_EQ(log, (ProbeLog{"a 1", "a stop", "a start", "a 1", "a stop"}));
    EXPECT_TRUE(pRepeat->isDone());
}

TEST_F(RepeatTest, InstantInnerActionRunsOneTimeFewerThanAsked)
{
    struct Case {
        unsigned int asked;
        int fires;
        bool doneAfterFirstStep;
    };
    // Asked 0 times it runs never, as asked once: the count must not wrap.
    for (Case c : {Case{3, 2, false}, Case{2, 1, false}, Case{1, 0, true}, Case{0, 0, true}}) {
        SCOPED_TRACE(c.asked);
        log.clear();
        auto* pRepeat = GXRepeat::create(ProbeInstant::create("i", &log), c.asked);
        // The instant has no length, so every count gives the repeat a duration of FLT_EPSILON.
        EXPECT_EQ(pRepeat->getDuration(), FLT_EPSILON);
        run(pRepeat, {1.0f / 60});
        // The first step only logs the start; any fires come from the second step, which is taken
        // only when the repeat is not yet done.
        EXPECT_EQ(log, (ProbeLog{"i start"}));
        // Only counts 1 and 0 finish on the first step.
        EXPECT_EQ(pRepeat->isDone(), c.doneAfterFirstStep);
        if (!pRepeat->isDone()) {
            pRepeat->step(1.0f / 60);
        }
        EXPECT_TRUE(pRepeat->isDone());
        EXPECT_EQ(std::count(log.begin(), log.end(), "i fire"), c.fires);
    }
}

TEST_F(RepeatTest, InstantRepetitionsEachStopAndStartAgain)
{
    auto* pRepeat = GXRepeat::create(ProbeInstant::create("i", &log), 3);
    run(pRepeat, {0.0f, 1.0f});
    // Count 3 over two steps: two full start-fire-stop runs, then a third run that is started but
    // never fired.
    EXPECT_EQ(log, (ProbeLog{"i start", "i fire", "i stop", "i start", "i fire", "i stop", "i start"}));
}

TEST_F(RepeatTest, CountZeroOfAnIntervalUpdatesOnceWithZero)
{
    auto* pRepeat = GXRepeat::create(ProbeInterval::create(1, "a", &log), 0);
    // Count 0 of an interval: one step starts it, gives it 0 and leaves the repeat done, with no
    // stop logged.
    run(pRepeat, {0.5f});
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0"}));
    EXPECT_TRUE(pRepeat->isDone());
}

TEST_F(RepeatTest, CopyAndReverseKeepTheAskedCount)
{
    auto* pRepeat = GXRepeat::create(ProbeInstant::create("i", &log), 3);
    for (GXActionInterval* pOther :
         {static_cast<GXActionInterval*>(pRepeat->copy()->autorelease()), pRepeat->reverse()}) {
        log.clear();
        run(pOther, {0.0f, 1.0f});
        EXPECT_EQ(std::count(log.begin(), log.end(), "i fire"), 2);
        EXPECT_TRUE(pOther->isDone());
    }
}

using RepeatForeverTest = ActionTest;

TEST_F(RepeatForeverTest, TimePastTheEndIsCarriedIntoTheNextRun)
{
    auto* pForever = GXRepeatForever::create(ProbeInterval::create(1, "a", &log));
    run(pForever, {0.0f, 0.6f, 0.6f});
    // After 1.2 s the first run is given 1 and restarted at 0, then given the 0.2 s past its end.
    float over = (0.6f + 0.6f) - 1.0f;
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0", "a 0.6", "a 1", "a start", "a 0", "a " + probeTime(over)}));
    EXPECT_FALSE(pForever->isDone());
    log.clear();
    pForever->step(0.3f);
    // The carried time keeps adding up: 0.2 + 0.3 = 0.5.
    EXPECT_EQ(log, (ProbeLog{"a " + probeTime(over + 0.3f)}));
}

TEST_F(RepeatForeverTest, InsideASequenceItCountsAsZeroLength)
{
    gx::test::GXLogCapture capture;
    auto* pForever = GXRepeatForever::create(ProbeInterval::create(1, "a", &log));
    // The forever action adds nothing to the sequence's duration, which is b's 1 s alone.
    auto* pSequence = GXSequence::create(pForever, ProbeInterval::create(1, "b", &log), nullptr);
    EXPECT_EQ(pSequence->getDuration(), 1.0f);
    run(pSequence, {0.0f});
    // a is started but never updated, b starts at 0 in the same step, and the base update message
    // checked below is logged.
    EXPECT_EQ(log, (ProbeLog{"a start", "b start", "b 0"}));
    EXPECT_TRUE(capture.contains("[Action update]. override me"));
}

TEST_F(RepeatForeverTest, StopLeavesTheInnerActionRunning)
{
    auto* pForever = GXRepeatForever::create(ProbeInterval::create(1, "a", &log));
    run(pForever, {0.0f, 0.5f});
    log.clear();
    pForever->stop();
    // Stopping the forever action does not stop its inner action: no a stop is logged.
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionTest, IntervalWithoutAReverseStopsTheProgram)
{
    // Calling the base reverse directly, bypassing any override, aborts with this message.
    EXPECT_DEATH(ProbeInterval::create(1, "a", &log)->GXActionInterval::reverse(),
                 "GXIntervalAction: reverse not implemented.");
}

using DelayTest = ActionTest;

TEST_F(DelayTest, ZeroDelaySpansTwoFrames)
{
    auto* pDelay = GXDelayTime::create(0);
    // A zero delay has a duration of FLT_EPSILON, as does its reverse below, so it needs a second
    // step to finish.
    EXPECT_EQ(pDelay->getDuration(), FLT_EPSILON);
    run(pDelay, {1.0f / 60});
    EXPECT_FALSE(pDelay->isDone());
    pDelay->step(1.0f / 60);
    EXPECT_TRUE(pDelay->isDone());
    EXPECT_EQ(static_cast<GXActionInterval*>(pDelay->reverse())->getDuration(), FLT_EPSILON);
}

TEST_F(DelayTest, ExtraActionIsDoneAndCopiesAsNew)
{
    auto* pExtra = ExtraAction::create();
    pExtra->setTag(4);
    // ExtraAction is done from creation and has zero duration.
    EXPECT_TRUE(pExtra->isDone());
    EXPECT_EQ(pExtra->getDuration(), 0.0f);
    auto* pCopy = static_cast<ExtraAction*>(pExtra->copy()->autorelease());
    // The copy does not carry the tag set on the original; it has the default -1.
    EXPECT_EQ(pCopy->getTag(), -1);
    // The copy holds a single reference, which autorelease hands to the pool.
    EXPECT_EQ(pCopy->retainCount(), 1u);
}

}  // namespace
