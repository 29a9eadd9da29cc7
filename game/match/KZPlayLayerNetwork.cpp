/*
 * Turns this side's match events into packets for the peer. SendNetworkData resolves a packet
 * number or type to its spec, sends nothing outside a network game or for types whose sender is
 * not the match, and hands the rest to one Send helper per record kind. Each helper takes a record
 * from ClearedRecord, which stamps the type and a fresh send sequence, fills it from the ball
 * body, the ball sprite, the own fighter (side 0) or the game info, and sends its bytes.
 */
#include <cstring>

#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"

// The match's events as packets to the peer. Each record is cleared whole
// before it is filled, so that every byte no field names goes out as zero.

namespace {

// On the games-service transport the start of a special may be lost, so it
// goes out this many times; the receiver keeps the first.
constexpr int kSpecialCopies = 5;

// Record must have a header member; every call draws a new sequence from NextSendSequence, so each
// repeated copy of a special carries its own.
template <typename Record>
Record ClearedRecord(PacketType type)
{
    Record record;
    // Every byte cleared, padding too: the record goes out as it lies in memory.
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.header.type = PacketNumber(type);
    record.header.sequence = NextSendSequence();
    return record;
}

// Position stays in the body's metres: the receiver's check scales the court bounds by
// 1/kPixelsPerMetre for it.
void FillBall(PT_BallInfo& ball, const b2Body* body)
{
    ball.velocity = body->GetLinearVelocity();
    ball.angularVelocity = body->GetAngularVelocity();
    ball.gravityScale = body->GetGravityScale();
    ball.position = body->GetPosition();
    ball.angle = body->GetAngle();
}

// Position is the fighter's node position in pixels; walkSpeed goes out as runSpeed, which the
// receiver bounds by the run speed of the strongest record.
void FillMove(PT_MoveInfo& move, KZMonster* fighter)
{
    move.position = fighter->getPosition();
    move.runSpeed = fighter->walkSpeed;
    move.walkType = fighter->walkType;
    move.moveFlags = fighter->moveFlags;
}

}  // namespace

// A number with no spec is ignored without a log.
void KZPlayLayer::SendNetworkData(short number)
{
    if (const PacketSpec* spec = FindPacketSpec(number)) {
        SendNetworkData(spec->type);
    }
}

void KZPlayLayer::SendNetworkData(PacketType type)
{
    if (!gameInfo || !gameInfo->m_nNetworkGame) {
        return;
    }
    const PacketSpec* spec = FindPacketSpec(PacketNumber(type));
    // The router's and the fighters' types are their owners' to send.
    if (!spec || spec->sender != PacketSender::Match) {
        return;
    }
    // One record kind can serve several types; the type is passed on so the header still names it.
    switch (spec->record) {
    case PacketRecord::Header:
        SendHeaderPacket(type);
        break;
    case PacketRecord::BallInfo:
        SendBallState(type);
        break;
    case PacketRecord::MoveInfo:
        SendMove(type);
        break;
    case PacketRecord::BallAndMoveInfo:
        // The receiver's check drops a grant or refusal unless specialRequestState is 1, so the
        // flag must be set before the request goes out.
        if (type == PacketType::SpecialRequest) {
            // Asked: the peer's answer grants or refuses the special.
            specialRequestState = 1;
        }
        SendBallAndMoveState(type);
        break;
    case PacketRecord::SpecialInfo:
        // Five copies where the transport may lose packets, otherwise one; the peer's
        // ProcessSpecial ignores copies once its remote special phase is past 1.
        for (int copy = TransportMayLosePackets() ? kSpecialCopies : 1; copy > 0; --copy) {
            SendSpecial(type);
        }
        break;
    case PacketRecord::BallMove:
        SendSpecialBallMove(type);
        break;
    case PacketRecord::BallPosAndTwoPos:
        SendSpecialBallSpike(type);
        break;
    case PacketRecord::ScoreInfo:
        // Only Score carries the ball; the end and sudden-death types reuse the record with scores
        // and clock alone.
        if (type == PacketType::Score) {
            SendScore(type);
        } else {
            SendGameEndAndSudden(type);
        }
        break;
    default:
        break;
    }
}

