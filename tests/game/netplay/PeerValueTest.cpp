/*
 * Checks that each float a match packet carries, when set to NaN, an infinity, ±FLT_MAX or a far
 * finite value, gets the packet dropped with a log line and leaves the ball, fighters, health,
 * gauge and clock as they were. Field and Carrier tables say where each float sits in each record
 * type. soundPacket builds a packet the match would apply as it stands, and each test overwrites
 * one float at its offset with memcpy before handing the bytes to ReceivePacket. firstNonNumber
 * scans the physics bodies and drawn nodes for any non-finite value, and playToResult drives the
 * match to its finish layer. A last test checks that values at the edge of real play still apply.
 */
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/sprite_nodes/GXSprite.h"
#include "game/online/PT_SkillActionInfo.h"
#include "game/screens/KZFinishLayer.h"
#include "game/shell/KZMonStd.h"
#include "tests/game/netplay/NetMatchFixture.h"
#include "tests/harness/GXChildOf.h"
#include "tests/harness/GXLogCapture.h"

// Numbers from a peer that no game of ours could send: each float a match
// packet carries, set to what a stranger may put there, reaches a real match
// in a rally. None may reach the ball or the fighters, none may stop the
// program, and the match plays on to its result.

namespace {

// Quiet NaN and the infinities head the hostile list; a plain range comparison can let NaN
// through, so it is tested on its own.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One float of a record: its offset from the start of the packet, the name
// the drop line gives it, and a finite value far beyond anything the match
// makes of it.
struct Field {
    // Counted from the first byte of the buffer soundPacket returns, the same address the record
    // structs are cast onto, so offsetof of a record member lands on that member's bytes.
    size_t offset;
    // Must match the text after "dropped: " in the log line the test looks for. The x and y of one
    // vector share a name, so the line does not tell which part was refused.
    const char* name;
    // Finite, so it passes std::isfinite and only a range check can drop it; it becomes the sixth
    // value tried for its field.
    float far;
};

// The ball's state, in a record of its own or embedded at the base.
std::vector<Field> ballFields(size_t base)
{
    // Signs alternate between fields so that both too-high and too-low bounds get exercised. For
    // the combined record the base is offsetof(PT_BallAndMoveInfo, ball), added to each member
    // offset.
    return {{base + offsetof(PT_BallInfo, velocity.x), "ball velocity", 5000.0f},
            {base + offsetof(PT_BallInfo, velocity.y), "ball velocity", -5000.0f},
            {base + offsetof(PT_BallInfo, angularVelocity), "ball angular velocity", 1.0e5f},
            {base + offsetof(PT_BallInfo, gravityScale), "ball gravity scale", 100.0f},
            {base + offsetof(PT_BallInfo, position.x), "ball position", 1000.0f},
            {base + offsetof(PT_BallInfo, position.y), "ball position", -1000.0f},
            {base + offsetof(PT_BallInfo, angle), "ball angle", 1.0e8f}};
}

// A fighter's movement, likewise; the gauge rides only in a record of its own.
std::vector<Field> moveFields(size_t base, bool gauge)
{
    // The far position values are 40000, far past any court coordinate used elsewhere in these
    // tests, such as 1920.
    std::vector<Field> fields = {{base + offsetof(PT_MoveInfo, position.x), "fighter position", 40000.0f},
                                 {base + offsetof(PT_MoveInfo, position.y), "fighter position", -40000.0f},
                                 {base + offsetof(PT_MoveInfo, runSpeed), "run speed", 1.0e6f}};
    // The embedded one is zero, yet a stranger may fill it all the same.
    fields.push_back({base + offsetof(PT_MoveInfo, boost), "gauge", gauge ? 1000.0f : -1000.0f});
    return fields;
}

// Takes the first vector by value so it can append and return it without touching the caller's
// copy.
std::vector<Field> joined(std::vector<Field> first, const std::vector<Field>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Every record kind with floats, and the types that carry it.
struct Carrier {
    // Each type listed here shares one layout, so one field list serves them all and soundPacket
    // fills them all the same way.
    std::vector<short> types;
    std::vector<Field> fields;
};

// Built once, on first call, as a function-local static. Types 44 and 45 reuse PT_ScoreInfo but
// only their clock is checked, while 32 also carries the ball's state.
const std::vector<Carrier>& carriers()
{
    static const std::vector<Carrier> kCarriers = {
        {{8, 9, 13, 18, 19}, ballFields(0)},
        {{10, 11, 12, 29}, moveFields(0, true)},
        {{20, 23},
         joined(ballFields(offsetof(PT_BallAndMoveInfo, ball)), moveFields(offsetof(PT_BallAndMoveInfo, move), false))},
        {{22},
         {{offsetof(PT_SpecialInfo, position.x), "fighter position", 40000.0f},
          {offsetof(PT_SpecialInfo, position.y), "fighter position", 40000.0f},
          {offsetof(PT_SpecialInfo, ballPosition.x), "ball position", -40000.0f},
          {offsetof(PT_SpecialInfo, ballPosition.y), "ball position", 40000.0f}}},
        {{24}, {{offsetof(PT_Boost, boost), "gauge", 1000.0f}}},
        {{26, 27, 28},
         {{offsetof(PT_SkillActionInfo, point.x), "skill point", 40000.0f},
          {offsetof(PT_SkillActionInfo, point.y), "skill point", -40000.0f}}},
        {{30},
         {{offsetof(PT_BallMove, ballPosition.x), "ball position", 40000.0f},
          {offsetof(PT_BallMove, ballPosition.y), "ball position", -40000.0f}}},
        {{31},
         {{offsetof(PT_BallPosAndTwoPos, ballPosition.x), "ball position", 40000.0f},
          {offsetof(PT_BallPosAndTwoPos, ballPosition.y), "ball position", 40000.0f},
          {offsetof(PT_BallPosAndTwoPos, aimStart.x), "aim start", -40000.0f},
          {offsetof(PT_BallPosAndTwoPos, aimStart.y), "aim start", 40000.0f},
          {offsetof(PT_BallPosAndTwoPos, aimEnd.x), "aim end", 40000.0f},
          {offsetof(PT_BallPosAndTwoPos, aimEnd.y), "aim end", -40000.0f}}},
        {{32},
         {{offsetof(PT_ScoreInfo, remainTime), "clock", 1000.0f},
          {offsetof(PT_ScoreInfo, gravityScale), "ball gravity scale", -100.0f},
          {offsetof(PT_ScoreInfo, position.x), "ball position", -1000.0f},
          {offsetof(PT_ScoreInfo, position.y), "ball position", 1000.0f},
          {offsetof(PT_ScoreInfo, angle), "ball angle", -1.0e8f},
          {offsetof(PT_ScoreInfo, velocity.x), "ball velocity", -5000.0f},
          {offsetof(PT_ScoreInfo, velocity.y), "ball velocity", 5000.0f},
          {offsetof(PT_ScoreInfo, angularVelocity), "ball angular velocity", -1.0e5f}}},
        {{44, 45}, {{offsetof(PT_ScoreInfo, remainTime), "clock", -1000.0f}}},
        {{33, 34, 35, 36, 37, 38},
         {{offsetof(PT_HealthSet, health), "health", 1.0e6f},
          {offsetof(PT_HealthSet, position.x), "fighter position", -40000.0f},
          {offsetof(PT_HealthSet, position.y), "fighter position", 40000.0f},
          {offsetof(PT_HealthSet, ballX), "ball x", 40000.0f}}},
    };
    return kCarriers;
}

// Tests here switch drawing off with setSkipDraw(true). TearDown turns it back on, and it still
// runs when an ASSERT ends a test early.
class PeerValueTest : public NetMatchTest {
protected:
    void TearDown() override
    {
        m_pDirector->setSkipDraw(false);
        NetMatchTest::TearDown();
    }

    // A packet of the type that the match would apply as it stands: the
    // ball where it is, the peer's fighter where it stands.
    static std::vector<uint8_t> soundPacket(KZPlayLayer* match, short type)
    {
        // Zero-filled and sized for the record type, so any float the switch leaves alone is 0,
        // which is finite. Only the header's type is written first.
        std::vector<uint8_t> bytes(static_cast<size_t>(PacketRecordSize(type)), 0);
        reinterpret_cast<PT_Header*>(bytes.data())->type = type;
        KZMonster* remote = match->GetMonster(1);
        // The ball's state is taken from two places. ballAt is the body's position in physics
        // units, for ball records. spriteAt is the sprite's position in design pixels, for the
        // special, steering and health records.
        const b2Vec2 ballAt = match->ballBody->GetPosition();
        const gx::GXPoint spriteAt = match->ballSprite->getPosition();
        auto fillBall = [&](PT_BallInfo& ball) {
            ball.position = ballAt;
            // Non-zero and small, so the sound packet itself passes every check and only the one
            // overwritten float can cause a drop.
            ball.velocity = b2Vec2(1, 1);
            ball.gravityScale = 1;
        };
        auto fillMove = [&](PT_MoveInfo& move) {
            move.position = remote->getPosition();
            move.walkType = KZE_MWALK_STOP;
        };
        void* at = bytes.data();
        // Cases group the same types as carriers(). Any other type falls to default and stays all
        // zero apart from its header type.
        switch (type) {
        case 8:
        case 9:
        case 13:
        case 18:
        case 19:
            fillBall(*static_cast<PT_BallInfo*>(at));
            break;
        case 10:
        case 11:
        case 12:
        case 29:
            fillMove(*static_cast<PT_MoveInfo*>(at));
            break;
        case 20:
        case 23:
            fillBall(static_cast<PT_BallAndMoveInfo*>(at)->ball);
            fillMove(static_cast<PT_BallAndMoveInfo*>(at)->move);
            break;
        case 22: {
            auto* special = static_cast<PT_SpecialInfo*>(at);
            special->position = remote->getPosition();
            special->walkType = KZE_MWALK_STOP;
            special->ballPosition = spriteAt;
            break;
        }
        case 24:
            static_cast<PT_Boost*>(at)->boost = 10;
            break;
        case 30:
            static_cast<PT_BallMove*>(at)->steering = 2;
            static_cast<PT_BallMove*>(at)->ballPosition = spriteAt;
            break;
        case 31: {
            auto* aim = static_cast<PT_BallPosAndTwoPos*>(at);
            aim->steering = 2;
            aim->ballPosition = spriteAt;
            // Aim points in design pixels inside the court; the far values in carriers() are some
            // 200 to 400 times larger.
            aim->aimStart = b2Vec2(100, 100);
            aim->aimEnd = b2Vec2(200, 50);
            break;
        }
        case 32:
        case 44:
        case 45: {
            auto* score = static_cast<PT_ScoreInfo*>(at);
            // A finite clock for every score and end record. Only 32 also places the ball, so only
            // it gets a gravity scale and a position.
            score->remainTime = 40;
            if (type == 32) {
                score->gravityScale = 1;
                score->position = ballAt;
            }
            break;
        }
        case 33:
        case 34:
        case 35:
        case 36:
        case 37:
        case 38: {
            auto* health = static_cast<PT_HealthSet*>(at);
            // The peer's current health, so a sound health packet sets no new value; any change
            // after a poisoned one shows the float got through.
            health->health = remote->health;
            health->position = remote->getPosition();
            health->ballX = spriteAt.x;
            break;
        }
        default:
            break;
        }
        return bytes;
    }

    // The first thing of the ball or a fighter that is no number, or empty.
    static std::string firstNonNumber(KZPlayLayer* match)
    {
        // Labels paired with values so the first non-finite one can be named in a failure message.
        std::vector<std::pair<const char*, float>> values;
        const b2Body* ball = match->ballBody;
        values.insert(values.end(), {{"ball x", ball->GetPosition().x},
                                     {"ball y", ball->GetPosition().y},
                                     {"ball angle", ball->GetAngle()},
                                     {"ball velocity x", ball->GetLinearVelocity().x},
                                     {"ball velocity y", ball->GetLinearVelocity().y},
                                     {"ball spin", ball->GetAngularVelocity()},
                                     {"ball gravity scale", ball->GetGravityScale()}});
        // The ball's sprite and its trail sprites join the fighters as nodes whose position,
        // rotation and scale are checked.
        std::vector<gx::GXNode*> nodes = {match->ballSprite};
        nodes.insert(nodes.end(), std::begin(match->trailSprites), std::end(match->trailSprites));
        for (int side = 0; side < 2; ++side) {
            // Side 0 is this side's fighter, and side 1 is the peer's.
            KZMonster* fighter = match->GetMonster(static_cast<short>(side));
            nodes.push_back(fighter);
            values.insert(values.end(), {{"health", fighter->health},
                                         {"gauge", fighter->boost},
                                         {"fighter body x", fighter->body->GetPosition().x},
                                         {"fighter body y", fighter->body->GetPosition().y}});
        }
        for (gx::GXNode* node : nodes) {
            values.insert(values.end(), {{"node x", node->getPositionX()},
                                         {"node y", node->getPositionY()},
                                         {"node rotation x", node->getRotationX()},
                                         {"node rotation y", node->getRotationY()},
                                         {"node scale x", node->getScaleX()},
                                         {"node scale y", node->getScaleY()}});
        }
        // Order is ball body, fighter values, then nodes; the first non-finite value found decides
        // the label returned.
        for (const auto& [what, value] : values) {
            if (!std::isfinite(value)) {
                return what;
            }
        }
        // An empty string means all values are finite; tests compare with "" directly.
        return {};
    }

    // The left-hand clock runs out on a score of 1 : 0; the match finishes.
    void playToResult(KZPlayLayer* match)
    {
        // Unequal scores, so a clock that runs out ends the match rather than starting a sudden
        // death.
        m_pGameInfo->m_nScore[0] = 1;
        m_pGameInfo->m_nScore[1] = 0;
        // A twentieth of a second left, so the clock runs out within a few ticked frames.
        m_pGameInfo->m_fRemainTime = 0.05f;
        // Ticks until a KZFinishLayer is a child of the match; the returned frame count must be
        // above zero.
        const int frames = framesUntil([&] { return gx::test::childOf<KZFinishLayer>(match) != nullptr; }, 6);
        EXPECT_GT(frames, 0) << "the match reaches its result";
        EXPECT_EQ(firstNonNumber(match), "");
    }
};

TEST_F(PeerValueTest, ABallBounceWithTheLargestGravityScaleLeavesTheMatchPlaying)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    // Retained so the layer stays readable while playToResult moves on to the finish screen.
    match->retain();
    auto bounce = soundPacket(match, 8);
    // FLT_MAX is finite, so only a bound on the gravity scale can refuse it.
    const float largest = FLT_MAX;
    // Copies raw bytes into the buffer, so the value reaches the receiver exactly as written.
    std::memcpy(bounce.data() + offsetof(PT_BallInfo, gravityScale), &largest, sizeof(largest));
    gx::test::GXLogCapture log;
    ReceivePacket(bounce.data(), static_cast<int>(bounce.size()));
    EXPECT_TRUE(log.contains("Packet 8 dropped: ball gravity scale"));
    // The trail follows the ball a second after the bounce, as it did
    // when the ball's rotation went no number and the program stopped.
    for (int frame = 0; frame < 120; ++frame) {
        tick();
        // ASSERT stops at the first frame whose state went non-finite and names it.
        ASSERT_EQ(firstNonNumber(match), "") << "frame " << frame;
    }
    playToResult(match);
    match->release();
}

TEST_F(PeerValueTest, EveryFloatOfEveryPacketOutOfRangeIsDroppedWithALineAndTheMatchPlaysOn)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    match->retain();
    m_pDirector->setSkipDraw(true);
    KZMonster* own = match->GetMonster(0);
    KZMonster* remote = match->GetMonster(1);
    // Set before any packet, as the special's record 22 is among the types tried.
    remote->specialState = 1;
    const float hostile[] = {kNaN, kInfinity, -kInfinity, FLT_MAX, -FLT_MAX};
    for (const Carrier& carrier : carriers()) {
        for (short type : carrier.types) {
            for (const Field& field : carrier.fields) {
                // Five hostile values plus the field's own far value gives six tries per field.
                std::vector<float> values(std::begin(hostile), std::end(hostile));
                values.push_back(field.far);
                for (float value : values) {
                    SCOPED_TRACE(std::to_string(type) + " " + field.name + " " + std::to_string(value));
                    // A fresh sound packet for each value, so an earlier overwrite never carries
                    // over.
                    auto packet = soundPacket(match, type);
                    std::memcpy(packet.data() + field.offset, &value, sizeof(value));
                    // Snapshot of everything a dropped packet must leave untouched, compared right
                    // after delivery.
                    const b2Vec2 ballAt = match->ballBody->GetPosition();
                    const float ballAngle = match->ballBody->GetAngle();
                    const b2Vec2 ballVelocity = match->ballBody->GetLinearVelocity();
                    const float gravityScale = match->ballBody->GetGravityScale();
                    const gx::GXPoint spriteAt = match->ballSprite->getPosition();
                    const gx::GXPoint remoteAt = remote->getPosition();
                    const float ownHealth = own->health;
                    const float remoteHealth = remote->health;
                    const float gauge = remote->boost;
                    const float clock = m_pGameInfo->m_fRemainTime;
                    // Starts a new drop period, so this drop writes its own line instead of being
                    // counted with the ones before.
                    nextDropPeriod();
                    gx::test::GXLogCapture log;
                    ReceivePacket(packet.data(), static_cast<int>(packet.size()));
                    const std::string line = "Packet " + std::to_string(type) + " dropped: " + field.name;
                    EXPECT_TRUE(log.contains(line.c_str())) << line;
                    EXPECT_EQ(match->ballBody->GetPosition().x, ballAt.x);
                    EXPECT_EQ(match->ballBody->GetPosition().y, ballAt.y);
                    EXPECT_EQ(match->ballBody->GetAngle(), ballAngle);
                    EXPECT_EQ(match->ballBody->GetLinearVelocity().x, ballVelocity.x);
                    EXPECT_EQ(match->ballBody->GetGravityScale(), gravityScale);
                    EXPECT_EQ(match->ballSprite->getPositionX(), spriteAt.x);
                    EXPECT_EQ(remote->getPositionX(), remoteAt.x);
                    EXPECT_EQ(remote->getPositionY(), remoteAt.y);
                    EXPECT_EQ(own->health, ownHealth);
                    EXPECT_EQ(remote->health, remoteHealth);
                    EXPECT_EQ(remote->boost, gauge);
                    EXPECT_EQ(m_pGameInfo->m_fRemainTime, clock);
                }
                // Two frames of play after each field's values, so a value that slipped into the
                // physics would show as non-finite.
                tick(2);
                ASSERT_EQ(firstNonNumber(match), "") << type << " " << field.name;
            }
        }
    }
    // A stranger who sends them all at once is told of in a line, and the
    // rest of the period's drops are counted, not written.
    gx::test::GXLogCapture flood;
    nextDropPeriod();
    // Three drops in one period: the first writes a line, and the other two are only counted.
    for (int i = 0; i < 3; ++i) {
        auto packet = soundPacket(match, 8);
        std::memcpy(packet.data() + offsetof(PT_BallInfo, gravityScale), &kNaN, sizeof(kNaN));
        ReceivePacket(packet.data(), static_cast<int>(packet.size()));
    }
    // A new period writes the count of the two held back, then this drop's own line: 3 lines in
    // all.
    nextDropPeriod();
    auto packet = soundPacket(match, 8);
    std::memcpy(packet.data() + offsetof(PT_BallInfo, angle), &kNaN, sizeof(kNaN));
    ReceivePacket(packet.data(), static_cast<int>(packet.size()));
    EXPECT_EQ(flood.lines().size(), 3u) << "the first drop, the count of the period's other two, the next drop";
    // Drawing back on, so the finish screen and its nodes are built as in real play.
    m_pDirector->setSkipDraw(false);
    playToResult(match);
    match->release();
}

