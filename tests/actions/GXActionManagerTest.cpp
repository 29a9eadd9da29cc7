/*
 * Tests GXActionManager on its own, stepping it by hand with update(dt) instead of through a
 * director. Each test gets a fresh manager and two nodes, which TearDown releases before the base
 * fixture drains the autorelease pool. TrackedNode flips a flag when it is destroyed, so a test
 * can see when the manager's reference to a target was the last one. HookAction runs test code
 * inside a step, which is how the re-entry tests add and remove actions while the manager is
 * iterating. Expected call orders are checked as ProbeLog journals.
 */
#include <functional>

#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXActionManager.h"
#include "engine/base_nodes/GXNode.h"
#include "tests/actions/ActionTestSupport.h"
#include "tests/harness/GXLogCapture.h"

using namespace gx;
using gx::test::ProbeInstant;
using gx::test::ProbeInterval;
using gx::test::ProbeLog;

namespace {

// A node that says when it goes.
class TrackedNode : public GXNode {
public:
    explicit TrackedNode(bool* pDestroyed) : m_pDestroyed(pDestroyed) {}
    // Writes through the pointer, so the flag must outlive the node.
    ~TrackedNode() override { *m_pDestroyed = true; }

private:
    bool* m_pDestroyed;
};

// An instant action that runs test code when it is stepped.
class HookAction : public GXActionInstant {
public:
    static HookAction* create(std::function<void()> hook)
    {
        auto* pAction = new HookAction();
        pAction->m_hook = std::move(hook);
        pAction->autorelease();
        return pAction;
    }
    // As an instant action, the hook runs in the action's first step, and the action is then done.
    void update(float) override { m_hook(); }

private:
    std::function<void()> m_hook;
};

class ActionManagerTest : public gx::test::ActionTest {
protected:
    void SetUp() override
    {
        // Each `new` holds one reference that the fixture owns until TearDown.
        manager = new GXActionManager();
        node = new GXNode();
        other = new GXNode();
    }
    void TearDown() override
    {
        manager->release();
        node->release();
        other->release();
        // The base TearDown goes last, so the pool is popped only after the fixture has dropped
        // its own references.
        gx::test::ActionTest::TearDown();
    }

    GXActionManager* manager = nullptr;
    GXNode* node = nullptr;
    GXNode* other = nullptr;
};

// The first update logs t = 0 whatever dt is, so a 1 s action needs five 0.25 s updates to reach
// 1; it stays counted as running before each of them.
TEST_F(ActionManagerTest, OneSecondActionSteppedByQuarterSeconds)
{
    std::vector<float> seen;
    auto* pProbe = ProbeInterval::create(1, "a", &log);
    manager->addAction(pProbe, node, false);
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u) << frame;
        manager->update(0.25f);
    }
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0", "a 0.25", "a 0.5", "a 0.75", "a 1", "a stop"}));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
}

// A zero-length action still takes two frames: "a 0" on the first update, then "a 1" and its stop
// on the next.
TEST_F(ActionManagerTest, ZeroLengthActionSpansTwoFrames)
{
    manager->addAction(ProbeInterval::create(0, "a", &log), node, false);
    manager->update(1.0f / 60);
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0"}));
    manager->update(1.0f / 60);
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0", "a 1", "a stop"}));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
}

// The third update still logs 0, so the elapsed total kept the −2 step; only the time handed to
// update is held at 0.
TEST_F(ActionManagerTest, NegativeTimeIsClampedToTheStart)
{
    manager->addAction(ProbeInterval::create(1, "a", &log), node, false);
    manager->update(0.5f);
    manager->update(-2.0f);
    manager->update(0.5f);
    EXPECT_EQ(log, (ProbeLog{"a start", "a 0", "a 0", "a 0"}));
}

// `node` was given an action first, so both its actions run before `other`'s, even though o1 was
// added before n2; each instant probe fires and stops within one update.
TEST_F(ActionManagerTest, TargetsInOrderOfFirstActionAndActionsInOrderAdded)
{
    manager->addAction(ProbeInstant::create("n1", &log), node, false);
    manager->addAction(ProbeInstant::create("o1", &log), other, false);
    manager->addAction(ProbeInstant::create("n2", &log), node, false);
    log.clear();
    manager->update(0);
    EXPECT_EQ(log, (ProbeLog{"n1 fire", "n1 stop", "n2 fire", "n2 stop", "o1 fire", "o1 stop"}));
}

