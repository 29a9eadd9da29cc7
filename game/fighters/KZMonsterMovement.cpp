/*
 * Drives a fighter's walking, jumping and sliding, and the force its spikes put on the ball.
 * MakeJump, StartSpecial, MakeJumpBack and OnLanding form a chain of engine actions, each step
 * scheduling the next through a call-back. The chain runs from the rise through the hang to the
 * fall and landing. MakeSlide runs a glide that also ends in OnLanding. bodyState 2 marks a jump
 * and 3 a slide, and lockBits, set by the health reactions, gate walking, jumping and sliding.
 * Side 0 sends each motion to the peer, and a guest's motions end a frame early.
 */
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXEaseBack.h"
#include "engine/actions/GXJumpActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMatchStats.h"

namespace {

// Bits of moveFlags.
constexpr uint32_t kJumpHeld = 1u;
constexpr uint32_t kPowerHeld = 2u;
constexpr uint32_t kSlideRequested = 4u;
// Bits of lockBits, checked by setWalkType, MakeJump and MakeSlide.
constexpr uint32_t kWalkLock = 1u;
constexpr uint32_t kJumpLock = 2u;
constexpr uint32_t kSlideLock = 4u;

// Rows of the spike force by attack type.
const b2Vec2 kSpikeForces[7] = {
    {112.0f, -252.0f}, {91.0f, 224.0f}, {56.0f, 91.0f},   {210.0f, 14.0f},
    {210.0f, 210.0f},  {84.0f, 133.0f}, {252.0f, -84.0f},
};

// Special states 2 to 4 block jumping, sliding and the hang step.
bool inSpecialSteps(short specialState)
{
    return specialState >= 2 && specialState <= 4;
}

// The peer's own device plays a network guest's motions; here they end a
// frame early so the peer's next event never finds this copy still moving.
float motionTime(const KZMonster* fighter, float seconds)
{
    return fighter->gameInfo->isMultiGuest(fighter->side) ? seconds - 1.0f / 60.0f : seconds;
}

}  // namespace

// Sets the walking direction and speed. It returns true only when the direction changed, and only
// then does side 0 send a Walk event and walkChanged get set for MakeSlide. Under the walk lock
// nothing changes and it returns false.
bool KZMonster::setWalkType(KZE_MWALK_TYPE type)
{
    if (lockBits & kWalkLock) {
        return false;
    }
    previousWalkType = walkType;
    walkType = type;
    const bool changed = walkType != previousWalkType;
    if (changed && type != KZE_MWALK_STOP && type != slideWalkType && bodyState == 3) {
        // A new direction cuts the slide short, back on the ground line.
        slideWalkType = KZE_MWALK_STOP;
        stopAllActions();
        setPositionY(startPosition.y);
        makeIdle();
    }
    if (type == KZE_MWALK_STOP) {
        // Stopping from bodyState 1 plays a stop animation for the last direction: 1 after walking
        // right, 3 otherwise.
        if (bodyState == 1) {
            makeIdle();
            PlayAnimation(previousWalkType == KZE_MWALK_RIGHT ? 1 : 3, 0);
            ShowEffectOnPlayLayer(5);
        }
        walkSpeed = 0.0f;
    } else {
        MakeWalk(type);
        // Base speed 180 grows with speedFactor as 180 + 180 / 1.4 * factor. A factor of 0.7 gives
        // 270; leftward speeds are the same but negative.
        walkSpeed = type == KZE_MWALK_RIGHT ? 180.0f : -180.0f;
        walkSpeed += walkSpeed / 1.4f * speedFactor;
    }
    if (!changed) {
        return false;
    }
    if (side == 0) {
        SendNetworkData(PacketType::Walk);
    }
    walkChanged = true;
    return true;
}

// Plays animation 2 when walking in the direction chosen by positionFlag (left when set, right
// when not), otherwise 0. It is skipped when repeating the same direction in bodyState 1, and in
// bodyStates 2 to 4.
void KZMonster::MakeWalk(int type)
{
    if ((previousWalkType == type && bodyState == 1) || (bodyState >= 2 && bodyState <= 4)) {
        return;
    }
    const int towardWall = positionFlag ? KZE_MWALK_LEFT : KZE_MWALK_RIGHT;
    PlayAnimation(type == towardWall ? 2 : 0, 1);
}

