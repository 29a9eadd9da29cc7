/*
 * Drives a progress timer's percentage by linear interpolation. Both actions pass their target
 * through progressTarget at start, which logs any node that is not a timer. Each update goes
 * through setTargetPercentage, which writes from + (to − from) × t and skips any target that is
 * not a timer, so other nodes are never written. GXProgressTo reads its from value from the timer
 * at each start, while GXProgressFromTo keeps both values from creation.
 */
#include "engine/actions/GXProgressActions.h"

#include "engine/actions/GXActionCopy.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/platform/GXCommon.h"

namespace gx {

namespace {

// Any other node would be written through as if it were a timer, so it is
// refused with a log line and left alone.
GXProgressTimer* progressTarget(GXNode* pTarget)
{
    // The cast gives null both for a null target and for a node of another type.
    auto* pTimer = dynamic_cast<GXProgressTimer*>(pTarget);
    // A null target yields null without a log line; only a non-null node of another type is
    // logged.
    if (pTarget && !pTimer) {
        gxLog("Progress action: the target is not a progress timer");
    }
    return pTimer;
}

void setTargetPercentage(GXNode* pTarget, float from, float to, float t)
{
    // The type check is repeated on every frame rather than cached, so a wrong target is skipped
    // on each update.
    if (auto* pTimer = dynamic_cast<GXProgressTimer*>(pTarget)) {
        // From 20 to 80 at t = 0.25 this writes 20 + 60 × 0.25 = 35.
        pTimer->setPercentage(from + (to - from) * t);
    }
}

}  // namespace

GXProgressTo::GXProgressTo() : m_fTo(0.0f), m_fFrom(0.0f) {}

GXProgressTo* GXProgressTo::create(float duration, float fPercentage)
{
    auto* pAction = new GXProgressTo();
    pAction->initWithDuration(duration, fPercentage);
    pAction->autorelease();
    return pAction;
}

bool GXProgressTo::initWithDuration(float duration, float fPercentage)
{
    GXActionInterval::initWithDuration(duration);
    m_fTo = fPercentage;
    return true;
}

GXObject* GXProgressTo::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXProgressTo> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fTo);
    return copy.get();
}

void GXProgressTo::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    if (GXProgressTimer* pTimer = progressTarget(pTarget)) {
        // The timer's current value becomes the start, so two runs in a row continue from where
        // the first stopped.
        m_fFrom = pTimer->getPercentage();
        // This is an exact comparison: a timer at 99.9 starts from 99.9, and only one at exactly
        // 100 starts over from 0.
        if (m_fFrom == 100.0f) {
            m_fFrom = 0.0f;
        }
    }
}

void GXProgressTo::update(float t)
{
    setTargetPercentage(m_pTarget, m_fFrom, m_fTo, t);
}

GXProgressFromTo::GXProgressFromTo() : m_fTo(0.0f), m_fFrom(0.0f) {}

GXProgressFromTo* GXProgressFromTo::create(float duration, float fFromPercentage, float fToPercentage)
{
    auto* pAction = new GXProgressFromTo();
    pAction->initWithDuration(duration, fFromPercentage, fToPercentage);
    pAction->autorelease();
    return pAction;
}

bool GXProgressFromTo::initWithDuration(float duration, float fFromPercentage, float fToPercentage)
{
    GXActionInterval::initWithDuration(duration);
    m_fFrom = fFromPercentage;
    m_fTo = fToPercentage;
    return true;
}

GXObject* GXProgressFromTo::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXProgressFromTo> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fFrom, m_fTo);
    return copy.get();
}

GXActionInterval* GXProgressFromTo::reverse()
{
    return GXProgressFromTo::create(m_fDuration, m_fTo, m_fFrom);
}

void GXProgressFromTo::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    // The result is ignored; the call only logs a wrong target.
    progressTarget(pTarget);
}

void GXProgressFromTo::update(float t)
{
    setTargetPercentage(m_pTarget, m_fFrom, m_fTo, t);
}

}  // namespace gx
