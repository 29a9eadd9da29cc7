/*
 * Holds one table row per packet type with its record kind, least length, reliability, sending
 * layer and extra guard, and answers lookups by the raw header number. FindPacketSpec scans the
 * table, and IsReliablePacket and PacketRecordSize build on it. The sender's reliability choice
 * and the receiver's length check therefore come from the same row. Numbers outside the table fall
 * back to a short list of reliable numbers, or to a header-only length.
 */
#include "game/online/PacketTypes.h"

#include "game/online/PacketRouter.h"

namespace {

using T = PacketType;
using K = PacketRecord;
using G = PacketGuard;
using S = PacketSender;
// Short names keep each table row on one line: R marks a type that must arrive, U one that may be
// lost.
constexpr bool R = true;
constexpr bool U = false;

// Record sizes shared by several rows; a row's size is the least length a received packet of that
// type must have.
constexpr int kHeader = sizeof(PT_Header);
constexpr int kBall = sizeof(PT_BallInfo);
constexpr int kMove = sizeof(PT_MoveInfo);
constexpr int kBallAndMove = sizeof(PT_BallAndMoveInfo);
constexpr int kSkill = sizeof(PT_SkillActionInfo);
constexpr int kScore = sizeof(PT_ScoreInfo);
constexpr int kHealth = sizeof(PT_HealthSet);

// clang-format off
constexpr PacketSpec kPacketTable[] = {
    {T::MatchStarted,       K::Header,           kHeader,                     R, S::Router, G::None},
    {T::Handshake,          K::Handshake,        sizeof(PT_Handshake),        R, S::Router, G::None},
    {T::VersionRefused,     K::Header,           kHeader,                     R, S::Router, G::None},
    {T::HandshakeAsked,     K::Header,           kHeader,                     R, S::Router, G::None},
    {T::MonsterInfo,        K::MonsterInfo,      sizeof(PT_MonsterInfo),      R, S::Router, G::None},
    {T::Ready,              K::Header,           kHeader,                     R, S::Match,  G::None},
    {T::SelectionOpened,    K::Header,           kHeader,                     R, S::Router, G::None},
    {T::BallBounce,         K::BallInfo,         kBall,                       U, S::Match,  G::None},
    {T::BallWall,           K::BallInfo,         kBall,                       U, S::Match,  G::None},
    {T::Jump,               K::MoveInfo,         kMove,                       U, S::Match,  G::None},
    {T::JumpBack,           K::MoveInfo,         kMove,                       U, S::Match,  G::None},
    {T::Slide,              K::MoveInfo,         kMove,                       U, S::Match,  G::None},
    {T::SpikeForce,         K::BallInfo,         kBall,                       U, S::Match,  G::None},
    {T::Spike,              K::Header,           kHeader,                     U, S::Match,  G::None},
    {T::SpikeReady,         K::Header,           kHeader,                     U, S::Match,  G::None},
    {T::AttackCancel,       K::Header,           kHeader,                     U, S::Match,  G::None},
    {T::SpecialTriggered,   K::Header,           kHeader,                     R, S::Match,  G::None},
    {T::SpecialHitReceiver, K::BallInfo,         kBall,                       R, S::Match,  G::None},
    {T::SpecialHitSender,   K::BallInfo,         kBall,                       R, S::Match,  G::None},
    {T::SkillHitFighter,    K::BallAndMoveInfo,  kBallAndMove,                R, S::Match,  G::None},
    {T::GroundExplosion,    K::Header,           kHeader,                     R, S::Match,  G::None},
    {T::SpecialStart,       K::SpecialInfo,      sizeof(PT_SpecialInfo),      U, S::Match,  G::None},
    {T::SpecialRequest,     K::BallAndMoveInfo,  kBallAndMove,                R, S::Match,  G::None},
    {T::Boost,              K::Boost,            sizeof(PT_Boost),            U, S::Fighter, G::None},
    {T::SkillStep,          K::Header,           kHeader,                     U, S::Match,  G::None},
    {T::SkillBoom,          K::SkillActionInfo,  kSkill,                      U, S::Fighter, G::None},
    {T::SkillJustGuard,     K::SkillActionInfo,  kSkill,                      U, S::Fighter, G::None},
    {T::SkillCollision,     K::SkillActionInfo,  kSkill,                      U, S::Fighter, G::None},
    {T::Walk,               K::MoveInfo,         kMove,                       U, S::Match,  G::None},
    {T::BallSteer,          K::BallMove,         sizeof(PT_BallMove),         U, S::Match,  G::None},
    {T::AimedSpike,         K::BallPosAndTwoPos, sizeof(PT_BallPosAndTwoPos), R, S::Match,  G::None},
    {T::Score,              K::ScoreInfo,        kScore,                      R, S::Match,  G::ScoreWithBall},
    {T::Stun,               K::HealthSet,        kHealth,                     R, S::Fighter, G::None},
    {T::StunToUser,         K::HealthSet,        kHealth,                     U, S::Fighter, G::None},
    {T::KnockDown,          K::HealthSet,        kHealth,                     R, S::Fighter, G::None},
    {T::Damage,             K::HealthSet,        kHealth,                     R, S::Fighter, G::None},
    {T::SpecialDamage,      K::HealthSet,        kHealth,                     R, S::Fighter, G::None},
    {T::HealthCapped,       K::HealthSet,        kHealth,                     U, S::Fighter, G::None},
    {T::BallPulse,          K::Header,           kHeader,                     U, S::Match,  G::None},
    {T::StunEnded,          K::Header,           kHeader,                     R, S::Fighter, G::None},
    {T::MatchEnd,           K::ScoreInfo,        kScore,                      R, S::Match,  G::None},
    {T::SuddenDeath,        K::ScoreInfo,        kScore,                      R, S::Match,  G::None},
    {T::NextRally,          K::Header,           kHeader,                     R, S::Match,  G::None},
    {T::StageInfo,          K::StageInfo,        sizeof(PT_StageInfo),        R, S::Router, G::None},
    {T::GameStatus,         K::GameStatus,       sizeof(PT_GameStatus),       R, S::Router, G::None},
    {T::HandshakeAccepted,  K::Header,           kHeader,                     U, S::Router, G::None},
    {T::SpecialAccepted,    K::Header,           kHeader,                     R, S::Match,  G::SpecialAnswer},
    {T::HandshakeTied,      K::Header,           kHeader,                     U, S::Router, G::None},
    {T::SpecialRefused,     K::Header,           kHeader,                     R, S::Match,  G::SpecialAnswer},
};
// clang-format on

// Numbers no game sends but that went reliably from the first version on, so
// a packet of one still travels the way it always did.
constexpr int16_t kReliableUnsentNumbers[] = {43, 46, 48, 49};

}  // namespace

