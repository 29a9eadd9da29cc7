/*
 * Easing curves for armature key frames: tweenTo picks a curve by tween type and maps linear
 * progress in 0..1 to eased progress. Each in-out curve doubles the time, runs the in half below 1
 * and a shifted out half above it, and halves both so they meet at 0.5. Elastic curves take their
 * period from the first easing parameter, and custom curves weight four parameters as a cubic in
 * time. Bounce curves are built from the engine's bounce action.
 */
#include "extensions/studio/Armature/utils/GXTweenFunction.h"

#include <cmath>

#include "engine/actions/GXEaseBounce.h"

namespace gx::extension {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

float power(float base, float exponent)
{
    return std::pow(base, exponent);
}

float elasticPeriod(const float* easingParams)
{
    // With no parameters the period is 0.3; otherwise the first parameter is used as it stands.
    return easingParams ? easingParams[0] : 0.3f;
}

}  // namespace

float GXTweenFunction::tweenTo(float time, int type, float* easingParams)
{
    switch (type) {
    // Type -1 is the custom curve; Sine_EaseInOut, TWEEN_EASING_MAX and any other value without a
    // case fall to the default.
    case TWEEN_EASING_MIN:
        return customEase(time, easingParams);
    case Linear:
        return linear(time);
    case Sine_EaseIn:
        return sineEaseIn(time);
    case Sine_EaseOut:
        return sineEaseOut(time);
    case Quad_EaseIn:
        return quadEaseIn(time);
    case Quad_EaseOut:
        return quadEaseOut(time);
    case Quad_EaseInOut:
        return quadEaseInOut(time);
    case Cubic_EaseIn:
        return cubicEaseIn(time);
    case Cubic_EaseOut:
        return cubicEaseOut(time);
    case Cubic_EaseInOut:
        return cubicEaseInOut(time);
    case Quart_EaseIn:
        return quartEaseIn(time);
    case Quart_EaseOut:
        return quartEaseOut(time);
    case Quart_EaseInOut:
        return quartEaseInOut(time);
    case Quint_EaseIn:
        return quintEaseIn(time);
    case Quint_EaseOut:
        return quintEaseOut(time);
    case Quint_EaseInOut:
        return quintEaseInOut(time);
    case Expo_EaseIn:
        return expoEaseIn(time);
    case Expo_EaseOut:
        return expoEaseOut(time);
    case Expo_EaseInOut:
        return expoEaseInOut(time);
    case Circ_EaseIn:
        return circEaseIn(time);
    case Circ_EaseOut:
        return circEaseOut(time);
    case Circ_EaseInOut:
        return circEaseInOut(time);
    case Elastic_EaseIn:
        return elasticEaseIn(time, easingParams);
    case Elastic_EaseOut:
        return elasticEaseOut(time, easingParams);
    case Elastic_EaseInOut:
        return elasticEaseInOut(time, easingParams);
    case Back_EaseIn:
        return backEaseIn(time);
    case Back_EaseOut:
        return backEaseOut(time);
    case Back_EaseInOut:
        return backEaseInOut(time);
    case Bounce_EaseIn:
        return bounceEaseIn(time);
    case Bounce_EaseOut:
        return bounceEaseOut(time);
    case Bounce_EaseInOut:
        return bounceEaseInOut(time);
    default:
        return sineEaseInOut(time);
    }
}

float GXTweenFunction::linear(float time)
{
    return time;
}

float GXTweenFunction::sineEaseIn(float time)
{
    return -1 * std::cos(time * kHalfPi) + 1;
}

float GXTweenFunction::sineEaseOut(float time)
{
    return std::sin(time * kHalfPi);
}

float GXTweenFunction::sineEaseInOut(float time)
{
    return -0.5f * (std::cos(kPi * time) - 1);
}

float GXTweenFunction::quadEaseIn(float time)
{
    return time * time;
}

float GXTweenFunction::quadEaseOut(float time)
{
    return -1 * time * (time - 2);
}

float GXTweenFunction::quadEaseInOut(float time)
{
    // Example: 0.25 becomes 0.5 and gives 0.125; 0.75 becomes 1.5, then 0.5, and gives 0.875.
    time = time * 2;
    if (time < 1) {
        return 0.5f * time * time;
    }
    --time;
    return -0.5f * (time * (time - 2) - 1);
}

float GXTweenFunction::cubicEaseIn(float time)
{
    return time * time * time;
}

float GXTweenFunction::cubicEaseOut(float time)
{
    time -= 1;
    return time * time * time + 1;
}

float GXTweenFunction::cubicEaseInOut(float time)
{
    time = time * 2;
    if (time < 1) {
        return 0.5f * time * time * time;
    }
    // Shifting by 2 puts the end of the out half at time 0, where the cube is 0 and the result is
    // 1.
    time -= 2;
    return 0.5f * (time * time * time + 2);
}

float GXTweenFunction::quartEaseIn(float time)
{
    return time * time * time * time;
}

float GXTweenFunction::quartEaseOut(float time)
{
    time -= 1;
    return -(time * time * time * time - 1);
}

float GXTweenFunction::quartEaseInOut(float time)
{
    time = time * 2;
    if (time < 1) {
        return 0.5f * time * time * time * time;
    }
    time -= 2;
    return -0.5f * (time * time * time * time - 2);
}

float GXTweenFunction::quintEaseIn(float time)
{
    return time * time * time * time * time;
}

float GXTweenFunction::quintEaseOut(float time)
{
    time -= 1;
    return time * time * time * time * time + 1;
}

