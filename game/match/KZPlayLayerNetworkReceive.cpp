#include <cmath>
#include <cstring>

#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/DropLog.h"
#include "game/online/PT_SkillActionInfo.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

// The peer's packets applied to this match: its fighter is the remote one
// (side 1), and its ball state pulls the local ball to where the peer has it.

namespace {

// The peer restarts a rally a frame sooner than its left-hand device's 0.5 s.
constexpr float kPeerRestartDelay = 0.48333332f;
// The gauge is full at 100.
constexpr float kFullGauge = 100.0f;
// Character 15 spends half a gauge on each of its two specials.
constexpr int kTwinSpecialCharacter = 15;
constexpr float kTwinSpecialCost = 50.0f;

// Whether the received velocity is the local one give or take a tenth, the
// same way on both axes.
bool CloseEnough(b2Vec2 local, b2Vec2 received)
{
    if (local.x * received.x <= 0.0f || local.y * received.y <= 0.0f) {
        return false;
    }
    const bool xDiffers = std::fabs(std::fabs(received.x) - std::fabs(local.x)) > std::fabs(local.x) / 10.0f;
    const bool yDiffers = std::fabs(std::fabs(received.y) - std::fabs(local.y)) > std::fabs(local.y) / 10.0f;
    return !xDiffers && !yDiffers;
}

}  // namespace

void KZPlayLayer::ProcessNetworkData(const void* packet)
{
    if (!gameInfo || !gameInfo->m_nNetworkGame || !packet) {
        return;
    }
    const short type = ReadRecord<PT_Header>(packet).type;
    KZMonster* own = GetMonster(0);
    KZMonster* remote = GetMonster(1);
    if (!own || !remote) {
        DropLog::FromPeer().Line("Packet %d dropped: the match has no remote fighter", type);
        return;
    }
    if (!IsPacketSound(packet, type) || !IsClaimSound(packet, type)) {
        return;
    }
    if (const PeerPacketHandler* handler = FindPeerPacketHandler(type)) {
        handler->handle(*this, packet, own, remote);
    }
}

void KZPlayLayer::RestartRally()
{
    ballLandedRight = false;
    PT_Header restart;
    std::memset(&restart, 0, sizeof(restart));
    restart.type = PacketNumber(PacketType::NextRally);
    restart.sequence = NextSendSequence();
    ProcessNetworkData(&restart);
}

