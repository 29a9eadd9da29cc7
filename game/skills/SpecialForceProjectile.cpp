/*
 * Throws a character's skill object across the court and ends it on contact. kProjectiles gives
 * each throwing character a ProjectileStyle, which ProjectileStyleOf finds. ThrowSkillObject takes
 * a slot in skillObjects, places its sprite and runs a delayed move to an edge that ends in
 * FinishSkillObject, and FlightHeight picks the height from the style's line kind. A throw moves
 * the slot from state 0 to 2, and HideSkillObject sets it back to 0. skillObjectReflected flips
 * each time the opponent guards the object, which turns both its path and its victim around.
 */
#include <algorithm>

#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// The characters whose skill throws objects across the court, and how each
// throw looks.
struct ProjectileEntry {
    int character;
    SpecialForce::ProjectileStyle style;
};

using S = SpecialForce;

// ProjectileStyleOf searches this table in order, so the first entry for a character wins.
// Character 9 has no entry and never throws.
const ProjectileEntry kProjectiles[] = {
    {0,
     {2.0f, 2.0f, 0.15f, 0.3f, 1.7f, S::kAboveGround, 65.0f, false, false, 0, "CE0-Skill", nullptr, 9, false, nullptr}},
    {1,
     {1.0f, 1.0f, 0.15f, 0.3f, 1.7f, S::kAboveGround, 65.0f, false, false, 0, "CE1-Head", nullptr, 9, false, nullptr}},
    {2, {2.0f, 2.0f, 0.15f, 0.3f, 1.7f, S::kOwnerLine, 0.0f, false, false, 0, "CE2-Skill", nullptr, 9, false, nullptr}},
    {3, {1.5f, 1.5f, 0.15f, 0.3f, 1.7f, S::kOwnerLine, 0.0f, false, false, 0, "CE3-Skill", nullptr, 9, false, nullptr}},
    // The fireball lies on its side: sent back, it turns over in y.
    {4,
     {0.7f, 0.7f, 0.15f, 0.3f, 1.7f, S::kOwnerToGround, 65.0f, false, true, 0, "CE4-Spiking", nullptr, 8, false,
      nullptr}},
    {5,
     {2.0f, 2.0f, 0.15f, 0.3f, 1.7f, S::kFixedLine, 65.0f, false, false, 0, "CE5-Skill", nullptr, 9, false, nullptr}},
    // The stone runner hides under the floor line and rises out of nothing.
    {6, {2.0f, 2.0f, 0.7f, 1.0f, 1.7f, S::kFixedLine, 105.0f, true, false, 0, nullptr, nullptr, 10, true, nullptr}},
    {7, {2.0f, 2.0f, 0.15f, 0.3f, 1.7f, S::kOwnerLine, 0.0f, false, false, 0, "CE7-Skill", nullptr, 9, false, nullptr}},
    {8, {2.0f, 2.0f, 0.15f, 0.3f, 1.7f, S::kOwnerLine, 0.0f, false, false, 0, "CE8-Skill", nullptr, 9, false, nullptr}},
    // The flame runs along the ground.
    {10,
     {1.3f, 1.3f, 0.15f, 0.3f, 1.7f, S::kOwnerToGround, 65.0f, false, false, 0, "CEA-Skill", nullptr, 8, false,
      nullptr}},
    {11,
     {1.3f, 1.3f, 0.15f, 0.3f, 1.7f, S::kOwnerToGround, 65.0f, false, false, 0, "CEB-Skill", nullptr, 8, false,
      nullptr}},
    {12,
     {2.0f, 2.0f, 0.15f, 0.3f, 1.7f, S::kFixedLine, 65.0f, false, false, 5, "CEC-Skill", "CF_6SkillFollow.mp3", 9,
      false, nullptr}},
    {13, {2.0f, 2.0f, 0.7f, 0.5f, 1.3f, S::kFixedLine, 105.0f, true, false, 0, nullptr, nullptr, 10, true, nullptr}},
    {14,
     {1.0f, 1.0f, 0.15f, 0.3f, 1.7f, S::kFixedLine, 65.0f, false, false, 5, "CEE-Skill", nullptr, 9, false, nullptr}},
    // The bone shot crosses in a second; sent back it comes narrower.
    {15,
     {1.5f, 1.0f, 0.15f, 0.8f, 1.0f, S::kFixedLine, 115.0f, false, false, 5, "CEF-Skill", nullptr, 9, false,
      "CS_BoomGround.mp3"}},
};

}  // namespace

