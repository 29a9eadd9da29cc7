#include "tests/director/DirectorFixture.h"

#include <algorithm>

#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXRepeat.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionScene.h"
#include "engine/sprite_nodes/GXAnimation.h"
#include "engine/sprite_nodes/GXAnimationCache.h"

namespace gx::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using GXRecordingTransition = GXRecording<GXTransitionScene>;

class DirectorLoopTest : public DirectorTest {
protected:
    // Runs a scene through its first frame and forgets what that logged.
    GXRecordingScene* runFirst(const char* name)
    {
        GXRecordingScene* first = scene(name);
        m_pDirector->runWithScene(first);
        tick();
        m_log.clear();
        return first;
    }
};

TEST_F(DirectorLoopTest, FrameRunsSchedulerSwitchDrawSwapDrainInThatOrder)
{
    GXRecordingScene* first = scene("s");
    GXRecordingNode* child = GXRecordingNode::create("n", &m_log);
    child->scheduleUpdate();
    first->addChild(child);
    m_view.m_onSwap = [this] { (new GXDrainProbe(&m_log))->autorelease(); };
    m_pDirector->runWithScene(first);

    tick();
    EXPECT_THAT(takeLog(), ElementsAre("s.start", "n.start", "s.in", "n.in", "s.draw", "n.draw", "swap", "drain"));
    tick();
    EXPECT_THAT(takeLog(), ElementsAre("n.update", "s.draw", "n.draw", "swap", "drain"));
    EXPECT_EQ(m_pDirector->getTotalFrames(), 2u);
}

TEST_F(DirectorLoopTest, SceneReplacedFromAnUpdateIsDrawnInTheSameFrame)
{
    GXRecordingScene* first = runFirst("a");
    GXRecordingScene* second = scene("b");
    first->m_onUpdate = [this, second](float) { m_pDirector->replaceScene(second); };
    first->scheduleUpdate();

    tick();
    EXPECT_THAT(takeLog(), ElementsAre("a.update", "a.out", "a.stop", "a.cleanup", "a.destroyed", "b.start", "b.in",
                                       "b.draw", "swap"));
    EXPECT_EQ(m_pDirector->getRunningScene(), second);
}

TEST_F(DirectorLoopTest, SceneReplacedBetweenTicksIsDrawnInTheNextFrame)
{
    GXRecordingScene* first = runFirst("a");
    GXRecordingScene* second = scene("b");
    m_pDirector->replaceScene(second);
    EXPECT_EQ(m_pDirector->getRunningScene(), first);
    EXPECT_THAT(m_log, IsEmpty());

    tick();
    EXPECT_THAT(takeLog(),
                ElementsAre("a.out", "a.stop", "a.cleanup", "a.destroyed", "b.start", "b.in", "b.draw", "swap"));
}

TEST_F(DirectorLoopTest, TwoReplacementsBeforeADrawKeepOnlyTheLast)
{
    runFirst("a");
    m_pDirector->replaceScene(scene("b"));
    GXRecordingScene* last = scene("c");
    m_pDirector->replaceScene(last);

    tick();
    const GXEventLog log = takeLog();
    EXPECT_THAT(log, Not(Contains("b.start")));
    EXPECT_THAT(log, Contains("b.destroyed"));
    EXPECT_THAT(log, Contains("c.draw"));
    EXPECT_EQ(m_pDirector->getRunningScene(), last);
}

// A child with an endless action: the action manager holds it until someone
// stops its actions.
GXRecordingNode* busyChild(GXScene* parent, const char* name, GXEventLog* pLog)
{
    GXRecordingNode* child = GXRecordingNode::create(name, pLog);
    child->runAction(GXRepeatForever::create(GXDelayTime::create(1.0f)));
    parent->addChild(child);
    return child;
}

// Hands over to its incoming scene on demand instead of at the end of an effect.
class GXHandOverTransition : public GXTransitionScene {
public:
    void handOver() { setNewScene(0.0f); }
};

TEST_F(DirectorLoopTest, ASceneReplacedBeforeItRanLetsItsBusyNodesGo)
{
    runFirst("a");
    GXRecordingScene* dropped = scene("b");
    busyChild(dropped, "n", &m_log);
    m_pDirector->replaceScene(dropped);
    m_pDirector->replaceScene(scene("c"));
    tick();
    const GXEventLog log = takeLog();
    EXPECT_THAT(log, Contains("n.cleanup"));
    EXPECT_THAT(log, Contains("n.destroyed"));
    EXPECT_THAT(log, Not(Contains("n.start")));
}

