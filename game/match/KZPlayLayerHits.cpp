#include <algorithm>
#include <cmath>

#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

bool inSpecial(const KZMonster* fighter)
{
    return fighter->specialState >= 2;
}

bool blocksSpecialStart(const KZMonster* opponent)
{
    return opponent->character == 9 && opponent->specialSubState != 0;
}

}  // namespace

int KZPlayLayer::SlotOf(const KZMonster* fighter) const
{
    return fighter == monsters[1] ? 1 : 0;
}

void KZPlayLayer::StartSpecialOffBall(KZMonster* fighter)
{
    if (!gameInfo->m_nNetworkGame) {
        fighter->specialState = 2;
        MakeSpecialFlash(fighter);
    } else if (specialRequestState == 0 && fighter->side == 0) {
        ballInPlay = 0;
        fighter->stopAllActions();
        MakeSpecialDark(true);
        SendNetworkData(PacketType::SpecialRequest);
    }
}

bool KZPlayLayer::BallHitMonster(KZMonster* fighter, SpecialForce* ballSpecial, bool* hitThisFrame, bool reachContact)
{
    KZMonster* opponent = fighter->opponent;
    if (opponent) {
        opponent->ballTouchArmed = true;
        if (opponent->specialState >= 2 && opponent->specialState <= 4 && opponent->specialStyle != 0) {
            gx::gxLogDetail("SPECIAL PROGRESSING");
            return false;
        }
    }
    if (!fighter->ballTouchArmed || (inSpecial(fighter) && fighter->specialStyle != 0)) {
        return false;
    }
    if (fighter == monsters[1] && fighter->side == 2) {
        fighter->DecideAIBallFollowType();
    }
    if (ballSpecial && ballSpecial->fighter != fighter) {
        // The special ball reaches the fighter it was aimed at; the side that
        // fighter plays on settles the blow.
        if (gameInfo->isSingleOrMultiUser(fighter->side)) {
            ballSpecial->ExecuteSpecialHit(false);
            SendNetworkData(PacketType::SkillHitFighter);
        } else if (gameInfo->m_nNetworkGame && ballSpecial->fighter->side == 0) {
            ballInPlay = 0;
        }
    }
    if (gameInfo->m_nNetworkGame && fighter->side != 0) {
        // The peer plays its own fighter's touches and tells us with packets.
        return false;
    }
    const bool spike = fighter->bodyState == 2 && (fighter->moveFlags & 2u) && !fighter->impulseSet &&
                       !(fighter->specialState == 1 && fighter->specialStyle == 2) && fighter->jumpPhase >= 1 &&
                       fighter->jumpPhase <= 3;
    if (spike) {
        SpikeBall(fighter, hitThisFrame);
        return true;
    }
    if (fighter->framesSinceBallTouch < 10) {
        fighter->framesSinceBallTouch = 0;
        return false;
    }
    if (!IsCharacterTerritory(fighter)) {
        return false;
    }
    // A special needs the fighter's skill controller: without one the touch
    // is an ordinary one, so the fighter never waits in a special.
    const bool specialStart = specialForces[SlotOf(fighter)] && fighter->specialStyle == 2 &&
                              fighter->specialState == 1 && fighter->bodyState == 2 && opponent &&
                              opponent->specialState < 2 && !gameInfo->m_bRallyOver && fighter->stunTimer == 0.0f &&
                              !blocksSpecialStart(opponent);
    if (specialStart) {
        StartSpecialOffBall(fighter);
    } else {
        if (reachContact) {
            return false;
        }
        ApplyBallDamage(fighter);
        DropBall(false, nullptr);
        BounceBallOffMonster(fighter);
    }
    hitThisFrame[SlotOf(fighter)] = true;
    fighter->ImpulseSet(true);
    return true;
}

void KZPlayLayer::SpikeBall(KZMonster* fighter, bool* hitThisFrame)
{
    DropBall(false, nullptr);
    KZMonster* opponent = fighter->opponent;
    const bool specialSpike = specialForces[SlotOf(fighter)] && fighter->specialStyle == 1 &&
                              fighter->specialState == 1 && (fighter->jumpPhase == 1 || fighter->jumpPhase == 2) &&
                              opponent && opponent->specialState <= 1 && !gameInfo->m_bRallyOver &&
                              !blocksSpecialStart(opponent);
    if (specialSpike) {
        StartSpecialOffBall(fighter);
    } else {
        ApplyBallDamage(fighter);
        ApplySpikeForce(fighter);
    }
    hitThisFrame[SlotOf(fighter)] = true;
    fighter->ImpulseSet(true);
}

void KZPlayLayer::ApplyBallDamage(KZMonster* fighter)
{
    if (!monsters[1] || fighter->damageType == 0) {
        return;
    }
    if (fighter->justGuardWindow) {
        if (fighter->side == 0) {
            SendNetworkData(PacketType::BallPulse);
        }
        MakeBallPulse(fighter);
        ShowSideIndicator(fighter, 0);
    }
    fighter->HealthSet(ballForecast.ballMotion[0]);
}

