/*
 * Moves a node in a straight line over an action's duration. GXMoveBy records the target's
 * position as both start and previous position when it starts. Each update passes an offset of
 * delta × t to gxPlaceAlongside, which first shifts the start by any movement made by others since
 * the last placement and then places the node. GXMoveTo reuses all of this and only measures its
 * delta from the node's position each time it starts.
 */
#include "engine/actions/GXMoveActions.h"

#include "engine/actions/GXActionCopy.h"
#include "engine/base_nodes/GXNode.h"

namespace gx {

void gxPlaceAlongside(GXNode* pTarget, GXPoint& startPosition, GXPoint& previousPosition, const GXPoint& offset)
{
    GXPoint current = pTarget->getPosition();
    // The start follows outside movement. If previous was (10, 0) and another action moved the
    // node to (10, 5), the start shifts by (0, 5); an offset of (20, 0) from a start of (0, 0)
    // then lands on (20, 5).
    startPosition = startPosition + (current - previousPosition);
    GXPoint newPosition = startPosition + offset;
    pTarget->setPosition(newPosition);
    previousPosition = newPosition;
}

GXMoveBy* GXMoveBy::create(float fDuration, const GXPoint& deltaPosition)
{
    auto* pAction = new GXMoveBy();
    pAction->initWithDuration(fDuration, deltaPosition);
    pAction->autorelease();
    return pAction;
}

bool GXMoveBy::initWithDuration(float fDuration, const GXPoint& deltaPosition)
{
    GXActionInterval::initWithDuration(fDuration);
    m_positionDelta = deltaPosition;
    return true;
}

GXObject* GXMoveBy::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXMoveBy> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_positionDelta);
    return copy.get();
}

void GXMoveBy::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    // Both are set equal here, so the first update sees no outside movement to add.
    m_previousPosition = m_startPosition = pTarget->getPosition();
}

void GXMoveBy::update(float t)
{
    if (m_pTarget) {
        // With a delta of (100, 0) and t = 0.5, the node is placed 50 to the right of the adjusted
        // start.
        gxPlaceAlongside(m_pTarget, m_startPosition, m_previousPosition, m_positionDelta * t);
    }
}

GXActionInterval* GXMoveBy::reverse()
{
    return GXMoveBy::create(m_fDuration, -m_positionDelta);
}

GXMoveTo* GXMoveTo::create(float fDuration, const GXPoint& position)
{
    auto* pAction = new GXMoveTo();
    pAction->initWithDuration(fDuration, position);
    pAction->autorelease();
    return pAction;
}

bool GXMoveTo::initWithDuration(float fDuration, const GXPoint& position)
{
    GXActionInterval::initWithDuration(fDuration);
    m_endPosition = position;
    return true;
}

GXObject* GXMoveTo::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXMoveTo> copy(pZone);
    GXMoveBy::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_endPosition);
    return copy.get();
}

void GXMoveTo::startWithTarget(GXNode* pTarget)
{
    GXMoveBy::startWithTarget(pTarget);
    // The base start runs first, so the start position is already recorded. An end of (100, 50)
    // with the node at (40, 50) gives a delta of (60, 0).
    m_positionDelta = m_endPosition - pTarget->getPosition();
}

}  // namespace gx
