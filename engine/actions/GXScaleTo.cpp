/*
 * Scales a node from the X and Y scales it has at start to fixed end scales. The deltas are
 * computed once at start, so each update writes start + delta × t.
 */
#include "engine/actions/GXScaleTo.h"

#include "engine/actions/GXActionCopy.h"
#include "engine/base_nodes/GXNode.h"

namespace gx {

GXScaleTo::GXScaleTo()
    : m_fStartScaleX(1), m_fStartScaleY(1), m_fEndScaleX(1), m_fEndScaleY(1), m_fDeltaX(0), m_fDeltaY(0)
{
}

GXScaleTo* GXScaleTo::create(float fDuration, float s)
{
    // A single value scales both axes alike.
    return create(fDuration, s, s);
}

GXScaleTo* GXScaleTo::create(float fDuration, float sx, float sy)
{
    auto* pAction = new GXScaleTo();
    pAction->initWithDuration(fDuration, sx, sy);
    pAction->autorelease();
    return pAction;
}

bool GXScaleTo::initWithDuration(float fDuration, float sx, float sy)
{
    GXActionInterval::initWithDuration(fDuration);
    m_fEndScaleX = sx;
    m_fEndScaleY = sy;
    return true;
}

GXObject* GXScaleTo::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXScaleTo> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy.get();
}

void GXScaleTo::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    m_fStartScaleX = pTarget->getScaleX();
    m_fStartScaleY = pTarget->getScaleY();
    // From a start of 2 to an end of 0.5 the delta is −1.5, so at t = 0.5 the scale is 1.25.
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void GXScaleTo::update(float t)
{
    if (m_pTarget) {
        m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * t);
        m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * t);
    }
}

}  // namespace gx
