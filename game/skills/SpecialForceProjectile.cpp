#include <algorithm>

#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SkillActions.h"
#include "game/skills/SpecialForce.h"

namespace {

// The characters whose skill throws objects across the court, and how each
// throw looks. Later characters add their line here.
struct ProjectileEntry {
    int character;
    SpecialForce::ProjectileStyle style;
};

const ProjectileEntry kProjectiles[] = {
    {0, {2.0f, 0.15f, 0.3f, 65.0f, false, "CE0-Skill", 9, false}},
    {1, {1.0f, 0.15f, 0.3f, 65.0f, false, "CE1-Head", 9, false}},
    // The stone runner hides under the floor line and rises out of nothing.
    {6, {2.0f, 0.7f, 1.0f, 105.0f, true, nullptr, 10, true}},
};

}  // namespace

const SpecialForce::ProjectileStyle* SpecialForce::ProjectileStyleOf(int character)
{
    const auto found = std::find_if(std::begin(kProjectiles), std::end(kProjectiles),
                                    [character](const ProjectileEntry& entry) { return entry.character == character; });
    return found == std::end(kProjectiles) ? nullptr : &found->style;
}

int SpecialForce::SkillObjectIndex(gx::GXNode* node) const
{
    if (!node) {
        return -1;
    }
    const auto found = std::find(std::begin(skillObjects), std::end(skillObjects), node);
    return found == std::end(skillObjects) ? -1 : static_cast<int>(found - std::begin(skillObjects));
}

KZMonster* SpecialForce::SkillObjectVictim(int index) const
{
    return skillObjectReflected[index] == 0 ? fighter->opponent : fighter;
}

void SpecialForce::ThrowSkillObject(gx::GXNode* guarded)
{
    const ProjectileStyle* style = ProjectileStyleOf(character);
    if (!style) {
        return;
    }
    int index = -1;
    if (guarded) {
        index = SkillObjectIndex(guarded);
        if (index >= 0) {
            skillObjectReflected[index] = skillObjectReflected[index] == 0 ? 1 : 0;
        }
    } else {
        const auto idle = std::find(std::begin(skillObjectState), std::end(skillObjectState), 0);
        index = idle == std::end(skillObjectState) ? -1 : static_cast<int>(idle - std::begin(skillObjectState));
    }
    if (index < 0) {
        index = 2;
    }
    gx::GXSprite* object = skillObjects[index];
    if (!object) {
        return;
    }
    skillObjectState[index] = 2;
    object->setVisible(true);
    object->setScale(style->scale);
    const float width = gameInfo->m_obWinSize.width;
    const float far = width + 100.0f;
    float distance = fighter->positionFlag ? far - fighter->getPositionX() : fighter->getPositionX() + 100.0f;
    float endX = fighter->positionFlag ? far : -100.0f;
    if (skillObjectReflected[index] == 1) {
        // Sent back by the opponent: from the opponent towards the caster's edge.
        const float from = fighter->opponent ? fighter->opponent->getPositionX() : object->getPositionX();
        object->setScaleX(-style->scale);
        distance = fighter->positionFlag ? from + 100.0f : far - from;
        endX = fighter->positionFlag ? -100.0f : far;
        object->stopAllActions();
    } else if (guarded) {
        object->setScaleX(style->scale);
        object->stopAllActions();
    }
    const float flight = distance * 1.7f / far;
    const float height =
        style->fixedHeight ? style->height : object->getBoundingBox().size.height / 2.0f + style->height;
    if (!guarded) {
        object->setOpacity(0);
        const float startX = fighter->getPositionX() + (style->fixedHeight ? 100.0f * direction : 0.0f);
        object->setPosition(gx::GXPoint(startX, height));
        runAction(gx::GXSequence::create(SkillDelay(style->skillEnd), SkillCall(this, &SpecialForce::FinishSpecial),
                                         SkillCallInt(this, &SpecialForce::MakeSkillState, 0), nullptr));
        if (style->fixedHeight) {
            runAction(gx::GXSequence::create(SkillDelay(0.15f),
                                             SkillCallInt(this, &SpecialForce::ShowOpponentEffect, 10), nullptr));
        }
    }
    gx::GXFiniteTimeAction* flightActions =
        style->fixedHeight ? static_cast<gx::GXFiniteTimeAction*>(gx::GXSpawn::create(
                                 gx::GXFadeTo::create(0.2f, 0), gx::GXMoveTo::create(flight, {endX, height}),
                                 SkillCallInt(this, &SpecialForce::MakeEarthQuake, 1), nullptr))
                           : gx::GXSpawn::create(gx::GXFadeTo::create(0.2f, 255),
                                                 gx::GXMoveTo::create(flight, {endX, height}), nullptr);
    object->runAction(gx::GXSequence::create(SkillDelay(style->throwDelay), flightActions,
                                             SkillCallO(this, &SpecialForce::FinishSkillObject, object), nullptr));
    if (style->animation) {
        object->runAction(
            gx::GXRepeatForever::create(static_cast<gx::GXActionInterval*>(SkillAnimate(style->animation))));
    }
}

void SpecialForce::CollideSkillObject(gx::GXNode* node, bool hitFighter)
{
    const int index = SkillObjectIndex(node);
    if (index < 0) {
        gx::gxLog("NO SKILL INDEX FOUNDED");
        return;
    }
    const ProjectileStyle* style = ProjectileStyleOf(character);
    node->stopAllActions();
    KZMonster* victim = SkillObjectVictim(index);
    if (hitFighter && victim && style) {
        victim->HealthDamage(static_cast<short>(victim->bodyState), false);
        const gx::GXPoint at =
            style->effectAtVictim ? victim->getPosition() : MidPoint(victim->getPosition(), node->getPosition());
        playLayer->ShowCustomEffect(at, style->hitEffect, false, nullptr);
    }
    FinishSkillObject(node);
}