// Linear search by header number over all 49 rows; the first row with the number wins, so row
// order matters only if a number appears twice.
const PacketSpec* FindPacketSpec(short type)
{
    for (const PacketSpec& spec : kPacketTable) {
        if (PacketNumber(spec.type) == type) {
            return &spec;
        }
    }
    // A number with no row, such as 41 or 99, gives null.
    return nullptr;
}

// Worked cases: 32 (Score) finds a row marked R and is reliable; 102 (HandshakeAccepted) finds U
// and is not; 43 has no row but is in the unsent list and is reliable; 41 is in neither and is
// not.
bool IsReliablePacket(short type)
{
    if (const PacketSpec* spec = FindPacketSpec(type)) {
        return spec->reliable;
    }
    // Consulted only when the table has no row, so a table entry always decides over this list.
    for (int16_t number : kReliableUnsentNumbers) {
        if (number == type) {
            return true;
        }
    }
    return false;
}

// An unknown number needs only a header's worth of bytes, so ReceivePacket does not drop it for
// length and hands it to the running match.
int PacketRecordSize(short type)
{
    const PacketSpec* spec = FindPacketSpec(type);
    // For example, type 51 needs sizeof(PT_GameStatus) bytes, while 99 needs sizeof(PT_Header).
    return spec ? spec->size : static_cast<int>(sizeof(PT_Header));
}
