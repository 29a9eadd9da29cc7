#include <cstring>

#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "game/shell/KZGameInfo.h"

// The match's events as packets to the peer. Each record is cleared whole
// before it is filled, so that every byte no field names goes out as zero.

namespace {

// On the games-service transport the start of a special may be lost, so it
// goes out this many times; the receiver keeps the first.
constexpr int kSpecialCopies = 5;

template <typename Record>
Record ClearedRecord(short type)
{
    Record record;
    // Every byte cleared, padding too: the record goes out as it lies in memory.
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.header.type = type;
    record.header.sequence = NextSendSequence();
    return record;
}

void FillBall(PT_BallInfo& ball, const b2Body* body)
{
    ball.velocity = body->GetLinearVelocity();
    ball.angularVelocity = body->GetAngularVelocity();
    ball.gravityScale = body->GetGravityScale();
    ball.position = body->GetPosition();
    ball.angle = body->GetAngle();
}

void FillMove(PT_MoveInfo& move, KZMonster* fighter)
{
    move.position = fighter->getPosition();
    move.runSpeed = fighter->walkSpeed;
    move.walkType = fighter->walkType;
    move.moveFlags = fighter->moveFlags;
}

}  // namespace

void KZPlayLayer::SendNetworkData(short type)
{
    if (!gameInfo || !gameInfo->m_nNetworkGame) {
        return;
    }
    switch (type) {
    case 6:
    case 14:
    case 15:
    case 16:
    case 17:
    case 21:
    case 25:
    case 39:
    case 47:
        SendHeaderPacket(type);
        break;
    case 8:
    case 9:
    case 13:
    case 18:
    case 19:
        SendBallState(type);
        break;
    case 10:
    case 11:
    case 12:
    case 29:
        SendMove(type);
        break;
    case 20:
        SendBallAndMoveState(type);
        break;
    case 23:
        // Asked: the peer's answer grants or refuses the special.
        specialRequestState = 1;
        SendBallAndMoveState(type);
        break;
    case 22:
        for (int copy = g_gamesServiceFlag ? kSpecialCopies : 1; copy > 0; --copy) {
            SendSpecial(type);
        }
        break;
    case 30:
        SendSpecialBallMove(type);
        break;
    case 31:
        SendSpecialBallSpike(type);
        break;
    case 32:
        SendScore(type);
        break;
    case 44:
    case 45:
        SendGameEndAndSudden(type);
        break;
    default:
        // The answers to a special request; the other types are sent by
        // their owners.
        if (type >= 100) {
            SendHeaderPacket(type);
        }
        break;
    }
}

void KZPlayLayer::SendBallState(short type)
{
    auto packet = ClearedRecord<PT_BallInfo>(type);
    FillBall(packet, ballBody);
    KZMonster* own = GetMonster(0);
    packet.powerFull = own && own->powerFull ? 1 : 0;
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendMove(short type)
{
    KZMonster* own = GetMonster(0);
    if (!own) {
        return;
    }
    auto packet = ClearedRecord<PT_MoveInfo>(type);
    FillMove(packet, own);
    packet.boost = own->boost;
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendBallAndMoveState(short type)
{
    KZMonster* own = GetMonster(0);
    if (!own) {
        return;
    }
    auto packet = ClearedRecord<PT_BallAndMoveInfo>(type);
    FillBall(packet.ball, ballBody);
    FillMove(packet.move, own);
    packet.ballEffect = own->justGuardWindow ? 1 : 0;
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendSpecial(short type)
{
    KZMonster* own = GetMonster(0);
    if (!own) {
        return;
    }
    auto packet = ClearedRecord<PT_SpecialInfo>(type);
    packet.specialIndex = own->specialAttackSeed;
    packet.specialParameter = own->specialSubState;
    packet.position = own->getPosition();
    packet.bodyState = own->bodyState;
    packet.walkType = own->walkType;
    packet.moveFlags = own->moveFlags;
    packet.ballPosition = ballSprite->getPosition();
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendSpecialBallMove(short type)
{
    KZMonster* own = GetMonster(0);
    if (!own) {
        return;
    }
    auto packet = ClearedRecord<PT_BallMove>(type);
    packet.steering = own->padState;
    packet.ballPosition = ballSprite->getPosition();
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendSpecialBallSpike(short type)
{
    KZMonster* own = GetMonster(0);
    if (!own) {
        return;
    }
    auto packet = ClearedRecord<PT_BallPosAndTwoPos>(type);
    packet.steering = own->padState;
    packet.ballPosition = ballSprite->getPosition();
    packet.aimStart = aimStart;
    packet.aimEnd = aimEnd;
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendScore(short type)
{
    auto packet = ClearedRecord<PT_ScoreInfo>(type);
    packet.ownScore = gameInfo->m_nScore[0];
    packet.otherScore = gameInfo->m_nScore[1];
    packet.remainTime = gameInfo->m_fRemainTime;
    packet.gravityScale = ballBody->GetGravityScale();
    packet.position = ballBody->GetPosition();
    packet.angle = ballBody->GetAngle();
    packet.velocity = ballBody->GetLinearVelocity();
    packet.angularVelocity = ballBody->GetAngularVelocity();
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendGameEndAndSudden(short type)
{
    auto packet = ClearedRecord<PT_ScoreInfo>(type);
    packet.ownScore = gameInfo->m_nScore[0];
    packet.otherScore = gameInfo->m_nScore[1];
    packet.remainTime = gameInfo->m_fRemainTime;
    SendPacket(&packet, sizeof(packet));
}
