/*
 * Checks GXTweenFunction::tweenTo, which maps a time between 0 and 1 through the curve chosen by a
 * type number. The tests cover fixed points on each curve, the exact ends, the fallbacks for an
 * unknown type and for a custom curve given no parameters, and how a parameter array shapes the
 * custom and elastic curves.
 */
#include <gtest/gtest.h>

#include "extensions/studio/Armature/utils/GXTweenFunction.h"

namespace gx::test {
namespace {

using extension::GXTweenFunction;

TEST(TweenFunction, EachCurveAtChosenPoints)
{
    struct Case {
        int type;
        float time;
        float expected;
    };
    // Worked out by hand from each curve's formula.
    const Case cases[] = {
        {0, 0.3f, 0.3f},           {1, 0.5f, 0.29289322f},   {2, 0.5f, 0.70710678f},  {3, 0.25f, 0.14644661f},
        {4, 0.5f, 0.25f},          {5, 0.5f, 0.75f},         {6, 0.25f, 0.125f},      {6, 0.75f, 0.875f},
        {7, 0.5f, 0.125f},         {8, 0.5f, 0.875f},        {9, 0.75f, 0.9375f},     {10, 0.5f, 0.0625f},
        {11, 0.5f, 0.9375f},       {12, 0.25f, 0.03125f},    {13, 0.5f, 0.03125f},    {14, 0.5f, 0.96875f},
        {15, 0.75f, 0.984375f},    {16, 0.0f, 0.0f},         {16, 0.5f, 0.03025f},    {16, 1.0f, 0.999f},
        {17, 0.5f, 0.96875f},      {17, 1.0f, 1.0f},         {18, 0.25f, 0.015625f},  {18, 0.75f, 0.984375f},
        {19, 0.6f, 0.2f},          {20, 0.4f, 0.8f},         {21, 0.3f, 0.1f},        {22, 0.5f, -0.015625f},
        {23, 0.5f, 1.015625f},     {24, 0.25f, -0.0078125f}, {25, 0.5f, -0.0876975f}, {26, 0.5f, 1.0876975f},
        {27, 0.25f, -0.09968184f}, {28, 0.5f, 0.234375f},    {29, 0.5f, 0.765625f},   {29, 1.0f, 1.0f},
        {30, 0.25f, 0.1171875f},   {30, 0.75f, 0.8828125f},
    };
    // For example, type 4 at 0.5 gives 0.5 squared = 0.25, and type 1 at 0.5 gives 1 - cos(pi/4) =
    // 0.29289. Type 16 reaches only 0.999 at time 1, so its end is checked exactly only at 0.
    for (const Case& c : cases) {
        EXPECT_NEAR(GXTweenFunction::tweenTo(c.time, c.type, nullptr), c.expected, 1e-5f)
            << "type " << c.type << " at " << c.time;
    }
}

TEST(TweenFunction, EndsAndFallbacks)
{
    for (float time : {0.0f, 0.2f, 0.9f}) {
        // A type past the last curve reads as type 3, and type -1 without parameters is the
        // straight line.
        EXPECT_FLOAT_EQ(GXTweenFunction::tweenTo(time, 31, nullptr), GXTweenFunction::tweenTo(time, 3, nullptr));
        EXPECT_FLOAT_EQ(GXTweenFunction::tweenTo(time, -1, nullptr), time) << "a custom curve without parameters";
    }
    EXPECT_EQ(GXTweenFunction::tweenTo(0.0f, 16, nullptr), 0.0f);
    EXPECT_EQ(GXTweenFunction::tweenTo(1.0f, 17, nullptr), 1.0f);
    // Types 22 to 24 dip below 0 or rise above 1 midway, yet each returns exactly 0 and 1 at its
    // ends.
    for (int type : {22, 23, 24}) {
        EXPECT_EQ(GXTweenFunction::tweenTo(0.0f, type, nullptr), 0.0f) << type;
        EXPECT_EQ(GXTweenFunction::tweenTo(1.0f, type, nullptr), 1.0f) << type;
    }
}

TEST(TweenFunction, ParametersShapeTheCustomAndElasticCurves)
{
    // Control values 0, 0.5, 0.5, 1 at odd places: a symmetric curve through the middle.
    float bezier[8] = {0, 0, 0, 0.5f, 0, 0.5f, 0, 1};
    EXPECT_NEAR(GXTweenFunction::tweenTo(0.5f, -1, bezier), 0.5f, 1e-6f);
    // At t 0.25 the cubic on 0, 0.5, 0.5, 1 gives 3(0.75)^2(0.25)(0.5) + 3(0.75)(0.25)^2(0.5) +
    // 0.25^3 = 0.2109375 + 0.0703125 + 0.015625 = 0.296875.
    EXPECT_NEAR(GXTweenFunction::tweenTo(0.25f, -1, bezier), 0.296875f, 1e-6f);
    float period[1] = {0.5f};
    // A one-value array changes type 23, so that with 0.5 the curve passes 0.96875 at half time.
    EXPECT_NEAR(GXTweenFunction::tweenTo(0.5f, 23, period), 0.96875f, 1e-5f);
}

}  // namespace
}  // namespace gx::test
