/*
 * Moves a node along a cubic curve whose first point is the node's start position. GXBezierBy
 * holds the curve relative to that start. Each update evaluates both axes at t and passes the
 * offset to gxPlaceAlongside, together with the start and previous positions. GXBezierTo keeps its
 * absolute points separately. At every start it rewrites the inherited relative curve by
 * subtracting the node's position, so both actions share the same update path.
 */
#include "engine/actions/GXBezierActions.h"

#include <cmath>

#include "engine/actions/GXActionCopy.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/base_nodes/GXNode.h"

namespace gx {

namespace {

// One axis of the cubic curve whose first point is 0.
float bezierAt(float controlPoint1, float controlPoint2, float end, float t)
{
    // This is the Bernstein form with the first point at 0, so its term is always 0. At t = 0 the
    // result is 0, and at t = 1 it is end. Example: controls 0 and 0, end 10, t = 0.5 gives
    // 0.375·0 + 0.375·0 + 0.125·10 = 1.25.
    float u = 1 - t;
    return (0 * powf(u, 3) + (t * 3) * (u * u) * controlPoint1) + u * ((t * t) * 3) * controlPoint2 + powf(t, 3) * end;
}

}  // namespace

GXBezierBy* GXBezierBy::create(float t, const _gxBezierConfig& c)
{
    auto* pAction = new GXBezierBy();
    pAction->initWithDuration(t, c);
    pAction->autorelease();
    return pAction;
}

bool GXBezierBy::initWithDuration(float t, const _gxBezierConfig& c)
{
    GXActionInterval::initWithDuration(t);
    m_sConfig = c;
    return true;
}

GXObject* GXBezierBy::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXBezierBy> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sConfig);
    return copy.get();
}

void GXBezierBy::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    // Both positions are taken from the node at each start, so a repeated run begins from wherever
    // the node is at that moment.
    m_previousPosition = m_startPosition = pTarget->getPosition();
}

void GXBezierBy::update(float t)
{
    // With a null target the update changes nothing.
    if (m_pTarget) {
        float x = bezierAt(m_sConfig.controlPoint_1.x, m_sConfig.controlPoint_2.x, m_sConfig.endPosition.x, t);
        float y = bezierAt(m_sConfig.controlPoint_1.y, m_sConfig.controlPoint_2.y, m_sConfig.endPosition.y, t);
        gxPlaceAlongside(m_pTarget, m_startPosition, m_previousPosition, GXPoint(x, y));
    }
}

GXActionInterval* GXBezierBy::reverse()
{
    _gxBezierConfig r;
    // Seen from the old end, the start sits at −end, and the control points swap order, each
    // shifted by −end. Example: end (10,0) with controls (2,5) and (8,5) reverses to end (−10,0)
    // with controls (−2,5) and (−8,5).
    r.endPosition = -m_sConfig.endPosition;
    r.controlPoint_1 = m_sConfig.controlPoint_2 + (-m_sConfig.endPosition);
    r.controlPoint_2 = m_sConfig.controlPoint_1 + (-m_sConfig.endPosition);
    return GXBezierBy::create(m_fDuration, r);
}

GXBezierTo* GXBezierTo::create(float t, const _gxBezierConfig& c)
{
    auto* pAction = new GXBezierTo();
    pAction->initWithDuration(t, c);
    pAction->autorelease();
    return pAction;
}

bool GXBezierTo::initWithDuration(float t, const _gxBezierConfig& c)
{
    GXActionInterval::initWithDuration(t);
    m_toConfig = c;
    return true;
}

GXObject* GXBezierTo::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXBezierTo> copy(pZone);
    // The relative curve this fills in is rewritten at the copy's own start, so only the absolute
    // points passed to the init below carry over.
    GXBezierBy::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_toConfig);
    return copy.get();
}

void GXBezierTo::startWithTarget(GXNode* pTarget)
{
    GXBezierBy::startWithTarget(pTarget);
    // This runs after the parent start, so m_startPosition holds the node's current position.
    // Example: a node at (100,50) with absolute end (130,50) gets the relative end (30,0).
    m_sConfig.controlPoint_1 = m_toConfig.controlPoint_1 - m_startPosition;
    m_sConfig.controlPoint_2 = m_toConfig.controlPoint_2 - m_startPosition;
    m_sConfig.endPosition = m_toConfig.endPosition - m_startPosition;
}

}  // namespace gx
