/*
 * Drives a fighter's animation state. PlayAnimation checks an action index against the stun, lock
 * and charge flags, updates body state and effect sprites, sets the playback speed and starts the
 * armature movement named in actionNames. The armature reports back through OnMovementEvent and
 * OnFrameEvent, which map movement names to action indices with FindAction and chain follow-up
 * work such as sounds, returning to action 10 or ending a spike. Action 18 disables animations,
 * locks the fighter and holds stunTimer at 10 until its movement completes or turns out to be
 * missing; FinishTransform then restores control and renames every action. Effect sprites here are
 * shown and hidden through SetEffectVisible, whose hide path fades out and then calls
 * UnvisibleSprite.
 */
#include <cstdio>
#include <cstring>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXTintTo.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXCommon.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZMonster.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonsterInfo.h"

namespace {

// How each effect sprite shows: its animation, its opacity, and whether it
// loops until hidden or plays once.
struct EffectLook {
    const char* animation;
    std::uint8_t opacity;
    bool loops;
};

// Frame events on which a running special burst is hidden; see OnFrameEvent.
const char* const kSpikeFrameEvents[] = {"fe_powerspike", "fe_powerspike2", "fe_attack", "fe_attack2"};

}  // namespace

// Indices outside kActionCount are logged and dropped. `loop` goes to the armature's play call and
// is forced to 1 for actions 0, 2, 10 and 16, and for action 13 on a full-size fighter.
void KZMonster::PlayAnimation(int action, int loop)
{
    if (action < 0 || action >= kActionCount) {
        gx::gxLog("NO ACTION [%d]", action);
        return;
    }
    // Once action 18 has cleared animationsEnabled, every request is ignored until FinishTransform
    // sets it again; character 10 is also held while spikeReady is false and specialState is
    // nonzero.
    if (!animationsEnabled || (character == 10 && !spikeReady && specialState != 0)) {
        return;
    }
    // powerSpike survives only a repeat of action 8.
    if (action != 8) {
        powerSpike = false;
    }
    // A stunned fighter ignores most actions. Actions 12, 13, 16, 17 and 18 never check the stun,
    // and a small fighter still gets 1, 3, 4, 5, 11 and 21.
    const bool stunned = stunTimer > 0.0f;
    const bool walkLocked = (lockBits & 1u) != 0;
    switch (action) {
    case 0:
    case 2:
        loop = 1;
        // Walking is refused only when the fighter is stunned, walk-locked and full-size; a
        // walk-locked fighter keeps its bodyState.
        if (stunned && walkLocked && !small) {
            return;
        }
        if (!walkLocked) {
            bodyState = 1;
        }
        ClearEffectForGround();
        break;
    case 1:
    case 3:
    case 4:
    case 5:
    case 11:
    case 21:
        if (stunned && !small) {
            return;
        }
        break;
    case 6:
        // A second charge while one is held is ignored; spikeHeld is set after the switch.
        if (stunned || spikeHeld) {
            return;
        }
        SetEffectVisible(powerGatherEffect, true);
        break;
    case 8:
        if (stunned) {
            return;
        }
        // Bit 2 of moveFlags is cleared again when the spike movement completes.
        spiking = true;
        spikeHeld = false;
        moveFlags |= 2u;
        break;
    case 10:
        loop = 1;
        if (stunned) {
            return;
        }
        bodyState = 0;
        ClearEffectForGround();
        break;
    case 12:
        bodyState = 6;
        ClearEffectForGround();
        skillFlagA = skillFlagB = false;
        break;
    case 13:
        if (!small) {
            loop = 1;
            SetEffectVisible(stunEffect, true);
            bodyState = 8;
        }
        skillFlagA = skillFlagB = false;
        ClearEffectForGround();
        break;
    case 16:
        loop = 1;
        ClearEffectForGround();
        skillFlagA = skillFlagB = false;
        break;
    case 17:
        bodyState = 10;
        ClearEffectForGround();
        skillFlagA = skillFlagB = false;
        break;
    case 18:
        // Everything stays locked with stunTimer held at 10 until FinishTransform runs, either
        // from OnMovementComplete or below when the movement is missing.
        animationsEnabled = false;
        gameInfo->m_bSkillTime = true;
        stunTimer = 10.0f;
        SetLockType(kAllLocks, true);
        break;
    default:
        if (stunned) {
            return;
        }
        break;
    }
    if (action == 6) {
        spikeHeld = true;
    } else if (action == 20) {
        lastAttack = 5;
    } else if (action == 9) {
        lastAttack = 6;
        // Cleared here and set again when action 9 completes in bodyState 2, which feeds the check
        // at the top.
        if (character == 10) {
            spikeReady = false;
        }
    }
    float speed = 1.0f;
    if (action == 0 || action == 2) {
        // E.g. speedFactor 3 gives 3 / 3 + 1 = 2.0, twice normal speed; 0 gives 1.0.
        speed = speedFactor / 3.0f + 1.0f;
    } else if (action == 8) {
        speed = powerBonus / 3.0f + 1.0f;
    } else if ((action == 9 && character == 12) || (action == 20 && character == 15)) {
        speed = 1.5f;
    }
    gx::extension::GXArmatureAnimation* animation = armature ? armature->getAnimation() : nullptr;
    if (animation) {
        animation->setSpeedScale(speed);
    }
    // After FinishTransform these are the transformed names.
    const char* movement = actionNames[action];
    if (animation && animation->getAnimationData() && animation->getAnimationData()->getMovement(movement)) {
        animation->play(movement, -1, -1, loop, 10000);
    } else {
        gx::gxLog("NO ANIMATION FOUND [%s] [%d]", movement, action);
        // Nothing would ever complete the transformation: end it now, or the
        // fighter stays locked and the clock held for good.
        if (action == 18) {
            FinishTransform();
        }
    }
    // Any other action removes the stun effect that action 13 shows.
    if (action != 13) {
        SetEffectVisible(stunEffect, false);
    }
    PlayVoice(action);
}

