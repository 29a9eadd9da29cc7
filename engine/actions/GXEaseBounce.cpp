/*
 * The bounce curve is four parabola arcs with the same curvature. The in, out and in-out kinds
 * each pass the inner action a value built from that curve, while the plain bounce passes t
 * through unchanged. Out reverses to in and in to out; the plain and in-out kinds reverse into
 * themselves.
 */
#include "engine/actions/GXEaseBounce.h"

namespace gx {

GXEaseBounce* GXEaseBounce::create(GXActionInterval* pAction)
{
    return createKind<GXEaseBounce>(pAction);
}

float GXEaseBounce::bounceTime(float t)
{
    // The bounds are compared in double precision, the arcs computed in float.
    if (t < 1 / 2.75) {
        // The first arc rises from 0 to 1 at t = 1/2.75, since 7.5625 = 2.75².
        return 7.5625f * t * t;
    }
    if (t < 2 / 2.75) {
        // Each later arc is centred between its bounds, with its low point at 0.75, 0.9375 and
        // 0.984375. Example: t = 0.5 gives 0.5 − 0.54545 = −0.04545; squared and times 7.5625 that
        // is 0.015625, plus 0.75 gives 0.765625.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

GXObject* GXEaseBounce::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseBounce>(pZone);
}

void GXEaseBounce::update(float t)
{
    m_pInner->update(t);
}

GXActionInterval* GXEaseBounce::reverse()
{
    return GXEaseBounce::create(m_pInner->reverse());
}

GXEaseBounceIn* GXEaseBounceIn::create(GXActionInterval* pAction)
{
    return createKind<GXEaseBounceIn>(pAction);
}

GXObject* GXEaseBounceIn::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseBounceIn>(pZone);
}

void GXEaseBounceIn::update(float t)
{
    // The out curve is turned upside down and played backwards, so the small bounces come first.
    m_pInner->update(1 - bounceTime(1 - t));
}

GXActionInterval* GXEaseBounceIn::reverse()
{
    return GXEaseBounceOut::create(m_pInner->reverse());
}

GXEaseBounceOut* GXEaseBounceOut::create(GXActionInterval* pAction)
{
    return createKind<GXEaseBounceOut>(pAction);
}

GXObject* GXEaseBounceOut::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseBounceOut>(pZone);
}

void GXEaseBounceOut::update(float t)
{
    m_pInner->update(bounceTime(t));
}

GXActionInterval* GXEaseBounceOut::reverse()
{
    return GXEaseBounceIn::create(m_pInner->reverse());
}

GXEaseBounceInOut* GXEaseBounceInOut::create(GXActionInterval* pAction)
{
    return createKind<GXEaseBounceInOut>(pAction);
}

GXObject* GXEaseBounceInOut::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseBounceInOut>(pZone);
}

void GXEaseBounceInOut::update(float t)
{
    if (t < 0.5f) {
        // Each half uses the whole curve over half the time, scaled into 0..0.5 or 0.5..1. At t =
        // 0.5 the else branch gives bounceTime(0)·0.5 + 0.5 = 0.5.
        m_pInner->update((1 - bounceTime(1 - t * 2)) * 0.5f);
    } else {
        m_pInner->update(bounceTime(t * 2 - 1) * 0.5f + 0.5f);
    }
}

GXActionInterval* GXEaseBounceInOut::reverse()
{
    return GXEaseBounceInOut::create(m_pInner->reverse());
}

}  // namespace gx
