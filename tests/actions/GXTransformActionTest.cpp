/*
 * Tests the transform and colour actions on a retained GXNodeRGBA. Some go through a
 * GXActionManager with runOnNode, whose first update starts an action at time 0; others call
 * startWithTarget and update with chosen times. Several tests run actions at the same time to show
 * that the By actions, and MoveTo alongside them, add their offsets to the node's current position
 * rather than overwrite it. Others cover where the To actions take their start value, what copy
 * and reverse carry, and blink's visibility handling. The rest check that colour actions truncate
 * toward zero and leave nodes without colour alone.
 */
#include <cmath>

#include "engine/actions/GXActionManager.h"
#include "engine/actions/GXBezierActions.h"
#include "engine/actions/GXBlink.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXJumpActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXTintTo.h"
#include "engine/base_nodes/GXNodeRGBA.h"
#include "tests/actions/ActionTestSupport.h"

using namespace gx;

namespace {

class TransformActionTest : public gx::test::ActionTest {
protected:
    void SetUp() override
    {
        manager = new GXActionManager();
        node = GXNodeRGBA::create();
        // Retained for the whole test; TearDown releases the manager first, then the node, then
        // runs the base TearDown.
        node->retain();
    }
    void TearDown() override
    {
        manager->release();
        node->release();
        gx::test::ActionTest::TearDown();
    }

    // Runs the action on the node through the manager, one step per frame.
    void runOnNode(GXAction* pAction, std::initializer_list<float> frames)
    {
        manager->addAction(pAction, node, false);
        for (float dt : frames) {
            manager->update(dt);
        }
    }

    GXActionManager* manager = nullptr;
    GXNodeRGBA* node = nullptr;
};

// Evaluates point once, then checks each coordinate within 1e-3; the do-while makes the macro a
// single statement.
#define EXPECT_POINT(point, ex, ey)     \
    do {                                \
        GXPoint p_ = (point);           \
        EXPECT_NEAR(p_.x, (ex), 1e-3f); \
        EXPECT_NEAR(p_.y, (ey), 1e-3f); \
    } while (0)

TEST_F(TransformActionTest, RotateToTakesTheShortWayFromAReducedStart)
{
    struct Case {
        float from;
        float to;
        float atHalf;
        float atEnd;
    };
    const Case cases[] = {
        {350, 10, 360, 370},  // difference -340 + 360 = 20: ends past a turn
        {-30, 90, 30, 90},
        {720, 0, 0, 0},      // 720 reduces to 0: no turn at all
        {0, 720, 180, 360},  // 720 - 360 = 360 is not below -180: one full turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        node->setRotation(c.from);
        auto* pRotate = GXRotateTo::create(1, c.to);
        // Started and updated directly so the rotation can be sampled at exactly half and at the
        // end.
        pRotate->startWithTarget(node);
        pRotate->update(0.5f);
        EXPECT_FLOAT_EQ(node->getRotationX(), c.atHalf);
        pRotate->update(1);
        EXPECT_FLOAT_EQ(node->getRotationX(), c.atEnd);
        // RotateTo with a single angle turns both the X and the Y rotation.
        EXPECT_FLOAT_EQ(node->getRotationY(), c.atEnd);
    }
}

TEST_F(TransformActionTest, RotateByAndItsReverseComeBack)
{
    node->setRotation(10);
    runOnNode(GXRotateBy::create(1, 90, -45), {0, 1});
    // RotateBy adds 90 to X and −45 to Y, starting from 10: 100 and −35.
    EXPECT_FLOAT_EQ(node->getRotationX(), 100);
    EXPECT_FLOAT_EQ(node->getRotationY(), -35);
    // A new RotateBy's reverse turns by −90 and +45, bringing both back to 10.
    runOnNode(GXRotateBy::create(1, 90, -45)->reverse(), {0, 1});
    EXPECT_FLOAT_EQ(node->getRotationX(), 10);
    EXPECT_FLOAT_EQ(node->getRotationY(), 10);
}

TEST_F(TransformActionTest, MoveJumpAndBezierRunTogetherAddUp)
{
    node->setPosition(GXPoint(10, 20));
    _gxBezierConfig curve;
    curve.endPosition = GXPoint(0, 60);
    manager->addAction(GXMoveBy::create(1, GXPoint(100, 0)), node, false);
    manager->addAction(GXJumpBy::create(1, GXPoint(0, 0), 50, 2), node, false);
    manager->addAction(GXBezierBy::create(1, curve), node, false);
    // The first update starts all three at time 0 and leaves the position as set.
    manager->update(0);
    EXPECT_POINT(node->getPosition(), 10, 20);
    // Each adds its own offset for t: 100t; a hop of (1 - f) f 200 with
    // f = frac(2t); 60 t³.
    for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(t);
        manager->update(0.25f);
        float frac = fmodf(2 * t, 1);
        // At t = 0.25, frac = 0.5, so the hop adds 0.5 × 0.5 × 200 = 50 and the curve adds 60/64.
        EXPECT_POINT(node->getPosition(), 10 + 100 * t, 20 + (1 - frac) * frac * 200 + 60 * t * t * t);
    }
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
}