// Starts a jump from the ground line and cancels a running slide or motion. It sends Jump, then
// sets bodyState 2 and jumpPhase 1 before the rise is scheduled; the rise ends in StartSpecial.
void KZMonster::MakeJump()
{
    if ((lockBits & kJumpLock) || bodyState == 2 || inSpecialSteps(specialState)) {
        return;
    }
    stopAllActions();
    setPositionY(startPosition.y);
    ImpulseSet(false);
    SendNetworkData(PacketType::Jump);
    makeOriginalDirection();
    bodyState = 2;
    jumpPhase = 1;

    // The height is maxJump * (1 + jumpFactor / 2), less 50 for characters that do not float.
    // maxJump 200 and jumpFactor 0.5 give 250, or 200 on foot.
    float height = maxJump + maxJump * jumpFactor / 2.0f;
    if (!IsFloatingChar()) {
        height -= 50.0f;
    }
    const float time = motionTime(this, 0.25f);
    gx::GXActionInterval* rise = nullptr;
    if (IsFloatingChar()) {
        rise = gx::GXEaseInOut::create(gx::GXMoveBy::create(time, gx::GXPoint(0.0f, height)), 1.5f);
    } else {
        rise = gx::GXEaseOut::create(gx::GXJumpBy::create(time, gx::GXPoint(0.0f, height), 0.0f, 1), 2.0f);
    }
    runAction(gx::GXSequence::create(
        rise, gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMonster::StartSpecial)), nullptr));

    PlayAnimation(4, 0);
    ShowEffectOnPlayLayer(3);
    ShowEffectOnPlayLayer(6);
    powerFull = false;
}

// The hang at the top, jumpPhase 2. If the jump is still held, a non-floating fighter drifts up 50
// over 0.45 s and a floating one waits 0.8 s. Once released the wait is 0. MakeJumpBack follows,
// except for a guest.
void KZMonster::StartSpecial()
{
    if (inSpecialSteps(specialState)) {
        return;
    }
    jumpPhase = 2;
    const bool held = moveFlags & kJumpHeld;
    const float hang = IsFloatingChar() ? 0.8f : 0.45f;
    gx::GXFiniteTimeAction* wait = nullptr;
    if (!held || IsFloatingChar()) {
        wait = gx::GXDelayTime::create(held ? hang : 0.0f);
    } else {
        wait = gx::GXEaseSineOut::create(gx::GXMoveBy::create(hang, gx::GXPoint(0.0f, 50.0f)));
    }
    // A guest's way down starts with the peer's jump-back event.
    if (gameInfo->isMultiGuest(side)) {
        runAction(wait);
        return;
    }
    runAction(gx::GXSequence::create(
        wait, gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMonster::MakeJumpBack)), nullptr));
}

// The fall from a jump. It runs only in bodyState 2 at jumpPhase 1 or 2, so a second call after
// the fall has set phase 3 does nothing. During special states 2 to 3 it runs only with
// jumpBackTrait. The mark is hidden even when the call is refused.
void KZMonster::MakeJumpBack()
{
    HideMyMark(true);
    const bool specialAllowsIt = specialState < 2 || specialState > 3 || jumpBackTrait;
    if (bodyState != 2 || (jumpPhase != 1 && jumpPhase != 2) || !specialAllowsIt) {
        return;
    }
    stopAllActions();
    if (side == 0 && gameInfo->m_nNetworkGame != 0) {
        SendJumpBack();
    }
    if (character == 7 || character == 8) {
        PlaySound("CS_JumpBackFloating.mp3");
    }
    jumpPhase = 3;
    moveFlags &= ~kJumpHeld;

    // Falls exactly back to the ground line from wherever the rise or hang left the fighter.
    const float drop = startPosition.y - getPositionY();
    const float time = motionTime(this, 0.35f);
    gx::GXActionInterval* fall = nullptr;
    if (IsFloatingChar()) {
        fall = gx::GXMoveBy::create(time, gx::GXPoint(0.0f, drop));
    } else {
        fall = gx::GXEaseIn::create(gx::GXJumpBy::create(time, gx::GXPoint(0.0f, drop), 0.0f, 1), 2.0f);
    }
    // Runs in parallel: the fall ending in OnLanding, and AttackCancle 0.2 s in.
    runAction(gx::GXSpawn::create(
        gx::GXSequence::create(
            fall, gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMonster::OnLanding)), nullptr),
        gx::GXSequence::create(
            gx::GXDelayTime::create(0.2f),
            gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMonster::AttackCancle)), nullptr),
        nullptr));
}

// Shared end of a jump's fall and of a slide. Only the power-held bit of moveFlags survives. After
// a slide, or when not walking, the fighter goes idle. Otherwise it resumes walkType with
// bodyState 0. A Walk event then brings the peer up to date.
void KZMonster::OnLanding()
{
    moveFlags &= kPowerHeld;
    spiking = false;
    const bool wasSliding = bodyState == 3;
    if (wasSliding) {
        slideWalkType = KZE_MWALK_STOP;
        moveFlags &= ~kSlideRequested;
        PlayAnimation(1, 0);
        ShowEffectOnPlayLayer(5);
    } else {
        PlayAnimation(5, 0);
        ShowEffectOnPlayLayer(6);
    }
    if (walkType == KZE_MWALK_STOP || wasSliding) {
        makeIdle();
    } else {
        bodyState = 0;
        MakeWalk(walkType);
    }
    jumpPhase = 0;
    SendNetworkData(PacketType::Walk);
    SetEffectVisible(powerGatherEffect, false);
    SetEffectVisible(powerFullEffect, false);
}

