/*
 * The elastic eases feed the inner action a sine wave that grows or decays by powers of two, using
 * the period the ease stores. The ends t = 0 and t = 1 skip the formula and pass unchanged. In and
 * out reverse into each other with the same period; in-out reverses into itself. Each kind also
 * has a create that uses the default period 0.3.
 */
#include "engine/actions/GXEaseElastic.h"

#include <cmath>

namespace gx {

namespace {
constexpr float kTwoPi = 3.1415927f * 2;
constexpr float kDefaultPeriod = 0.3f;
}  // namespace

GXEaseElastic::GXEaseElastic() : m_fPeriod(kDefaultPeriod) {}

bool GXEaseElastic::initWithAction(GXActionInterval* pAction, float fPeriod)
{
    GXActionEase::initWithAction(pAction);
    m_fPeriod = fPeriod;
    return true;
}

GXEaseElasticIn* GXEaseElasticIn::create(GXActionInterval* pAction, float fPeriod)
{
    return createWithPeriod<GXEaseElasticIn>(pAction, fPeriod);
}

GXEaseElasticIn* GXEaseElasticIn::create(GXActionInterval* pAction)
{
    return create(pAction, kDefaultPeriod);
}

GXObject* GXEaseElasticIn::copyWithZone(GXZone* pZone)
{
    return copyWithPeriod<GXEaseElasticIn>(pZone);
}

void GXEaseElasticIn::update(float t)
{
    float f = t;
    if (t != 0 && t != 1) {
        // The quarter-period shift makes the formula give exactly 1 at t = 1. At t = 0 with period
        // 0.3, though, it gives −2⁻¹⁰·sin(150°) ≈ −0.0005 rather than 0, which is why the ends are
        // passed through untouched.
        float s = m_fPeriod / 4;
        float u = t - 1;
        f = -exp2f(10 * u) * sinf((u - s) * kTwoPi / m_fPeriod);
    }
    m_pInner->update(f);
}

GXActionInterval* GXEaseElasticIn::reverse()
{
    return GXEaseElasticOut::create(m_pInner->reverse(), m_fPeriod);
}

GXEaseElasticOut* GXEaseElasticOut::create(GXActionInterval* pAction, float fPeriod)
{
    return createWithPeriod<GXEaseElasticOut>(pAction, fPeriod);
}

GXEaseElasticOut* GXEaseElasticOut::create(GXActionInterval* pAction)
{
    return create(pAction, kDefaultPeriod);
}

GXObject* GXEaseElasticOut::copyWithZone(GXZone* pZone)
{
    return copyWithPeriod<GXEaseElasticOut>(pZone);
}

void GXEaseElasticOut::update(float t)
{
    float f = t;
    if (t != 0 && t != 1) {
        float s = m_fPeriod / 4;
        // With period 0.3, at t = 1 this formula would give 1 + 2⁻¹⁰·0.5 ≈ 1.0005, so the end
        // check keeps the last step exact.
        f = exp2f(-10 * t) * sinf((t - s) * kTwoPi / m_fPeriod) + 1;
    }
    m_pInner->update(f);
}

GXActionInterval* GXEaseElasticOut::reverse()
{
    return GXEaseElasticIn::create(m_pInner->reverse(), m_fPeriod);
}

GXEaseElasticInOut* GXEaseElasticInOut::create(GXActionInterval* pAction, float fPeriod)
{
    return createWithPeriod<GXEaseElasticInOut>(pAction, fPeriod);
}

GXEaseElasticInOut* GXEaseElasticInOut::create(GXActionInterval* pAction)
{
    return create(pAction, kDefaultPeriod);
}

GXObject* GXEaseElasticInOut::copyWithZone(GXZone* pZone)
{
    return copyWithPeriod<GXEaseElasticInOut>(pZone);
}

void GXEaseElasticInOut::update(float t)
{
    float f = t;
    if (t != 0 && t != 1) {
        // A period of 0 would divide by zero; the in-out curve falls back to
        // a longer one and keeps it, so copies and reverses share it.
        if (m_fPeriod == 0) {
            m_fPeriod = kDefaultPeriod * 1.5f;
        }
        float s = m_fPeriod / 4;
        // u runs from −1 to 1. The negative half is the in curve at half height, and the positive
        // half is the out curve at half height around 1. Both give 0.5 at t = 0.5, where the sine
        // is −1.
        float u = t * 2 - 1;
        if (u < 0) {
            f = -0.5f * exp2f(10 * u) * sinf((u - s) * kTwoPi / m_fPeriod);
        } else {
            f = exp2f(-10 * u) * sinf((u - s) * kTwoPi / m_fPeriod) * 0.5f + 1;
        }
    }
    m_pInner->update(f);
}

GXActionInterval* GXEaseElasticInOut::reverse()
{
    return GXEaseElasticInOut::create(m_pInner->reverse(), m_fPeriod);
}

}  // namespace gx
