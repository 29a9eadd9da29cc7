/*
 * Implements the ease actions. Each ease holds an inner interval action, runs on the same target
 * and starts and stops with it. On every update it hands the inner action a reshaped time instead
 * of the raw t. The kinds differ only in that mapping, which is a power of a rate, an exponential
 * curve or a sine curve, and in what they become when reversed. Each copy is rebuilt around a copy
 * of the inner action.
 */
#include "engine/actions/GXActionEase.h"

#include <cmath>

namespace gx {

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kPiHalf = 1.5707964f;
}  // namespace

GXActionEase::GXActionEase() : m_pInner(nullptr) {}

GXActionEase::~GXActionEase()
{
    GX_SAFE_RELEASE(m_pInner);
}

GXActionEase* GXActionEase::create(GXActionInterval* pAction)
{
    return createKind<GXActionEase>(pAction);
}

bool GXActionEase::initWithAction(GXActionInterval* pAction)
{
    GXAssert(pAction != nullptr, "An ease needs the action it eases");
    // The inner duration is read once: later changes to it do not reach the ease.
    initWithDuration(pAction->getDuration());
    // The new action is retained before the old one is released, so initialising again with the
    // current inner action cannot free it partway through.
    pAction->retain();
    GX_SAFE_RELEASE(m_pInner);
    m_pInner = pAction;
    return true;
}

GXObject* GXActionEase::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXActionEase> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    // The inner copy is autoreleased and then retained by initWithAction, so after this the ease
    // copy is what keeps it, through m_pInner, which its destructor releases.
    copy->initWithAction(static_cast<GXActionInterval*>(m_pInner->copy()->autorelease()));
    return copy.get();
}

void GXActionEase::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    // Both are started on the same target, so the inner action changes the very node this ease
    // runs on.
    m_pInner->startWithTarget(pTarget);
}

void GXActionEase::stop()
{
    // The inner action is stopped before the ease itself.
    m_pInner->stop();
    GXActionInterval::stop();
}

void GXActionEase::update(float t)
{
    m_pInner->update(t);
}

GXActionInterval* GXActionEase::reverse()
{
    // The plain ease leaves t unchanged, so its reverse is just a plain ease around the inner
    // action's reverse.
    return GXActionEase::create(m_pInner->reverse());
}

GXActionInterval* GXActionEase::getInnerAction()
{
    return m_pInner;
}

GXEaseRateAction::GXEaseRateAction() : m_fRate(0) {}

bool GXEaseRateAction::initWithAction(GXActionInterval* pAction, float fRate)
{
    // The base init runs first because it takes the duration from the inner action; the rate is
    // stored after it.
    GXActionEase::initWithAction(pAction);
    m_fRate = fRate;
    return true;
}

GXEaseIn* GXEaseIn::create(GXActionInterval* pAction, float fRate)
{
    return createWithRate<GXEaseIn>(pAction, fRate);
}

GXObject* GXEaseIn::copyWithZone(GXZone* pZone)
{
    GXEaseIn* pCopy = copyKind<GXEaseIn>(pZone);
    pCopy->m_fRate = m_fRate;
    return pCopy;
}

void GXEaseIn::update(float t)
{
    // For rate 2, t = 0.5 becomes 0.25: the inner action starts slowly and catches up by t = 1,
    // since 0 and 1 map to themselves.
    m_pInner->update(powf(t, m_fRate));
}

GXActionInterval* GXEaseIn::reverse()
{
    // The reverse stays an ease-in but uses 1/rate, so rate 2 becomes t^0.5, which starts fast.
    return GXEaseIn::create(m_pInner->reverse(), 1 / m_fRate);
}

GXEaseOut* GXEaseOut::create(GXActionInterval* pAction, float fRate)
{
    return createWithRate<GXEaseOut>(pAction, fRate);
}

GXObject* GXEaseOut::copyWithZone(GXZone* pZone)
{
    GXEaseOut* pCopy = copyKind<GXEaseOut>(pZone);
    pCopy->m_fRate = m_fRate;
    return pCopy;
}

void GXEaseOut::update(float t)
{
    // For rate 2 the exponent is 0.5, so t = 0.25 becomes 0.5: the action is fast at the start and
    // slow near the end.
    m_pInner->update(powf(t, 1 / m_fRate));
}

GXActionInterval* GXEaseOut::reverse()
{
    // Reversed with 1/rate, so an ease-out of rate 2 becomes one that applies t^2.
    return GXEaseOut::create(m_pInner->reverse(), 1 / m_fRate);
}

GXEaseInOut* GXEaseInOut::create(GXActionInterval* pAction, float fRate)
{
    return createWithRate<GXEaseInOut>(pAction, fRate);
}

GXObject* GXEaseInOut::copyWithZone(GXZone* pZone)
{
    GXEaseInOut* pCopy = copyKind<GXEaseInOut>(pZone);
    pCopy->m_fRate = m_fRate;
    return pCopy;
}

