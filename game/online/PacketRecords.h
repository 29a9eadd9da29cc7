#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/foundation/GXGeometry.h"

// The records two games exchange: each packet is one record, its fields in
// the order and at the offsets below, each little-endian, with no framing
// (PacketWriter writes them field by field). The sender clears a whole record
// before filling it, so every byte no field names is zero. "Own" is always
// the sender's own fighter; the receiver applies it to its remote one.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a received packet is read as little-endian memory");
static_assert(sizeof(gx::GXPoint) == 8);
static_assert(sizeof(b2Vec2) == 8);

// The start of every packet, and the whole of a header-only one.
struct PT_Header {
    uint32_t sequence;
    int16_t type;
    int16_t padding;
};
static_assert(sizeof(PT_Header) == 8);
static_assert(offsetof(PT_Header, type) == 4);

// The side election's number and the protocol version.
struct PT_Handshake {
    PT_Header header;
    int32_t randomNumber;
    float version;
};
static_assert(sizeof(PT_Handshake) == 16);
static_assert(offsetof(PT_Handshake, randomNumber) == 8);
static_assert(offsetof(PT_Handshake, version) == 12);

// The sender's character record as text, NUL-terminated.
struct PT_MonsterInfo {
    static constexpr int kTextSize = 102;
    PT_Header header;
    int16_t slot;
    char text[kTextSize];
};
static_assert(sizeof(PT_MonsterInfo) == 112);
static_assert(offsetof(PT_MonsterInfo, slot) == 8);
static_assert(offsetof(PT_MonsterInfo, text) == 10);

// The stage the left-hand device chose.
struct PT_StageInfo {
    PT_Header header;
    int32_t background;
    int32_t ball;
};
static_assert(sizeof(PT_StageInfo) == 16);
static_assert(offsetof(PT_StageInfo, background) == 8);
static_assert(offsetof(PT_StageInfo, ball) == 12);

// A connection or screen event; the value is a quick-chat phrase.
struct PT_GameStatus {
    PT_Header header;
    int16_t status;
    int16_t value;
};
static_assert(sizeof(PT_GameStatus) == 12);
static_assert(offsetof(PT_GameStatus, status) == 8);
static_assert(offsetof(PT_GameStatus, value) == 10);

// The sender's fighter's special gauge.
struct PT_Boost {
    PT_Header header;
    float boost;
};
static_assert(sizeof(PT_Boost) == 12);
static_assert(offsetof(PT_Boost, boost) == 8);

// The ball's physics state.
struct PT_BallInfo {
    PT_Header header;
    b2Vec2 velocity;
    float angularVelocity;
    float gravityScale;
    b2Vec2 position;
    uint8_t powerFull;
    uint8_t padding[3];
    float angle;
};
static_assert(sizeof(PT_BallInfo) == 40);
static_assert(offsetof(PT_BallInfo, velocity) == 8);
static_assert(offsetof(PT_BallInfo, angularVelocity) == 16);
static_assert(offsetof(PT_BallInfo, gravityScale) == 20);
static_assert(offsetof(PT_BallInfo, position) == 24);
static_assert(offsetof(PT_BallInfo, powerFull) == 32);
static_assert(offsetof(PT_BallInfo, angle) == 36);

// The sender's fighter's movement.
struct PT_MoveInfo {
    PT_Header header;
    gx::GXPoint position;
    float runSpeed;
    int32_t walkType;
    uint32_t moveFlags;
    float boost;
};
static_assert(sizeof(PT_MoveInfo) == 32);
static_assert(offsetof(PT_MoveInfo, position) == 8);
static_assert(offsetof(PT_MoveInfo, runSpeed) == 16);
static_assert(offsetof(PT_MoveInfo, walkType) == 20);
static_assert(offsetof(PT_MoveInfo, moveFlags) == 24);
static_assert(offsetof(PT_MoveInfo, boost) == 28);

// Ball and movement together; the embedded headers, power-full
// flag and gauge stay zero.
struct PT_BallAndMoveInfo {
    PT_Header header;
    PT_BallInfo ball;
    PT_MoveInfo move;
    uint8_t ballEffect;
    uint8_t padding[3];
};
static_assert(sizeof(PT_BallAndMoveInfo) == 84);
static_assert(offsetof(PT_BallAndMoveInfo, ball) == 8);
static_assert(offsetof(PT_BallAndMoveInfo, move) == 48);
static_assert(offsetof(PT_BallAndMoveInfo, ballEffect) == 80);