TEST_F(DirectorLoopTest, ADroppedHandOverStopsTheSceneTheTransitionStarted)
{
    runFirst("a");
    auto* transition = new GXHandOverTransition();
    transition->autorelease();
    GXRecordingScene* incoming = scene("in");
    busyChild(incoming, "n", &m_log);
    ASSERT_TRUE(transition->initWithDuration(1.0f, incoming));
    m_pDirector->replaceScene(transition);
    tick();
    EXPECT_THAT(takeLog(), Contains("n.start"));

    transition->handOver();
    m_pDirector->replaceScene(scene("c"));
    tick();
    const GXEventLog log = takeLog();
    EXPECT_THAT(log, Contains("n.stop"));
    EXPECT_THAT(log, Contains("n.destroyed"));
    EXPECT_THAT(log, Contains("in.destroyed"));
    EXPECT_THAT(log, Contains("a.destroyed"));
}

// The game leaves for the menu while the fade into a match still runs: the
// fade's own end must not bring the match back over the menu, and the match
// it was bringing in stops and goes when the menu arrives.
TEST_F(DirectorLoopTest, ATransitionCoveredByAnotherNeverHandsOver)
{
    runFirst("a");
    auto* first = new GXHandOverTransition();
    first->autorelease();
    GXRecordingScene* match = scene("match");
    busyChild(match, "n", &m_log);
    ASSERT_TRUE(first->initWithDuration(1.0f, match));
    m_pDirector->replaceScene(first);
    tick();

    auto* second = new GXHandOverTransition();
    second->autorelease();
    GXRecordingScene* menu = scene("menu");
    ASSERT_TRUE(second->initWithDuration(1.0f, menu));
    m_pDirector->replaceScene(second);
    tick();
    first->handOver();
    tick();
    EXPECT_EQ(m_pDirector->getRunningScene(), second);

    m_log.clear();
    second->handOver();
    tick();
    EXPECT_EQ(m_pDirector->getRunningScene(), menu);
    const GXEventLog log = takeLog();
    EXPECT_THAT(log, Contains("n.stop"));
    EXPECT_THAT(log, Contains("n.destroyed"));
    EXPECT_THAT(log, Contains("match.destroyed"));
    EXPECT_THAT(log, Contains("a.destroyed"));
}

TEST_F(DirectorLoopTest, ReplacingTheNextSceneWithItselfKeepsItsActions)
{
    runFirst("a");
    GXRecordingScene* next = scene("b");
    GXRecordingNode* child = busyChild(next, "n", &m_log);
    m_pDirector->replaceScene(next);
    m_pDirector->replaceScene(next);
    tick();
    EXPECT_THAT(takeLog(), Not(Contains("n.cleanup")));
    EXPECT_EQ(child->numberOfRunningActions(), 1u);
}

TEST_F(DirectorLoopTest, PushedSceneLeavesTheOutgoingOneStoppedButNotCleanedUp)
{
    GXRecordingScene* first = runFirst("a");
    first->scheduleUpdate();
    m_pDirector->pushScene(scene("b"));
    tick();
    EXPECT_THAT(takeLog(), ElementsAre("a.update", "a.out", "a.stop", "b.start", "b.in", "b.draw", "swap"));
    EXPECT_FALSE(m_pDirector->isSendCleanupToScene());

    tick();
    EXPECT_THAT(takeLog(), ElementsAre("b.draw", "swap")) << "the pushed-over scene is paused";
}

TEST_F(DirectorLoopTest, TransitionsStartAndStopTheirScenesThemselves)
{
    runFirst("a");
    GXRecordingTransition* transition = GXRecordingTransition::create("t", &m_log);
    ASSERT_TRUE(transition->initWithDuration(1.0f, scene("in")));
    m_pDirector->replaceScene(transition);
    tick();
    EXPECT_THAT(takeLog(), ElementsAre("t.start", "a.out", "in.start", "t.in", "t.draw", "a.draw", "in.draw", "swap"))
        << "the outgoing scene gets no stop calls from the director";

    // Replaced before its end: both of its scenes stop and go with it, and
    // the new scene starts as after any scene.
    m_pDirector->replaceScene(scene("b"));
    tick();
    EXPECT_THAT(takeLog(),
                ElementsAre("t.out", "t.stop", "a.stop", "t.cleanup", "in.out", "in.stop", "in.cleanup", "a.cleanup",
                            "t.destroyed", "in.destroyed", "a.destroyed", "b.start", "b.in", "b.draw", "swap"));
}

