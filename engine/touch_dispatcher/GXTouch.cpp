/*
 * Tracks one finger's view positions and converts the current one through the shared director.
 */
#include "engine/touch_dispatcher/GXTouch.h"

#include "engine/GXDirector.h"

namespace gx {

GXTouch::GXTouch() : m_nId(0), m_startPointCaptured(false) {}

void GXTouch::setTouchInfo(int id, float x, float y)
{
    m_nId = id;
    // Copied before overwriting, else previous would equal current.
    m_prevPoint = m_point;
    m_point.x = x;
    m_point.y = y;
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

GXPoint GXTouch::getLocation() const
{
    return GXDirector::sharedDirector()->convertToGL(m_point);
}

}  // namespace gx
