#pragma once

#include "engine/actions/GXActionEase.h"

namespace gx::extension {

// The curves of the keyframe easings: each maps the time fraction t to the
// fraction handed to the inner action, unclamped.
namespace easing {
float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float quarticIn(float t);
float quarticInOut(float t);
float quinticIn(float t);
float quinticOut(float t);
float quinticInOut(float t);
float circleIn(float t);
float circleOut(float t);
float circleInOut(float t);
}  // namespace easing

// An ease whose curve is one of the functions above. Its reverse is an ease
// of the same kind around the reversed inner action: an in curve stays in.
template <class T, float (*Curve)(float)>
class GXEaseCurveAction : public GXActionEase {
public:
    static T* create(GXActionInterval* pAction) { return createKind<T>(pAction); }
    GXObject* copyWithZone(GXZone* pZone) override { return copyKind<T>(pZone); }
    void update(float t) override { m_pInner->update(Curve(t)); }
    GXActionInterval* reverse() override { return T::create(m_pInner->reverse()); }
};

class GXEaseQuadraticActionIn : public GXEaseCurveAction<GXEaseQuadraticActionIn, easing::quadraticIn> {};
class GXEaseQuadraticActionOut : public GXEaseCurveAction<GXEaseQuadraticActionOut, easing::quadraticOut> {};
class GXEaseQuadraticActionInOut : public GXEaseCurveAction<GXEaseQuadraticActionInOut, easing::quadraticInOut> {};
class GXEaseCubicActionIn : public GXEaseCurveAction<GXEaseCubicActionIn, easing::cubicIn> {};
class GXEaseCubicActionOut : public GXEaseCurveAction<GXEaseCubicActionOut, easing::cubicOut> {};
class GXEaseCubicActionInOut : public GXEaseCurveAction<GXEaseCubicActionInOut, easing::cubicInOut> {};
class GXEaseQuarticActionIn : public GXEaseCurveAction<GXEaseQuarticActionIn, easing::quarticIn> {};
class GXEaseQuarticActionInOut : public GXEaseCurveAction<GXEaseQuarticActionInOut, easing::quarticInOut> {};
class GXEaseQuinticActionIn : public GXEaseCurveAction<GXEaseQuinticActionIn, easing::quinticIn> {};
class GXEaseQuinticActionOut : public GXEaseCurveAction<GXEaseQuinticActionOut, easing::quinticOut> {};
class GXEaseQuinticActionInOut : public GXEaseCurveAction<GXEaseQuinticActionInOut, easing::quinticInOut> {};
class GXEaseCircleActionIn : public GXEaseCurveAction<GXEaseCircleActionIn, easing::circleIn> {};
class GXEaseCircleActionOut : public GXEaseCurveAction<GXEaseCircleActionOut, easing::circleOut> {};
class GXEaseCircleActionInOut : public GXEaseCurveAction<GXEaseCircleActionInOut, easing::circleInOut> {};

}  // namespace gx::extension