TEST_F(DirectorLoopTest, SceneRulesAreCallerPreconditions)
{
    EXPECT_DEATH(m_pDirector->replaceScene(scene("x")), "Use runWithScene: instead to start the director");
    m_pDirector->runWithScene(scene("a"));
    EXPECT_DEATH(m_pDirector->replaceScene(scene("x")), "Use runWithScene")
        << "the running scene is set only by the first frame";
    tick();
    EXPECT_DEATH(m_pDirector->runWithScene(scene("x")), "m_pRunningScene should be null");
    EXPECT_DEATH(m_pDirector->pushScene(nullptr), "the scene should not null");
    EXPECT_DEATH(m_pDirector->replaceScene(nullptr), "the scene should not be null");
}

TEST_F(DirectorLoopTest, PauseSlowsTheLoopAndSkipsTheScheduler)
{
    GXRecordingScene* first = runFirst("a");
    first->scheduleUpdate();
    const double normal = m_pDirector->getAnimationInterval();
    EXPECT_DOUBLE_EQ(normal, 1.0 / 60);

    m_pDirector->pause();
    m_pDirector->pause();
    EXPECT_DOUBLE_EQ(m_pDirector->getAnimationInterval(), 0.25);
    tick();
    EXPECT_THAT(takeLog(), ElementsAre("a.draw", "swap")) << "drawn, but nothing scheduled runs";

    m_clock.advance(5.0);
    m_pDirector->resume();
    EXPECT_DOUBLE_EQ(m_pDirector->getAnimationInterval(), normal);
    EXPECT_EQ(m_pDirector->getDeltaTime(), 0.0f);
    tick();
    EXPECT_NEAR(m_pDirector->getDeltaTime(), 1.0 / 60, 1e-6) << "measured from the resume, not across the pause";
    EXPECT_THAT(takeLog(), ElementsAre("a.update", "a.draw", "swap"));
}

TEST_F(DirectorLoopTest, UnpausableTargetsRunEveryFramePausedOrNot)
{
    runFirst("a");
    GXRecordingNode* feeder = GXRecordingNode::create("f", &m_log);
    feeder->retain();
    m_pDirector->addUnpausableTarget(feeder);
    m_pDirector->addUnpausableTarget(feeder);
    tick();
    EXPECT_THAT(takeLog(), ElementsAre("f.update", "a.draw", "swap"));
    m_pDirector->pause();
    tick();
    EXPECT_THAT(takeLog(), ElementsAre("f.update", "a.draw", "swap"));
    m_pDirector->removeUnpausableTarget(feeder);
    tick();
    EXPECT_THAT(takeLog(), ElementsAre("a.draw", "swap"));
    feeder->release();
}

TEST_F(DirectorLoopTest, StoppedAnimationNeitherDrawsNorDrains)
{
    auto* displayLink = static_cast<GXDisplayLinkDirector*>(m_pDirector);
    runFirst("a");
    m_pDirector->pause();
    m_pDirector->stopAnimation();
    EXPECT_TRUE(displayLink->isAnimationStopped());
    (new GXDrainProbe(&m_log))->autorelease();
    tick();
    tick();
    EXPECT_THAT(m_log, IsEmpty());

    m_pDirector->startAnimation();
    EXPECT_DOUBLE_EQ(m_pDirector->getAnimationInterval(), 0.25) << "still paused";
    tick();
    EXPECT_THAT(takeLog(), ElementsAre("a.draw", "swap", "drain"));
}

TEST_F(DirectorLoopTest, ClockSetBackwardsGivesAZeroDelta)
{
    runFirst("a");
    m_clock.advance(-2.0);
    tick();
    EXPECT_EQ(m_pDirector->getDeltaTime(), 0.0f);
    tick();
    EXPECT_NEAR(m_pDirector->getDeltaTime(), 1.0 / 60, 1e-6);
}