// Hiding an already hidden sprite does nothing. Hiding a visible one stops its actions, fades it
// out over 0.1 and then clears its visibility through UnvisibleSprite.
void KZMonster::SetEffectVisible(gx::GXSprite* sprite, bool show)
{
    if (!sprite) {
        return;
    }
    if (!show) {
        if (!sprite->isVisible()) {
            return;
        }
        sprite->stopAllActions();
        sprite->runAction(gx::GXSequence::create(
            gx::GXFadeTo::create(0.1f, 0),
            gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZMonster::UnvisibleSprite), sprite),
            nullptr));
        // Character 2's special burst is also tinted to white over the same 0.1.
        if (sprite == specialBurstEffect && character == 2) {
            sprite->runAction(gx::GXTintTo::create(0.1f, 255, 255, 255));
        }
        return;
    }
    // An unlisted sprite keeps these defaults: it is shown at full opacity with no animation.
    EffectLook look{nullptr, 255, false};
    if (sprite == powerGatherEffect) {
        look = {"CE-PowerGather", 180, true};
    } else if (sprite == powerFullEffect) {
        look = {"CE-PowerFull", 200, false};
    } else if (sprite == powerBurstEffect || sprite == guardBurstEffect) {
        look = {"CE-PowerBurst", 255, false};
    } else if (sprite == specialBurstEffect) {
        look = {"CE-SpecialBurst", 200, true};
    } else if (sprite == stunEffect) {
        look = {"CE-Stun", 255, true};
    }
    sprite->setVisible(true);
    sprite->setOpacity(look.opacity);
    gx::GXAnimate* animate =
        (look.animation && animationTable) ? animationTable->GetAnimate(look.animation, 1.0f) : nullptr;
    // Without an animate the sprite stays visible and still until it is hidden.
    if (!animate) {
        return;
    }
    // Looping looks run until hidden; the others play once, fade over 0.05 and hide themselves.
    if (look.loops) {
        sprite->runAction(gx::GXRepeatForever::create(animate));
    } else {
        sprite->runAction(gx::GXSequence::create(
            animate, gx::GXFadeOut::create(0.05f),
            gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZMonster::UnvisibleSprite), sprite),
            nullptr));
    }
}

// Drops the charge and burst effects only; guard, special and stun sprites keep their state.
void KZMonster::ClearEffectForGround()
{
    SetEffectVisible(powerGatherEffect, false);
    SetEffectVisible(powerFullEffect, false);
    SetEffectVisible(powerBurstEffect, false);
}

// Callback of the hide sequences; an object that is not a node is ignored.
void KZMonster::UnvisibleSprite(gx::GXObject* node)
{
    if (auto* target = dynamic_cast<gx::GXNode*>(node)) {
        target->setVisible(false);
    }
}

void KZMonster::AttackCancle()
{
    jumpPhase = 4;
    SetEffectVisible(powerGatherEffect, false);
    SetEffectVisible(powerFullEffect, false);
    powerFull = false;
    // spikeHeld is tested before it is cleared, so a charge released without a spike plays action
    // 7.
    if (spikeHeld && !spiking) {
        PlayAnimation(7, 0);
    }
    spikeHeld = false;
}

void KZMonster::FinishActionComplete()
{
    finishDone = true;
}

int KZMonster::FindAction(const char* movementName)
{
    // Linear search of actionNames; a null or unknown name gives -1.
    for (int i = 0; movementName && i < kActionCount; ++i) {
        if (std::strcmp(actionNames[i], movementName) == 0) {
            return i;
        }
    }
    return -1;
}

void KZMonster::OnMovementEvent(gx::extension::GXArmature*, gx::extension::MovementEventType type,
                                const char* movementName)
{
    if (!movementEventsEnabled) {
        return;
    }
    switch (type) {
    case gx::extension::START:
        OnMovementStart(movementName);
        break;
    case gx::extension::COMPLETE:
        OnMovementComplete(movementName);
        break;
    case gx::extension::LOOP_COMPLETE:
        OnMovementLoop(movementName);
        break;
    }
}

