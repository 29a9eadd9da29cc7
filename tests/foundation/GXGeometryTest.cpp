/*
 * Exercises equality, construction and arithmetic for GXPoint, GXSize and GXRect, then the
 * GXAffineTransform functions that build, combine, invert and apply transforms. One table of
 * equality cases is shared by all three geometry types, so they must compare alike. The transform
 * tests fix three things: the concatenation order (the first argument is applied first), that
 * Translate and Rotate act before the given transform, and the column-major layout written by
 * GXAffineTransformToGL.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "engine/foundation/GXAffineTransform.h"
#include "engine/foundation/GXGeometry.h"

using namespace gx;

namespace {

// Rotation results are checked with a tolerance because pi/2 as a float is not exact.
const float kQuarterTurn = static_cast<float>(M_PI / 2.0);

struct PointEquality {
    GXPoint a;
    GXPoint b;
    bool equal;
};

TEST(GXGeometry, EqualityIsAbsoluteWithinFloatEpsilon)
{
    // Two values count as equal when their difference is strictly below FLT_EPSILON: a 1e-8
    // difference passes and a 0.0001 difference fails.
    const PointEquality cases[] = {
        {GXPoint(1, 2), GXPoint(1 + 1e-8f, 2), true},
        {GXPoint(1, 2), GXPoint(1.0001f, 2), false},
        {GXPoint(0, 0), GXPoint(0, FLT_EPSILON * 0.5f), true},
        // Exactly FLT_EPSILON apart is not "strictly less".
        {GXPoint(0, 0), GXPoint(0, FLT_EPSILON), false},
        // Absolute, not relative: large values one ulp apart differ by far more.
        {GXPoint(1e6f, 0), GXPoint(std::nextafter(1e6f, 2e6f), 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.b.x << ", " << c.b.y << ")");
        EXPECT_EQ(c.a.equals(c.b), c.equal);
        EXPECT_EQ(GXSize(c.a.x, c.a.y).equals(GXSize(c.b.x, c.b.y)), c.equal);
        // For the rect, each point's x becomes origin.x and its y becomes size.height, so both an
        // origin component and a size component are compared.
        EXPECT_EQ(GXRect(c.a.x, 0, 5, c.a.y).equals(GXRect(c.b.x, 0, 5, c.b.y)), c.equal);
    }
}

TEST(GXGeometry, ZeroValuesAndConstructors)
{
    EXPECT_TRUE(GXPoint().equals(GXPointZero));
    EXPECT_TRUE(GXSize().equals(GXSizeZero));
    EXPECT_TRUE(GXRect().equals(GXRectZero));

    GXRect rect(1, 2, 3, 4);
    // The max edges are origin plus size: -5 + (-7) = -12 for x and 6 + 8 = 14 for y.
    rect.setRect(-5, 6, -7, 8);
    EXPECT_EQ(rect.getMinX(), -5);
    EXPECT_EQ(rect.getMaxX(), -12);  // negative widths are kept as they are
    EXPECT_EQ(rect.getMinY(), 6);
    EXPECT_EQ(rect.getMaxY(), 14);
}

TEST(GXGeometry, PointArithmetic)
{
    GXPoint p(3, 4);
    EXPECT_TRUE((p + GXPoint(1, 1)).equals(GXPoint(4, 5)));
    EXPECT_TRUE((p - GXPoint(1, 1)).equals(GXPoint(2, 3)));
    EXPECT_TRUE((-p).equals(GXPoint(-3, -4)));
    EXPECT_TRUE((p * 2).equals(GXPoint(6, 8)));
    EXPECT_TRUE((p / 2).equals(GXPoint(1.5f, 2)));
    EXPECT_FLOAT_EQ(p.getLength(), 5);
    EXPECT_FLOAT_EQ(p.getDistance(GXPoint(0, 8)), 5);
    // normalize divides by the length 5, giving (0.6, 0.8); a zero-length point is expected to
    // come out as (1, 0).
    EXPECT_TRUE(p.normalize().equals(GXPoint(0.6f, 0.8f)));
    EXPECT_TRUE(GXPoint(0, 0).normalize().equals(GXPoint(1, 0)));

    // Rotating (2, 1) a quarter turn about (1, 1) turns the offset (1, 0) into (0, 1), so the
    // point lands at (1, 2).
    GXPoint rotated = GXPoint(2, 1).rotateByAngle(GXPoint(1, 1), kQuarterTurn);
    EXPECT_NEAR(rotated.x, 1, 1e-6);
    EXPECT_NEAR(rotated.y, 2, 1e-6);
}

TEST(GXGeometryDeathTest, DivisionByExactlyZeroStops)
{
    // Dividing by an exact zero is expected to stop the process with this message.
    EXPECT_DEATH(GXPoint(1, 1) / 0.0f, "GXPoint division by 0.");
}

TEST(GXGeometry, ContainsPointIncludesAllFourEdges)
{
    // Points on any edge, including the far corner (10, 10), count as inside; a thousandth past an
    // edge does not.
    const GXRect rect(0, 0, 10, 10);
    const struct {
        GXPoint point;
        bool inside;
    } cases[] = {
        {GXPoint(10, 10), true},      {GXPoint(0, 0), true},        {GXPoint(0, 10), true},   {GXPoint(5, 5), true},
        {GXPoint(10.001f, 5), false}, {GXPoint(5, -0.001f), false}, {GXPoint(-1, -1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rect.containsPoint(c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
}

TEST(GXAffineTransform, RectUnderQuarterTurnSwapsItsSides)
{
    // A quarter turn maps the 2 by 1 rect's corners to x in [-1, 0] and y in [0, 2], so the
    // bounding box has origin (-1, 0) and size 1 by 2.
    GXRect turned = GXRectApplyAffineTransform(GXRect(0, 0, 2, 1),
                                               GXAffineTransformRotate(GXAffineTransformIdentity, kQuarterTurn));
    EXPECT_NEAR(turned.size.width, 1, 1e-6);
    EXPECT_NEAR(turned.size.height, 2, 1e-6);
    EXPECT_NEAR(turned.origin.x, -1, 1e-6);
    EXPECT_NEAR(turned.origin.y, 0, 1e-6);
}

// Indices 0 to 3 are a, b, c and d, and 4 and 5 are tx and ty, which is how a failure report names
// the component.
void expectTransform(const GXAffineTransform& actual, const GXAffineTransform& expected)
{
    const float got[] = {actual.a, actual.b, actual.c, actual.d, actual.tx, actual.ty};
    const float want[] = {expected.a, expected.b, expected.c, expected.d, expected.tx, expected.ty};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(got[i], want[i], 1e-5) << "component " << i;
    }
}

TEST(GXAffineTransform, ConcatenationAndInversion)
{
    const GXAffineTransform t = GXAffineTransformMake(2, 0.5f, -1, 3, 5, 7);
    expectTransform(GXAffineTransformConcat(GXAffineTransformMakeIdentity(), t), t);
    expectTransform(GXAffineTransformConcat(t, GXAffineTransformIdentity), t);
    expectTransform(GXAffineTransformInvert(GXAffineTransformMake(1, 0, 0, 1, 5, 7)),
                    GXAffineTransformMake(1, 0, 0, 1, -5, -7));
    // t's determinant is 2*3 - 0.5*(-1) = 6.5, which is nonzero, so t times its inverse must give
    // the identity within 1e-5.
    expectTransform(GXAffineTransformConcat(t, GXAffineTransformInvert(t)), GXAffineTransformIdentity);

    // t1 followed by t2: scale by 2, then move by (10, 0).
    GXPoint p = GXPointApplyAffineTransform(
        GXPoint(1, 1),
        GXAffineTransformConcat(GXAffineTransformMake(2, 0, 0, 2, 0, 0), GXAffineTransformMake(1, 0, 0, 1, 10, 0)));
    // (1, 1) is scaled by 2 to (2, 2) and then moved 10 in x, giving (12, 2); this shows the first
    // argument is applied first.
    EXPECT_TRUE(p.equals(GXPoint(12, 2)));
}

TEST(GXAffineTransform, TranslateAndRotateApplyBeforeTheTransform)
{
    const GXAffineTransform scale = GXAffineTransformMake(2, 0, 0, 3, 1, 1);
    // The translation comes first: (0, 0) moves to (4, 5), the scale makes it (8, 15), and the
    // transform's (1, 1) offset gives (9, 16).
    GXPoint moved = GXPointApplyAffineTransform(GXPointZero, GXAffineTransformTranslate(scale, 4, 5));
    EXPECT_TRUE(moved.equals(GXPoint(9, 16)));

    // (1, 0) is first turned to (0, 1), then scaled to (0, 3) and offset by (1, 1), giving (1, 4).
    GXPoint turned = GXPointApplyAffineTransform(GXPoint(1, 0), GXAffineTransformRotate(scale, kQuarterTurn));
    EXPECT_NEAR(turned.x, 1, 1e-6);
    EXPECT_NEAR(turned.y, 4, 1e-6);
}

TEST(GXAffineTransform, SingularInversionGivesNonFiniteComponents)
{
    // A zero determinant is expected to produce non-finite components, not a stop or a fallback
    // value.
    GXAffineTransform inverse = GXAffineTransformInvert(GXAffineTransformMake(0, 0, 0, 0, 1, 1));
    EXPECT_FALSE(std::isfinite(inverse.a));
    EXPECT_FALSE(std::isfinite(inverse.tx));
}

TEST(GXAffineTransform, ToGLWritesEveryEntry)
{
    float m[16];
    // Filling with 99 first shows that all 16 entries are written, not only the six that come from
    // the transform.
    std::fill(std::begin(m), std::end(m), 99.0f);
    GXAffineTransformToGL(GXAffineTransformMake(1, 2, 3, 4, 5, 6), m);
    // The matrix is column-major: a and b form the first column, c and d the second, the z column
    // is identity, and tx and ty sit at entries 12 and 13.
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m[i], expected[i]) << "entry " << i;
    }
}

}  // namespace