// The director's own clock times every timer, action and wait of the game:
// a wall clock put forward an hour, or back, between two frames must neither
// end a wait at once nor hold it, where the frame itself took a moment.
TEST_F(DirectorLoopTest, TheDefaultClockIgnoresTheWallClockBeingSet)
{
    GXVirtualClock wall;
    GXWallClock::setSource(&wall);
    m_pDirector->setClock(nullptr);
    GXRecordingScene* first = runFirst("a");
    // What a wait of the game counts: the time its updates were given.
    float waited = 0.0f;
    first->m_onUpdate = [&waited](float dt) { waited += dt; };
    m_pDirector->getScheduler()->scheduleUpdateForTarget(first, 0, false);
    for (const double jump : {3600.0, -7200.0, 0.0}) {
        SCOPED_TRACE(jump);
        wall.advance(jump);
        m_pDirector->mainLoop();
        EXPECT_GE(m_pDirector->getDeltaTime(), 0.0f);
    }
    EXPECT_LT(waited, 1.0f) << "three quick frames, whatever the wall clock says";
    EXPECT_GT(waited, 0.0f) << "the real time between them";
    m_pDirector->getScheduler()->unscheduleUpdateForTarget(first);
    m_pDirector->setClock(&m_clock);
    GXWallClock::setSource(nullptr);
}

// A frame of the virtual clock is the same time wherever it falls, a second
// boundary crossed or not: a run repeats whatever the clock read when it began.
TEST_F(DirectorLoopTest, EveryFrameOfTheVirtualClockTakesTheSameTime)
{
    runFirst("a");
    tick();
    const float frame = m_pDirector->getDeltaTime();
    EXPECT_NEAR(frame, 1.0 / 60, 1e-6);
    m_clock.advance(123.456789);
    tick();
    for (int i = 0; i < 200; ++i) {
        tick();
        ASSERT_EQ(m_pDirector->getDeltaTime(), frame) << "frame " << i;
    }
}

// Skipped frames run the scheduler and switch scenes but draw, present and
// hand nothing to the after-draw hook; a frame asked for is drawn, once.
TEST_F(DirectorLoopTest, SkippedFramesRunEverythingButTheDraw)
{
    GXRecordingScene* first = runFirst("a");
    first->scheduleUpdate();
    int hooked = 0;
    m_pDirector->setAfterDrawHook([&hooked] { ++hooked; });
    m_pDirector->setSkipDraw(true);
    tick();
    EXPECT_THAT(takeLog(), ElementsAre("a.update"));

    GXRecordingScene* second = scene("b");
    first->m_onUpdate = [this, second](float) {
        m_pDirector->replaceScene(second);
        m_pDirector->drawNextFrame();
    };
    tick();
    EXPECT_THAT(takeLog(), ElementsAre("a.update", "a.out", "a.stop", "a.cleanup", "a.destroyed", "b.start", "b.in",
                                       "b.draw", "swap"));
    EXPECT_EQ(hooked, 1);
    tick();
    EXPECT_THAT(takeLog(), IsEmpty()) << "the frame asked for is drawn once";
    EXPECT_EQ(m_pDirector->getTotalFrames(), 4u);

    m_pDirector->setSkipDraw(false);
    tick();
    EXPECT_THAT(takeLog(), ElementsAre("b.draw", "swap"));
    m_pDirector->setAfterDrawHook(nullptr);
}

TEST_F(DirectorLoopTest, StatisticsResetTheDrawCounterOnlyWhenShown)
{
    runFirst("a");
    g_uDrawCalls = 5;
    tick();
    EXPECT_EQ(g_uDrawCalls, 5u);
    m_pDirector->setDisplayStats(true);
    tick();
    EXPECT_EQ(g_uDrawCalls, 0u);
    m_pDirector->setDisplayStats(false);
}

TEST_F(DirectorLoopTest, PurgeStopsTheRunningSceneAndEndsTheView)
{
    GXRecordingScene* first = runFirst("a");
    first->retain();
    m_pDirector->purgeDirector();
    EXPECT_THAT(takeLog(), ElementsAre("a.out", "a.stop", "a.cleanup", "view.end"));
    EXPECT_FALSE(first->isRunning());
    first->release();

    // The next use builds a fresh director for the teardown to purge.
    m_pDirector = GXDirector::sharedDirector();
    EXPECT_EQ(m_pDirector->getRunningScene(), nullptr);
    m_pDirector->setClock(&m_clock);
    m_pDirector->setOpenGLView(&m_view);
}