// Returns a pointer into the static table, which stays valid for the whole run, or null for a
// character with no entry.
const SpecialForce::ProjectileStyle* SpecialForce::ProjectileStyleOf(int character)
{
    const auto found = std::find_if(std::begin(kProjectiles), std::end(kProjectiles),
                                    [character](const ProjectileEntry& entry) { return entry.character == character; });
    return found == std::end(kProjectiles) ? nullptr : &found->style;
}

int SpecialForce::SkillObjectIndex(gx::GXNode* node) const
{
    // -1 is returned both for null and for a node that is not one of skillObjects.
    if (!node) {
        return -1;
    }
    const auto found = std::find(std::begin(skillObjects), std::end(skillObjects), node);
    return found == std::end(skillObjects) ? -1 : static_cast<int>(found - std::begin(skillObjects));
}

KZMonster* SpecialForce::SkillObjectVictim(int index) const
{
    // An unreflected object targets the opponent, which may be null, and a reflected one targets
    // the caster. index must be a valid slot.
    return skillObjectReflected[index] == 0 ? fighter->opponent : fighter;
}

void SpecialForce::ThrowSkillObject(gx::GXNode* guarded)
{
    const ProjectileStyle* style = ProjectileStyleOf(character);
    if (!style) {
        return;
    }
    int index = -1;
    // A non-null guarded means the opponent sent this object back: its flag toggles, so a second
    // return flies it toward the opponent again.
    if (guarded) {
        index = SkillObjectIndex(guarded);
        if (index >= 0) {
            skillObjectReflected[index] = skillObjectReflected[index] == 0 ? 1 : 0;
        }
    } else {
        // A fresh throw takes the first idle slot (state 0). The throw quake is queued only when a
        // slot was found and the style asks for one.
        const auto idle = std::find(std::begin(skillObjectState), std::end(skillObjectState), 0);
        index = idle == std::end(skillObjectState) ? -1 : static_cast<int>(idle - std::begin(skillObjectState));
        if (index >= 0 && style->throwQuake > 0) {
            runAction(SkillCallInt(this, &SpecialForce::MakeEarthQuake, style->throwQuake));
        }
    }
    if (index < 0) {
        // With no idle slot, or with a guarded node that is not a skill object, slot 2 is used.
        index = 2;
    }
    gx::GXSprite* object = skillObjects[index];
    if (!object) {
        return;
    }
    // State 2 keeps later fresh throws out of this slot until HideSkillObject resets it.
    skillObjectState[index] = 2;
    object->setVisible(true);
    object->setScale(style->scale);
    const float width = gameInfo->m_obWinSize.width;
    const float far = width + 100.0f;
    // Example with width 480, so far is 580: a caster at x 100 with positionFlag set flies 480
    // pixels to x 580; without the flag it flies 200 pixels to x -100.
    float distance = fighter->positionFlag ? far - fighter->getPositionX() : fighter->getPositionX() + 100.0f;
    float endX = fighter->positionFlag ? far : -100.0f;
    if (skillObjectReflected[index] == 1) {
        // Sent back by the opponent: from the opponent towards the caster's edge.
        const float from = fighter->opponent ? fighter->opponent->getPositionX() : object->getPositionX();
        // mirrorY picks the axis to flip, so the fireball turns over in y while the other objects
        // turn in x.
        if (style->mirrorY) {
            object->setScaleY(-style->reflectedScale);
        } else {
            object->setScaleX(-style->reflectedScale);
        }
        // With positionFlag set and the opponent at x 400, the return covers 500 pixels to x -100.
        distance = fighter->positionFlag ? from + 100.0f : far - from;
        endX = fighter->positionFlag ? -100.0f : far;
        // Stopping the old flight keeps its FinishSkillObject from firing partway through the
        // return. It also drops the animation and sound loops, which are started again below.
        object->stopAllActions();
    } else if (guarded) {
        // Guarded again with the flag back at 0, the object faces forward and moves from where it
        // is, but its time is still reckoned from the caster's x.
        object->setScaleX(style->scale);
        object->stopAllActions();
    }
    // Time follows the share of the span covered: 480 of 580 pixels with a crossingTime of 1.7
    // gives about 1.41 s.
    const float flight = distance * style->crossingTime / far;
    // Only a fresh throw places the object, makes it transparent and schedules the end of the
    // skill. A returned object keeps its position.
    if (!guarded) {
        object->setOpacity(0);
        if (style->line == kOwnerLine || style->line == kOwnerToGround) {
            object->setPosition(fighter->getPosition());
        } else {
            // A runner starts 100 pixels ahead of the caster along direction; the other fixed-line
            // objects start at the caster's x.
            const float startX = fighter->getPositionX() + (style->runner ? 100.0f * direction : 0.0f);
            object->setPosition(gx::GXPoint(startX, FlightHeight(object, *style)));
        }
        // After skillEnd, the special is finished first and then skillState is cleared to 0.
        runAction(gx::GXSequence::create(SkillDelay(style->skillEnd), SkillCall(this, &SpecialForce::FinishSpecial),
                                         SkillCallInt(this, &SpecialForce::MakeSkillState, 0), nullptr));
        if (style->runner) {
            runAction(gx::GXSequence::create(SkillDelay(0.15f),
                                             SkillCallInt(this, &SpecialForce::ShowOpponentEffect, 10), nullptr));
        }
    }
    // For kOwnerLine the end height is the object's current y, so the object flies level.
    const gx::GXPoint end(endX, FlightHeight(object, *style));
    // A runner fades out as it moves and calls for a quake of 1, which MakeEarthQuake reads as
    // 0.1. The other objects fade in to full opacity during the move.
    gx::GXFiniteTimeAction* flightActions =
        style->runner
            ? static_cast<gx::GXFiniteTimeAction*>(
                  gx::GXSpawn::create(gx::GXFadeTo::create(0.2f, 0), gx::GXMoveTo::create(flight, end),
                                      SkillCallInt(this, &SpecialForce::MakeEarthQuake, 1), nullptr))
            : gx::GXSpawn::create(gx::GXFadeTo::create(0.2f, 255), gx::GXMoveTo::create(flight, end), nullptr);
    // The object waits throwDelay before it moves. FinishSkillObject runs only if the move
    // completes without being stopped.
    object->runAction(gx::GXSequence::create(SkillDelay(style->throwDelay), flightActions,
                                             SkillCallO(this, &SpecialForce::FinishSkillObject, object), nullptr));
    // The animation and the flight sound loop until something stops the object's actions, such as
    // HideSkillObject or CollideSkillObject.
    if (style->animation) {
        object->runAction(
            gx::GXRepeatForever::create(static_cast<gx::GXActionInterval*>(SkillAnimate(style->animation))));
    }
    if (style->flightSound) {
        object->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
            SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create(style->flightSound)), SkillDelay(0.3f),
            nullptr)));
    }
}