float GXTweenFunction::quintEaseInOut(float time)
{
    time = time * 2;
    if (time < 1) {
        return 0.5f * time * time * time * time * time;
    }
    time -= 2;
    return 0.5f * (time * time * time * time * time + 2);
}

// The curve never quite reaches 1 at the end: 2^0 less the 0.001 that makes
// it start from 0.
float GXTweenFunction::expoEaseIn(float time)
{
    return time == 0 ? 0 : power(2, 10 * (time - 1)) - 0.001f;
}

float GXTweenFunction::expoEaseOut(float time)
{
    // The test at 1 returns exactly 1 at the end, where 1 - 2^-10 would fall short.
    return time == 1 ? 1 : -power(2, -10 * time) + 1;
}

float GXTweenFunction::expoEaseInOut(float time)
{
    // Dividing by 0.5 doubles the time; at 0.5 it becomes 1, the second branch runs and gives 0.5
    // * (-1 + 2) = 0.5.
    time /= 0.5f;
    if (time < 1) {
        return 0.5f * power(2, 10 * (time - 1));
    }
    return 0.5f * (-power(2, -10 * (time - 1)) + 2);
}

float GXTweenFunction::circEaseIn(float time)
{
    // Worked in double, then narrowed; a time outside -1..1 makes the root's argument negative and
    // the result not a number.
    return -1 * static_cast<float>(std::sqrt(1.0 - static_cast<double>(time * time)) - 1);
}

float GXTweenFunction::circEaseOut(float time)
{
    time = time - 1;
    return std::sqrt(1 - time * time);
}

float GXTweenFunction::circEaseInOut(float time)
{
    time = time * 2;
    if (time < 1) {
        return -0.5f * static_cast<float>(std::sqrt(1.0 - static_cast<double>(time * time)) - 1);
    }
    time -= 2;
    return 0.5f * static_cast<float>(std::sqrt(1.0 - static_cast<double>(time * time)) + 1);
}

float GXTweenFunction::elasticEaseIn(float time, float* easingParams)
{
    const float period = elasticPeriod(easingParams);
    // The ends return the time itself, exactly 0 and 1, so the oscillation only shapes the inside.
    if (time == 0 || time == 1) {
        return time;
    }
    time = time - 1;
    return -power(2, 10 * time) * std::sin((time - period / 4) * kPi * 2 / period);
}

float GXTweenFunction::elasticEaseOut(float time, float* easingParams)
{
    const float period = elasticPeriod(easingParams);
    if (time == 0 || time == 1) {
        return time;
    }
    return power(2, -10 * time) * std::sin((time - period / 4) * kPi * 2 / period) + 1;
}

float GXTweenFunction::elasticEaseInOut(float time, float* easingParams)
{
    float period = elasticPeriod(easingParams);
    if (time == 0 || time == 1) {
        return time;
    }
    time = time * 2;
    if (period == 0) {
        // Only the in-out curve replaces a period of 0, with 0.45.
        period = 0.3f * 1.5f;
    }
    // The quarter-period shift puts the sine at -1 where the shifted time reaches 0, so the out
    // half gives 1 * -1 * 0.5 + 1 = 0.5 at the middle.
    const float s = period / 4;
    time = time - 1;
    if (time < 0) {
        return -0.5f * power(2, 10 * time) * std::sin((time - s) * kPi * 2 / period);
    }
    return power(2, -10 * time) * std::sin((time - s) * kPi * 2 / period) * 0.5f + 1;
}

float GXTweenFunction::backEaseIn(float time)
{
    const float overshoot = 1.70158f;
    // The overshoot makes the curve dip below 0 before rising, to about -0.1 near time 0.42.
    return time * time * ((overshoot + 1) * time - overshoot);
}

float GXTweenFunction::backEaseOut(float time)
{
    const float overshoot = 1.70158f;
    time = time - 1;
    return time * time * ((overshoot + 1) * time + overshoot) + 1;
}

float GXTweenFunction::backEaseInOut(float time)
{
    // Each half uses the back curve with the overshoot raised to about 2.595.
    const float overshoot = 1.70158f * 1.525f;
    time = time * 2;
    if (time < 1) {
        return (time * time * ((overshoot + 1) * time - overshoot)) / 2;
    }
    time = time - 2;
    return (time * time * ((overshoot + 1) * time + overshoot)) / 2 + 1;
}

float GXTweenFunction::bounceTime(float time)
{
    return GXEaseBounce::bounceTime(time);
}

float GXTweenFunction::bounceEaseIn(float time)
{
    // The ease-in mirrors the bounce curve in both time and value.
    return 1 - bounceTime(1 - time);
}

float GXTweenFunction::bounceEaseOut(float time)
{
    return bounceTime(time);
}

float GXTweenFunction::bounceEaseInOut(float time)
{
    if (time < 0.5f) {
        // The first half is the ease-in squeezed into 0..0.5 and halved; the second is the
        // ease-out shifted into 0.5..1.
        return (1 - bounceTime(1 - time * 2)) * 0.5f;
    }
    return bounceTime(time * 2 - 1) * 0.5f + 0.5f;
}

float GXTweenFunction::customEase(float time, float* easingParams)
{
    // Without parameters the custom curve is linear.
    if (!easingParams) {
        return time;
    }
    const float u = 1 - time;
    // Reads parameters 1, 3, 5 and 7 only, so the array needs at least eight values; they weight
    // the Bernstein terms of a cubic in time. Example: 0, 0, 1, 1 at time 0.5 gives 0 + 0 + 0.375
    // + 0.125 = 0.5.
    return easingParams[1] * u * u * u + 3 * easingParams[3] * time * u * u + 3 * easingParams[5] * time * time * u +
           easingParams[7] * time * time * time;
}

}  // namespace gx::extension