// A game closed while a transition runs: the scene it was bringing in had
// started (its layers registered with the dispatchers) and must stop before
// the dispatchers go.
TEST_F(DirectorLoopTest, PurgeMidTransitionStopsTheIncomingScene)
{
    runFirst("a");
    GXRecordingTransition* transition = GXRecordingTransition::create("t", &m_log);
    GXRecordingScene* incoming = scene("in");
    ASSERT_TRUE(transition->initWithDuration(1.0f, incoming));
    m_pDirector->replaceScene(transition);
    tick();
    incoming->retain();
    m_log.clear();
    m_pDirector->purgeDirector();
    const GXEventLog log = takeLog();
    EXPECT_THAT(log, Contains("in.stop"));
    EXPECT_THAT(log, Contains("in.cleanup"));
    EXPECT_THAT(log, Contains("a.stop"));
    EXPECT_FALSE(incoming->isRunning());
    incoming->release();

    m_pDirector = GXDirector::sharedDirector();
    m_pDirector->setClock(&m_clock);
    m_pDirector->setOpenGLView(&m_view);
}

// A node that gives its animation back to the shared cache as it goes, as a
// match's animation sets do, and says whether the cache was still there: it
// holds the cache itself, so that a purged cache is seen, not used freed.
class GXAnimationHolder : public GXNode {
public:
    explicit GXAnimationHolder(GXEventLog* pLog) : m_pLog(pLog), m_pCache(GXAnimationCache::sharedAnimationCache())
    {
        m_pCache->retain();
        m_pCache->addAnimation(GXAnimation::createWithSpriteFrames(nullptr, 0.1f), "held");
    }
    ~GXAnimationHolder() override
    {
        // The cache's own reference and this one: the cache is still the shared one.
        const bool shared = m_pCache->retainCount() > 1;
        m_pLog->push_back(shared ? "given back" : "cache gone");
        m_pCache->m_pAnimations->removeObjectForKey("held");
        m_pCache->release();
    }

private:
    GXEventLog* m_pLog;
    GXAnimationCache* m_pCache;
};

// A game that goes home as it closes asks for the next screen after its last
// frame: the fade to it, still in the autorelease pool, holds the screen the
// game closes on. That screen goes while the caches it gives back to exist,
// whether the close comes before the fade's first frame or during the fade.
TEST_F(DirectorLoopTest, PurgeLetsTheScenesGoBeforeTheCaches)
{
    for (const int frames : {0, 1}) {
        SCOPED_TRACE(frames);
        GXRecordingScene* first = runFirst("a");
        auto* holder = new GXAnimationHolder(&m_log);
        first->addChild(holder);
        holder->release();
        holder->runAction(GXDelayTime::create(10.0f));
        for (int i = 0; i < frames; ++i) {
            tick();
        }
        GXRecordingTransition* transition = GXRecordingTransition::create("t", &m_log);
        ASSERT_TRUE(transition->initWithDuration(1.0f, scene("menu")));
        m_pDirector->replaceScene(transition);
        m_log.clear();
        m_pDirector->purgeDirector();
        const GXEventLog log = takeLog();
        EXPECT_THAT(log, Contains("given back"));
        EXPECT_THAT(log, Not(Contains("cache gone")));
        const auto destroyed = std::find(log.begin(), log.end(), "a.destroyed");
        EXPECT_LT(destroyed - log.begin(), std::find(log.begin(), log.end(), "view.end") - log.begin());
        EXPECT_THAT(log, Contains("menu.destroyed"));

        m_pDirector = GXDirector::sharedDirector();
        m_pDirector->setClock(&m_clock);
        m_pDirector->setOpenGLView(&m_view);
    }
}

TEST_F(DirectorLoopTest, ServicesAreHeldOnceAndTypeInfoIsStable)
{
    // The statistics labels are nodes and hold the scheduler too.
    GXScheduler* scheduler = m_pDirector->getScheduler();
    const unsigned int held = scheduler->retainCount();
    m_pDirector->setScheduler(scheduler);
    EXPECT_EQ(scheduler->retainCount(), held);
    EXPECT_EQ(m_pDirector->getClassTypeInfo(), static_cast<long>(gxHashTypeName("N2gx10GXDirectorE")));
    EXPECT_EQ(m_pDirector->getClassTypeInfo(), static_cast<TypeInfo*>(m_pDirector)->getClassTypeInfo());
}

}  // namespace
}  // namespace gx::test