void GXEaseInOut::update(float t)
{
    // The first half is an ease-in on u = 2t, squeezed into 0..0.5, and the second half is its
    // mirror image. For rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    float u = t * 2;
    if (u < 1) {
        m_pInner->update(0.5f * powf(u, m_fRate));
    } else {
        m_pInner->update(1.0f - 0.5f * powf(2 - u, m_fRate));
    }
}

GXActionInterval* GXEaseInOut::reverse()
{
    // The curve is symmetric about t = 0.5, so the reverse keeps the same rate.
    return GXEaseInOut::create(m_pInner->reverse(), m_fRate);
}

GXEaseExponentialIn* GXEaseExponentialIn::create(GXActionInterval* pAction)
{
    return createKind<GXEaseExponentialIn>(pAction);
}

GXObject* GXEaseExponentialIn::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseExponentialIn>(pZone);
}

void GXEaseExponentialIn::update(float t)
{
    // Ends at 0.999, not 1: an eased move stops 0.1 % short of its delta.
    m_pInner->update(t == 0 ? 0 : exp2f(10 * (t - 1)) - 0.001f);
}

GXActionInterval* GXEaseExponentialIn::reverse()
{
    // The exponential and sine in/out kinds reverse into their opposite kind, built around the
    // reversed inner action.
    return GXEaseExponentialOut::create(m_pInner->reverse());
}

GXEaseExponentialOut* GXEaseExponentialOut::create(GXActionInterval* pAction)
{
    return createKind<GXEaseExponentialOut>(pAction);
}

GXObject* GXEaseExponentialOut::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseExponentialOut>(pZone);
}

void GXEaseExponentialOut::update(float t)
{
    // t = 1 is forced to exactly 1, because 1 − 2^-10 would leave the action short of its end; t =
    // 0 already gives 0.
    m_pInner->update(t == 1 ? 1 : -exp2f(-10 * t) + 1);
}

GXActionInterval* GXEaseExponentialOut::reverse()
{
    return GXEaseExponentialIn::create(m_pInner->reverse());
}

GXEaseExponentialInOut* GXEaseExponentialInOut::create(GXActionInterval* pAction)
{
    return createKind<GXEaseExponentialInOut>(pAction);
}

GXObject* GXEaseExponentialInOut::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseExponentialInOut>(pZone);
}

void GXEaseExponentialInOut::update(float t)
{
    // At t = 0.5, u = 1 takes the second branch, giving 0.5 × (−1 + 2) = 0.5, the point where both
    // halves meet.
    float u = t * 2;
    if (u < 1) {
        m_pInner->update(0.5f * exp2f(10 * (u - 1)));
    } else {
        m_pInner->update(0.5f * (-exp2f(-10 * (u - 1)) + 2));
    }
}

GXActionInterval* GXEaseExponentialInOut::reverse()
{
    return GXEaseExponentialInOut::create(m_pInner->reverse());
}

GXEaseSineIn* GXEaseSineIn::create(GXActionInterval* pAction)
{
    return createKind<GXEaseSineIn>(pAction);
}

GXObject* GXEaseSineIn::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseSineIn>(pZone);
}

void GXEaseSineIn::update(float t)
{
    // This is 1 − cos(tπ/2): 0 at t = 0, about 0.29 at t = 0.5 and 1 at t = 1.
    m_pInner->update(-1 * cosf(t * kPiHalf) + 1);
}

GXActionInterval* GXEaseSineIn::reverse()
{
    return GXEaseSineOut::create(m_pInner->reverse());
}

GXEaseSineOut* GXEaseSineOut::create(GXActionInterval* pAction)
{
    return createKind<GXEaseSineOut>(pAction);
}

GXObject* GXEaseSineOut::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseSineOut>(pZone);
}

void GXEaseSineOut::update(float t)
{
    // This is sin(tπ/2): already about 0.71 at t = 0.5, so most of the change happens early.
    m_pInner->update(sinf(t * kPiHalf));
}

GXActionInterval* GXEaseSineOut::reverse()
{
    return GXEaseSineIn::create(m_pInner->reverse());
}

GXEaseSineInOut* GXEaseSineInOut::create(GXActionInterval* pAction)
{
    return createKind<GXEaseSineInOut>(pAction);
}

GXObject* GXEaseSineInOut::copyWithZone(GXZone* pZone)
{
    return copyKind<GXEaseSineInOut>(pZone);
}

void GXEaseSineInOut::update(float t)
{
    // Half a cosine wave raised into 0..1: 0 at t = 0, 0.5 at t = 0.5 and 1 at t = 1.
    m_pInner->update(-0.5f * (cosf(kPi * t) - 1));
}

GXActionInterval* GXEaseSineInOut::reverse()
{
    return GXEaseSineInOut::create(m_pInner->reverse());
}

}  // namespace gx
