#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXSequence.h"
#include "tests/actions/ActionProbe.h"
#include "tests/director/DirectorFixture.h"

// Actions as the game runs them: on nodes of the running scene, stepped by
// the director's scheduler, one tick of the virtual clock per frame.

namespace gx::test {
namespace {

class ActionDirectorTest : public DirectorTest {
protected:
    // Starts a scene with one child, in the frame interval the test asks for.
    template <class Node>
    Node* runSceneWith(Node* pChild, double dFrameInterval)
    {
        m_clock.setFrameInterval(dFrameInterval);
        m_pDirector->setProjection(kGXDirectorProjection2D);
        GXScene* pScene = GXScene::create();
        pScene->addChild(pChild);
        m_pDirector->runWithScene(pScene);
        tick();
        m_log.clear();
        return pChild;
    }

    ProbeLog probes;
};

TEST_F(ActionDirectorTest, OneSecondActionOnQuarterSecondFrames)
{
    GXNode* pNode = runSceneWith(GXNode::create(), 0.25);
    pNode->runAction(ProbeInterval::create(1, "a", &probes));
    EXPECT_EQ(probes, (ProbeLog{"a start"}));
    for (int frame = 0; frame < 5; ++frame) {
        tick();
    }
    EXPECT_EQ(probes, (ProbeLog{"a start", "a 0", "a 0.25", "a 0.5", "a 0.75", "a 1", "a stop"}));
    EXPECT_EQ(pNode->numberOfRunningActions(), 0u);
}

TEST_F(ActionDirectorTest, ActionOfANodeNotYetRunningStartsAtOnceAndStepsOnceItRuns)
{
    m_clock.setFrameInterval(0.25);
    GXNode* pNode = GXNode::create();
    pNode->runAction(ProbeInterval::create(1, "a", &probes));
    EXPECT_EQ(probes, (ProbeLog{"a start"}));
    GXScene* pScene = GXScene::create();
    pScene->addChild(pNode);
    m_pDirector->runWithScene(pScene);
    // The scene starts running after the scheduler's step of this frame.
    tick();
    EXPECT_EQ(probes, (ProbeLog{"a start"}));
    tick();
    EXPECT_EQ(probes, (ProbeLog{"a start", "a 0"}));
}

TEST_F(ActionDirectorTest, CallFuncThatRemovesItsOwnNode)
{
    GXRecordingNode* pNode = runSceneWith(GXRecordingNode::create("n", &m_log), 0.25);
    pNode->runAction(GXSequence::create(
        GXDelayTime::create(0.25f),
        GXCallFunc::create(pNode, static_cast<GXCallFuncSelector>(&GXNode::removeFromParent)), nullptr));
    tick();
    EXPECT_EQ(m_log, (GXEventLog{"n.draw", "swap"}));
    m_log.clear();
    // The call removes the node with cleanup during its own step; the step
    // completes, and the node goes with its last reference, the action's.
    tick();
    EXPECT_EQ(m_log, (GXEventLog{"n.out", "n.stop", "n.cleanup", "n.destroyed", "swap"}));
}

TEST_F(ActionDirectorTest, NodeUnderAnEasedSequenceOfMovesLandsOnItsPixel)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXSolidNode* pNode = runSceneWith(GXSolidNode::create({255, 0, 0}, GXSize(10, 10)), 0.125);
    pNode->setPosition(100, 100);
    // Half the time each: 400 to the right, eased in (t²); then 200 up,
    // eased out along a sine.
    pNode->runAction(GXSequence::create(GXEaseIn::create(GXMoveBy::create(1, GXPoint(400, 0)), 2),
                                        GXEaseSineOut::create(GXMoveBy::create(1, GXPoint(0, 200))), nullptr));
    tick();

    struct Stop {
        int ticks;
        int x, y;  // bottom-left pixel the 10 by 10 square must cover
    };
    // After 4 more ticks (0.5 s): x = 100 + 400 × 0.5² = 200.
    // After 12 (1.5 s): x = 500, y = 100 + 200 × sin(π/4) = 241.4.
    // After 16 (2 s): (500, 300), done.
    const Stop stops[] = {{4, 200, 100}, {12, 500, 241}, {16, 500, 300}};
    int ticked = 0;
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.ticks);
        for (; ticked < stop.ticks; ++ticked) {
            tick();
        }
        EXPECT_TRUE(framebuffer.pixelNear(stop.x, stop.y, kRed, 0));
        EXPECT_TRUE(framebuffer.pixelNear(stop.x + 9, stop.y + 9, kRed, 0));
        EXPECT_TRUE(framebuffer.pixelNear(stop.x - 1, stop.y, kBlack, 0));
        EXPECT_TRUE(framebuffer.pixelNear(stop.x + 10, stop.y + 9, kBlack, 0));
    }
    EXPECT_EQ(pNode->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace gx::test
