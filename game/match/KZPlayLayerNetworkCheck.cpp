#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/platform/GXCommon.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/DropLog.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonStd.h"

// Every field of a packet from the peer that reaches the physics, a table or
// the score is checked here before anything applies it: a packet with one
// bad field is dropped whole.

namespace {

// The court is the 960 by 640 design screen. The ball waits for a serve half
// a screen beyond its top-right corner, at (1440, 960), and the side walls
// reach far above it; a whole screen round the court holds everything the
// match places, the ball and the fighters. In pixels; the ball's body is in
// metres, 32 pixels to the metre.
constexpr float kCourtLeft = -960.0f;
constexpr float kCourtRight = 1920.0f;
constexpr float kCourtBottom = -640.0f;
constexpr float kCourtTop = 1280.0f;
// Box2D moves a body at most 2 m and a quarter turn a step: 120 m/s and
// 94 rad/s at 60 frames a second, more only in the short frames of a
// jittered clock. A thousand of each leaves room for those frames and for
// the hardest spike of a powered special.
constexpr float kBallSpeedLimit = 1000.0f;
constexpr float kBallSpinLimit = 1000.0f;
// The ball's angle is never wrapped, and turns with it through a rally: a
// million radians is three hours of the fastest spin, and still turns into
// degrees and a sine that are numbers.
constexpr float kBallAngleLimit = 1.0e6f;
// A sender reports its gauge after a gain and caps it at 100 after that: the
// largest gain, character 9's 77.7, leaves it below 200. It never spends
// below nothing.
constexpr float kGaugeLimit = 200.0f;
// A fighter's health and run speed come from its record, and a record may
// change during the match (character 9 transforms, on each side at its own
// frame): the bound is what the strongest record the tables allow reaches.
const MON_STD_STAT& strongestRecord()
{
    static const MON_STD_STAT kStrongest = KZMonStd().GetLargestStdStat();
    return kStrongest;
}
constexpr int kScoreLimit = 999;
constexpr float kClockLimit = 90.0f;
// How far the two sides' clocks may drift apart: each runs from its own
// rally starts and specials (the clock stops while one runs), a link's delay
// later than the other's, and a packet held up by resends arrives seconds
// late, while the right-hand side waits in the slow motion after a point for
// the restart; over a link that loses two datagrams in five the right-hand
// clock lagged up to 20 s at the end.
constexpr float kClockDrift = 25.0f;

// The range of the special index each character draws for its special.
struct SeedRange {
    int first;
    int last;
};

SeedRange SpecialSeedRange(short character)
{
    switch (character) {
    case 2:
        return {0, 4};
    case 4:
        return {3, 9};
    case 8:
        return {0, 7};
    default:
        return {0, 2};
    }
}

class FieldCheck {
public:
    explicit FieldCheck(short type) : m_type(type) {}

    bool between(const char* field, float value, float first, float last)
    {
        if (m_ok && !(std::isfinite(value) && value >= first && value <= last)) {
            DropLog::FromPeer().Line("Packet %d dropped: %s %g is not %g to %g", m_type, field,
                                     static_cast<double>(value), static_cast<double>(first), static_cast<double>(last));
            m_ok = false;
        }
        return m_ok;
    }
    bool number(const char* field, float value, float limit) { return between(field, value, -limit, limit); }
    // A point of the court in pixels, or in metres with a scale of 1/32.
    bool court(const char* field, float x, float y, float scale = 1.0f)
    {
        return between(field, x, kCourtLeft * scale, kCourtRight * scale) &&
               between(field, y, kCourtBottom * scale, kCourtTop * scale);
    }
    bool range(const char* field, int value, int first, int last)
    {
        if (m_ok && (value < first || value > last)) {
            DropLog::FromPeer().Line("Packet %d dropped: %s %d is not %d to %d", m_type, field, value, first, last);
            m_ok = false;
        }
        return m_ok;
    }
    bool ball(b2Vec2 position, b2Vec2 velocity, float angularVelocity, float gravityScale, float angle)
    {
        return number("ball velocity", velocity.x, kBallSpeedLimit) &&
               number("ball velocity", velocity.y, kBallSpeedLimit) &&
               court("ball position", position.x, position.y, 1.0f / KZPlayLayer::kPixelsPerMetre) &&
               number("ball angular velocity", angularVelocity, kBallSpinLimit) &&
               between("ball gravity scale", gravityScale, 0.0f, KZPlayLayer::kDropGravityScale) &&
               number("ball angle", angle, kBallAngleLimit);
    }
    bool ball(const PT_BallInfo& ball)
    {
        return this->ball(ball.position, ball.velocity, ball.angularVelocity, ball.gravityScale, ball.angle);
    }
    bool move(const PT_MoveInfo& move)
    {
        return court("fighter position", move.position.x, move.position.y) &&
               number("run speed", move.runSpeed, KZMonster::RunSpeedOf(strongestRecord().Speed)) &&
               gauge(move.boost) && range("walk type", move.walkType, KZE_MWALK_LEFT, KZE_MWALK_STOP);
    }
    bool gauge(float value) { return between("gauge", value, 0.0f, kGaugeLimit); }
    bool ok() const { return m_ok; }

private:
    short m_type;
    bool m_ok = true;
};

}  // namespace