// The start of the sender's special.
struct PT_SpecialInfo {
    PT_Header header;
    int32_t specialIndex;
    int32_t specialParameter;
    gx::GXPoint position;
    int32_t bodyState;
    int32_t walkType;
    uint32_t moveFlags;
    gx::GXPoint ballPosition;
};
static_assert(sizeof(PT_SpecialInfo) == 44);
static_assert(offsetof(PT_SpecialInfo, specialIndex) == 8);
static_assert(offsetof(PT_SpecialInfo, specialParameter) == 12);
static_assert(offsetof(PT_SpecialInfo, position) == 16);
static_assert(offsetof(PT_SpecialInfo, bodyState) == 24);
static_assert(offsetof(PT_SpecialInfo, walkType) == 28);
static_assert(offsetof(PT_SpecialInfo, moveFlags) == 32);
static_assert(offsetof(PT_SpecialInfo, ballPosition) == 36);

// A special's steering of the ball (2 is none).
struct PT_BallMove {
    PT_Header header;
    int32_t steering;
    gx::GXPoint ballPosition;
};
static_assert(sizeof(PT_BallMove) == 20);
static_assert(offsetof(PT_BallMove, steering) == 8);
static_assert(offsetof(PT_BallMove, ballPosition) == 12);

// A special's aimed spike, with the drag that aimed it.
struct PT_BallPosAndTwoPos {
    PT_Header header;
    int32_t steering;
    gx::GXPoint ballPosition;
    b2Vec2 aimStart;
    b2Vec2 aimEnd;
};
static_assert(sizeof(PT_BallPosAndTwoPos) == 36);
static_assert(offsetof(PT_BallPosAndTwoPos, steering) == 8);
static_assert(offsetof(PT_BallPosAndTwoPos, ballPosition) == 12);
static_assert(offsetof(PT_BallPosAndTwoPos, aimStart) == 20);
static_assert(offsetof(PT_BallPosAndTwoPos, aimEnd) == 28);

// Both scores (the sender's first) and the clock; the
// ball's state rides only on the score of a point.
struct PT_ScoreInfo {
    PT_Header header;
    int32_t ownScore;
    int32_t otherScore;
    float remainTime;
    float gravityScale;
    b2Vec2 position;
    float angle;
    b2Vec2 velocity;
    float angularVelocity;
};
static_assert(sizeof(PT_ScoreInfo) == 48);
static_assert(offsetof(PT_ScoreInfo, ownScore) == 8);
static_assert(offsetof(PT_ScoreInfo, otherScore) == 12);
static_assert(offsetof(PT_ScoreInfo, remainTime) == 16);
static_assert(offsetof(PT_ScoreInfo, gravityScale) == 20);
static_assert(offsetof(PT_ScoreInfo, position) == 24);
static_assert(offsetof(PT_ScoreInfo, angle) == 32);
static_assert(offsetof(PT_ScoreInfo, velocity) == 36);
static_assert(offsetof(PT_ScoreInfo, angularVelocity) == 44);

// A change of a fighter's health or stun.
struct PT_HealthSet {
    PT_Header header;
    float health;
    int16_t bodyState;
    int16_t padding;
    gx::GXPoint position;
    float ballX;
};
static_assert(sizeof(PT_HealthSet) == 28);
static_assert(offsetof(PT_HealthSet, health) == 8);
static_assert(offsetof(PT_HealthSet, bodyState) == 12);
static_assert(offsetof(PT_HealthSet, position) == 16);
static_assert(offsetof(PT_HealthSet, ballX) == 24);

// The length of the record a packet of the type carries: 8 for the
// header-only types and for types no game sends.
int PacketRecordSize(short type);

// The record at the start of a packet already checked to be that long: a
// copy, since a transport's bytes need not be aligned for it.
template <typename Record>
Record ReadRecord(const void* bytes)
{
    Record record;
    std::memcpy(&record, bytes, sizeof(record));
    return record;
}
