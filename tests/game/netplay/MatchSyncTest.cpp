/*
 * Tests how a network match's play layer applies the peer's packets and what it sends back, using
 * the NetMatchTest fixture's fake transport. Each test starts a match with playingNetworkMatch,
 * builds typed records with record<T>(type) or the helpers here, and hands them over with deliver,
 * deliverHeader or ReceivePacket. It then checks the fighters, the ball body and sprite,
 * m_pGameInfo, and the packets captured in m_transport.packets. Where the sent packets matter, the
 * test clears that list just before the step under test, so sentTypes() reports only what that
 * step sent.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/label_nodes/GXLabelAtlas.h"
#include "game/online/PT_SkillActionInfo.h"
#include "tests/game/netplay/NetMatchFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

class MatchSyncTest : public NetMatchTest {
protected:
    // Velocity and position are in physics units. The ball test below expects the sprite at 32
    // times the body's position.
    static PT_BallInfo ball(short type, b2Vec2 velocity, b2Vec2 position, float angle)
    {
        auto packet = record<PT_BallInfo>(type);
        packet.velocity = velocity;
        packet.position = position;
        packet.angle = angle;
        packet.gravityScale = 1;
        return packet;
    }
    // The peer's scores (its own first), its clock and the ball where it landed there.
    static PT_ScoreInfo scores(short type, short own, short other, float remainTime, float landedX = 480)
    {
        // The scores are in the peer's order: its own first, then ours. The receiving side has to
        // swap them into m_nScore.
        auto packet = record<PT_ScoreInfo>(type);
        packet.ownScore = own;
        packet.otherScore = other;
        packet.remainTime = remainTime;
        // landedX is in pixels and is divided by 32 to get physics units. The tests mirror a
        // landing with 960 - x, so the default of 480 is the middle of that width.
        packet.position = b2Vec2(landedX / 32.0f, 3);
        packet.gravityScale = 1;
        return packet;
    }
    // The peer's fighter where it stands, in a record of the type.
    static PT_BallAndMoveInfo request(KZPlayLayer* match)
    {
        // Builds the record the peer sends for a special request: the remote fighter's current
        // position with a valid walk type. ABadMatchPacketIsDroppedWholeWithALine drops a type-23
        // record whose walk type is beyond 2.
        auto packet = record<PT_BallAndMoveInfo>(23);
        KZMonster* remote = match->GetMonster(1);
        packet.move.position = remote->getPosition();
        packet.move.walkType = KZE_MWALK_STOP;
        // The ball hangs where it is, so that the rally goes on while the
        // request is answered.
        packet.ball.position = match->ballBody->GetPosition();
        return packet;
    }
    // The own fighter's special asked for and waiting on the peer.
    void askForSpecial(KZPlayLayer* match, short style)
    {
        // specialState 1 marks the own special as asked for. The type-23 packet sent here is then
        // cleared, so a test sees only the packets that the peer's answer causes.
        KZMonster* own = match->GetMonster(0);
        own->specialStyle = style;
        own->specialState = 1;
        match->SendNetworkData(23);
        m_transport.packets.clear();
    }
};

TEST_F(MatchSyncTest, TheGaugeAndTheSpecialsPriceComeFromThePeer)
{
    // The third argument selects character 15, whose specials cost half a gauge, as the message
    // below states.
    KZPlayLayer* match = playingNetworkMatch(1, 0, 15);
    ASSERT_NE(match, nullptr);
    KZMonster* remote = match->GetMonster(1);
    struct Case {
        float sent, stored;
        bool full;
    };
    // A gauge below nothing is none a game sends: dropped, the last one stays.
    for (const Case& c : {Case{120, 100, true}, Case{40, 40, false}, Case{-5, 40, false}}) {
        SCOPED_TRACE(c.sent);
        // Unlocked before each delivery, so the expected lock comes only from the gauge just sent.
        remote->boostLocked = false;
        auto boost = record<PT_Boost>(24);
        boost.boost = c.sent;
        deliver(boost);
        EXPECT_FLOAT_EQ(remote->boost, c.stored);
        EXPECT_EQ(remote->boostLocked, c.full);
    }
    struct Special {
        short seed;
        float after;
    };
    // From a full, locked gauge, seeds 1 and 2 leave 50 (half of 100 spent). Seed 0 leaves 0.
    // Every seed unlocks the gauge and moves the remote special to state 1.
    for (const Special& c : {Special{1, 50}, Special{2, 50}, Special{0, 0}}) {
        SCOPED_TRACE(c.seed);
        remote->boost = 100;
        remote->boostLocked = true;
        remote->specialState = 0;
        remote->specialAttackSeed = c.seed;
        // A header-only packet of type 17 is what starts the peer's special here.
        deliverHeader(17);
        EXPECT_FLOAT_EQ(remote->boost, c.after) << "character 15 spends half a gauge a special";
        EXPECT_FALSE(remote->boostLocked);
        EXPECT_EQ(remote->specialState, 1);
    }
}

TEST_F(MatchSyncTest, BallStatesPullTheBallTogether)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    struct Case {
        const char* what;
        short type;
        b2Vec2 local, received;
        bool rallyOver, applied;
    };
    // Type 9 is applied only when the received velocity differs enough from the local one. A
    // difference of 0.9 on 10 is kept local, while 1.5 on 10 or a reversed direction is applied.
    // Nothing is applied once the rally is over. Types 8 and 13 are applied even at the same or a
    // nearby velocity.
    const Case cases[] = {
        {"a wall within a tenth", 9, {10, 10}, {10.9f, 9.1f}, false, false},
        {"a wall beyond a tenth", 9, {10, 10}, {11.5f, 10}, false, true},
        {"a wall the other way", 9, {10, 10}, {-10, 10}, false, true},
        {"a wall after the point", 9, {10, 10}, {-10, -10}, true, false},
        {"a bounce is forced", 8, {10, 10}, {10, 10}, false, true},
        {"a spike is forced", 13, {10, 10}, {10.5f, 10}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ball is reset to (10, 10) for each case, so a state that was applied shows as the
        // ball jumping to the packet's (12, 9).
        match->ballBody->SetTransform(b2Vec2(10, 10), 0);
        match->ballBody->SetLinearVelocity(c.local);
        m_pGameInfo->m_bRallyOver = c.rallyOver;
        deliver(ball(c.type, c.received, b2Vec2(12, 9), 0.5f));
        const b2Vec2 at = match->ballBody->GetPosition();
        EXPECT_EQ(at.x == 12 && at.y == 9, c.applied);
        if (c.applied) {
            EXPECT_EQ(match->ballBody->GetLinearVelocity().x, c.received.x);
            EXPECT_FLOAT_EQ(match->ballSprite->getPositionX(), 12 * 32);
            EXPECT_FLOAT_EQ(match->ballSprite->getPositionY(), 9 * 32);
            // The sprite's rotation is in degrees with the sign flipped: -0.5 rad × 57.29578 ≈
            // -28.65°.
            EXPECT_FLOAT_EQ(match->ballSprite->getRotation(), -0.5f * 57.29578f);
        }
    }
}

TEST_F(MatchSyncTest, ThePeersMovesDriveItsFighter)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* remote = match->GetMonster(1);
    auto move = record<PT_MoveInfo>(29);
    move.position = gx::GXPoint(700, remote->getPositionY());
    move.walkType = KZE_MWALK_LEFT;
    move.moveFlags = 4;
    move.boost = 33;
    deliver(move);
    EXPECT_FLOAT_EQ(remote->getPositionX(), 700);
    EXPECT_EQ(remote->walkType, KZE_MWALK_LEFT);
    EXPECT_EQ(remote->moveFlags, 4u);
    EXPECT_FLOAT_EQ(remote->boost, 33);
    // The same record sent as type 10 with a stop walk is taken as a jump, which sets bodyState 2.
    move.header.type = 10;
    move.walkType = KZE_MWALK_STOP;
    deliver(move);
    EXPECT_EQ(remote->bodyState, 2) << "the peer jumped";
}

TEST_F(MatchSyncTest, TheLoserCountsThePointAndTheWinnerTakesItsScores)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    // The ball lands on the peer's half: the point is ours, but the peer counts it.
    match->ballBody->SetTransform(b2Vec2(700 / 32.0f, 3), 0);
    // The ball is on the peer's half, so this side waits for the peer's count. It counts nothing,
    // sends nothing and only raises networkStartCounter.
    match->CheckScore(false);
    EXPECT_EQ(m_pGameInfo->m_nScore[0], 0);
    EXPECT_EQ(match->networkStartCounter, 1) << "the wait is counted";
    EXPECT_TRUE(m_transport.packets.empty());
    m_pGameInfo->m_nScore[0] = 2;
    m_pGameInfo->m_nScore[1] = 3;
    const float clock = m_pGameInfo->m_fRemainTime;
    // Our m_nScore[0] comes from the peer's otherScore and m_nScore[1] from its ownScore. This
    // side's clock is not taken from the packet, and the reply is type 47.
    deliver(scores(32, 3, 3, 50, 700));
    EXPECT_EQ(m_pGameInfo->m_nScore[0], 3) << "the peer's opponent is us";
    EXPECT_EQ(m_pGameInfo->m_nScore[1], 3);
    EXPECT_FLOAT_EQ(m_pGameInfo->m_fRemainTime, clock) << "the left-hand clock governs";
    EXPECT_TRUE(m_pGameInfo->m_bRallyOver);
    EXPECT_EQ(sentTypes(), std::vector<int>{47}) << "the left-hand device restarts the rally";

    // A fresh match. This time the ball lands on our half at x 200, so this side counts the peer's
    // point and reports it in a type-32 packet.
    match = playingNetworkMatch();
    m_transport.packets.clear();
    match->ballBody->SetTransform(b2Vec2(200 / 32.0f, 3), 0);
    match->CheckScore(false);
    EXPECT_EQ(m_pGameInfo->m_nScore[1], 1) << "the ball on our half: the peer's point, counted here";
    const auto types = sentTypes();
    const auto at = std::find(types.begin(), types.end(), 32);
    ASSERT_NE(at, types.end());
    PT_ScoreInfo sent;
    // Relies on sentTypes() listing the captured packets' types in their order, so the index found
    // there picks the same packet.
    ASSERT_TRUE(m_transport.packets[at - types.begin()].read(&sent));
    EXPECT_EQ(sent.otherScore, 1);
    EXPECT_FLOAT_EQ(sent.position.x, 200 / 32.0f);
}

// Each device saw the last ball land on its own half and gave the point
// away: both must end with the left-hand device's count, not each other's.
TEST_F(MatchSyncTest, APointBothSidesGaveAwayIsSettledByTheLeftHandDevice)
{
    struct Case {
        int position;
        float landing;
        short ownBefore, otherBefore;
        short peerOwn, peerOther;
        int ownAfter, otherAfter;
    };
    // Left 1 : right 8 before the rally; the left-hand device counts 1 : 9.
    const Case cases[] = {{1, 200, 1, 8, 8, 2, 1, 9}, {2, 700, 8, 1, 1, 9, 9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // Position 1 plays on the left and position 2 on the right.
        KZPlayLayer* match = c.position == 1 ? playingNetworkMatch(1, 0, 1) : playingNetworkMatch(2, 1, 0);
        ASSERT_NE(match, nullptr);
        m_pGameInfo->m_nScore[0] = c.ownBefore;
        m_pGameInfo->m_nScore[1] = c.otherBefore;
        match->ballBody->SetTransform(b2Vec2(c.landing / 32.0f, 3), 0);
        match->CheckScore(false);
        ASSERT_EQ(m_pGameInfo->m_nScore[1], c.otherBefore + 1) << "the point given away here";
        // 960 - landing mirrors the landing into the peer's view of the court.
        deliver(scores(32, c.peerOwn, c.peerOther, 40, 960 - c.landing));
        EXPECT_EQ(m_pGameInfo->m_nScore[0], c.ownAfter);
        EXPECT_EQ(m_pGameInfo->m_nScore[1], c.otherAfter);
    }
}

TEST_F(MatchSyncTest, AScoreThatNeverArrivesGivesTheRallyUpOnTheLeft)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    // Lying on the peer's half, away from its fighter.
    match->ballBody->SetGravityScale(0);
    match->ballBody->SetTransform(b2Vec2(880 / 32.0f, 3), 0);
    for (int i = 0; i < 10; ++i) {
        match->CheckScore(false);
    }
    tick();
    // After the wait, networkStartCounter is -1000 and the rally is over. The last packet sent is
    // a status-15 PT_GameStatus, and neither score moves.
    EXPECT_EQ(match->networkStartCounter, -1000);
    EXPECT_TRUE(m_pGameInfo->m_bRallyOver);
    ASSERT_FALSE(m_transport.packets.empty());
    PT_GameStatus status;
    ASSERT_TRUE(m_transport.packets.back().read(&status));
    EXPECT_EQ(status.status, 15);
    EXPECT_EQ(m_pGameInfo->m_nScore[0] + m_pGameInfo->m_nScore[1], 0) << "no point is counted";
}

TEST_F(MatchSyncTest, AWaitPastTheFirstPointAsksThePeerToRestart)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    m_pGameInfo->m_bReady[0] = true;
    m_pGameInfo->m_bReady[1] = false;
    // A score of 1 puts the match past its first point, the case in which a long wait for the peer
    // asks it to restart.
    m_pGameInfo->m_nScore[0] = 1;
    match->playTime = 4.9f;
    match->CheckMultiReady();
    EXPECT_TRUE(m_transport.packets.empty());
    // At a playTime of 4.9 nothing is sent. At 5.0, type 51 is sent and playTime drops back to
    // 3.0, which starts the next wait.
    match->playTime = 5.0f;
    match->CheckMultiReady();
    ASSERT_EQ(sentTypes(), std::vector<int>{51});
    EXPECT_FLOAT_EQ(match->playTime, 3.0f);
    match->ballInPlay = 0;
    m_pGameInfo->m_bReady[1] = true;
    // Once the peer is ready again, within 20 frames the serve sets ballInPlay back to 1.
    tick(20);
    EXPECT_EQ(match->ballInPlay, 1) << "both ready: the serve goes";
}

TEST_F(MatchSyncTest, ThePeersSpecialRequestIsGrantedOrRefused)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* remote = match->GetMonster(1);
    remote->specialStyle = 0;
    // A still ball keeps its position steady for the request records built from it while the test
    // waits through many frames.
    match->ballBody->SetGravityScale(0);
    match->ballBody->SetLinearVelocity(b2Vec2(0, 0));
    deliver(request(match));
    EXPECT_EQ(sentTypes(), std::vector<int>{123}) << "free: granted";

    for (short style : {1, 2}) {
        SCOPED_TRACE(style);
        m_transport.packets.clear();
        // specialRequestState 1 means this side has its own request waiting. If the peer's style
        // is 1 or 2 (a ball special), the answer is an immediate refusal, 223.
        match->specialRequestState = 1;
        remote->specialStyle = style;
        deliver(request(match));
        EXPECT_EQ(sentTypes(), std::vector<int>{223}) << "busy with a ball special: refused at once";
        match->specialRequestState = 0;
    }

    m_transport.packets.clear();
    remote->specialStyle = 0;
    match->specialRequestState = 1;
    deliver(request(match));
    // With a style-0 request against a busy side, the answer is retried before the refusal. A
    // refusal after 66 to 103 frames matches 10 to 16 tries 0.1 s apart.
    const int refused = framesUntil([&] { return !m_transport.packets.empty(); }, 3);
    EXPECT_GE(refused, 66) << "10 to 16 tries 0.1 s apart";
    EXPECT_LE(refused, 103);
    EXPECT_EQ(sentTypes(), std::vector<int>{223});

    m_transport.packets.clear();
    deliver(request(match));
    // While this side stays busy, 30 frames pass with no answer. Once it is free, the grant 123
    // follows within 7 frames.
    tick(30);
    EXPECT_TRUE(m_transport.packets.empty());
    match->specialRequestState = 0;
    tick(7);
    EXPECT_EQ(sentTypes(), std::vector<int>{123}) << "granted once free";
}

TEST_F(MatchSyncTest, TheAnswerStartsOrCancelsTheOwnSpecial)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->GetMonster(0);
    askForSpecial(match, 1);
    // A grant for a style-1 special moves the own special to state 2, clears the request, puts the
    // ball in play and sends the special itself (type 22).
    deliverHeader(123);
    EXPECT_EQ(own->specialState, 2);
    EXPECT_EQ(match->specialRequestState, 0);
    EXPECT_EQ(match->ballInPlay, 1);
    EXPECT_EQ(sentTypes(), std::vector<int>{22});

    askForSpecial(match, 0);
    deliverHeader(123);
    // For style 0, the grant leaves specialRequestState at 2 instead of starting a ball special.
    EXPECT_EQ(match->specialRequestState, 2) << "granted, but no special takes the ball";

    askForSpecial(match, 0);
    // A refusal clears the request but leaves the own special at state 1, so it is still asked
    // for.
    deliverHeader(223);
    EXPECT_EQ(match->specialRequestState, 0);
    EXPECT_EQ(own->specialState, 1);
}

TEST_F(MatchSyncTest, TheRoomCarriesFiveCopiesOfASpecialAndOneStartsIt)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    // As a room, this side sends a special five times with consecutive sequence numbers.
    m_transport.actsAsRoom = true;
    match->SendNetworkData(22);
    ASSERT_EQ(sentTypes(), std::vector<int>(5, 22));
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(m_transport.packets[i].sequence(), m_transport.packets[0].sequence() + i);
    }
    KZMonster* remote = match->GetMonster(1);
    remote->specialState = 1;
    auto special = record<PT_SpecialInfo>(22);
    special.position = remote->getPosition();
    special.bodyState = 2;
    special.walkType = KZE_MWALK_STOP;
    special.ballPosition = match->ballSprite->getPosition();
    for (int copy = 0; copy < 5; ++copy) {
        // Only the first copy carries specialIndex 1. A seed of 1 afterwards shows that the later
        // copies, with index 2, changed nothing.
        special.specialIndex = copy == 0 ? 1 : 2;
        deliver(special);
    }
    EXPECT_EQ(remote->specialAttackSeed, 1) << "the first copy only";
    EXPECT_GE(remote->specialState, 2);
}

TEST_F(MatchSyncTest, TheLeftHandDevicesEndAndSuddenDeathReachTheRight)
{
    KZPlayLayer* match = playingNetworkMatch(2, 1, 0);
    ASSERT_NE(match, nullptr);
    // A point this side gave away while the sudden death was on its way;
    // this side's clock has run out too.
    m_pGameInfo->m_nScore[0] = 4;
    m_pGameInfo->m_nScore[1] = 5;
    m_pGameInfo->m_fRemainTime = 0;
    auto sudden = record<PT_ScoreInfo>(45);
    sudden.ownScore = 4;
    sudden.otherScore = 4;
    sudden.remainTime = 0;
    deliver(sudden);
    EXPECT_EQ(m_pGameInfo->m_nScore[0], 4);
    EXPECT_EQ(m_pGameInfo->m_nScore[1], 4);
    EXPECT_EQ(m_pGameInfo->m_fRemainTime, 0);

    match = playingNetworkMatch(2, 1, 0);
    m_pGameInfo->m_nScore[0] = 2;
    m_pGameInfo->m_nScore[1] = 2;
    m_pGameInfo->m_fRemainTime = 0.3f;
    // The record is reused with remainTime still 0. At an even 2:2 with 0.3 s left locally, it
    // turns sudden death on.
    sudden.ownScore = 2;
    sudden.otherScore = 2;
    deliver(sudden);
    EXPECT_TRUE(match->suddenDeath);

    match = playingNetworkMatch(2, 1, 0);
    m_pGameInfo->m_nScore[0] = 4;
    m_pGameInfo->m_nScore[1] = 2;
    m_pGameInfo->m_fRemainTime = 2.5f;
    // The end packet (type 44) from the peer at 2:4 swaps to our 4:2. It sets the clock to 0,
    // writes "0" on the clock label and starts the finish.
    deliver(scores(44, 2, 4, 0));
    EXPECT_EQ(m_pGameInfo->m_fRemainTime, 0);
    EXPECT_STREQ(match->clockLabel->getString(), "0");
    EXPECT_TRUE(match->finished);
    EXPECT_TRUE(match->isFinishStarted());
    EXPECT_EQ(m_pGameInfo->m_nScore[0], 4);
    EXPECT_EQ(m_pGameInfo->m_nScore[1], 2);
}

// The right-hand device counts a point while the left-hand one's clock runs
// out: each side saw the last rally end differently, and both must still show
// the left-hand device's final scores.
TEST_F(MatchSyncTest, APointCountedWhileTheEndIsOnItsWayDoesNotOutliveIt)
{
    KZPlayLayer* match = playingNetworkMatch(2, 1, 0);
    ASSERT_NE(match, nullptr);
    m_pGameInfo->m_nScore[0] = 2;
    m_pGameInfo->m_nScore[1] = 3;
    match->ballBody->SetTransform(b2Vec2(700 / 32.0f, 3), 0);
    match->CheckScore(false);
    ASSERT_EQ(m_pGameInfo->m_nScore[1], 4) << "the ball on our half: the peer's point, counted here";
    m_pGameInfo->m_fRemainTime = 0;
    // The end's scores, 3:2 from the peer's side, become our 2:3. They undo the point counted
    // locally at 440, and no sudden death starts.
    deliver(scores(44, 3, 2, 0));
    EXPECT_TRUE(match->isFinishStarted());
    EXPECT_EQ(m_pGameInfo->m_nScore[0], 2);
    EXPECT_EQ(m_pGameInfo->m_nScore[1], 3) << "the end's scores stand";
    EXPECT_FALSE(match->suddenDeath);

    // The left-hand side: its clock ended the match at 3:2, then the point
    // the peer counted meanwhile arrives.
    match = playingNetworkMatch(1, 0, 1);
    ASSERT_NE(match, nullptr);
    m_pGameInfo->m_nScore[0] = 3;
    m_pGameInfo->m_nScore[1] = 2;
    match->FinishGame();
    m_transport.packets.clear();
    gx::test::GXLogCapture log;
    // On the left, after FinishGame, a late point from the peer is logged as after the match ended
    // and changes nothing.
    deliver(scores(32, 2, 4, 0, 700));
    EXPECT_EQ(m_pGameInfo->m_nScore[0], 3);
    EXPECT_EQ(m_pGameInfo->m_nScore[1], 2);
    EXPECT_TRUE(log.contains("after the match ended"));
    // Nor does a ball that lands after the end count here.
    match->ballBody->SetTransform(b2Vec2(200 / 32.0f, 3), 0);
    // After the end, a landing on our own half counts no point and sends nothing.
    match->CheckScore(false);
    EXPECT_EQ(m_pGameInfo->m_nScore[1], 2);
    EXPECT_TRUE(m_transport.packets.empty());
}

TEST_F(MatchSyncTest, ABadMatchPacketIsDroppedWholeWithALine)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->GetMonster(0);
    KZMonster* remote = match->GetMonster(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // Each record below is well formed except for one field that is out of range or not finite.
    // The lengths in the cases are the records' byte sizes.
    auto walk = record<PT_MoveInfo>(10);
    walk.position = remote->getPosition();
    walk.walkType = 3;
    // Copied from walk but given a valid walk type, so that only the position, x 40000, is out of
    // range.
    auto farMove = walk;
    farMove.walkType = KZE_MWALK_LEFT;
    farMove.position.x = 40000;
    auto steer = record<PT_BallMove>(30);
    steer.steering = -1;
    auto aim = record<PT_BallPosAndTwoPos>(31);
    aim.aimEnd.x = nan;
    auto special = record<PT_SpecialInfo>(22);
    special.specialIndex = 3;
    special.bodyState = 2;
    auto shapeless = special;
    shapeless.specialIndex = 0;
    shapeless.bodyState = 99;
    auto lost = ball(8, b2Vec2(nan, 1), b2Vec2(10, 10), 0);
    auto flung = ball(8, b2Vec2(1, 1), b2Vec2(10, 1001), 0);
    auto spun = ball(9, b2Vec2(1, 1), b2Vec2(10, 10), std::numeric_limits<float>::infinity());
    auto request23 = request(match);
    request23.move.walkType = 7;
    auto highScore = record<PT_ScoreInfo>(32);
    highScore.ownScore = 1000;
    auto lowScore = record<PT_ScoreInfo>(45);
    lowScore.otherScore = -1;
    auto longClock = record<PT_ScoreInfo>(44);
    longClock.remainTime = 91;
    auto pastClock = record<PT_ScoreInfo>(44);
    pastClock.remainTime = -0.5f;
    auto boost = record<PT_Boost>(24);
    boost.boost = nan;
    auto health = record<PT_HealthSet>(36);
    health.health = nan;
    auto skill = record<PT_SkillActionInfo>(27);
    skill.objectIndex = 9;
    PT_Header grant;
    // Zeroed first, so the only thing wrong with the grant is that no own request is waiting (own
    // specialState is reset to 0 each case).
    std::memset(&grant, 0, sizeof(grant));
    grant.type = 123;

    struct Case {
        const char* what;
        const void* bytes;
        int length;
        const char* line;
    };
    const Case cases[] = {
        {"a walk type beyond 2", &walk, 32, "Packet 10 dropped: walk type 3 is not 0 to 2"},
        {"a fighter off the court", &farMove, 32, "Packet 10 dropped: fighter position"},
        {"steering below 0", &steer, 20, "Packet 30 dropped: steering -1 is not 0 to 2"},
        {"an aim that is not a number", &aim, 36, "Packet 31 dropped: aim end"},
        {"a special index beyond the character's", &special, 44, "Packet 22 dropped: special index 3 is not 0 to 2"},
        {"a body state the fighter lacks", &shapeless, 44, "Packet 22 dropped: the fighter has no body state 99"},
        {"a ball velocity that is not a number", &lost, 40, "Packet 8 dropped: ball velocity"},
        {"a ball 1001 m up", &flung, 40, "Packet 8 dropped: ball position"},
        {"an endless angle", &spun, 40, "Packet 9 dropped: ball angle"},
        {"a request with a walk type beyond 2", &request23, 84, "Packet 23 dropped: walk type 7"},
        {"a score of 1000", &highScore, 48, "Packet 32 dropped: score 1000 is not 0 to 999"},
        {"a score below 0", &lowScore, 48, "Packet 45 dropped: score -1 is not 0 to 999"},
        {"a clock of 91 s", &longClock, 48, "Packet 44 dropped: clock"},
        {"a clock below 0", &pastClock, 48, "Packet 44 dropped: clock"},
        {"a gauge that is not a number", &boost, 12, "Packet 24 dropped: gauge"},
        {"health that is not a number", &health, 28, "Packet 36 dropped: health"},
        {"a skill object beyond the three", &skill, 32, "No skill object 9 of controller 0: ignored"},
        {"a grant nobody asked for", &grant, 8, "Packet 123 dropped: no special request is waiting for it"},
        {"a short score", &highScore, 47, "Packet 32 dropped: 47 bytes, its record is 48"},
        {"a short ball", &lost, 39, "Packet 8 dropped: 39 bytes, its record is 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case tells its drop, whatever kind the case before dropped.
        nextDropPeriod();
        // The same known state is set before every case, so a change made by a packet that should
        // have been dropped shows in the checks below.
        match->ballBody->SetTransform(b2Vec2(10, 10), 0.25f);
        match->ballBody->SetLinearVelocity(b2Vec2(3, 4));
        m_pGameInfo->m_nScore[0] = 2;
        m_pGameInfo->m_nScore[1] = 1;
        m_pGameInfo->m_fRemainTime = 40;
        remote->boost = 10;
        remote->health = 50;
        remote->walkType = KZE_MWALK_STOP;
        remote->specialState = 1;
        // specialState 1 and padState 2 are set on the remote fighter only so the checks can see
        // that they did not change.
        remote->padState = 2;
        own->specialState = 0;
        const gx::GXPoint remoteAt = remote->getPosition();
        m_transport.packets.clear();
        gx::test::GXLogCapture log;
        // ReceivePacket takes raw bytes and a length. The last two cases use it to pass one byte
        // less than the record's size.
        ReceivePacket(c.bytes, c.length);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(match->ballBody->GetPosition().y, 10);
        EXPECT_EQ(match->ballBody->GetLinearVelocity().x, 3);
        EXPECT_EQ(match->ballBody->GetAngle(), 0.25f);
        EXPECT_EQ(m_pGameInfo->m_nScore[0], 2);
        EXPECT_EQ(m_pGameInfo->m_nScore[1], 1);
        EXPECT_EQ(m_pGameInfo->m_fRemainTime, 40);
        EXPECT_FALSE(match->finished);
        EXPECT_FALSE(match->suddenDeath);
        EXPECT_EQ(remote->boost, 10);
        EXPECT_EQ(remote->health, 50);
        EXPECT_EQ(remote->walkType, KZE_MWALK_STOP);
        EXPECT_EQ(remote->specialState, 1);
        EXPECT_EQ(remote->padState, 2);
        EXPECT_EQ(remote->getPosition().x, remoteAt.x);
        EXPECT_EQ(own->specialState, 0);
        EXPECT_TRUE(m_transport.packets.empty());
    }
}

}  // namespace