TEST_F(ActionManagerTest, PausedTargetKeepsItsStateUntilResumed)
{
    // Adding with paused = true creates the entry paused; the action starts at once but is not
    // stepped until resumeTarget.
    manager->addAction(ProbeInterval::create(1, "a", &log), node, true);
    // An existing entry keeps its paused flag whatever the argument says.
    manager->addAction(ProbeInterval::create(1, "b", &log), node, false);
    manager->update(0.5f);
    EXPECT_EQ(log, (ProbeLog{"a start", "b start"}));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 2u);
    manager->resumeTarget(node);
    manager->update(0.5f);
    manager->update(0.5f);
    manager->pauseTarget(node);
    // After pauseTarget, this update adds nothing to the log.
    manager->update(0.5f);
    EXPECT_EQ(log, (ProbeLog{"a start", "b start", "a 0", "b 0", "a 0.5", "b 0.5"}));
}

TEST_F(ActionManagerTest, TargetLivesWhileItHasActions)
{
    bool destroyed = false;
    auto* pNode = new TrackedNode(&destroyed);
    manager->addAction(ProbeInterval::create(0.5f, "a", &log), pNode, false);
    // From here only the manager's reference keeps the node alive.
    pNode->release();
    manager->update(0.25f);
    EXPECT_FALSE(destroyed);
    manager->update(0.25f);
    EXPECT_FALSE(destroyed);
    // The third update brings the 0.5 s action to its end; the entry goes, and with it the node.
    manager->update(0.25f);
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, RemovalsDoNotStopTheAction)
{
    auto* pA = ProbeInterval::create(1, "a", &log);
    manager->addAction(pA, node, false);
    manager->addAction(ProbeInterval::create(1, "b", &log), node, false);
    manager->addAction(ProbeInterval::create(1, "c", &log), other, false);
    manager->update(0.5f);
    log.clear();
    manager->removeAction(pA);
    manager->removeAllActionsFromTarget(other);
    manager->update(0.5f);
    // Neither removal logged a stop for "a" or "c": removing actions does not call their stop.
    EXPECT_EQ(log, (ProbeLog{"b 0.5"}));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(other), 0u);
}

// Of these calls, only removing a started action whose target has no entry logs a line; a null
// action, a null target and pausing an unknown target stay silent.
TEST_F(ActionManagerTest, RemovingAnActionOfAnUnknownTargetIsLogged)
{
    gx::test::GXLogCapture capture;
    auto* pA = ProbeInterval::create(1, "a", &log);
    pA->startWithTarget(node);
    manager->removeAction(pA);
    manager->removeAction(nullptr);
    manager->removeAllActionsFromTarget(nullptr);
    manager->pauseTarget(node);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"gx: removeAction: Target not found"}));
}

TEST_F(ActionManagerTest, DestructionReleasesTargetsWithoutStoppingActions)
{
    bool destroyed = false;
    auto* pNode = new TrackedNode(&destroyed);
    manager->addAction(ProbeInterval::create(1, "a", &log), pNode, false);
    pNode->release();
    // Releasing the manager drops the node's last reference, yet "a" never logs a stop.
    manager->release();
    manager = new GXActionManager();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log, (ProbeLog{"a start"}));
}

TEST_F(ActionManagerTest, CallerErrorsStopTheProgram)
{
    auto* pA = ProbeInterval::create(1, "a", &log);
    manager->addAction(pA, node, false);
    // The match is on the text of the failed assertion, so each of the three caller errors is told
    // apart.
    EXPECT_DEATH(manager->addAction(pA, node, false), "gxArrayContainsObject");
    EXPECT_DEATH(manager->addAction(nullptr, node, false), "pAction != nullptr");
    EXPECT_DEATH(manager->addAction(pA, nullptr, false), "pTarget != nullptr");
}

// Re-entry: what actions do to the manager while it steps them.

