// The blink up above the own half that the metal and fire specials open with.
#include "engine/actions/GXBlink.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/skills/SpecialForce.h"

gx::GXPoint SpecialForce::WarpFighterUp(gx::GXSprite* outFlash, gx::GXSprite* inFlash, gx::GXFiniteTimeAction* landing)
{
    fighter->stopAllActions();
    fighter->bodyState = 2;
    fighter->jumpPhase = 1;
    // From here the ball's body follows its sprite.
    playLayer->ballInPlay = 0;
    // The armature sequence runs 0.5 s blink and fade out, a 0.1 s pause, then 0.5 s blink and
    // fade back in, so `landing` starts 1.1 s in; without an armature, `landing` never runs.
    if (fighter->armature) {
        fighter->armature->runAction(gx::GXSequence::create(
            gx::GXSpawn::create(gx::GXBlink::create(0.5f, 3), gx::GXFadeTo::create(0.5f, 0), nullptr), SkillDelay(0.1f),
            gx::GXSpawn::create(gx::GXBlink::create(0.5f, 3), gx::GXFadeTo::create(0.5f, 255), nullptr), landing,
            nullptr));
    }
    PlaySound("CS_Warp.mp3", 0.2f);
    PlaySound("CS_Warp.mp3", 0.75f);
    const gx::GXPoint at = fighter->getPosition();
    outFlash->setPosition(at);
    outFlash->setVisible(true);
    outFlash->setOpacity(0);
    outFlash->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 150), SharedAnimate("CE-Transport"), nullptr),
        gx::GXFadeTo::create(0.1f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, outFlash), nullptr));
    // The quake comes at 1.1 s, when the armature is fully back in, and the stage tint at 1.1 +
    // 0.4 = 1.5 s.
    runAction(gx::GXSequence::create(SkillDelay(1.1f), SkillCall(this, &SpecialForce::MakeQuakeEffect),
                                     SkillDelay(0.4f), SkillCallInt(this, &SpecialForce::MakeStageTint, 120), nullptr));
    // The ball's target sits OwnerWidth() / 1.5 to the side given by `direction`, at height 550:
    // with width 90 and direction 1, x = at.x + 60.
    const gx::GXPoint beside(at.x + OwnerWidth() / 1.5f * direction, 550.0f);
    // Both moves run from 0.5 s to 0.6 s, while the armature is faded out, so the jump from the
    // ground to height 500 is not seen.
    fighter->runAction(
        gx::GXSequence::create(SkillDelay(0.5f), gx::GXMoveTo::create(0.1f, gx::GXPoint(at.x, 500.0f)), nullptr));
    ball->runAction(gx::GXSequence::create(SkillDelay(0.5f), gx::GXMoveTo::create(0.1f, beside), nullptr));
    inFlash->setPosition(gx::GXPoint(at.x, 500.0f));
    inFlash->setVisible(true);
    inFlash->setOpacity(0);
    // The arrival flash waits the same 0.5 s, so it plays where and when the fighter reappears.
    inFlash->runAction(gx::GXSequence::create(
        SkillDelay(0.5f), gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 230), SharedAnimate("CE-Transport"), nullptr),
        gx::GXFadeTo::create(0.1f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, inFlash), nullptr));
    ShowPowerBurst();
    return beside;
}
