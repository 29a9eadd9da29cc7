/*
 * Checks the point helpers against hand-worked values: length, normalising, angles, lerp,
 * rotation, clamping, line intersection and rounding up to a power of two. Each table-driven test
 * loops over its rows and tags any failure with the row, so one bad case does not hide the others.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/support/GXPointMath.h"
#include "engine/support/gxUtils.h"

using namespace gx;

namespace {

TEST(GXPointMath, LengthNormalizeAngleLerp)
{
    EXPECT_FLOAT_EQ(gxPointLength(GXPoint(-3, 4)), 5);
    EXPECT_TRUE(gxPointNormalize(GXPoint(0, -2)).equals(GXPoint(0, -1)));
    // Normalising the zero vector gives the unit x axis rather than a division by zero.
    EXPECT_TRUE(gxPointNormalize(GXPointZero).equals(GXPoint(1, 0)));
    // Angles come from the point as a direction: (0, 1) is a quarter turn, (-1, 0) a half turn.
    EXPECT_FLOAT_EQ(gxPointToAngle(GXPoint(0, 1)), static_cast<float>(M_PI / 2));
    EXPECT_FLOAT_EQ(gxPointToAngle(GXPoint(-1, 0)), static_cast<float>(M_PI));
    // alpha is not clamped.
    EXPECT_TRUE(gxPointLerp(GXPoint(0, 0), GXPoint(10, 20), 0.25f).equals(GXPoint(2.5f, 5)));
    // With alpha 2 the point goes past B: (0 + 10 * 2, 0 + 20 * 2) = (20, 40).
    EXPECT_TRUE(gxPointLerp(GXPoint(0, 0), GXPoint(10, 20), 2).equals(GXPoint(20, 40)));
    GXPoint rotated = gxPointRotateByAngle(GXPoint(1, 0), GXPointZero, static_cast<float>(M_PI));
    EXPECT_NEAR(rotated.x, -1, 1e-6);
    EXPECT_NEAR(rotated.y, 0, 1e-6);
}

// Reversed bounds act as if swapped: 5 in 10..0 stays 5, -1 clamps to 0 and 11 to 10, and equal
// bounds 4..4 turn 3 into 4.
TEST(GXPointMath, ClampSwapsReversedBounds)
{
    const struct {
        float value, min, max, expected;
    } cases[] = {
        {5, 10, 0, 5}, {-1, 10, 0, 0}, {11, 10, 0, 10}, {5, 0, 10, 5}, {0, 0, 10, 0}, {10, 0, 10, 10}, {3, 4, 4, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gxClampFloat(c.value, c.min, c.max), c.expected) << c.value << " in " << c.min << ".." << c.max;
    }
    EXPECT_TRUE(gxPointClamp(GXPoint(-5, 50), GXPoint(0, 0), GXPoint(10, 10)).equals(GXPoint(0, 10)));
}

TEST(GXPointMath, LineIntersection)
{
    // A sentinel that shows whether S and T were written at all; the degenerate rows expect it
    // back unchanged.
    const float untouched = -123.0f;
    const struct {
        const char* name;
        GXPoint A, B, C, D;
        bool result;
        float S, T;
    } cases[] = {
        {"x axis and the vertical at 2", {0, 0}, {1, 0}, {2, -1}, {2, 1}, true, 2.0f, 0.5f},
        {"crossing diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, 0.5f, 0.5f},
        // Parallel: S and T stay unscaled.
        {"distinct parallels", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, -1.0f, -1.0f},
        {"overlapping collinear segments", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true, 0.0f, 0.0f},
        {"degenerate first line", {1, 1}, {1, 1}, {0, 0}, {1, 0}, false, untouched, untouched},
        {"degenerate second line", {0, 0}, {1, 0}, {2, 2}, {2, 2}, false, untouched, untouched},
    };
    // Each row resets S and T to the sentinel, so a value left from the previous row cannot pass
    // as a result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float S = untouched;
        float T = untouched;
        EXPECT_EQ(gxPointLineIntersect(c.A, c.B, c.C, c.D, &S, &T), c.result);
        EXPECT_FLOAT_EQ(S, c.S);
        EXPECT_FLOAT_EQ(T, c.T);
    }
}

// Zero maps to zero, exact powers map to themselves, 1025 rounds up to 2048, and 2^32 shows the
// function works past 32 bits.
TEST(GXPointMath, NextPowerOfTwo)
{
    const struct {
        std::uint64_t x, expected;
    } cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 4}, {1024, 1024}, {1025, 2048}, {4096, 4096}, {1ull << 32, 1ull << 32},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gxNextPowerOfTwo(c.x), c.expected) << c.x;
    }
}

}  // namespace