const KZPlayLayer::PeerPacketHandler* KZPlayLayer::FindPeerPacketHandler(short type)
{
    using T = PacketType;
    // The handlers sit here, inside the match, so that they reach what the
    // match keeps to itself.
    static const PeerPacketHandler kHandlers[] = {
        {T::BallBounce,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) {
             match.ballInPlay = 1;
             match.ProcessBallState(packet, true);
         }},
        {T::BallWall,
         [](KZPlayLayer& match, const void* packet, KZMonster* own, KZMonster* remote) {
             if (!match.gameInfo->m_bRallyOver) {
                 own->powerFull = false;
                 remote->powerFull = false;
                 match.ProcessBallState(packet, false);
             }
         }},
        {T::Jump,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster* remote) {
             match.ProcessMove(packet);
             remote->MakeJump();
         }},
        {T::JumpBack,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster* remote) {
             match.ProcessMove(packet);
             remote->moveFlags = 0;
             if (remote->bodyState == 2) {
                 remote->MakeJumpBack();
             }
         }},
        {T::Slide,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster* remote) {
             match.ProcessMove(packet);
             remote->MakeSlide(true);
         }},
        {T::SpikeForce,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster* remote) {
             if (remote->specialState == 0) {
                 remote->DoSpike(false);
             }
             match.ballInPlay = 1;
             match.ProcessBallState(packet, true);
         }},
        {T::Spike, [](KZPlayLayer&, const void*, KZMonster*, KZMonster* remote) { remote->DoSpike(true); }},
        {T::SpikeReady,
         [](KZPlayLayer&, const void*, KZMonster*, KZMonster* remote) {
             if (remote->bodyState == 2) {
                 remote->powerFull = false;
                 remote->PlayAnimation(6, 0);
             }
         }},
        {T::AttackCancel,
         [](KZPlayLayer&, const void*, KZMonster*, KZMonster* remote) {
             if (remote->bodyState == 2) {
                 remote->AttackCancle();
             }
         }},
        {T::SpecialTriggered,
         [](KZPlayLayer&, const void*, KZMonster*, KZMonster* remote) {
             if (remote->specialAttackSeed >= 1 && remote->character == kTwinSpecialCharacter) {
                 remote->boostLocked = false;
                 remote->boost -= kTwinSpecialCost;
             } else {
                 remote->ResetBoost();
             }
             remote->specialState = 1;
         }},
        {T::SpecialHitReceiver,
         [](KZPlayLayer& match, const void* packet, KZMonster* own, KZMonster* remote) {
             match.ballInPlay = 1;
             match.ProcessBallState(packet, true);
             match.ProcessOwnSpecialHit(own, remote, true);
         }},
        {T::SkillHitFighter,
         [](KZPlayLayer& match, const void* packet, KZMonster* own, KZMonster* remote) {
             match.ballInPlay = 1;
             match.ProcessBallAndMove(packet);
             match.ProcessOwnSpecialHit(own, remote, false);
         }},
        {T::SpecialHitSender,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster* remote) {
             match.ballInPlay = 1;
             match.ProcessBallState(packet, true);
             if (SpecialForce* force = match.ForceOf(remote)) {
                 force->ExecuteSpecialHit(true);
             }
         }},
        {T::GroundExplosion,
         [](KZPlayLayer& match, const void*, KZMonster* own, KZMonster*) {
             if (SpecialForce* force = match.ForceOf(own)) {
                 force->BoomGround();
             }
         }},
        {T::SpecialStart,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster* remote) {
             if (remote->specialStyle == 1 || remote->specialStyle == 2) {
                 match.MakeSpecialDark(false);
             }
             match.ProcessSpecial(packet);
         }},
        {T::SpecialRequest,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessSpecialRequest(packet); }},
        {T::Boost, [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessBoost(packet); }},
        {T::SkillStep,
         [](KZPlayLayer& match, const void*, KZMonster*, KZMonster* remote) {
             if (SpecialForce* force = match.ForceOf(remote)) {
                 force->ExecuteSkill(nullptr);
             }
         }},
        {T::SkillBoom,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessSkillBoom(packet); }},
        {T::SkillJustGuard,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessSkillBoom(packet); }},
        {T::SkillCollision,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessSkillBoom(packet); }},
        {T::Walk, [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessMove(packet); }},
        {T::BallSteer,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessSpecialBallMove(packet); }},
        {T::AimedSpike,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessSpecialBallSpike(packet); }},
        {T::Score, [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessScore(packet); }},
        {T::Stun, [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessHealthSet(packet); }},
        {T::StunToUser,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessHealthSet(packet); }},
        {T::KnockDown,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessHealthSet(packet); }},
        {T::Damage, [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessHealthSet(packet); }},
        {T::SpecialDamage,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessHealthSet(packet); }},
        {T::HealthCapped,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessHealthSet(packet); }},
        {T::BallPulse, [](KZPlayLayer& match, const void*, KZMonster*, KZMonster* remote) { match.MakeBallPulse(remote); }},
        {T::StunEnded,
         [](KZPlayLayer& match, const void*, KZMonster*, KZMonster* remote) {
             if (!match.finished) {
                 remote->StuneDone(false);
             }
         }},
        {T::MatchEnd,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) {
             match.ProcessClockRunOut(packet);
             match.FinishGame();
         }},
        {T::SuddenDeath,
         [](KZPlayLayer& match, const void* packet, KZMonster*, KZMonster*) { match.ProcessClockRunOut(packet); }},
        {T::NextRally,
         [](KZPlayLayer& match, const void*, KZMonster*, KZMonster*) {
             // The next rally's point may follow before the rally itself starts here.
             match.m_bRallyPointGiven = false;
             match.gameInfo->m_bRallyOver = true;
             match.ScheduleMatchOnce(static_cast<gx::GXScheduleSelector>(&KZPlayLayer::StartMatch), kPeerRestartDelay);
         }},
        {T::SpecialAccepted,
         [](KZPlayLayer& match, const void*, KZMonster*, KZMonster*) {
             match.ProcessSpecialAnswer(PacketNumber(T::SpecialAccepted));
         }},
        {T::SpecialRefused,
         [](KZPlayLayer& match, const void*, KZMonster*, KZMonster*) {
             match.ProcessSpecialAnswer(PacketNumber(T::SpecialRefused));
         }},
    };
    for (const PeerPacketHandler& handler : kHandlers) {
        if (PacketNumber(handler.type) == type) {
            return &handler;
        }
    }
    return nullptr;
}