TEST_F(TransformActionTest, MoveToIsShiftedByAnotherMotion)
{
    node->setPosition(GXPoint(0, 0));
    manager->addAction(GXMoveTo::create(1, GXPoint(100, 100)), node, false);
    manager->addAction(GXMoveBy::create(1, GXPoint(0, -40)), node, false);
    for (int frame = 0; frame < 5; ++frame) {
        manager->update(0.25f);
    }
    // MoveTo covers (100, 100) while MoveBy takes 40 off y, and both changes stay: (100, 60).
    EXPECT_POINT(node->getPosition(), 100, 60);
}

TEST_F(TransformActionTest, JumpHopsAboveTheLine)
{
    auto* pJump = GXJumpBy::create(1, GXPoint(100, 0), 50, 2);
    node->setPosition(GXPoint(0, 0));
    pJump->startWithTarget(node);
    pJump->update(0.25f);
    // Two hops of height 50: at t = 0.25, halfway through the first hop, y is 4 × 50 × 0.5 × 0.5 =
    // 50 and x is 25.
    EXPECT_POINT(node->getPosition(), 25, 50);
    pJump->update(0.5f);
    // At 0.5 the first hop lands back on the line.
    EXPECT_POINT(node->getPosition(), 50, 0);
    pJump->update(1);
    EXPECT_POINT(node->getPosition(), 100, 0);
}

TEST_F(TransformActionTest, JumpToReachesItsEndOnEveryRun)
{
    auto* pJump = GXJumpTo::create(1, GXPoint(200, 40), 30, 1);
    for (GXPoint start : {GXPoint(0, 0), GXPoint(-50, 10)}) {
        node->setPosition(start);
        // The same JumpTo is run again from another start: each start takes the delta anew, so
        // both runs end at (200, 40).
        runOnNode(pJump, {0, 0.5f, 0.5f});
        EXPECT_POINT(node->getPosition(), 200, 40);
    }
    // The same end again when repeated: each repetition restarts it.
    node->setPosition(GXPoint(0, 0));
    runOnNode(GXRepeat::create(GXJumpTo::create(1, GXPoint(200, 40), 30, 1), 2), {0, 1, 1});
    EXPECT_POINT(node->getPosition(), 200, 40);
}