TEST_F(PeerValueTest, NumbersAtTheEdgeOfWhatPlayMakesStillApply)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* remote = match->GetMonster(1);
    // What the strongest record the tables allow gives: a fighter's own
    // record may change in the match, a transform at a frame of its own on
    // each side.
    const MON_STD_STAT strongest = KZMonStd().GetLargestStdStat();
    const float fullHealth = KZMonster::MaxHealthOf(strongest.Health);
    const float runSpeed = KZMonster::RunSpeedOf(strongest.Speed);
    // Full health must exceed the peer fighter's current maximum, so that case shows a health
    // above its own record's maximum still applies.
    ASSERT_GT(fullHealth, remote->MaxHealth());
    struct Case {
        const char* what;
        short type;
        size_t offset;
        float value;
        std::function<bool()> applied;
    };
    const Case cases[] = {
        {"a drop shot's gravity", 8, offsetof(PT_BallInfo, gravityScale), 1.5f,
         [&] { return match->ballBody->GetGravityScale() == 1.5f; }},
        {"no gravity", 9, offsetof(PT_BallInfo, gravityScale), 0.0f,
         [&] { return match->ballBody->GetGravityScale() == 0.0f; }},
        {"a ball a screen left of the court", 8, offsetof(PT_BallInfo, position.x), -30.0f,
         [&] { return match->ballBody->GetPosition().x == -30.0f; }},
        {"a ball a screen above it", 13, offsetof(PT_BallInfo, position.y), 40.0f,
         [&] { return match->ballBody->GetPosition().y == 40.0f; }},
        {"a ball at 1000 m/s", 18, offsetof(PT_BallInfo, velocity.x), 1000.0f,
         [&] { return match->ballBody->GetLinearVelocity().x == 1000.0f; }},
        {"a ball spinning at 1000 rad/s", 19, offsetof(PT_BallInfo, angularVelocity), -1000.0f,
         [&] { return match->ballBody->GetAngularVelocity() == -1000.0f; }},
        {"a ball turned a million radians", 8, offsetof(PT_BallInfo, angle), 1.0e6f,
         [&] { return match->ballBody->GetAngle() == 1.0e6f && std::isfinite(match->ballSprite->getRotation()); }},
        {"the peer's fighter a screen right of the court", 29, offsetof(PT_MoveInfo, position.x), 1920.0f,
         [&] { return remote->getPositionX() == 1920.0f; }},
        {"the fastest record's run", 29, offsetof(PT_MoveInfo, runSpeed), -runSpeed,
         [&] { return remote->getPositionX() == 500.0f; }},
        {"a gauge reported before its cap", 24, offsetof(PT_Boost, boost), 200.0f,
         [&] { return remote->boost == 100.0f && remote->boostLocked; }},
        {"an empty gauge", 24, offsetof(PT_Boost, boost), 0.0f, [&] { return remote->boost == 0.0f; }},
        {"the strongest record's full health", 36, offsetof(PT_HealthSet, health), fullHealth,
         [&] { return remote->health == fullHealth; }},
        {"no health", 38, offsetof(PT_HealthSet, health), 0.0f, [&] { return remote->health == 0.0f; }},
        {"a knock-down with the ball a screen right", 35, offsetof(PT_HealthSet, ballX), 1920.0f,
         [&] { return match->ballPosition.x == 1920.0f; }},
        {"a steered ball at the court's corner", 30, offsetof(PT_BallMove, ballPosition.y), 1280.0f,
         [&] { return match->ballSprite->getPositionY() == 1280.0f; }},
        {"an aim from the court's far corner", 31, offsetof(PT_BallPosAndTwoPos, aimStart.x), -960.0f,
         [&] { return remote->aiAimStart.x == -960.0f; }},
    };
    // Each case starts from one state: ball still at 300, 400 in play, gravity 1, the peer's
    // fighter at x 700 with half its health and its gauge unlocked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putBallInPlay(match, gx::GXPoint(300, 400), b2Vec2(0, 0));
        match->ballBody->SetGravityScale(1);
        remote->stopAllActions();
        remote->bodyState = 0;
        remote->boostLocked = false;
        // x 700 differs from the 500 that case 29 sets, so the run-speed case shows the move was
        // applied.
        remote->setPosition(gx::GXPoint(700, remote->getPositionY()));
        // Half health, so both a raise to full and a drop to zero show as changes.
        remote->health = remote->MaxHealth() / 2;
        auto packet = soundPacket(match, c.type);
        if (c.type == 29) {
            // A move the peer made: the fighter goes where the packet says.
            reinterpret_cast<PT_MoveInfo*>(packet.data())->position.x = 500;
        }
        // Written after the x of 500 above, so in the case that sets position.x the case's own
        // value wins.
        std::memcpy(packet.data() + c.offset, &c.value, sizeof(c.value));
        nextDropPeriod();
        gx::test::GXLogCapture log;
        ReceivePacket(packet.data(), static_cast<int>(packet.size()));
        // Any drop line fails the case, whatever field it names.
        EXPECT_FALSE(log.contains("dropped"));
        EXPECT_TRUE(c.applied());
    }
}

}  // namespace