void KZPlayLayer::ProcessOwnSpecialHit(KZMonster* own, KZMonster* remote, bool ballHeld)
{
    if (SpecialForce* force = ForceOf(own)) {
        if (remote->justGuardWindow) {
            ShowSideIndicator(remote, 0);
        }
        force->ExecuteSpecialHit(ballHeld);
    }
}

void KZPlayLayer::ProcessClockRunOut(const void* packet)
{
    gameInfo->m_fRemainTime = 0.5f;
    ProcessEndAndSuddenDeath(packet);
    UpdateClock(90.0f);
}

SpecialForce* KZPlayLayer::ForceOf(KZMonster* fighter)
{
    for (SpecialForce* force : specialForces) {
        if (force && force->fighter == fighter) {
            return force;
        }
    }
    return nullptr;
}

void KZPlayLayer::ProcessBallState(const void* packet, bool force)
{
    const auto ball = ReadRecord<PT_BallInfo>(packet);
    KZMonster* remote = GetMonster(1);
    remote->powerFull = ball.powerFull != 0;
    if (IsPacket(ball.header.type, PacketType::SpikeForce) && remote->powerFull) {
        ShowSideIndicator(remote, 1);
    }
    if (!force && CloseEnough(ballBody->GetLinearVelocity(), ball.velocity)) {
        return;
    }
    StopBall();
    ballBody->SetTransform(ball.position, ball.angle);
    ballBody->SetLinearVelocity(ball.velocity);
    ballBody->SetAngularVelocity(ball.angularVelocity);
    ballBody->SetGravityScale(ball.gravityScale);
    ballSprite->setPosition(gx::GXPoint(ball.position.x * kPixelsPerMetre, ball.position.y * kPixelsPerMetre));
    ballSprite->setRotation(-(ball.angle * kRadiansToDegrees));
    UpdateBallSpeedEffect();
    // The ball flies anew: a computer playing this side looks where it lands now.
    ResetWorldBodies();
}

void KZPlayLayer::ProcessMove(const void* packet)
{
    const auto move = ReadRecord<PT_MoveInfo>(packet);
    KZMonster* remote = GetMonster(1);
    // In a jump or a slide its own physics carries it.
    if (remote->bodyState != 2 && remote->bodyState != 3) {
        remote->setPosition(move.position);
    }
    remote->moveFlags = move.moveFlags;
    remote->setWalkType(static_cast<KZE_MWALK_TYPE>(move.walkType));
    remote->boost = move.boost;
}

void KZPlayLayer::ProcessBallAndMove(const void* packet)
{
    const auto record = ReadRecord<PT_BallAndMoveInfo>(packet);
    KZMonster* remote = GetMonster(1);
    remote->setPosition(record.move.position);
    remote->moveFlags = record.move.moveFlags;
    remote->setWalkType(static_cast<KZE_MWALK_TYPE>(record.move.walkType));
    remote->justGuardWindow = record.ballEffect != 0;
    ProcessBallState(&record.ball, true);
}

void KZPlayLayer::ProcessSpecial(const void* packet)
{
    KZMonster* remote = GetMonster(1);
    // The room repeats the start of a special; the first copy moved the
    // phase on, and the repeats find it past 1.
    if (TransportMayLosePackets() && remote->specialState != 1) {
        return;
    }
    const auto special = ReadRecord<PT_SpecialInfo>(packet);
    remote->specialAttackSeed = static_cast<short>(special.specialIndex);
    remote->specialSubState = special.specialParameter;
    // Only a special the peer triggered and then started may stun this side.
    m_bPeerStunDue = remote->specialState == 1;
    remote->setPosition(special.position);
    remote->bodyState = special.bodyState;
    remote->walkType = static_cast<KZE_MWALK_TYPE>(special.walkType);
    remote->moveFlags = special.moveFlags;
    ballSprite->setPosition(special.ballPosition);
    B2BodyFollowSprite(ballSprite, ballBody, gx::GXPoint(0.5f, 0.5f));
    remote->specialState = 2;
    remote->stopAllActions();
    remote->StartSpecial();
    MakeSpecialFlash(remote);
}

void KZPlayLayer::ProcessSpecialBallMove(const void* packet)
{
    const auto steer = ReadRecord<PT_BallMove>(packet);
    GetMonster(1)->padState = steer.steering;
    ballSprite->setPosition(steer.ballPosition);
}

void KZPlayLayer::ProcessSpecialBallSpike(const void* packet)
{
    const auto spike = ReadRecord<PT_BallPosAndTwoPos>(packet);
    KZMonster* remote = GetMonster(1);
    remote->padState = spike.steering;
    remote->aiAimStart = spike.aimStart;
    remote->aiAimEnd = spike.aimEnd;
    ballSprite->setPosition(spike.ballPosition);
    remote->specialState = 4;
}

