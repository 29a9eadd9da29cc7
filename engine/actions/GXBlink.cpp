#include "engine/actions/GXBlink.h"

#include <cmath>

#include "engine/actions/GXActionCopy.h"
#include "engine/base_nodes/GXNode.h"

namespace gx {

GXBlink::GXBlink() : m_nTimes(0), m_bOriginalState(false) {}

GXBlink* GXBlink::create(float fDuration, unsigned int uBlinks)
{
    auto* pAction = new GXBlink();
    pAction->initWithDuration(fDuration, uBlinks);
    pAction->autorelease();
    return pAction;
}

bool GXBlink::initWithDuration(float fDuration, unsigned int uBlinks)
{
    GXActionInterval::initWithDuration(fDuration);
    m_nTimes = uBlinks;
    return true;
}

GXObject* GXBlink::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXBlink> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_nTimes);
    return copy.get();
}

void GXBlink::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    m_bOriginalState = pTarget->isVisible();
}

void GXBlink::update(float t)
{
    // The update that ends the run changes nothing: stop restores the node.
    if (m_pTarget && !isDone()) {
        float slice = 1.0f / static_cast<float>(m_nTimes);
        float m = fmodf(t, slice);
        m_pTarget->setVisible(m > slice * 0.5f);
    }
}

void GXBlink::stop()
{
    // A composite may stop its inner blink a second time (a repeat when its
    // last repetition ends and again when it is stopped); the first stop has
    // already put the node back and let go of it.
    if (m_pTarget) {
        m_pTarget->setVisible(m_bOriginalState);
    }
    GXActionInterval::stop();
}

GXActionInterval* GXBlink::reverse()
{
    return GXBlink::create(m_fDuration, m_nTimes);
}

}  // namespace gx
