/*
 * Exercises GXNode's children and scheduling. GXRecordingNode appends "name.event" strings to the
 * fixture's log, and drawn clears that log, draws a subtree and returns what was recorded. The
 * tests cover draw order by z and arrival, invisible subtrees, start and stop events, removals,
 * tags, fatal caller errors, and how timers and actions follow a node's running state. TearDown
 * pops the autorelease pool, which releases the nodes made with create.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTestNodes.h"

namespace gx {
namespace {

using test::GXEventLog;
using test::GXRecordingNode;
using ::testing::ElementsAre;

class NodeChildrenTest : public ::testing::Test {
protected:
    void TearDown() override { GXAutoreleasePoolManager::sharedManager()->popPool(); }

    GXRecordingNode* node(const char* name) { return GXRecordingNode::create(name, &m_log); }
    GXEventLog drawn(GXNode* root)
    {
        m_log.clear();
        root->drawSubtree();
        return m_log;
    }

    GXEventLog m_log;
};

TEST_F(NodeChildrenTest, ChildrenDrawByZOrderThenOrderOfArrival)
{
    GXRecordingNode* parent = node("p");
    GXRecordingNode* a = node("a");
    GXRecordingNode* b = node("b");
    GXRecordingNode* c = node("c");
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    // Children below z 0 draw before the parent and the rest after; a and c share z 1 and keep the
    // order they were added.
    EXPECT_THAT(drawn(parent), ElementsAre("b.draw", "p.draw", "a.draw", "c.draw"));

    // Drawn children have order of arrival 0, so a reordered one follows its
    // equal-z siblings, and newcomers follow both.
    parent->reorderChild(a, 1);
    EXPECT_THAT(drawn(parent), ElementsAre("b.draw", "p.draw", "c.draw", "a.draw"));
    // d arrives after the reorder, so it follows a at z 1; e at -5 draws before b at -1.
    parent->addChild(node("d"), 1);
    parent->addChild(node("e"), -5);
    EXPECT_THAT(drawn(parent), ElementsAre("e.draw", "b.draw", "p.draw", "c.draw", "a.draw", "d.draw"));

    // Moving b from -1 to 2 puts it after every other child.
    b->setZOrder(2);
    EXPECT_THAT(drawn(parent), ElementsAre("e.draw", "p.draw", "c.draw", "a.draw", "d.draw", "b.draw"));
}

TEST_F(NodeChildrenTest, InvisibleNodeSkipsItsSubtreeAndKeepsItsArrival)
{
    GXRecordingNode* parent = node("p");
    GXRecordingNode* hidden = node("h");
    hidden->addChild(node("g"));
    parent->addChild(hidden);
    hidden->setVisible(false);
    EXPECT_THAT(drawn(parent), ElementsAre("p.draw"));
    // An invisible node is skipped, and its order of arrival is not reset to 0 the way a drawn
    // child's is.
    EXPECT_NE(hidden->getOrderOfArrival(), 0u);

    parent->setVisible(false);
    // An invisible parent draws nothing at all, itself included.
    EXPECT_TRUE(drawn(parent).empty());
}

TEST_F(NodeChildrenTest, RunningParentStartsAndStopsChildrenInOrder)
{
    GXRecordingNode* parent = node("p");
    GXRecordingNode* child = node("c");
    child->addChild(node("g"));
    parent->addChild(child);
    EXPECT_TRUE(m_log.empty()) << "a parent that is not running starts nobody";
    // Removed without cleanup, so the same child can be added again once the parent runs.
    parent->removeChild(child, false);

    parent->onStartRunning();
    m_log.clear();
    parent->addChild(child);
    // Adding to a running parent sends every start event, parent before child, before any in
    // event.
    EXPECT_THAT(m_log, ElementsAre("c.start", "g.start", "c.in", "g.in"));
    EXPECT_TRUE(child->isRunning());

    m_log.clear();
    // Retained so the child outlives a removal that cleans up by default.
    child->retain();
    parent->removeChild(child);
    // Removal sends out events for the subtree, then stop, then cleanup, each parent before its
    // child.
    EXPECT_THAT(m_log, ElementsAre("c.out", "g.out", "c.stop", "g.stop", "c.cleanup", "g.cleanup"));
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);
    // Balances the retain above.
    child->release();
}

TEST_F(NodeChildrenTest, RemoveAllChildrenStopsEachThenEmptiesTheArray)
{
    GXRecordingNode* parent = node("p");
    parent->addChild(node("a"));
    parent->addChild(node("b"));
    parent->onStartRunning();
    m_log.clear();

    parent->removeAllChildrenWithCleanup(false);
    // Each child gets out and stop before the next one starts; with cleanup false no cleanup
    // events are sent.
    EXPECT_THAT(m_log, ElementsAre("a.out", "a.stop", "b.out", "b.stop"));
    // The emptied array stays allocated.
    ASSERT_NE(parent->getChildren(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeChildrenTest, ChildrenArrayAppearsOnFirstAddAndStays)
{
    GXNode* parent = GXNode::create();
    // There is no children array until the first child is added.
    EXPECT_EQ(parent->getChildren(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    GXNode* child = GXNode::create();
    parent->addChild(child);
    EXPECT_EQ(child->getParent(), parent);
    parent->removeChild(child);
    // Removing the last child leaves an empty array, not null.
    EXPECT_NE(parent->getChildren(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    GXNode* stranger = GXNode::create();
    // Removing a node that is not a child is ignored.
    parent->removeChild(stranger);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeChildrenTest, TagsFindTheFirstMatchAndAbsentTagsChangeNothing)
{
    GXNode* parent = GXNode::create();
    GXNode* first = GXNode::create();
    GXNode* second = GXNode::create();
    // The third argument is the tag; both children share tag 7.
    parent->addChild(first, 0, 7);
    parent->addChild(second, 0, 7);
    // The lookup returns the first match in child order.
    EXPECT_EQ(parent->getChildByTag(7), first);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);

    test::GXLogCapture capture;
    parent->removeChildByTag(8);
    // An absent tag is logged and nothing is removed.
    EXPECT_TRUE(capture.contains("gx: removeChildByTag(tag = 8): child not found!"));
    EXPECT_EQ(parent->getChildrenCount(), 2u);

    parent->removeChildByTag(7);
    // Only the first match goes, so second is now the one found.
    EXPECT_EQ(parent->getChildByTag(7), second);
}

TEST_F(NodeChildrenTest, CallerErrorsStopTheProgram)
{
    GXNode* parent = GXNode::create();
    GXNode* child = GXNode::create();
    parent->addChild(child);
    // EXPECT_DEATH expects each statement to end the program with that message; a node that
    // already has a parent cannot be added to another.
    EXPECT_DEATH(GXNode::create()->addChild(child), "child already added. It can't be added again");
    EXPECT_DEATH(parent->addChild(nullptr), "Argument must be non-nil");
    // kGXNodeTagInvalid is refused as a lookup key.
    EXPECT_DEATH(parent->getChildByTag(kGXNodeTagInvalid), "Invalid tag");
    EXPECT_DEATH(parent->reorderChild(nullptr, 1), "Child must be non-nil");
}

TEST_F(NodeChildrenTest, DestroyedParentLeavesSurvivingChildrenOrphaned)
{
    // Made with new rather than create, so the test's own release calls end them; destroying the
    // parent clears the parent pointer of a child still alive.
    GXNode* parent = new GXNode();
    GXNode* child = new GXNode();
    parent->addChild(child);
    parent->release();
    EXPECT_EQ(child->getParent(), nullptr);
    child->release();
}

class Ticker : public GXNode {
public:
    // Creates, inits and autoreleases the node, so the fixture's pool frees it.
    static Ticker* create()
    {
        auto* ticker = new Ticker();
        ticker->init();
        ticker->autorelease();
        return ticker;
    }
    // The scheduled callback; it only counts its calls.
    void tick(float) { ++m_nTicks; }
    int m_nTicks = 0;
};

class NodeSchedulingTest : public NodeChildrenTest {
protected:
    // One 0.1 s step of the director's scheduler.
    static void frame() { GXDirector::sharedDirector()->getScheduler()->update(0.1f); }
    // Casts the member to the scheduler's selector type.
    static GXScheduleSelector tick() { return static_cast<GXScheduleSelector>(&Ticker::tick); }
};

TEST_F(NodeSchedulingTest, TimersWaitForTheNodeToRunAndSurviveARemovalWithoutCleanup)
{
    GXNode* running = GXNode::create();
    running->onStartRunning();
    Ticker* ticker = Ticker::create();
    // Interval 0 asks for a call on every frame.
    ticker->schedule(tick(), 0);
    frame();
    frame();
    EXPECT_EQ(ticker->m_nTicks, 0) << "registered while not running, so paused";

    // Adding to a running node resumes the paused timer.
    running->addChild(ticker);
    frame();
    frame();
    EXPECT_EQ(ticker->m_nTicks, 1) << "a timer's first frame only starts its clock";

    // Removing without cleanup keeps the timer registered but paused with the node.
    running->removeChild(ticker, false);
    frame();
    EXPECT_EQ(ticker->m_nTicks, 1) << "kept but paused";
    running->addChild(ticker);
    frame();
    EXPECT_EQ(ticker->m_nTicks, 2);

    // With cleanup the timer is dropped, so adding the node again does not bring it back.
    running->removeChild(ticker, true);
    running->addChild(ticker);
    frame();
    EXPECT_EQ(ticker->m_nTicks, 2) << "cleanup discarded the timer";
    running->onStopRunning();
}

TEST_F(NodeSchedulingTest, ActionsWaitForTheNodeToRunAndSurviveARemovalWithoutCleanup)
{
    GXNode* running = GXNode::create();
    running->onStartRunning();
    GXNode* child = GXNode::create();
    // A 10 s delay cannot finish in these few 0.1 s frames, so its elapsed time can be watched.
    GXDelayTime* delay = GXDelayTime::create(10);
    // runAction returns the action it was given.
    EXPECT_EQ(child->runAction(delay), delay);
    frame();
    frame();
    EXPECT_EQ(delay->getElapsed(), 0.0f) << "registered while not running, so paused";

    running->addChild(child);
    frame();
    frame();
    const float elapsed = delay->getElapsed();
    EXPECT_GT(elapsed, 0.0f);

    running->removeChild(child, false);
    frame();
    EXPECT_EQ(delay->getElapsed(), elapsed) << "kept but paused";
    // Removal without cleanup keeps the action on the node.
    EXPECT_EQ(child->numberOfRunningActions(), 1u);
    running->addChild(child);
    frame();
    EXPECT_GT(delay->getElapsed(), elapsed);

    running->removeChild(child, true);
    EXPECT_EQ(child->numberOfRunningActions(), 0u) << "cleanup discarded the action";
    running->onStopRunning();
}

TEST_F(NodeSchedulingTest, UpdateAndOneShotFollowTheRunningState)
{
    GXRecordingNode* recorder = node("r");
    // Update and one-shot are registered while nothing runs, so the frame below records nothing.
    recorder->scheduleUpdate();
    Ticker* once = Ticker::create();
    // A one-shot after 0.15 s fires once within four 0.1 s frames and never again.
    once->scheduleOnce(tick(), 0.15f);
    recorder->addChild(once);
    frame();
    EXPECT_TRUE(m_log.empty());

    recorder->onStartRunning();
    m_log.clear();
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    // One update entry is logged for each frame while running.
    EXPECT_EQ(m_log.size(), 4u);
    EXPECT_EQ(once->m_nTicks, 1);

    // Pausing stops updates; resuming and then unscheduling leaves none to run.
    recorder->pauseSchedulerAndActions();
    frame();
    EXPECT_EQ(m_log.size(), 4u);
    recorder->resumeSchedulerAndActions();
    recorder->unscheduleUpdate();
    frame();
    EXPECT_EQ(m_log.size(), 4u);
    recorder->onStopRunning();
}

TEST_F(NodeSchedulingTest, NegativeIntervalOrNullSelectorStops)
{
    Ticker* ticker = Ticker::create();
    EXPECT_DEATH(ticker->schedule(tick(), -1.0f), "Argument must be positive");
    EXPECT_DEATH(ticker->schedule(nullptr, 1.0f), "Argument must be non-nil");
    // Unscheduling a null selector returns without ending the program.
    ticker->unschedule(nullptr);
}

TEST_F(NodeSchedulingTest, ChangingTheSchedulerDropsTheOldRegistrations)
{
    Ticker* ticker = Ticker::create();
    ticker->onStartRunning();
    ticker->schedule(tick(), 0);
    GXScheduler* own = new GXScheduler();
    // Switching schedulers drops the registration with the director's scheduler, so its frames
    // tick nothing.
    ticker->setScheduler(own);
    // own is still used below after this release, so the ticker keeps its own reference to it.
    own->release();
    frame();
    frame();
    EXPECT_EQ(ticker->m_nTicks, 0);

    ticker->schedule(tick(), 0);
    own->update(0.1f);
    own->update(0.1f);
    // Two updates give one tick, the first only starting the timer's clock.
    EXPECT_EQ(ticker->m_nTicks, 1);
    ticker->cleanup();
}

}  // namespace
}  // namespace gx
