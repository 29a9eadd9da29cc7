/*
 * Tests the ease curve actions by wrapping each one around a TimeProbe and reading the time it
 * hands that probe. Factories build an ease around any inner interval action. The eased helpers
 * start the ease, update it at t and read the probe's last recorded time. Tables of curves check
 * the endpoints, the middle of each in-out curve, and known values. The remaining tests check that
 * reverse and copy keep the ease's class, its duration, its control values and a fresh inner
 * action.
 */
#include <functional>
#include <string>

#include "engine/actions/GXMoveActions.h"
#include "engine/base_nodes/GXNode.h"
#include "extensions/studio/timeline/GXEaseBezierAction.h"
#include "extensions/studio/timeline/GXEaseCurveActions.h"
#include "tests/timeline/TimelineTestSupport.h"

namespace gx::test {
namespace {

using namespace gx::extension;

using EaseFactory = std::function<GXActionEase*(GXActionInterval*)>;

// Turns a curve class into a factory through its static create, so every table row builds its ease
// the same way.
template <class Ease>
EaseFactory kind()
{
    return [](GXActionInterval* pAction) -> GXActionEase* { return Ease::create(pAction); };
}

// The four control values are captured by copy, and they are set on each ease after create and
// before it is returned.
EaseFactory bezier(float p0, float p1, float p2, float p3)
{
    return [=](GXActionInterval* pAction) -> GXActionEase* {
        GXEaseBezierAction* pEase = GXEaseBezierAction::create(pAction);
        pEase->setBezierParameters(p0, p1, p2, p3);
        return pEase;
    };
}

// What the ease hands its inner action at t.
float eased(GXActionEase* pEase, TimeProbe* pProbe, float t)
{
    // Restarting before each update lets one ease and probe pair be sampled several times, as the
    // reverse and copy tests do; the probe needs no target.
    pEase->startWithTarget(nullptr);
    pEase->update(t);
    return pProbe->last;
}

float eased(const EaseFactory& make, float t)
{
    // Each sample gets a fresh probe of duration 1 as the ease's inner action, so no sample sees
    // what another one left behind.
    TimeProbe* pProbe = TimeProbe::create(1);
    return eased(make(pProbe), pProbe, t);
}

struct Curve {
    const char* name;
    EaseFactory make;
    bool inOut;
};

// inOut marks the curves that must map 0.5 to 0.5 in the first test.
const Curve kCurves[] = {
    {"quadratic in", kind<GXEaseQuadraticActionIn>(), false},
    {"quadratic out", kind<GXEaseQuadraticActionOut>(), false},
    {"quadratic in-out", kind<GXEaseQuadraticActionInOut>(), true},
    {"cubic in", kind<GXEaseCubicActionIn>(), false},
    {"cubic out", kind<GXEaseCubicActionOut>(), false},
    {"cubic in-out", kind<GXEaseCubicActionInOut>(), true},
    {"quartic in", kind<GXEaseQuarticActionIn>(), false},
    {"quartic in-out", kind<GXEaseQuarticActionInOut>(), true},
    {"quintic in", kind<GXEaseQuinticActionIn>(), false},
    {"quintic out", kind<GXEaseQuinticActionOut>(), false},
    {"quintic in-out", kind<GXEaseQuinticActionInOut>(), true},
    {"circle in", kind<GXEaseCircleActionIn>(), false},
    {"circle out", kind<GXEaseCircleActionOut>(), false},
    {"circle in-out", kind<GXEaseCircleActionInOut>(), true},
};

TEST_F(TimelineTest, EveryCurveRunsFromNoneToAllAndInOutsPassTheMiddle)
{
    for (const Curve& curve : kCurves) {
        SCOPED_TRACE(curve.name);
        EXPECT_FLOAT_EQ(eased(curve.make, 0), 0);
        EXPECT_FLOAT_EQ(eased(curve.make, 1), 1);
        if (curve.inOut) {
            EXPECT_FLOAT_EQ(eased(curve.make, 0.5f), 0.5f);
        }
    }
}

TEST_F(TimelineTest, EachEaseShapesTimeByItsOwnCurve)
{
    struct Case {
        const char* name;
        EaseFactory make;
        float t;
        float expected;
    };
    // Worked values: quadratic in at 0.5 gives 0.5² = 0.25, and out gives 1 - 0.5² = 0.75. Circle
    // in at 0.5 gives 1 - sqrt(0.75) = 0.1339746. Bezier rows are the cubic Bernstein sum of the
    // four values. For (0, 0, 1, 1) at 0.25 that is 3·0.75·0.0625 + 0.015625 = 0.15625. For (0, 2,
    // 2, 1) at 0.5 it is 0.75 + 0.75 + 0.125 = 1.625, so the result is not clamped to [0, 1].
    const Case cases[] = {
        {"quadratic in", kind<GXEaseQuadraticActionIn>(), 0.5f, 0.25f},
        {"quadratic out", kind<GXEaseQuadraticActionOut>(), 0.5f, 0.75f},
        {"quadratic in-out, first half", kind<GXEaseQuadraticActionInOut>(), 0.25f, 0.125f},
        {"quadratic in-out, second half", kind<GXEaseQuadraticActionInOut>(), 0.75f, 0.875f},
        {"cubic in", kind<GXEaseCubicActionIn>(), 0.5f, 0.125f},
        {"cubic out", kind<GXEaseCubicActionOut>(), 0.5f, 0.875f},
        {"cubic in-out", kind<GXEaseCubicActionInOut>(), 0.25f, 0.0625f},
        {"quartic in", kind<GXEaseQuarticActionIn>(), 0.5f, 0.0625f},
        {"quartic in-out", kind<GXEaseQuarticActionInOut>(), 0.75f, 0.96875f},
        {"quintic in", kind<GXEaseQuinticActionIn>(), 0.5f, 0.03125f},
        {"quintic out", kind<GXEaseQuinticActionOut>(), 0.5f, 0.96875f},
        {"quintic in-out", kind<GXEaseQuinticActionInOut>(), 0.25f, 0.015625f},
        {"circle in", kind<GXEaseCircleActionIn>(), 0.5f, 0.1339746f},
        {"circle out", kind<GXEaseCircleActionOut>(), 0.5f, 0.8660254f},
        {"circle in-out", kind<GXEaseCircleActionInOut>(), 0.25f, 0.0669873f},
        {"bezier straight", bezier(0, 0, 1, 1), 0.5f, 0.5f},
        {"bezier straight, early", bezier(0, 0, 1, 1), 0.25f, 0.15625f},
        {"bezier of zeros", bezier(0, 0, 0, 0), 0.7f, 0},
        {"bezier at its start", bezier(0.3f, 0, 1, 0.9f), 0, 0.3f},
        {"bezier at its end", bezier(0.3f, 0, 1, 0.9f), 1, 0.9f},
        {"bezier unclamped", bezier(0, 2, 2, 1), 0.5f, 1.625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(eased(c.make, c.t), c.expected, 1e-6f);
    }
}

TEST_F(TimelineTest, AReversedBezierRunsItsControlValuesBackwards)
{
    TimeProbe* pProbe = TimeProbe::create(2);
    GXActionEase* pEase = bezier(0, 0.2f, 0.8f, 1)(pProbe);
    // The reverse must still be a bezier ease, with its own inner probe and the original's
    // duration of 2.
    auto* pReverse = dynamic_cast<GXEaseBezierAction*>(pEase->reverse());
    ASSERT_NE(pReverse, nullptr);
    auto* pReversedProbe = static_cast<TimeProbe*>(pReverse->getInnerAction());
    EXPECT_NE(pReversedProbe, pProbe);
    EXPECT_FLOAT_EQ(pReverse->getDuration(), 2);
    // (1, 0.8, 0.2, 0) at t is the original at 1 - t.
    EXPECT_FLOAT_EQ(eased(pReverse, pReversedProbe, 0), 1);
    EXPECT_NEAR(eased(pReverse, pReversedProbe, 0.25f), eased(pEase, pProbe, 0.75f), 1e-6f);
    // Worked: 0.421875·1 + 3·0.5625·0.25·0.8 + 3·0.75·0.0625·0.2 = 0.421875 + 0.3375 + 0.028125 =
    // 0.7875.
    EXPECT_NEAR(eased(pReverse, pReversedProbe, 0.25f), 0.7875f, 1e-6f);
}

TEST_F(TimelineTest, AReversedCurveKeepsItsKindAroundTheReversedAction)
{
    GXNode* pNode = GXNode::create();
    // Reversing the ease must reverse the MoveBy inside it, so the 10 point move becomes -10.
    GXActionInterval* pReverse = GXEaseQuadraticActionIn::create(GXMoveBy::create(1, GXPoint(10, 0)))->reverse();
    auto* pEase = dynamic_cast<GXEaseQuadraticActionIn*>(pReverse);
    ASSERT_NE(pEase, nullptr);
    ASSERT_NE(dynamic_cast<GXMoveBy*>(pEase->getInnerAction()), nullptr);
    pEase->startWithTarget(pNode);
    pEase->update(0.5f);
    // Quadratic in at 0.5 gives 0.25 of the reversed -10 move, so x ends at -2.5.
    EXPECT_FLOAT_EQ(pNode->getPosition().x, -2.5f);
}

TEST_F(TimelineTest, ACopyKeepsTheKindAndTheControlValues)
{
    TimeProbe* pProbe = TimeProbe::create(1);
    GXActionEase* pBezier = bezier(0, 0.2f, 0.8f, 1)(pProbe);
    // Autoreleasing the copy puts it in the pool that the fixture drains.
    auto* pCopy = dynamic_cast<GXEaseBezierAction*>(pBezier->copy()->autorelease());
    ASSERT_NE(pCopy, nullptr);
    auto* pCopiedProbe = static_cast<TimeProbe*>(pCopy->getInnerAction());
    EXPECT_NE(pCopiedProbe, pProbe);
    EXPECT_NEAR(eased(pCopy, pCopiedProbe, 0.25f), eased(pBezier, pProbe, 0.25f), 1e-6f);

    // A plain curve's copy must keep its concrete class too.
    GXObject* pCurveCopy = GXEaseCircleActionOut::create(TimeProbe::create(1))->copy()->autorelease();
    EXPECT_NE(dynamic_cast<GXEaseCircleActionOut*>(pCurveCopy), nullptr);
}

}  // namespace
}  // namespace gx::test