bool KZPlayLayer::IsPacketSound(const void* packet, short type)
{
    const PacketSpec* spec = FindPacketSpec(type);
    if (!spec) {
        return true;
    }
    FieldCheck check(type);
    switch (spec->record) {
    case PacketRecord::BallInfo:
        return check.ball(ReadRecord<PT_BallInfo>(packet));
    case PacketRecord::MoveInfo:
        return check.move(ReadRecord<PT_MoveInfo>(packet));
    case PacketRecord::BallAndMoveInfo: {
        const auto record = ReadRecord<PT_BallAndMoveInfo>(packet);
        return check.ball(record.ball) && check.move(record.move);
    }
    case PacketRecord::SpecialInfo: {
        const auto record = ReadRecord<PT_SpecialInfo>(packet);
        const KZMonster* remote = GetMonster(1);
        if (!remote) {
            DropLog::FromPeer().Line("Packet %d dropped: no remote fighter", type);
            return false;
        }
        const SeedRange seeds = SpecialSeedRange(remote->character);
        const bool known = record.bodyState >= 0 && record.bodyState < KZMonster::kActionCount &&
                           remote->actionNames[record.bodyState][0] != '\0';
        if (!known) {
            DropLog::FromPeer().Line("Packet %d dropped: the fighter has no body state %d", type, record.bodyState);
            return false;
        }
        return check.range("special index", record.specialIndex, seeds.first, seeds.last) &&
               check.range("walk type", record.walkType, KZE_MWALK_LEFT, KZE_MWALK_STOP) &&
               check.court("fighter position", record.position.x, record.position.y) &&
               check.court("ball position", record.ballPosition.x, record.ballPosition.y);
    }
    case PacketRecord::Boost:
        return check.gauge(ReadRecord<PT_Boost>(packet).boost);
    case PacketRecord::SkillActionInfo: {
        const auto record = ReadRecord<PT_SkillActionInfo>(packet);
        return check.court("skill point", record.point.x, record.point.y);
    }
    case PacketRecord::BallMove: {
        const auto record = ReadRecord<PT_BallMove>(packet);
        return check.range("steering", record.steering, 0, 2) &&
               check.court("ball position", record.ballPosition.x, record.ballPosition.y);
    }
    case PacketRecord::BallPosAndTwoPos: {
        const auto record = ReadRecord<PT_BallPosAndTwoPos>(packet);
        return check.range("steering", record.steering, 0, 2) &&
               check.court("ball position", record.ballPosition.x, record.ballPosition.y) &&
               check.court("aim start", record.aimStart.x, record.aimStart.y) &&
               check.court("aim end", record.aimEnd.x, record.aimEnd.y);
    }
    case PacketRecord::ScoreInfo: {
        const auto record = ReadRecord<PT_ScoreInfo>(packet);
        const bool scores = check.range("score", record.ownScore, 0, kScoreLimit) &&
                            check.range("score", record.otherScore, 0, kScoreLimit) &&
                            check.between("clock", record.remainTime, 0.0f, kClockLimit);
        if (!scores || spec->guard != PacketGuard::ScoreWithBall) {
            return scores;
        }
        return check.ball(record.position, record.velocity, record.angularVelocity, record.gravityScale, record.angle);
    }
    case PacketRecord::HealthSet: {
        const auto record = ReadRecord<PT_HealthSet>(packet);
        return check.between("health", record.health, 0.0f, KZMonster::MaxHealthOf(strongestRecord().Health)) &&
               check.court("fighter position", record.position.x, record.position.y) &&
               check.between("ball x", record.ballX, kCourtLeft, kCourtRight);
    }
    case PacketRecord::Header:
        if (spec->guard == PacketGuard::SpecialAnswer && specialRequestState != 1) {
            DropLog::FromPeer().Line("Packet %d dropped: no special request is waiting for it", type);
            return false;
        }
        return true;
    default:
        return true;
    }
}

