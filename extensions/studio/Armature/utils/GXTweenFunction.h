#pragma once

namespace gx::extension {

enum GXTweenType {
    TWEEN_EASING_MIN = -1,
    Linear = 0,
    Sine_EaseIn,
    Sine_EaseOut,
    Sine_EaseInOut,
    Quad_EaseIn,
    Quad_EaseOut,
    Quad_EaseInOut,
    Cubic_EaseIn,
    Cubic_EaseOut,
    Cubic_EaseInOut,
    Quart_EaseIn,
    Quart_EaseOut,
    Quart_EaseInOut,
    Quint_EaseIn,
    Quint_EaseOut,
    Quint_EaseInOut,
    Expo_EaseIn,
    Expo_EaseOut,
    Expo_EaseInOut,
    Circ_EaseIn,
    Circ_EaseOut,
    Circ_EaseInOut,
    Elastic_EaseIn,
    Elastic_EaseOut,
    Elastic_EaseInOut,
    Back_EaseIn,
    Back_EaseOut,
    Back_EaseInOut,
    Bounce_EaseIn,
    Bounce_EaseOut,
    Bounce_EaseInOut,
    TWEEN_EASING_MAX = 10000,
};

// The easing curves of key frames: each maps the linear progress between two
// key frames (0 to 1) to the eased progress.
class GXTweenFunction {
public:
    // The curve of the type; a type without a curve of its own eases sine in-out.
    // Custom curves (type -1) read their control values from easingParams.
    static float tweenTo(float time, int type, float* easingParams);

    static float linear(float time);
    static float sineEaseIn(float time);
    static float sineEaseOut(float time);
    static float sineEaseInOut(float time);
    static float quadEaseIn(float time);
    static float quadEaseOut(float time);
    static float quadEaseInOut(float time);
    static float cubicEaseIn(float time);
    static float cubicEaseOut(float time);
    static float cubicEaseInOut(float time);
    static float quartEaseIn(float time);
    static float quartEaseOut(float time);
    static float quartEaseInOut(float time);
    static float quintEaseIn(float time);
    static float quintEaseOut(float time);
    static float quintEaseInOut(float time);
    static float expoEaseIn(float time);
    static float expoEaseOut(float time);
    static float expoEaseInOut(float time);
    static float circEaseIn(float time);
    static float circEaseOut(float time);
    static float circEaseInOut(float time);
    static float elasticEaseIn(float time, float* easingParams);
    static float elasticEaseOut(float time, float* easingParams);
    static float elasticEaseInOut(float time, float* easingParams);
    static float backEaseIn(float time);
    static float backEaseOut(float time);
    static float backEaseInOut(float time);
    static float bounceTime(float time);
    static float bounceEaseIn(float time);
    static float bounceEaseOut(float time);
    static float bounceEaseInOut(float time);
    static float customEase(float time, float* easingParams);
};

}  // namespace gx::extension
