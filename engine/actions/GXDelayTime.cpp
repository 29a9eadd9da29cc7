/*
 * Two actions that change nothing. GXDelayTime only lets its duration pass. ExtraAction has an
 * empty update and step and does no init of its own.
 */
#include "engine/actions/GXDelayTime.h"

#include "engine/actions/GXActionCopy.h"

namespace gx {

GXDelayTime* GXDelayTime::create(float d)
{
    auto* pAction = new GXDelayTime();
    pAction->initWithDuration(d);
    pAction->autorelease();
    return pAction;
}

GXObject* GXDelayTime::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXDelayTime> copy(pZone);
    GXActionInterval::copyWithZone(copy.zone());
    return copy.get();
}

void GXDelayTime::update(float) {}

GXActionInterval* GXDelayTime::reverse()
{
    return GXDelayTime::create(m_fDuration);
}

ExtraAction* ExtraAction::create()
{
    auto* pAction = new ExtraAction();
    pAction->autorelease();
    return pAction;
}

GXObject* ExtraAction::copyWithZone(GXZone*)
{
    // The zone is ignored, and the copy is returned without autorelease, unlike the object from
    // create.
    return new ExtraAction();
}

void ExtraAction::update(float) {}

// Step is overridden with an empty body, so time fed to it never reaches update.
void ExtraAction::step(float) {}

ExtraAction* ExtraAction::reverse()
{
    return ExtraAction::create();
}

}  // namespace gx