float KZPlayLayer::ClockToward(float peerClock) const
{
    const float own = gameInfo->m_fRemainTime;
    return std::min(std::max(peerClock, own - kClockDrift), own + kClockDrift);
}

bool KZPlayLayer::IsClaimSound(const void* packet, short type)
{
    if (IsPacket(type, PacketType::StunToUser)) {
        if (!m_bPeerStunDue) {
            DropLog::FromPeer().Line("Packet %d dropped: no special of the peer's started here to stun this side",
                                     type);
            return false;
        }
        m_bPeerStunDue = false;
        return true;
    }
    const PacketSpec* spec = FindPacketSpec(type);
    if (!spec || spec->record != PacketRecord::ScoreInfo) {
        return true;
    }
    const auto score = ReadRecord<PT_ScoreInfo>(packet);
    if (spec->guard != PacketGuard::ScoreWithBall) {
        if (gameInfo->m_nPosition == 1) {
            DropLog::FromPeer().Line("Packet %d dropped: only the left-hand side ends the match, and that is this side",
                                     type);
            return false;
        }
        if (m_bFinishStarted) {
            DropLog::FromPeer().Line("Packet %d dropped: the match has already ended", type);
            return false;
        }
        // The left-hand side ends the match, or starts the sudden death,
        // when its clock has run out, and never before; its packet may say
        // so, and only this side's own clock shows whether it did.
        if (score.remainTime != 0.0f) {
            DropLog::FromPeer().Line("Packet %d dropped: the clock shows %.1f s", type,
                                     static_cast<double>(score.remainTime));
            return false;
        }
        if (gameInfo->m_fRemainTime > kClockDrift) {
            DropLog::FromPeer().Line("Packet %d dropped: this side's clock shows %.1f s", type,
                                     static_cast<double>(gameInfo->m_fRemainTime));
            return false;
        }
        if (IsPacket(type, PacketType::MatchEnd) && score.ownScore == score.otherScore) {
            DropLog::FromPeer().Line("Packet %d dropped: an end needs a winner", type);
            return false;
        }
        if (IsPacket(type, PacketType::SuddenDeath) && score.ownScore != score.otherScore) {
            DropLog::FromPeer().Line("Packet %d dropped: a sudden death needs equal scores", type);
            return false;
        }
    } else if (BallOnOwnHalf(score.position.x)) {
        DropLog::FromPeer().Line(
            "Packet %d dropped: the peer puts the ball on this side's half, and this side counts what it loses", type);
        return false;
    }
    // Each side counts the points it loses and tells the other. The sender's
    // own score is what this side lost: it cannot be more than this side
    // counted. This side's score is what the sender lost: once told it
    // stands, and it grows by one point a rally at most.
    const int own = gameInfo->m_nScore[0];
    // A peer's late score packet, from before it took this side's last point,
    // may have lowered the count; the points this side gave away stand.
    m_nPeerScoreHeld = std::max(m_nPeerScoreHeld, gameInfo->m_nScore[1]);
    const int lost = m_nPeerScoreHeld;
    if (score.ownScore > lost) {
        DropLog::FromPeer().Line("Packet %d dropped: the peer claims %d points and this side lost %d", type,
                                 score.ownScore, lost);
        return false;
    }
    if (score.otherScore < own) {
        DropLog::FromPeer().Line("Packet %d dropped: it takes this side from %d points back to %d", type, own,
                                 score.otherScore);
        return false;
    }
    const int given = score.otherScore - own;
    if (given > (m_bRallyPointGiven ? 0 : 1)) {
        DropLog::FromPeer().Line("Packet %d dropped: it gives this side %d points in a rally that %s", type, given,
                                 m_bRallyPointGiven ? "already gave it one" : "gives one at most");
        return false;
    }
    m_bRallyPointGiven = m_bRallyPointGiven || given > 0;
    return true;
}
