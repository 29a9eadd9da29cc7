/*
 * Checks that the shared generator repeats its sequence for a seed and that each draw keeps to its
 * range. The generator's state is global, so every test seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/support/GXRandom.h"

using namespace gx;

namespace {

// Draws count values in order, advancing the shared generator count times.
std::vector<float> draw(int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(gxRandom01());
    }
    return values;
}

TEST(RandomTest, SameSeedRepeatsTheSameDraws)
{
    gxRandomSeed(42);
    std::vector<float> first = draw(100);
    gxRandomSeed(42);
    EXPECT_EQ(draw(100), first);
    gxRandomSeed(43);
    // A different seed must change at least one of the hundred draws.
    EXPECT_NE(draw(100), first);
}

TEST(RandomTest, DrawsStayInTheirRanges)
{
    gxRandomSeed(7);
    // Unit draws lie in [0, 1), signed draws in [-1, 1), and integer draws are never negative.
    for (int i = 0; i < 10000; ++i) {
        float unit = gxRandom01();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        float signedUnit = gxRandomMinus1To1();
        ASSERT_GE(signedUnit, -1.0f);
        ASSERT_LT(signedUnit, 1.0f);
        ASSERT_GE(gxRandomInt(), 0);
    }
}

}  // namespace