TEST_F(TransformActionTest, BezierCurvesAndTheirCopies)
{
    _gxBezierConfig still;
    node->setPosition(GXPoint(7, 8));
    // A default config leaves every point at the origin, so the node does not move.
    runOnNode(GXBezierBy::create(1, still), {0, 0.5f, 0.5f});
    EXPECT_POINT(node->getPosition(), 7, 8);

    _gxBezierConfig to;
    to.controlPoint_1 = GXPoint(0, 100);
    to.controlPoint_2 = GXPoint(100, 100);
    to.endPosition = GXPoint(100, 0);
    auto* pBezier = GXBezierTo::create(1, to);
    node->setPosition(GXPoint(50, 50));
    pBezier->startWithTarget(node);
    auto* pCopy = static_cast<GXBezierTo*>(pBezier->copy()->autorelease());
    node->setPosition(GXPoint(-20, 0));
    // The copy, started after the node was moved, takes its start from the node at that moment,
    // not from the original's start.
    pCopy->startWithTarget(node);
    pCopy->update(0.5f);
    // Absolute points: from (-20, 0), halfway is
    // 0.125 (-20, 0) + 0.375 (0, 100) + 0.375 (100, 100) + 0.125 (100, 0).
    EXPECT_POINT(node->getPosition(), -2.5f + 37.5f + 12.5f, 75);
    pCopy->update(1);
    // Bezier To points are absolute, so the end is (100, 0) whatever the start.
    EXPECT_POINT(node->getPosition(), 100, 0);
}

TEST_F(TransformActionTest, ReversesOfToActionsUseTheirLatestStart)
{
    auto* pNeverRun = static_cast<GXMoveBy*>(GXMoveTo::create(1, GXPoint(30, 40))->reverse());
    node->setPosition(GXPoint(5, 5));
    // MoveTo's reverse is a MoveBy back over the last run's delta; if the MoveTo never ran, that
    // delta is zero.
    runOnNode(pNeverRun, {0, 1});
    EXPECT_POINT(node->getPosition(), 5, 5);

    auto* pMove = GXMoveTo::create(1, GXPoint(30, 40));
    runOnNode(pMove, {0, 1});
    EXPECT_POINT(node->getPosition(), 30, 40);
    runOnNode(pMove->reverse(), {0, 1});
    // After running from (5, 5) to (30, 40), the reverse moves by (−25, −35).
    EXPECT_POINT(node->getPosition(), 5, 5);
}

TEST_F(TransformActionTest, ScaleToFromTheScaleAtTheStart)
{
    node->setScale(2);
    auto* pScale = GXScaleTo::create(1, 3, 0);
    pScale->startWithTarget(node);
    pScale->update(0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.5f);
    // The Y scale goes from 2 toward 0: 2 + (0 − 2) × 0.5 = 1.
    EXPECT_FLOAT_EQ(node->getScaleY(), 1);
    auto* pCopy = static_cast<GXScaleTo*>(pScale->copy()->autorelease());
    // The copy starts from the scale the original left, (2.5, 1), and still ends on (3, 0).
    pCopy->startWithTarget(node);
    pCopy->update(1);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0);
}

TEST_F(TransformActionTest, BlinkTogglesAndRestoresVisibility)
{
    for (bool visibleBefore : {true, false}) {
        SCOPED_TRACE(visibleBefore);
        node->setVisible(visibleBefore);
        manager->addAction(GXBlink::create(1, 4), node, false);
        std::vector<bool> seen;
        for (int frame = 0; frame < 11; ++frame) {
            // The first update is the start at t = 0, so the last of eleven 0.1 s frames reaches t
            // = 1, where the finished blink is stopped.
            manager->update(0.1f);
            seen.push_back(node->isVisible());
        }
        // Visible while fmodf(t, 1/4) > 1/8, for t = 0, 0.1 .. 0.9; at the
        // end stop puts back the visibility from before.
        std::vector<bool> expected{false, false, true, false, true, false, false, true, false, true, visibleBefore};
        EXPECT_EQ(seen, expected);
    }
}