void KZPlayLayer::BounceBallOffMonster(KZMonster* fighter)
{
    fighter->framesSinceBallTouch = 0;
    fighter->lastHitKind = 0;
    gx::GXPoint from = fighter->getPosition();
    if (fighter->stunTimer > 0.0f || fighter->side == 2) {
        from.x += 30.0f;
    } else if (fighter->IsArenaCharacter()) {
        // The computer playing the own fighter stands still under a ball that
        // drops on the middle of its head, and a ball bumped straight up came
        // down there again for ever: in a sudden death, with no clock to end
        // it, the match never did. It bumps towards the net, as the computer
        // opponent does.
        from.x += fighter->positionFlag ? -30.0f : 30.0f;
    }
    const gx::GXPoint ball = ballSprite->getPosition();
    b2Vec2 direction(ball.x - from.x, ball.y - from.y);
    direction.Normalize();
    b2Vec2 impulse(70.0f * std::clamp(direction.x, -1.0f, 1.0f), 168.0f);
    if (fighter->jumpPhase == 1) {
        impulse.x *= 2.3f;
        impulse.y *= 1.2f;
    }
    StopBall();
    ballBody->ApplyLinearImpulse(impulse, ballBody->GetWorldCenter(), true);
    ballBody->ApplyAngularImpulse(-impulse.x, true);
    if (fighter->side == 0) {
        SendNetworkData(PacketType::BallBounce);
    }
    ResetWorldBodies();
    PlaySound("CS_BallBodyBounce.mp3");
}

void KZPlayLayer::ApplySpikeForce(KZMonster* fighter)
{
    fighter->framesSinceBallTouch = 0;
    if (gameInfo->m_nNetworkGame && fighter->side != 0) {
        return;
    }
    const float mirror = fighter->positionFlag ? 1.0f : -1.0f;
    const int character = fighter->character;
    const bool special = inSpecial(fighter);
    b2Vec2 force = fighter->GetSpikeForce(false);
    force.x *= mirror;
    // A special struck without an attack drag has no table force, yet the
    // smash of character 0 and every smash of the own fighter follow the
    // aim instead: only a blow that would push with the table is refused.
    const bool aimed =
        special && (character == 0 || character == 5 || (fighter->side == 0 && !fighter->IsArenaCharacter()));
    if (force.x == 0.0f && force.y == 0.0f && !aimed) {
        gx::gxLogDetail("SPIKE FORCE IS NIL");
        return;
    }
    b2Vec2 aim = aimEnd - aimStart;
    if (fighter->side == 0) {
        ballForecast.spikeState = fighter->attackType;
    }
    const bool dropKind = fighter->attackType == KZE_MHIT_2 || fighter->attackType == KZE_MHIT_5;
    if (dropKind && !special) {
        fighter->powerFull = false;
        DropBall(true, fighter);
        fighter->lastHitKind = 3;
        PlaySound("CS_BallDropShot.mp3");
    } else {
        DropBall(false, nullptr);
    }
    float power = 1.0f;
    if (fighter->powerFull) {
        power = 1.3f;
        fighter->UpdateBoost(10.0f);
        ShowSideIndicator(fighter, 1);
        fighter->lastHitKind = 2;
        PlaySound("CS_BallPowerSpike.mp3");
    } else if (fighter->lastHitKind != 3) {
        fighter->lastHitKind = 1;
        PlaySound("CS_BallSpike.mp3");
    }
    // A spike struck while the fighter's special runs is the special's power
    // spike, the blow the lesson of the full gauge waits for.
    if (special) {
        fighter->lastHitKind = 6;
    }
    if (!(special && fighter->specialStyle != 0)) {
        if (!fighter->extraBodyActive || fighter->side == 2) {
            fighter->DoSpike(false);
        }
        fighter->extraBodyActive = false;
        fighter->moveFlags &= ~2u;
    }
    const float strength = fighter->GetSpikeForce(true).x * power;
    if (character == 0 && special) {
        aim = b2Vec2(50.0f * mirror, -50.0f);
    } else if (character == 7 && fighter->specialState > 3 && (fighter->side == 2 || fighter->IsArenaCharacter())) {
        aim = fighter->aiAimEnd - fighter->aiAimStart;
    }
    aim.Normalize();
    aim *= strength;
    if (character == 0 && special) {
        force = aim;
    } else if (character == 5 && special) {
        aim = b2Vec2(0.0f, -250.0f);
    }
    StopBall();
    b2Vec2 impulse = force;
    if (fighter->side == 0 && !fighter->IsArenaCharacter()) {
        const bool dropShot = dropKind && (!special || fighter->specialStyle != 2);
        impulse = dropShot ? b2Vec2(97.0f * mirror, 127.0f) : aim;
    } else if ((character == 5 || character == 7) && special) {
        impulse = aim;
    }
    if (!special) {
        const float streak = std::atan2(impulse.x, impulse.y) * kRadiansToDegrees - 90.0f;
        const gx::GXPoint head = convertToNodeSpace(fighter->GetHeadSkinPos());
        ShowHitBallEffect(MidPoint(ballSprite->getPosition(), head), streak);
    }
    ballBody->ApplyLinearImpulse(impulse, ballBody->GetWorldCenter(), true);
    const float speed = ballBody->GetLinearVelocity().Length();
    if (speed > 20.0f) {
        // A hard spike spins the ball with the hitter's side.
        ballBody->ApplyAngularImpulse(std::min(speed * 3.7f, 400.0f) * mirror, true);
    }
    if (fighter->side == 0) {
        SendNetworkData(PacketType::SpikeForce);
    }
    if (fighter->opponent) {
        fighter->opponent->impulseSet = false;
    }
    ResetWorldBodies();
}
