/*
 * Moves a node in hops. The horizontal offset and the vertical delta grow linearly with t, and
 * each hop adds a parabola whose top is the height. GXJumpBy keeps the delta, the start position
 * and the previous position, and passes the offset to gxPlaceAlongside on each update. GXJumpTo
 * keeps its end position and recomputes the delta from the node's position at every start.
 */
#include "engine/actions/GXJumpActions.h"

#include <cmath>

#include "engine/actions/GXActionCopy.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/base_nodes/GXNode.h"

namespace gx {

GXJumpBy::GXJumpBy() : m_height(0), m_nJumps(0) {}

GXJumpBy* GXJumpBy::create(float fDuration, const GXPoint& position, float height, unsigned int jumps)
{
    auto* pAction = new GXJumpBy();
    pAction->initWithDuration(fDuration, position, height, jumps);
    pAction->autorelease();
    return pAction;
}

bool GXJumpBy::initWithDuration(float fDuration, const GXPoint& position, float height, unsigned int jumps)
{
    GXActionInterval::initWithDuration(fDuration);
    m_delta = position;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

GXObject* GXJumpBy::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXJumpBy> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_delta, m_height, m_nJumps);
    return copy.get();
}

void GXJumpBy::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    m_previousPos = m_startPosition = pTarget->getPosition();
}

void GXJumpBy::update(float t)
{
    if (m_pTarget) {
        // frac is 0 at the start and end of each hop.
        float frac = fmodf(static_cast<float>(m_nJumps) * t, 1.0f);
        // (1 − frac)·frac·4h peaks at h when frac is 0.5. Example: 2 hops, height 40, delta
        // (100,0), t = 0.25 gives frac 0.5, y = 0.5·0.5·160 = 40 and x = 25. At t = 1, frac is 0,
        // so the node ends exactly at the delta.
        float y = (1 - frac) * (frac * (m_height * 4)) + m_delta.y * t;
        float x = m_delta.x * t;
        gxPlaceAlongside(m_pTarget, m_startPosition, m_previousPos, GXPoint(x, y));
    }
}

GXActionInterval* GXJumpBy::reverse()
{
    // The reversed action has the same hop count and height with the delta negated, so the arcs
    // still rise above the line.
    return GXJumpBy::create(m_fDuration, -m_delta, m_height, m_nJumps);
}

GXJumpTo* GXJumpTo::create(float fDuration, const GXPoint& position, float height, unsigned int jumps)
{
    auto* pAction = new GXJumpTo();
    pAction->initWithDuration(fDuration, position, height, jumps);
    pAction->autorelease();
    return pAction;
}

bool GXJumpTo::initWithDuration(float fDuration, const GXPoint& position, float height, unsigned int jumps)
{
    // The parent init also stores the position as the delta, but each start replaces it.
    GXJumpBy::initWithDuration(fDuration, position, height, jumps);
    m_endPosition = position;
    return true;
}

GXObject* GXJumpTo::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXJumpTo> copy(pZone);
    GXJumpBy::copyWithZone(copy.zone());
    // The copy is re-initialised with the end position, not with the delta computed at the last
    // start.
    copy->initWithDuration(m_fDuration, m_endPosition, m_height, m_nJumps);
    return copy.get();
}

void GXJumpTo::startWithTarget(GXNode* pTarget)
{
    GXJumpBy::startWithTarget(pTarget);
    // Example: a node at (10,10) with end (110,10) gets a delta of (100,0).
    m_delta = m_endPosition - m_startPosition;
}

}  // namespace gx
