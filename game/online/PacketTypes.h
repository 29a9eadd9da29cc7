#pragma once

#include <cstdint>

#include "game/online/PT_SkillActionInfo.h"
#include "game/online/PacketRecords.h"

// Every packet type two games exchange, under the number it carries at
// offset 4 of its header. Numbers missing here are never sent; a receiver
// ignores them.
enum class PacketType : int16_t {
    MatchStarted = 1,
    Handshake = 2,
    VersionRefused = 3,
    HandshakeAsked = 4,
    MonsterInfo = 5,
    Ready = 6,
    SelectionOpened = 7,
    BallBounce = 8,
    BallWall = 9,
    Jump = 10,
    JumpBack = 11,
    Slide = 12,
    SpikeForce = 13,
    Spike = 14,
    SpikeReady = 15,
    AttackCancel = 16,
    SpecialTriggered = 17,
    SpecialHitReceiver = 18,
    SpecialHitSender = 19,
    SkillHitFighter = 20,
    GroundExplosion = 21,
    SpecialStart = 22,
    SpecialRequest = 23,
    Boost = 24,
    SkillStep = 25,
    SkillBoom = 26,
    SkillJustGuard = 27,
    SkillCollision = 28,
    Walk = 29,
    BallSteer = 30,
    AimedSpike = 31,
    Score = 32,
    Stun = 33,
    StunToUser = 34,
    KnockDown = 35,
    Damage = 36,
    SpecialDamage = 37,
    HealthCapped = 38,
    BallPulse = 39,
    StunEnded = 40,
    MatchEnd = 44,
    SuddenDeath = 45,
    NextRally = 47,
    StageInfo = 50,
    GameStatus = 51,
    HandshakeAccepted = 102,
    SpecialAccepted = 123,
    HandshakeTied = 202,
    SpecialRefused = 223,
};

// The record a packet type carries; the match checks the fields of each
// record kind the same way, whatever the type.
enum class PacketRecord : uint8_t {
    Header,
    Handshake,
    MonsterInfo,
    StageInfo,
    GameStatus,
    Boost,
    BallInfo,
    MoveInfo,
    BallAndMoveInfo,
    SpecialInfo,
    SkillActionInfo,
    BallMove,
    BallPosAndTwoPos,
    ScoreInfo,
    HealthSet,
};

// What checks a packet's fields need beyond their record's ranges.
enum class PacketGuard : uint8_t {
    None,
    // The ball's state rides along with the scores and the clock.
    ScoreWithBall,
    // Only the side that asked for a special may hear its answer.
    SpecialAnswer,
};

// Who builds and sends packets of the type.
enum class PacketSender : uint8_t {
    // The router, for the handshake, the character records and the screens.
    Router,
    // The match layer, from its events.
    Match,
    // A fighter, for its gauge, health and stun, or the skill objects.
    Fighter,
};

struct PacketSpec {
    PacketType type;
    PacketRecord record;
    int size;
    bool reliable;
    PacketSender sender;
    PacketGuard guard;
};

// The one place a packet type's record, length, reliability and checks are
// written; null for a number no game sends. Reliable types must arrive; the
// others may be lost and are sent again by the events that made them.
const PacketSpec* FindPacketSpec(short type);

// The type's number as it stands in the header.
constexpr int16_t PacketNumber(PacketType type)
{
    return static_cast<int16_t>(type);
}

// Whether a header's type number is the type.
constexpr bool IsPacket(short number, PacketType type)
{
    return number == PacketNumber(type);
}
