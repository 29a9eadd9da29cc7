/*
 * The back eases map t through cubics that overshoot and hand the result to the inner action's
 * update. In and out reverse into each other around a reversed inner action. In-out reverses into
 * itself.
 */
#include "engine/actions/GXEaseBack.h"

namespace gx {

namespace {
// From the overshoot 1.70158: overshoot + 1, and for the in-out curve the
// overshoot times 1.525, and that + 1.
constexpr float kOvershootPlusOne = 2.70158f;
constexpr float kOvershoot = 1.70158f;
constexpr float kInOutOvershoot = 2.5949094f;
constexpr float kInOutOvershootPlusOne = 3.5949094f;
}  // namespace

GXEaseBackIn* GXEaseBackIn::create(GXActionInterval* pAction)
{
    return createKind<GXEaseBackIn>(pAction);
}

GXObject* GXEaseBackIn::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseBackIn>(pZone);
}

void GXEaseBackIn::update(float t)
{
    // The curve is t²(2.70158t − 1.70158). It is 0 at 0, 1 at 1, and negative before t ≈ 0.63.
    // Example: t = 0.5 gives 0.25·(1.35079 − 1.70158) ≈ −0.0877.
    m_pInner->update(t * t * (kOvershootPlusOne * t - kOvershoot));
}

GXActionInterval* GXEaseBackIn::reverse()
{
    return GXEaseBackOut::create(m_pInner->reverse());
}

GXEaseBackOut* GXEaseBackOut::create(GXActionInterval* pAction)
{
    return createKind<GXEaseBackOut>(pAction);
}

GXObject* GXEaseBackOut::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseBackOut>(pZone);
}

void GXEaseBackOut::update(float t)
{
    float u = t - 1;
    // This is the in curve mirrored through u = t − 1. Example: t = 0.5 gives u = −0.5 and
    // 0.25·(−1.35079 + 1.70158) + 1 ≈ 1.0877, above 1.
    m_pInner->update(u * u * (kOvershootPlusOne * u + kOvershoot) + 1);
}

GXActionInterval* GXEaseBackOut::reverse()
{
    return GXEaseBackIn::create(m_pInner->reverse());
}

GXEaseBackInOut* GXEaseBackInOut::create(GXActionInterval* pAction)
{
    return createKind<GXEaseBackInOut>(pAction);
}

GXObject* GXEaseBackInOut::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseBackInOut>(pZone);
}

void GXEaseBackInOut::update(float t)
{
    // Each half uses the in or out form with the larger overshoot, scaled by 0.5. At t = 0.5 the
    // else branch gives w = −1 and 0.5·(−3.5949 + 2.5949) + 1 = 0.5, where the first half ends.
    float u = t * 2;
    if (u < 1) {
        m_pInner->update(0.5f * u * u * (kInOutOvershootPlusOne * u - kInOutOvershoot));
    } else {
        float w = u - 2;
        m_pInner->update(0.5f * w * w * (kInOutOvershootPlusOne * w + kInOutOvershoot) + 1);
    }
}

GXActionInterval* GXEaseBackInOut::reverse()
{
    return GXEaseBackInOut::create(m_pInner->reverse());
}

}  // namespace gx
