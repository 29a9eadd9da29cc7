/*
 * Implements timed actions: step adds up elapsed time, and update receives it as a fraction of the
 * duration clamped to 0..1.
 */
#include "engine/actions/GXActionInterval.h"

#include <cfloat>

#include "engine/actions/GXActionCopy.h"

namespace gx {

GXActionInterval::GXActionInterval() : m_elapsed(0), m_bFirstTick(false) {}

bool GXActionInterval::initWithDuration(float d)
{
    m_fDuration = d == 0 ? FLT_EPSILON : d;
    m_elapsed = 0;
    m_bFirstTick = true;
    return true;
}

GXObject* GXActionInterval::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXActionInterval> copy(pZone);
    GXAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration);
    return copy.get();
}

bool GXActionInterval::isDone()
{
    // Done once elapsed reaches the duration; with a duration stored as FLT_EPSILON, that happens
    // on the second step.
    return m_elapsed >= m_fDuration;
}

void GXActionInterval::startWithTarget(GXNode* pTarget)
{
    GXAction::startWithTarget(pTarget);
    m_elapsed = 0;
    m_bFirstTick = true;
}

void GXActionInterval::step(float dt)
{
    // The first step of a run always shows the start state, whatever dt is.
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    float d = m_fDuration < FLT_EPSILON ? FLT_EPSILON : m_fDuration;
    float t = m_elapsed / d;
    if (t >= 1) {
        t = 1;
    } else if (!(t > 0)) {
        t = 0;
    }
    update(t);
}

GXActionInterval* GXActionInterval::reverse()
{
    GXAssert(false, "GXIntervalAction: reverse not implemented.");
    return nullptr;
}

}  // namespace gx
