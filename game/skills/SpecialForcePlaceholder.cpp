// The column of a character whose skills are not built yet: it makes
// nothing, and a skill or special ends as soon as it starts, so the fighter
// never waits in a skill or special state.
#include "engine/platform/GXCommon.h"
#include "game/fighters/KZMonster.h"
#include "game/skills/SpecialForce.h"

void SpecialForce::InitSkillPlaceholder()
{
    specialOnBall = false;
}

void SpecialForce::UpdateSkillPlaceholder(float) {}

void SpecialForce::ExecuteSkillPlaceholder(gx::GXNode* guarded)
{
    if (!guarded) {
        FinishSpecial();
        fighter->skillState = 0;
    }
}

void SpecialForce::SkillCollisionPlaceholder(gx::GXNode*, bool)
{
    gx::gxLog("NO SKILL INDEX FOUNDED");
}

void SpecialForce::FinishSkillObjectPlaceholder(gx::GXNode* object)
{
    HideSkillObject(object);
}

void SpecialForce::SpecialStep1Placeholder()
{
    SpecialHitPlaceholder(false);
}

void SpecialForce::SpecialStep2Placeholder()
{
    SpecialHitPlaceholder(false);
}

void SpecialForce::SpecialStep3Placeholder()
{
    SpecialHitPlaceholder(false);
}

void SpecialForce::SpecialHitPlaceholder(bool)
{
    fighter->specialState = 0;
    ResetProcess();
    FinishSpecial();
}

void SpecialForce::ReleaseSkillPlaceholder() {}