// A repeat stops its inner blink when the last repetition ends, and again
// when the manager stops the finished repeat: by then the blink has no node.
TEST_F(TransformActionTest, BlinkStoppedTwiceInsideARepeat)
{
    node->setVisible(true);
    // Two 0.5 s blinks, one each: frames 0, 0.25, 0.5 and 0.25 reach the 1 s end.
    runOnNode(GXRepeat::create(GXBlink::create(0.5f, 1), 2), {0, 0.25f, 0.5f, 0.25f});
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(TransformActionTest, BlinkZeroTimesHidesUntilTheStop)
{
    manager->addAction(GXBlink::create(0.5f, 0), node, false);
    manager->update(0);
    manager->update(0.25f);
    // By the rule in the blink test above, zero blinks make the slice 1/0, which is infinite, so
    // fmodf(t, slice) = t never exceeds half of it and the node stays hidden.
    EXPECT_FALSE(node->isVisible());
    manager->update(0.25f);
    // After 0.5 s the stop restores the visibility from before.
    EXPECT_TRUE(node->isVisible());
}

TEST_F(TransformActionTest, FadesTruncateTowardZero)
{
    node->setOpacity(255);
    auto* pFade = GXFadeTo::create(1, 0);
    pFade->startWithTarget(node);
    pFade->update(0.5f);
    // Halfway from 255 to 0 is 127.5, truncated to 127.
    EXPECT_EQ(node->getOpacity(), 127);

    node->setOpacity(90);
    auto* pIn = GXFadeIn::create(1);
    pIn->startWithTarget(node);
    pIn->update(0);
    // FadeIn starts from 0, not from the node's 90.
    EXPECT_EQ(node->getOpacity(), 0);
    pIn->update(0.5f);
    EXPECT_EQ(node->getOpacity(), 127);
    auto* pOut = pIn->reverse();
    pOut->startWithTarget(node);
    pOut->update(0.1f);
    // The reverse fades out from 255: at 0.1, 255 × 0.9 = 229.5 becomes 229.
    EXPECT_EQ(node->getOpacity(), 229);
}

TEST_F(TransformActionTest, TintStepsEachChannelFromTheStartColour)
{
    node->setColor(_gxColor3B{255, 0, 100});
    auto* pTint = GXTintTo::create(2, 0, 255, 100);
    pTint->startWithTarget(node);
    pTint->update(0.25f);
    _gxColor3B colour = node->getColor();
    // At 0.25, red goes to 255 − 63.75 = 191.25 and green to 63.75; each is truncated, and blue
    // stays at 100.
    EXPECT_EQ(colour.r, 191);
    EXPECT_EQ(colour.g, 63);
    EXPECT_EQ(colour.b, 100);
}

TEST_F(TransformActionTest, ColourActionsOnAPlainNodeChangeNothingButTakeTheirTime)
{
    GXNode* pPlain = GXNode::create();
    auto* pFade = GXFadeIn::create(0.5f);
    manager->addAction(pFade, pPlain, false);
    manager->addAction(GXTintTo::create(0.5f, 1, 2, 3), pPlain, false);
    manager->update(0);
    manager->update(0.25f);
    // After 0.25 s both are still running although nothing changed; by 0.5 s both are done and
    // removed.
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(pPlain), 2u);
    manager->update(0.25f);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(pPlain), 0u);
}

// The colour side is found when the action starts; an action moved to
// another node afterwards, or started again on one, changes that node.
TEST_F(TransformActionTest, AColourActionFollowsItsTargetAfterTheStart)
{
    GXNodeRGBA* pOther = GXNodeRGBA::create();
    GXNode* pPlain = GXNode::create();
    node->setOpacity(255);
    pOther->setOpacity(255);
    auto* pFade = GXFadeOut::create(1);
    pFade->startWithTarget(node);
    pFade->setTarget(pOther);
    pFade->update(0.5f);
    // update writes to the node set as target after the start, using the 255 taken at the start:
    // 127.5 becomes 127.
    EXPECT_EQ(pOther->getOpacity(), 127);
    EXPECT_EQ(node->getOpacity(), 255);
    pFade->setTarget(pPlain);
    pFade->update(0.75f);
    // Retargeted to a plain node, the update changes no node with colour.
    EXPECT_EQ(pOther->getOpacity(), 127) << "a node without colour is left alone";
    pFade->startWithTarget(node);
    pFade->update(0.25f);
    // Started again on node, the fade takes node's 255 as its start: at 0.25, 255 × 0.75 = 191.25
    // becomes 191.
    EXPECT_EQ(node->getOpacity(), 191);
}

}  // namespace