TEST_F(ActionManagerTest, CallFuncThatStopsItsOwnTargetFinishesItsStep)
{
    bool destroyed = false;
    auto* pNode = new TrackedNode(&destroyed);
    manager->addAction(HookAction::create([&] {
                           // The hook removes every action of its own target while it is being
                           // stepped, itself included.
                           manager->removeAllActionsFromTarget(pNode);
                           log.push_back("hook done");
                       }),
                       pNode, false);
    manager->addAction(ProbeInterval::create(1, "later", &log), pNode, false);
    pNode->release();
    log.clear();
    // A zero dt is enough: each action gets its first step here, except those removed first.
    manager->update(0);
    // The later action was removed before its turn; the entry goes at the end
    // of the turn, and with it the node's last reference.
    EXPECT_EQ(log, (ProbeLog{"hook done"}));
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, StopAllAndRunAgainWithinOneStep)
{
    manager->addAction(HookAction::create([&] {
                           manager->removeAllActionsFromTarget(node);
                           manager->addAction(ProbeInterval::create(1, "again", &log), node, false);
                       }),
                       node, false);
    manager->addAction(ProbeInterval::create(1, "old", &log), node, false);
    log.clear();
    manager->update(0.5f);
    // "old" is removed before its turn, while "again" is appended to the entry being served, so it
    // starts and gets its first step in this same update.
    EXPECT_EQ(log, (ProbeLog{"again start", "again 0"}));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);
    manager->update(0.5f);
    EXPECT_EQ(log, (ProbeLog{"again start", "again 0", "again 0.5"}));
}

TEST_F(ActionManagerTest, RemovingAnEarlierActionSkipsNone)
{
    auto* pFirst = ProbeInterval::create(1, "first", &log);
    manager->addAction(pFirst, node, false);
    manager->addAction(HookAction::create([&] { manager->removeAction(pFirst); }), node, false);
    manager->addAction(ProbeInterval::create(1, "third", &log), node, false);
    log.clear();
    manager->update(0);
    manager->update(0.5f);
    // The hook removes "first" after it has been stepped; "third" still gets its step in the same
    // update, so the removal does not shift it out of turn.
    EXPECT_EQ(log, (ProbeLog{"first 0", "third 0", "third 0.5"}));
}

TEST_F(ActionManagerTest, RemovingTheFirstActionFromTheFirstSlotSkipsNone)
{
    HookAction* pHook = nullptr;
    pHook = HookAction::create([&] { manager->removeAction(pHook); });
    // The hook sits in the first slot and removes itself during its own step.
    manager->addAction(pHook, node, false);
    manager->addAction(ProbeInterval::create(1, "next", &log), node, false);
    log.clear();
    manager->update(0);
    // "next" moved into the removed slot's place and still got its first step in this update.
    EXPECT_EQ(log, (ProbeLog{"next 0"}));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);
}

TEST_F(ActionManagerTest, RemovingALaterActionOfAnotherTargetDuringAStep)
{
    auto* pVictim = ProbeInterval::create(1, "victim", &log);
    manager->addAction(HookAction::create([&] { manager->removeAction(pVictim); }), node, false);
    // `other` is added after `node`, so the hook runs before `other`'s turn; its "victim start"
    // line is cleared below.
    manager->addAction(pVictim, other, false);
    log.clear();
    manager->update(0);
    // The victim, removed before its turn, gets no step at all.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(other), 0u);
}

TEST_F(ActionManagerTest, ActionsAddedDuringUpdateStepWhenTheirTargetIsStillAhead)
{
    bool added = false;
    // `other` is added first, so its entry is served before the hook on `node` runs.
    manager->addAction(ProbeInterval::create(1, "passed", &log), other, false);
    manager->addAction(HookAction::create([&] {
                           GXNode* pFresh = new GXNode();
                           manager->addAction(ProbeInterval::create(1, "fresh", &log), pFresh, false);
                           // The manager's reference is all that keeps `pFresh` alive from here
                           // on.
                           pFresh->release();
                           manager->addAction(ProbeInterval::create(1, "behind", &log), other, false);
                           added = true;
                       }),
                       node, false);
    log.clear();
    manager->update(0.5f);
    ASSERT_TRUE(added);
    // The fresh target is appended to the table and served in this pass; the
    // target already served waits for the next frame.
    EXPECT_EQ(log, (ProbeLog{"passed 0", "fresh start", "behind start", "fresh 0"}));
}

}  // namespace
