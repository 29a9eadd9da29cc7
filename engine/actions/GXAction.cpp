/*
 * Base behaviour of actions: start records the node as both start and current target, stop clears
 * only the current one, and the base update, step and reverse just log, leaving the work to
 * subclasses.
 */
#include "engine/actions/GXAction.h"

#include "engine/actions/GXActionCopy.h"
#include "engine/platform/GXCommon.h"

namespace gx {

GXAction::GXAction() : m_pStartTarget(nullptr), m_pTarget(nullptr), m_nTag(-1) {}

GXAction::~GXAction() = default;

GXObject* GXAction::copyWithZone(GXZone* pZone)
{
    // Makes a new GXAction, or fills the subclass object handed down in the zone; only the tag is
    // copied at this level.
    GXActionCopy<GXAction> copy(pZone);
    copy->m_nTag = m_nTag;
    return copy.get();
}

void GXAction::update(float)
{
    gxLog("[Action update]. override me");
}

bool GXAction::isDone()
{
    // A base action counts as finished at once.
    return true;
}

void GXAction::startWithTarget(GXNode* pTarget)
{
    m_pStartTarget = pTarget;
    m_pTarget = pTarget;
}

void GXAction::stop()
{
    m_pTarget = nullptr;
}

void GXAction::step(float)
{
    gxLog("[Action step]. override me");
}

GXFiniteTimeAction::GXFiniteTimeAction() : m_fDuration(0) {}

GXFiniteTimeAction* GXFiniteTimeAction::reverse()
{
    gxLog("gx: FiniteTimeAction#reverse: Implement me");
    return nullptr;
}

}  // namespace gx
