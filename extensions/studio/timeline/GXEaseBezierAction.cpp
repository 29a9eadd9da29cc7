/*
 * Wraps an inner action and replaces its time fraction with a cubic bezier over four control
 * values; copies and reverses carry those values.
 */
#include "extensions/studio/timeline/GXEaseBezierAction.h"

#include <cmath>

namespace gx::extension {

GXEaseBezierAction::GXEaseBezierAction() : m_p0(0), m_p1(0), m_p2(0), m_p3(0) {}

GXEaseBezierAction* GXEaseBezierAction::create(GXActionInterval* pAction)
{
    return createKind<GXEaseBezierAction>(pAction);
}

GXObject* GXEaseBezierAction::copyWithZone(GXZone* pZone)
{
    GXEaseBezierAction* pCopy = copyKind<GXEaseBezierAction>(pZone);
    // The control values are set on the copy.
    pCopy->setBezierParameters(m_p0, m_p1, m_p2, m_p3);
    return pCopy;
}

void GXEaseBezierAction::update(float t)
{
    const float s = 1 - t;
    // Example: with control values 0, 0.25, 0.75 and 1 at t = 0.5: 0.125*0 + 0.375*0.25 +
    // 0.375*0.75 + 0.125*1 = 0.5.
    m_pInner->update(powf(s, 3) * m_p0 + 3 * t * powf(s, 2) * m_p1 + 3 * powf(t, 2) * s * m_p2 + powf(t, 3) * m_p3);
}

GXActionInterval* GXEaseBezierAction::reverse()
{
    GXEaseBezierAction* pReverse = GXEaseBezierAction::create(m_pInner->reverse());
    // The reverse uses the control values in opposite order.
    pReverse->setBezierParameters(m_p3, m_p2, m_p1, m_p0);
    return pReverse;
}

void GXEaseBezierAction::setBezierParameters(float p0, float p1, float p2, float p3)
{
    m_p0 = p0;
    m_p1 = p1;
    m_p2 = p2;
    m_p3 = p3;
}

}  // namespace gx::extension
