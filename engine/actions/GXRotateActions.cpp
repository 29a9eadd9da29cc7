/*
 * Rotates a node's X and Y angles independently, with linear interpolation. GXRotateTo reads both
 * current angles at start and passes each through shortestTurn, which keeps a start angle within
 * one turn and a difference chosen for the short way; each update then writes start + difference ×
 * t. GXRotateBy records the current angles unreduced and adds its fixed angles × t. In both
 * classes, creating with a single angle uses it for X and for Y alike.
 */
#include "engine/actions/GXRotateActions.h"

#include <cmath>

#include "engine/actions/GXActionCopy.h"
#include "engine/base_nodes/GXNode.h"

namespace gx {

namespace {

// Reduces the start angle into one turn and picks the shorter way to the end.
void shortestTurn(float fCurrent, float fEnd, float& fStart, float& fDiff)
{
    // fmodf keeps the sign of the angle: 370 becomes 10, and −370 becomes −10.
    fStart = fCurrent > 0 ? fmodf(fCurrent, 360.0f) : fmodf(fCurrent, -360.0f);
    fDiff = fEnd - fStart;
    // From 10 to 350 the raw difference of 340 becomes −20, so the node turns back to −10, which
    // is the same heading as 350. Only one correction is applied per side, so the result falls
    // within −180..180 only when the raw difference is within −540..540.
    if (fDiff > 180) {
        fDiff -= 360;
    }
    if (fDiff < -180) {
        fDiff += 360;
    }
}

}  // namespace

GXRotateTo::GXRotateTo()
    : m_fDstAngleX(0), m_fStartAngleX(0), m_fDiffAngleX(0), m_fDstAngleY(0), m_fStartAngleY(0), m_fDiffAngleY(0)
{
}

GXRotateTo* GXRotateTo::create(float fDuration, float fDeltaAngle)
{
    auto* pAction = new GXRotateTo();
    // The single value is the end angle for both axes.
    pAction->initWithDuration(fDuration, fDeltaAngle, fDeltaAngle);
    pAction->autorelease();
    return pAction;
}

bool GXRotateTo::initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY)
{
    GXActionInterval::initWithDuration(fDuration);
    m_fDstAngleX = fDeltaAngleX;
    m_fDstAngleY = fDeltaAngleY;
    return true;
}

GXObject* GXRotateTo::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXRotateTo> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fDstAngleX, m_fDstAngleY);
    return copy.get();
}

void GXRotateTo::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    shortestTurn(pTarget->getRotationX(), m_fDstAngleX, m_fStartAngleX, m_fDiffAngleX);
    // Each axis picks its own short way, so X and Y may turn in opposite directions.
    shortestTurn(pTarget->getRotationY(), m_fDstAngleY, m_fStartAngleY, m_fDiffAngleY);
}

void GXRotateTo::update(float t)
{
    if (m_pTarget) {
        // At t = 1 each axis lands on its reduced start plus the chosen difference, not
        // necessarily on the literal end value.
        m_pTarget->setRotationX(m_fStartAngleX + m_fDiffAngleX * t);
        m_pTarget->setRotationY(m_fStartAngleY + m_fDiffAngleY * t);
    }
}

GXRotateBy::GXRotateBy() : m_fAngleX(0), m_fStartAngleX(0), m_fAngleY(0), m_fStartAngleY(0) {}

GXRotateBy* GXRotateBy::create(float fDuration, float fDeltaAngle)
{
    return create(fDuration, fDeltaAngle, fDeltaAngle);
}

GXRotateBy* GXRotateBy::create(float fDuration, float fDeltaAngleX, float fDeltaAngleY)
{
    auto* pAction = new GXRotateBy();
    pAction->initWithDuration(fDuration, fDeltaAngleX, fDeltaAngleY);
    pAction->autorelease();
    return pAction;
}

bool GXRotateBy::initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY)
{
    GXActionInterval::initWithDuration(fDuration);
    m_fAngleX = fDeltaAngleX;
    m_fAngleY = fDeltaAngleY;
    return true;
}

GXObject* GXRotateBy::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXRotateBy> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fAngleX, m_fAngleY);
    return copy.get();
}

void GXRotateBy::startWithTarget(GXNode* pTarget)
{
    GXActionInterval::startWithTarget(pTarget);
    // Unlike GXRotateTo, these angles are kept unreduced, so 370 stays 370 and the rotation adds
    // to it.
    m_fStartAngleX = pTarget->getRotationX();
    m_fStartAngleY = pTarget->getRotationY();
}

void GXRotateBy::update(float t)
{
    if (m_pTarget) {
        m_pTarget->setRotationX(m_fStartAngleX + m_fAngleX * t);
        m_pTarget->setRotationY(m_fStartAngleY + m_fAngleY * t);
    }
}

GXActionInterval* GXRotateBy::reverse()
{
    // The reverse turns by the negated angles from wherever the node stands when it starts.
    return GXRotateBy::create(m_fDuration, -m_fAngleX, -m_fAngleY);
}

}  // namespace gx