void KZPlayLayer::SendBallState(PacketType type)
{
    // The ball still goes out without an own fighter; powerFull is then 0.
    auto packet = ClearedRecord<PT_BallInfo>(type);
    FillBall(packet, ballBody);
    KZMonster* own = GetMonster(0);
    packet.powerFull = own && own->powerFull ? 1 : 0;
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendMove(PacketType type)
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

void KZPlayLayer::SendBallAndMoveState(PacketType type)
{
    KZMonster* own = GetMonster(0);
    if (!own) {
        return;
    }
    auto packet = ClearedRecord<PT_BallAndMoveInfo>(type);
    FillBall(packet.ball, ballBody);
    FillMove(packet.move, own);
    // The receiver copies ballEffect into the remote fighter's justGuardWindow.
    packet.ballEffect = own->justGuardWindow ? 1 : 0;
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendSpecial(PacketType type)
{
    KZMonster* own = GetMonster(0);
    if (!own) {
        return;
    }
    auto packet = ClearedRecord<PT_SpecialInfo>(type);
    // The peer drops the packet unless this index falls in the seed range for this fighter's
    // character.
    packet.specialIndex = own->specialAttackSeed;
    packet.specialParameter = own->specialSubState;
    packet.position = own->getPosition();
    packet.bodyState = own->bodyState;
    packet.walkType = own->walkType;
    packet.moveFlags = own->moveFlags;
    // Unlike FillBall, the sprite's position is in pixels.
    packet.ballPosition = ballSprite->getPosition();
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendSpecialBallMove(PacketType type)
{
    KZMonster* own = GetMonster(0);
    if (!own) {
        return;
    }
    auto packet = ClearedRecord<PT_BallMove>(type);
    // The receiver accepts steering 0 to 2 only.
    packet.steering = own->padState;
    packet.ballPosition = ballSprite->getPosition();
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendSpecialBallSpike(PacketType type)
{
    KZMonster* own = GetMonster(0);
    if (!own) {
        return;
    }
    auto packet = ClearedRecord<PT_BallPosAndTwoPos>(type);
    packet.steering = own->padState;
    packet.ballPosition = ballSprite->getPosition();
    // The receiver stores these as the remote fighter's aiAimStart and aiAimEnd.
    packet.aimStart = aimStart;
    packet.aimEnd = aimEnd;
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendScore(PacketType type)
{
    auto packet = ClearedRecord<PT_ScoreInfo>(type);
    // Index 0 is this side; the receiver swaps the two, so ownScore becomes its m_nScore[1].
    packet.ownScore = gameInfo->m_nScore[0];
    packet.otherScore = gameInfo->m_nScore[1];
    // A receiver on the right-hand side takes this clock only when the packet gives it a point,
    // and clamps it to within kClockDrift of its own.
    packet.remainTime = gameInfo->m_fRemainTime;
    packet.gravityScale = ballBody->GetGravityScale();
    packet.position = ballBody->GetPosition();
    packet.angle = ballBody->GetAngle();
    packet.velocity = ballBody->GetLinearVelocity();
    packet.angularVelocity = ballBody->GetAngularVelocity();
    SendPacket(&packet, sizeof(packet));
}

void KZPlayLayer::SendGameEndAndSudden(PacketType type)
{
    auto packet = ClearedRecord<PT_ScoreInfo>(type);
    packet.ownScore = gameInfo->m_nScore[0];
    packet.otherScore = gameInfo->m_nScore[1];
    packet.remainTime = gameInfo->m_fRemainTime;
    SendPacket(&packet, sizeof(packet));
}