// Slides along walkType for up to 220, clipped to the fighter's half of the court, ending in
// OnLanding. With back set the ground-state checks are skipped, and a running motion such as a
// jump is cut on the ground line first.
void KZMonster::MakeSlide(bool back)
{
    if (lockBits & kSlideLock) {
        return;
    }
    if (!back) {
        // For side 0 with slide type 0, a new slide needs a change of direction since the last
        // one. Each slide clears walkChanged and setWalkType sets it again.
        const bool sameWayAgain = side == 0 && !walkChanged && gameInfo->m_nSlideType == 0;
        if (bodyState == 2 || bodyState == 3 || inSpecialSteps(specialState) || sameWayAgain) {
            moveFlags &= ~kSlideRequested;
            return;
        }
    } else {
        stopAllActions();
        setPositionY(startPosition.y);
    }
    ImpulseSet(false);
    SendNetworkData(PacketType::Slide);
    makeOriginalDirection();
    slideWalkType = walkType;
    bodyState = 3;
    moveFlags &= ~kSlideRequested;

    // A slide is backward when walkType equals the side picked by positionFlag. An ordinary
    // fighter then has its armature mirrored from the facing that makeOriginalDirection gives it.
    const bool backward = walkType == (positionFlag ? KZE_MWALK_LEFT : KZE_MWALK_RIGHT);
    const bool floating = IsFloatingChar();
    const bool slidesBackwards = character == 14 || character == 15;
    if (backward && !floating && !slidesBackwards && armature) {
        armature->setScaleX(positionFlag ? -scale : scale);
    }

    const float sign = walkType == KZE_MWALK_LEFT ? -1.0f : 1.0f;
    const float distance = GetSlideDistance(220.0f, walkType);
    // Non-floating slides hop 10 high, except character 15's, which stays flat.
    const float arc = floating || character == 15 ? 0.0f : 10.0f;
    const float time = motionTime(this, slideTime);
    gx::GXActionInterval* glide = nullptr;
    if (floating) {
        glide = gx::GXEaseInOut::create(gx::GXMoveBy::create(time, gx::GXPoint(sign * distance, 0.0f)), 2.0f);
    } else {
        glide = gx::GXEaseInOut::create(gx::GXJumpBy::create(time, gx::GXPoint(sign * distance, 0.0f), arc, 1), 1.0f);
    }
    runAction(gx::GXSequence::create(
        glide, gx::GXDelayTime::create(0.01f),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMonster::OnLanding)), nullptr));

    if (backward && floating) {
        PlayAnimation(2, 1);
        bodyState = 3;
    } else if (backward && slidesBackwards) {
        PlayAnimation(21, 0);
        bodyState = 3;
    } else {
        PlayAnimation(11, 0);
    }

    walkChanged = false;
    if (side == 0) {
        // Side 0 counts slides in match stat 4.
        ++g_matchStats[4];
    }
    ShowEffectOnPlayLayer(slideEffect);
    UpdateDotBody();
    PlayActionSound(11, false);
}

// Clips a move so the fighter's half-width stays inside its half of the court. With positionFlag
// set that is the left half, 5 in from the edge; otherwise the right half. With x 100, halfWidth
// 40 and 220 to the left, 100 - 220 < 45, so the distance becomes 55. Past the limit the result is
// negative.
float KZMonster::GetSlideDistance(float distance, int type)
{
    const float x = getPositionX();
    const float halfWidth = getContentSize().width / 2.0f;
    const float centre = gameInfo->m_obWinCenter.x;
    const float width = gameInfo->m_obWinSize.width;
    if (positionFlag) {
        if (type == KZE_MWALK_LEFT && x - distance < halfWidth + 5.0f) {
            distance = x - (halfWidth + 5.0f);
        } else if (type == KZE_MWALK_RIGHT && x + distance > centre - halfWidth) {
            distance = centre - halfWidth - x;
        }
    } else {
        if (type == KZE_MWALK_LEFT && x - distance < centre + halfWidth) {
            distance = x - (centre + halfWidth);
        } else if (type == KZE_MWALK_RIGHT && x + distance > width - halfWidth) {
            distance = width - halfWidth - x;
        }
    }
    return distance;
}