void KZPlayLayer::ProcessBoost(const void* packet)
{
    float boost = ReadRecord<PT_Boost>(packet).boost;
    KZMonster* remote = GetMonster(1);
    if (boost > kFullGauge) {
        boost = kFullGauge;
        remote->boostLocked = true;
    }
    remote->boost = boost;
}

void KZPlayLayer::ProcessSkillBoom(const void* packet)
{
    auto skill = ReadRecord<PT_SkillActionInfo>(packet);
    switch (static_cast<PacketType>(skill.header.type)) {
    case PacketType::SkillBoom:
        SkillBoom(skill.skillIndex);
        break;
    case PacketType::SkillJustGuard:
        SkillJustGuard(skill.controllerIndex, skill.objectIndex, false);
        break;
    default:
        SkillCollision(skill.controllerIndex, skill.objectIndex, false);
        break;
    }
}

void KZPlayLayer::ProcessHealthSet(const void* packet)
{
    const auto health = ReadRecord<PT_HealthSet>(packet);
    KZMonster* own = GetMonster(0);
    KZMonster* remote = GetMonster(1);
    (IsPacket(health.header.type, PacketType::StunToUser) ? own : remote)->health = health.health;
    switch (static_cast<PacketType>(health.header.type)) {
    case PacketType::Stun:
        remote->HealthStun(health.bodyState, true);
        break;
    case PacketType::StunToUser:
        own->HealthStunToUser(health.bodyState, true);
        break;
    case PacketType::KnockDown:
        remote->setPosition(health.position);
        ballPosition.x = health.ballX;
        remote->HealthDown(health.bodyState, false, true, false);
        break;
    case PacketType::Damage:
        remote->HealthDamage(health.bodyState, true);
        break;
    case PacketType::SpecialDamage:
        remote->HealthSpecial(false, true);
        break;
    default:
        remote->hitCount = 0;
        break;
    }
}

void KZPlayLayer::ProcessScore(const void* packet)
{
    // The left-hand device's clock ends the match: a point the peer counted
    // after that was never played on this side, and the end packet already
    // carried the final scores to the peer.
    if (m_bFinishStarted) {
        gx::gxLogDetail("A point counted by the peer after the match ended is not counted");
        return;
    }
    const auto score = ReadRecord<PT_ScoreInfo>(packet);
    // Only a point given to this side carries the peer's clock here: a peer
    // that sets the clock without giving one could run it down at will.
    const bool pointGiven = score.otherScore > gameInfo->m_nScore[0];
    // Both devices saw the ball land on their own half and each gave the
    // point away; taking the peer's point on top would leave each side with
    // the other's scores. The left-hand device's count stands.
    if (pointDecided && gameInfo->m_nPosition == 1) {
        gx::gxLogDetail("The peer counted this rally's point too: the count made here stands");
        return;
    }
    if (!pointDecided) {
        ballBody->SetTransform(score.position, score.angle);
        ballBody->SetLinearVelocity(score.velocity);
        ballBody->SetAngularVelocity(score.angularVelocity);
        ballBody->SetGravityScale(score.gravityScale);
        // The left-hand device's own clock governs the end: the right-hand
        // clock, a little ahead, once set it to zero here without passing
        // through the end, and neither side ever finished the match. This
        // side's clock follows the peer's by the clocks' drift at most a
        // point: it ends the match by its own clock.
        if (gameInfo->m_nPosition != 1 && pointGiven) {
            gameInfo->m_fRemainTime = ClockToward(score.remainTime);
        }
        CheckScore(true);
    }
    // The device that counted the point settles it: both sides now hold its scores.
    gameInfo->m_nScore[0] = score.otherScore;
    gameInfo->m_nScore[1] = score.ownScore;
    UpdateScoreLabels();
}

void KZPlayLayer::ProcessEndAndSuddenDeath(const void* packet)
{
    const auto score = ReadRecord<PT_ScoreInfo>(packet);
    // The end packet carries the left-hand device's final scores too: a point
    // this side counted while the end was on its way must not outlive it.
    if (!IsPacket(score.header.type, PacketType::MatchEnd) && !IsPacket(score.header.type, PacketType::SuddenDeath)) {
        return;
    }
    gameInfo->m_nScore[0] = score.otherScore;
    gameInfo->m_nScore[1] = score.ownScore;
    UpdateScoreLabels();
}