float SpecialForce::FlightHeight(gx::GXNode* object, const ProjectileStyle& style) const
{
    // ThrowSkillObject sets the scale before calling this, so kAboveGround's bounding box already
    // includes it. Content height 40 at scale 2 gives 80/2 + 65 = 105, while kOwnerToGround uses
    // the unscaled 40/2 + 65 = 85.
    switch (style.line) {
    case kAboveGround:
        return object->getBoundingBox().size.height / 2.0f + style.height;
    case kOwnerToGround:
        return object->getContentSize().height / 2.0f + style.height;
    case kOwnerLine:
        return object->getPositionY();
    case kFixedLine:
        break;
    }
    return style.height;
}

void SpecialForce::CollideSkillObject(gx::GXNode* node, bool hitFighter)
{
    const int index = SkillObjectIndex(node);
    if (index < 0) {
        gx::gxLogDetail("NO SKILL INDEX FOUNDED");
        return;
    }
    const ProjectileStyle* style = ProjectileStyleOf(character);
    // The flight is stopped first so that its own FinishSkillObject does not also run after the
    // one below.
    node->stopAllActions();
    KZMonster* victim = SkillObjectVictim(index);
    // Damage and the hit effect need hitFighter, a victim and a style. The contact sound plays on
    // any contact of an object whose style has one.
    if (hitFighter && victim && style) {
        victim->HealthDamage(static_cast<short>(victim->bodyState), false);
        // effectAtVictim puts the effect on the victim; otherwise it goes to the MidPoint between
        // the victim and the object.
        const gx::GXPoint at =
            style->effectAtVictim ? victim->getPosition() : MidPoint(victim->getPosition(), node->getPosition());
        playLayer->ShowCustomEffect(at, style->hitEffect, false, nullptr);
    }
    if (style && style->contactSound) {
        PlaySound(style->contactSound);
    }
    FinishSkillObject(node);
}