void KZMonster::OnFrameEvent(gx::extension::GXBone*, const char* eventName, int, int)
{
    // Hides a running special burst when one of kSpikeFrameEvents fires; character 2 and a burst
    // with no running actions are left alone.
    if (!eventName || !specialBurstEffect || character == 2 || specialBurstEffect->numberOfRunningActions() == 0) {
        return;
    }
    for (const char* name : kSpikeFrameEvents) {
        if (std::strcmp(eventName, name) == 0) {
            SetEffectVisible(specialBurstEffect, false);
            return;
        }
    }
}

void KZMonster::OnMovementStart(const char* movementName)
{
    const int action = FindAction(movementName);
    // Walking (0, 2) starts sound 0 with true and steps (1, 3) share sound 1; 10 and 11 start no
    // sound, except 10 for characters 9 and 10.
    if (action == 0 || action == 2) {
        PlayActionSound(0, true);
    } else if (action == 1 || action == 3) {
        PlayActionSound(1, false);
    } else if (action != 10 && action != 11) {
        PlayActionSound(action, false);
    }
    if (action == 10 && (character == 9 || character == 10)) {
        PlayActionSound(10, true);
    }
}

void KZMonster::OnMovementLoop(const char* movementName)
{
    const int action = FindAction(movementName);
    // Each loop replays the walk sound with false; 10 and 16 stay silent on loop, except 10 for
    // characters 9 and 10.
    if (action == 0 || action == 2) {
        PlayActionSound(0, false);
    } else if (action != 10 && action != 16) {
        PlayActionSound(action, false);
    }
    if (action == 10 && (character == 9 || character == 10)) {
        PlayActionSound(10, false);
    }
}

void KZMonster::OnMovementComplete(const char* movementName)
{
    const int action = FindAction(movementName);
    // Re-armed on every completion, whatever the movement.
    ballTouchArmed = true;
    if (action == 1 || action == 3) {
        makeIdle();
        walkType = KZE_MWALK_STOP;
        walkSpeed = 0.0f;
    }
    if (action == 8) {
        moveFlags &= ~2u;
        spiking = false;
        powerSpike = false;
        // specialState 3 or 4 chains straight into action 9; specialState 2 does neither.
        if (specialState < 2) {
            MakeJumpBack();
        } else if (specialState == 3 || specialState == 4) {
            PlayAnimation(9, 0);
        }
    }
    if (action == 9 && bodyState == 2) {
        if (character != 7) {
            MakeJumpBack();
        }
        if (character == 10) {
            spikeReady = true;
        }
    }
    if (action == 12 || action == 5) {
        makeIdle();
    }
    // An exact zero stunTimer is required unless the fighter is small; the fighter then returns to
    // action 10, looping.
    if ((stunTimer == 0.0f || small) &&
        (action == 0 || action == 2 || action == 1 || action == 3 || action == 20 || action == 5)) {
        makeIdle();
        PlayAnimation(10, 1);
    }
    // finishDone is set 0.3 after the movement ends; until then each completion of 14 or 15
    // schedules it.
    if ((action == 14 || action == 15) && !finishDone) {
        runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(0.3f),
            gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMonster::FinishActionComplete)),
            nullptr));
    }
    if (action == 18) {
        FinishTransform();
    }
}

// Order matters: locks, animationsEnabled and stunTimer are reset first, because PlayAnimation(10)
// at the end returns early while animations are off or the fighter is stunned.
void KZMonster::FinishTransform()
{
    statRecord->m_bTransformed = true;
    SetLockType(kAllLocks, false);
    animationsEnabled = true;
    stunTimer = 0.0f;
    // SetMonsterStat runs between the two calls, so it reads the info generated with 1 before the
    // info is generated again with 0.
    statRecord->GenerateAIMonsterInfo(character, 1, 78);
    SetMonsterStat();
    statRecord->GenerateAIMonsterInfo(character, 0, 78);
    for (int i = 0; i < kActionCount; ++i) {
        // Each name becomes the character letter, the base name and a 2, cut to kActionNameSize.
        std::snprintf(actionNames[i], kActionNameSize, "%c%s2", statRecord->m_cCharLetter, kActionNames[i]);
    }
    makeIdle();
    PlayAnimation(10, 1);
}

// Shows the effect only when the match court is a direct child of the running scene; otherwise it
// logs and does nothing.
void KZMonster::ShowEffectOnPlayLayer(int effect)
{
    KZFighterMatch* match = KZFighterMatch::Plugged();
    gx::GXNode* layer = match ? match->Court() : nullptr;
    gx::GXScene* scene = gx::GXDirector::sharedDirector()->getRunningScene();
    if (!layer || !scene) {
        gx::gxLogDetail("PLAY IS NIL");
        return;
    }
    if (!scene->getChildren() || !scene->getChildren()->containsObject(layer)) {
        gx::gxLogDetail("PLAY IS NOT FOUND");
        return;
    }
    match->ShowFighterEffect(this, effect);
}
