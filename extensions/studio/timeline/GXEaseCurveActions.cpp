/*
 * Easing curves for the keyframe eases. Each maps a time fraction to the fraction passed to the
 * inner action. The in-out forms double t, use the in curve on the first half and the out curve on
 * the second, and meet at 0.5.
 */
#include "extensions/studio/timeline/GXEaseCurveActions.h"

#include <cmath>

namespace gx::extension::easing {

namespace {

// The square root is taken in double precision, then narrowed.
float rootOf(float x)
{
    // Outside -1 to 1 the circle curves take the root of a negative number, which gives NaN.
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

}  // namespace

float quadraticIn(float t)
{
    return powf(t, 2);
}

float quadraticOut(float t)
{
    // Example: t = 0.5 gives 0.75.
    return -t * (t - 2);
}

float quadraticInOut(float t)
{
    float u = t * 2;
    if (u < 1) {
        return 0.5f * powf(u, 2);
    }
    // Example: t = 0.75 gives u = 1.5, then 0.5, then -0.5 * (0.5 * -1.5 - 1) = 0.875.
    u -= 1;
    return -0.5f * (u * (u - 2) - 1);
}

float cubicIn(float t)
{
    return powf(t, 3);
}

float cubicOut(float t)
{
    return 1 + powf(t - 1, 3);
}

float cubicInOut(float t)
{
    const float u = t * 2;
    // Example: t = 0.25 gives u = 0.5 and 0.5 * 0.125 = 0.0625.
    return u < 1 ? 0.5f * powf(u, 3) : 1 + 0.5f * powf(u - 2, 3);
}

float quarticIn(float t)
{
    return powf(t, 4);
}

float quarticInOut(float t)
{
    const float u = t * 2;
    return u < 1 ? 0.5f * powf(u, 4) : 1 - 0.5f * powf(u - 2, 4);
}

float quinticIn(float t)
{
    return powf(t, 5);
}

float quinticOut(float t)
{
    return 1 + powf(t - 1, 5);
}

float quinticInOut(float t)
{
    const float u = t * 2;
    return u < 1 ? 0.5f * powf(u, 5) : 1 + 0.5f * powf(u - 2, 5);
}

float circleIn(float t)
{
    return 1 - rootOf(1 - powf(t, 2));
}

float circleOut(float t)
{
    return rootOf(1 - powf(t - 1, 2));
}

float circleInOut(float t)
{
    const float u = t * 2;
    return u < 1 ? 0.5f * (1 - rootOf(1 - powf(u, 2))) : 0.5f * (1 + rootOf(1 - powf(u - 2, 2)));
}

}  // namespace gx::extension::easing
