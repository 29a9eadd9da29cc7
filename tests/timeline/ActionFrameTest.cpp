/*
 * Checks how timeline frames become actions: which easing wraps the move for each tween type, how
 * a Bezier frame fills a short parameter list, what each frame kind does to a node from its
 * current state, how a rotation frame turns relative to the frame before it, and that a bare frame
 * gives no action. Actions run by hand through runTo, with no scheduler or ticks.
 */
#include <functional>
#include <typeinfo>
#include <vector>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXEaseBounce.h"
#include "engine/actions/GXEaseElastic.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/base_nodes/GXNodeRGBA.h"
#include "extensions/studio/timeline/ActionFrame.h"
#include "extensions/studio/timeline/GXEaseBezierAction.h"
#include "extensions/studio/timeline/GXEaseCurveActions.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/timeline/TimelineTestSupport.h"

namespace gx::test {
namespace {

using namespace gx::extension;

// Runs the action on the node from its start to the fraction t.
void runTo(GXActionInterval* pAction, GXNode* pNode, float t)
{
    // Starting takes the node's current state as the action's start, so update then jumps straight
    // to fraction t of the way to the frame's value.
    pAction->startWithTarget(pNode);
    pAction->update(t);
}

TEST_F(TimelineTest, TheTweenTypePicksTheEasing)
{
    struct Case {
        int tweenType;
        const std::type_info& easing;
    };
    // Types 0, 31 and -2 give the bare move with no easing; -1 gives the Bezier ease; the others
    // pick their named ease.
    const Case cases[] = {
        {0, typeid(GXMoveTo)},
        {31, typeid(GXMoveTo)},
        {-2, typeid(GXMoveTo)},
        {-1, typeid(GXEaseBezierAction)},
        {1, typeid(GXEaseSineIn)},
        {5, typeid(GXEaseQuadraticActionOut)},
        {10, typeid(GXEaseQuarticActionIn)},
        {11, typeid(GXEaseQuadraticActionOut)},
        {12, typeid(GXEaseQuarticActionInOut)},
        {18, typeid(GXEaseExponentialInOut)},
        {21, typeid(GXEaseCircleActionInOut)},
        {22, typeid(GXEaseElasticIn)},
        {30, typeid(GXEaseBounceInOut)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tweenType);
        auto* pFrame = new ActionMoveFrame();
        pFrame->autorelease();
        pFrame->setEasingType(c.tweenType);
        pFrame->setPosition(GXPoint(40, 20));
        // The argument is the duration, 2 here, which the ease must keep.
        GXActionInterval* pAction = pFrame->getAction(2);
        ASSERT_NE(pAction, nullptr);
        EXPECT_EQ(typeid(*pAction), c.easing);
        EXPECT_FLOAT_EQ(pAction->getDuration(), 2);
        // Any ease found must wrap the frame's move.
        if (auto* pEase = dynamic_cast<GXActionEase*>(pAction)) {
            const GXActionInterval* pInner = pEase->getInnerAction();
            EXPECT_EQ(typeid(*pInner), typeid(GXMoveTo));
        }
    }
}

TEST_F(TimelineTest, ABezierFrameTakesZeroForTheParametersItLacks)
{
    struct Case {
        std::vector<float> parameters;
        float atHalf;
    };
    // The four values form a one-dimensional cubic Bezier that at t = 0.5 weighs them 1/8, 3/8,
    // 3/8 and 1/8: {0, 0, 1, 1} gives 3/8 + 1/8 = 0.5, a fifth value is ignored, {0, 1} is read as
    // {0, 1, 0, 0} giving 3/8 = 0.375, and an empty list gives 0.
    const Case cases[] = {
        {{0, 0, 1, 1}, 0.5f},
        {{0, 0, 1, 1, 9}, 0.5f},
        {{0, 1}, 0.375f},
        {{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters.size());
        auto* pFrame = new ActionMoveFrame();
        pFrame->autorelease();
        pFrame->setEasingType(-1);
        pFrame->setEasingParameter(c.parameters);
        pFrame->setPosition(GXPoint(100, 0));
        GXNode* pNode = GXNode::create();
        runTo(pFrame->getAction(1), pNode, 0.5f);
        EXPECT_NEAR(pNode->getPosition().x, 100 * c.atHalf, 1e-4f);
    }
}

TEST_F(TimelineTest, EachKindReachesItsValueFromWhereverTheWidgetIs)
{
    GXNodeRGBA* pNode = GXNodeRGBA::create();
    pNode->setPosition(GXPoint(-50, 10));
    pNode->setRotation(30);
    pNode->setScale(3);

    auto* pMove = new ActionMoveFrame();
    pMove->autorelease();
    pMove->setPosition(GXPoint(50, 30));
    runTo(pMove->getAction(1), pNode, 0.5f);
    // Halfway from (-50, 10) to (50, 30) is (0, 20).
    EXPECT_FLOAT_EQ(pNode->getPosition().x, 0);
    EXPECT_FLOAT_EQ(pNode->getPosition().y, 20);

    auto* pScale = new ActionScaleFrame();
    pScale->autorelease();
    pScale->setScaleX(2);
    runTo(pScale->getAction(1), pNode, 1);
    EXPECT_FLOAT_EQ(pNode->getScaleX(), 2);
    // Only scaleX was set; the frame's scaleY, left as it is, brings the node's y scale from 3 to
    // 1.
    EXPECT_FLOAT_EQ(pNode->getScaleY(), 1);

    auto* pTint = new ActionTintFrame();
    pTint->autorelease();
    pTint->setColor(_gxColor3B{10, 20, 30});
    runTo(pTint->getAction(1), pNode, 1);
    EXPECT_EQ(pNode->getColor().r, 10);
    EXPECT_EQ(pNode->getColor().g, 20);
    EXPECT_EQ(pNode->getColor().b, 30);

    // The low 8 bits of 300.
    auto* pFade = new ActionFadeFrame();
    pFade->autorelease();
    pFade->setOpacity(300);
    runTo(pFade->getAction(1), pNode, 1);
    EXPECT_EQ(pNode->getOpacity(), 44);
}

TEST_F(TimelineTest, ARotationFrameTurnsByTheDifferenceFromItsSource)
{
    auto* pFirst = new ActionRotationFrame();
    pFirst->autorelease();
    pFirst->setRotation(30);
    auto* pSecond = new ActionRotationFrame();
    pSecond->autorelease();
    pSecond->setRotation(390);

    GXNode* pNode = GXNode::create();
    // Given the frame before it, the second frame turns by 390 - 30 = 360 degrees: halfway from 30
    // that is 210, and at the end 390.
    GXActionInterval* pTurn = pSecond->getAction(1, pFirst);
    EXPECT_EQ(typeid(*pTurn), typeid(GXRotateBy));
    pNode->setRotation(30);
    runTo(pTurn, pNode, 0.5f);
    EXPECT_FLOAT_EQ(pNode->getRotation(), 210);
    pTurn->update(1);
    EXPECT_FLOAT_EQ(pNode->getRotation(), 390);

    // Without a source the first frame of a list rotates to its value.
    GXActionInterval* pTo = pFirst->getAction(1, nullptr);
    EXPECT_EQ(typeid(*pTo), typeid(GXRotateTo));
    pNode->setRotation(0);
    runTo(pTo, pNode, 1);
    EXPECT_FLOAT_EQ(pNode->getRotation(), 30);
}

TEST_F(TimelineTest, AFrameOfNoKindYieldsNoAction)
{
    GXLogCapture log;
    auto* pFrame = new ActionFrame();
    pFrame->autorelease();
    EXPECT_EQ(pFrame->getAction(1), nullptr);
    EXPECT_EQ(pFrame->getAction(1, pFrame), nullptr);
    // The base frame has no kind, so it logs and returns null with or without a source frame.
    EXPECT_TRUE(log.contains("Need a definition of <getAction> for ActionFrame"));
    EXPECT_EQ(pFrame->getEasingAction(nullptr), nullptr);
}

}  // namespace
}  // namespace gx::test