// Strikes the ball and arms this fighter's impulse. A normal spike also arms the opponent's ball
// touch and disarms its impulse, then spends the power state. It sets the opponent's damageType to
// 2 after a full power gather, 0 outside a special, and leaves it unchanged during one.
void KZMonster::DoSpike(bool power)
{
    powerSpike = power;
    ballImpulseArmed = true;
    SetEffectVisible(powerGatherEffect, false);
    SetEffectVisible(powerFullEffect, false);
    if (!power) {
        if (opponent) {
            opponent->ballTouchArmed = true;
            if (powerFull) {
                opponent->damageType = 2;
            } else if (specialState < 2) {
                opponent->damageType = 0;
            }
            opponent->ballImpulseArmed = false;
        }
        ballTouchArmed = false;
        moveFlags &= ~kPowerHeld;
        powerFull = false;
    }
    makeOriginalDirection();
    PlayAnimation(8, 0);
    PlaySound("CS_Spike.mp3");
}

void KZMonster::setAttackType(KZE_MHIT_TYPE type)
{
    previousAttackType = attackType;
    attackType = type;
}

int32_t KZMonster::GetDamageType()
{
    return damageType;
}

void KZMonster::SetDamageType(int32_t type)
{
    damageType = type;
}

b2Vec2 KZMonster::GetSpikeForce(bool power)
{
    // No attack outside a special puts no force on the ball.
    if (attackType == KZE_MHIT_NONE && specialState < 2) {
        return b2Vec2(0.0f, 0.0f);
    }
    const int row = power ? KZE_MHIT_6 : attackType;
    // An attack type outside the table (none, or one from a peer) pushes
    // nothing, as it does outside a special.
    if (row < KZE_MHIT_0 || row > KZE_MHIT_6) {
        return b2Vec2(0.0f, 0.0f);
    }
    b2Vec2 force = kSpikeForces[row];
    // The scaling test reads attackType even when a power spike took row 6. Other rows are scaled
    // by (1 + powerBonus) / 1.5: with bonus 0.2, row 0 (112, -252) becomes (89.6, -201.6).
    if (attackType != KZE_MHIT_2 && attackType != KZE_MHIT_5) {
        force = b2Vec2(force.x / 1.5f + force.x / 1.5f * powerBonus, force.y / 1.5f + force.y / 1.5f * powerBonus);
    }
    // During a special, characters other than 3 and 9 double the force, and character 2 multiplies
    // it by 1.5.
    if (specialState > 1 && character != 9 && character != 3) {
        force *= character == 2 ? 1.5f : 2.0f;
    }
    return force;
}

// Once this fighter's impulse is applied, the opponent's is disarmed.
void KZMonster::ImpulseSet(bool applied)
{
    impulseSet = applied;
    if (applied && opponent) {
        opponent->ballImpulseArmed = false;
    }
}

void KZMonster::SetLockType(int32_t bits, bool set)
{
    if (set) {
        lockBits |= static_cast<uint32_t>(bits);
    } else {
        lockBits &= ~static_cast<uint32_t>(bits);
    }
}

void KZMonster::ClearAllLock()
{
    lockBits = 0;
}

void KZMonster::SendJumpBack()
{
    SendNetworkData(PacketType::JumpBack);
}

// Network events go out only for side 0 in a network match once the play layer exists.
void KZMonster::SendNetworkData(PacketType type)
{
    if (gameInfo->m_nNetworkGame == 0 || side != 0 || !gameInfo->m_pPlayLayer) {
        return;
    }
    gameInfo->m_pPlayLayer->SendNetworkData(type);
}

// moveFlags is kept whole while its bit 1 (kJumpHeld) is set and cleared otherwise. bodyState
// returns to 0 only when no reaction is running or the fighter is small, so a stun keeps its
// state.
void KZMonster::makeIdle()
{
    if (!(moveFlags & 1u)) {
        moveFlags = 0;
    }
    if (armature) {
        armature->setRotation(0.0f);
    }
    if (stunTimer == 0.0f || small) {
        bodyState = 0;
    }
    makeOriginalDirection();
}

// Faces the armature by positionFlag, with a positive x scale when set. A small fighter has only
// its x reduced to 70%, and y stays as makeSmall left it.
void KZMonster::makeOriginalDirection()
{
    if (!armature) {
        return;
    }
    armature->setScaleX(positionFlag ? scale : -scale);
    if (small) {
        armature->setScaleX(armature->getScaleX() * 0.7f);
    } else {
        armature->setScaleY(scale);
    }
}

// Grows the armature back to scale over 0.3 s with an overshoot, keeping its mirroring, then makes
// it visible.
void KZMonster::makeOriginalScale()
{
    if (!armature) {
        return;
    }
    float sign = armature->getScaleX() < 0.0f ? -1.0f : 1.0f;
    armature->runAction(gx::GXSequence::create(
        gx::GXEaseBackOut::create(gx::GXScaleTo::create(0.3f, scale * sign, scale)),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMonster::makeVisible)), nullptr));
}

void KZMonster::makeVisible()
{
    if (!armature) {
        return;
    }
    armature->setOpacity(255);
    armature->setVisible(true);
}
