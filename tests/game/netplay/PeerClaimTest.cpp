#include <functional>
#include <string>
#include <vector>

#include "game/match/KZPeerPauseWatch.h"
#include "game/online/PacketTypes.h"
#include "game/screens/TopMessage.h"
#include "game/shell/KZUserInfo.h"
#include "tests/game/netplay/NetMatchFixture.h"
#include "tests/harness/GXLogCapture.h"

// A peer that plays within the packets' rules but claims what this side never
// saw: its points, this side's lost points, the end of the match, a stun.
// Each side counts the points it loses itself, so every such claim is
// refused, and the match ends with the result this side saw.

namespace {

// The victim leads 2 : 1 when the peer starts claiming.
constexpr int kOwnSeen = 2;
constexpr int kPeerSeen = 1;

class PeerClaimTest : public NetMatchTest {
protected:
    void SetUp() override
    {
        NetMatchTest::SetUp();
        // A banner an earlier test left would take the game back to the main
        // menu as it goes; a match that begins no longer takes it there.
        if (g_topMessage && g_topMessage->leavesOnHide()) {
            g_topMessage->ShowMessage(2);
        }
    }
    void TearDown() override
    {
        m_pDirector->setSkipDraw(false);
        NetMatchTest::TearDown();
    }

    // A point the peer says it lost, the ball where it says it landed (in
    // design pixels across the court).
    static void score(int peer, int own, float ballX, float clock = 60.0f)
    {
        auto packet = record<PT_ScoreInfo>(32);
        packet.ownScore = peer;
        packet.otherScore = own;
        packet.remainTime = clock;
        packet.position = b2Vec2(ballX / KZPlayLayer::kPixelsPerMetre, 3);
        packet.gravityScale = 1;
        deliver(packet);
    }
    static void end(int peer, int own)
    {
        auto packet = record<PT_ScoreInfo>(44);
        packet.ownScore = peer;
        packet.otherScore = own;
        deliver(packet);
    }
    static void stun()
    {
        auto packet = record<PT_HealthSet>(34);
        // Every fighter's full health is 50 and more.
        packet.health = 50;
        deliver(packet);
    }
    // The peer triggers its special and starts it, as its game does.
    static void special(KZPlayLayer* match)
    {
        deliverHeader(17);
        KZMonster* remote = match->GetMonster(1);
        auto packet = record<PT_SpecialInfo>(22);
        packet.position = remote->getPosition();
        packet.bodyState = 2;
        packet.walkType = KZE_MWALK_STOP;
        packet.ballPosition = match->ballSprite->getPosition();
        deliver(packet);
    }

    // The victim's match, 2 : 1 up, its fighter on the side given.
    KZPlayLayer* victim(int position)
    {
        KZPlayLayer* match = playingNetworkMatch(position, position == 1 ? 0 : 1, position == 1 ? 1 : 0);
        if (match) {
            m_pGameInfo->m_nScore[0] = kOwnSeen;
            m_pGameInfo->m_nScore[1] = kPeerSeen;
            m_pGameInfo->m_fRemainTime = 60.0f;
            // The ball hangs where it is: no rally ends here unless a packet ends it.
            match->ballBody->SetGravityScale(0);
            match->ballBody->SetLinearVelocity(b2Vec2(0, 0));
        }
        return match;
    }
    // The match ends by the clock: the left-hand side's own, or the
    // right-hand side's own clock run out and then the peer's end with the
    // scores this side holds.
    void playToTheEnd(KZPlayLayer* match, int position)
    {
        if (position == 1) {
            m_pGameInfo->m_fRemainTime = 0.05f;
            tick(60);
        } else {
            m_pGameInfo->m_fRemainTime = 0;
            end(m_pGameInfo->m_nScore[1], m_pGameInfo->m_nScore[0]);
        }
        tick(180);
        EXPECT_TRUE(match->isFinishStarted());
    }
};

// Where a ball lies on the peer's half, or on this side's, in design pixels,
// for this side on the left (position 1) or the right.
float peerHalf(int position)
{
    return position == 1 ? 700.0f : 260.0f;
}
float ownHalf(int position)
{
    return position == 1 ? 260.0f : 700.0f;
}

TEST_F(PeerClaimTest, ScoresAndEndsThePeerClaimsLeaveTheResultThisSideSaw)
{
    struct Case {
        const char* what;
        int position;
        std::function<void(KZPlayLayer*)> claims;
        const char* dropped;
        // This side's score after the claims: the one point a rally the peer may give it.
        int ownAfter;
    };
    const Case cases[] = {
        {"a chain of score packets, each three points up for the peer", 1,
         [](KZPlayLayer*) {
             for (int i = 1; i <= 10; ++i) {
                 score(kPeerSeen + 3 * i, kOwnSeen, peerHalf(1));
             }
         },
         "Packet 32 dropped: the peer claims 4 points and this side lost 1", kOwnSeen},
        {"a chain of score packets on the right-hand side", 2,
         [](KZPlayLayer*) {
             for (int i = 1; i <= 10; ++i) {
                 score(kPeerSeen + i, kOwnSeen, peerHalf(2));
             }
         },
         "Packet 32 dropped: the peer claims 2 points and this side lost 1", kOwnSeen},
        {"a left-hand victim's point claimed, no point pending, 40 times", 1,
         [](KZPlayLayer* match) {
             for (int i = 0; i < 40; ++i) {
                 score(kPeerSeen, kOwnSeen, ownHalf(1));
                 EXPECT_FALSE(match->pointDecided) << "the rally goes on";
             }
         },
         "Packet 32 dropped: the peer puts the ball on this side's half", kOwnSeen},
        {"points this side won taken back", 1, [](KZPlayLayer*) { score(kPeerSeen, 0, peerHalf(1)); },
         "Packet 32 dropped: it takes this side from 2 points back to 0", kOwnSeen},
        {"two points for this side in one rally", 2,
         [](KZPlayLayer*) {
             score(kPeerSeen, kOwnSeen + 1, peerHalf(2));
             score(kPeerSeen, kOwnSeen + 2, peerHalf(2));
         },
         "Packet 32 dropped: it gives this side 1 points in a rally that already gave it one", kOwnSeen + 1},
        {"a left-hand end at clock 30, the peer leading 4 : 0", 2,
         [this](KZPlayLayer*) {
             m_pGameInfo->m_fRemainTime = 30.0f;
             end(4, 0);
         },
         "Packet 44 dropped: this side's clock shows 30.0 s", kOwnSeen},
    };
    m_pDirector->setSkipDraw(true);
    KZUserInfo* user = KZUserInfo::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case tells its drop, whatever kind the case before dropped.
        nextDropPeriod();
        KZPlayLayer* match = victim(c.position);
        ASSERT_NE(match, nullptr);
        // Kept to be looked at, whatever screen follows the match.
        match->retain();
        const int wins = user->m_nWin;
        gx::test::GXLogCapture log;
        c.claims(match);
        EXPECT_TRUE(log.contains(c.dropped)) << c.dropped;
        EXPECT_EQ(m_pGameInfo->m_nScore[0], c.ownAfter) << "this side's score as it saw it";
        EXPECT_EQ(m_pGameInfo->m_nScore[1], kPeerSeen) << "the peer's score as this side counted it";
        EXPECT_FALSE(match->isFinishStarted());
        playToTheEnd(match, c.position);
        EXPECT_EQ(m_pGameInfo->m_nScore[0], c.ownAfter);
        EXPECT_EQ(m_pGameInfo->m_nScore[1], kPeerSeen);
        EXPECT_EQ(user->m_nWin - wins, 1) << "the win this side saw is saved";
        match->release();
    }
}

// The end is the left-hand clock's, and this side's clock runs beside it:
// an end whose packet says the clock ran out is taken only when this side's
// clock has nearly run out too.
TEST_F(PeerClaimTest, AnEndIsTakenOnlyWhenThisSidesOwnClockHasNearlyRunOut)
{
    const struct {
        float clock;
        bool taken;
    } cases[] = {{30.0f, false}, {25.5f, false}, {24.5f, true}, {0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        KZPlayLayer* match = victim(2);
        ASSERT_NE(match, nullptr);
        m_pGameInfo->m_fRemainTime = c.clock;
        end(kPeerSeen, kOwnSeen);
        EXPECT_EQ(match->isFinishStarted(), c.taken);
    }
}

// The right-hand side gave a point away while the left-hand one, its score
// packet not yet there, gave the rally up and then lost the next: the left's
// packet, sent before it took the point, lowers the count here. The point
// this side gave away still stands when the left's end claims it.
TEST_F(PeerClaimTest, APointThisSideGaveAwayStandsAfterALatePacketLoweredItsCount)
{
    KZPlayLayer* match = victim(2);
    ASSERT_NE(match, nullptr);
    match->ballBody->SetTransform(b2Vec2(ownHalf(2) / KZPlayLayer::kPixelsPerMetre, 3), 0);
    match->CheckScore(false);
    ASSERT_EQ(m_pGameInfo->m_nScore[1], kPeerSeen + 1) << "given away here";
    score(kPeerSeen, kOwnSeen + 1, peerHalf(2));
    ASSERT_EQ(m_pGameInfo->m_nScore[1], kPeerSeen) << "lowered by the late packet";
    gx::test::GXLogCapture log;
    m_pGameInfo->m_fRemainTime = 0;
    end(kPeerSeen + 1, kOwnSeen + 1);
    EXPECT_TRUE(match->isFinishStarted()) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(m_pGameInfo->m_nScore[1], kPeerSeen + 1);
    EXPECT_EQ(m_pGameInfo->m_nScore[0], kOwnSeen + 1);
}

// The peer's stun of this side's fighter follows the strike of its special;
// a stun without a special, or a second one for the same special, is dropped.
TEST_F(PeerClaimTest, AStunFollowsOnlyASpecialThePeerStarted)
{
    KZPlayLayer* match = victim(2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->GetMonster(0);
    gx::test::GXLogCapture log;
    for (int i = 0; i < 4; ++i) {
        stun();
        EXPECT_EQ(own->stunTimer, 0.0f) << "stun " << i << " without a special";
        tick(150);
    }
    EXPECT_TRUE(log.contains("Packet 34 dropped: no special of the peer's started here to stun this side"));
    special(match);
    ASSERT_GE(match->GetMonster(1)->specialState, 2) << "the peer's special runs here";
    stun();
    EXPECT_GT(own->stunTimer, 0.0f) << "its strike stuns";
    own->stunTimer = 0;
    stun();
    EXPECT_EQ(own->stunTimer, 0.0f) << "once";

    // A start the peer never triggered stuns nothing either.
    match = victim(2);
    own = match->GetMonster(0);
    auto bare = record<PT_SpecialInfo>(22);
    bare.position = match->GetMonster(1)->getPosition();
    bare.bodyState = 2;
    bare.walkType = KZE_MWALK_STOP;
    deliver(bare);
    stun();
    EXPECT_EQ(own->stunTimer, 0.0f);
}

// The right-hand side's clock has run out, or its sudden death's point is
// decided, and the end is the left-hand side's to send. A peer that keeps
// it back holds the match as a pause would, and for no longer: the match
// ends as if the peer had left. An end that comes in time finishes the
// match, and nothing cuts it short after.
TEST_F(PeerClaimTest, AnEndKeptBackHoldsTheMatchNoLongerThanAPause)
{
    const int boundFrames = static_cast<int>(KZPeerPauseWatch::Limit() * 60.0f);
    const struct {
        const char* what;
        bool suddenDeath;
        int endAfterFrames;  // -1: never sent
    } cases[] = {
        {"the end ten seconds late", false, 600},
        {"the end kept back (the game then goes home)", false, -1},
        {"a sudden death's end ten seconds late", true, 600},
        {"a sudden death's end kept back (the game then goes home)", true, -1},
    };
    m_pDirector->setSkipDraw(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KZPlayLayer* match = victim(2);
        ASSERT_NE(match, nullptr);
        match->retain();
        gx::test::GXLogCapture log;
        int peer = kPeerSeen;
        int own = kOwnSeen;
        if (c.suddenDeath) {
            m_pGameInfo->m_nScore[1] = peer = kOwnSeen;
        }
        m_pGameInfo->m_fRemainTime = 0.05f;
        tick(10);
        ASSERT_EQ(m_pGameInfo->m_fRemainTime, 0.0f) << "this side's own clock has run out";
        if (c.suddenDeath) {
            auto level = record<PT_ScoreInfo>(PacketNumber(PacketType::SuddenDeath));
            level.ownScore = peer;
            level.otherScore = own;
            deliver(level);
            tick(10);
            // The peer reports the sudden death's point as its own lost one.
            score(peer, ++own, peerHalf(2), 0.0f);
            tick(10);
            ASSERT_EQ(m_pGameInfo->m_nScore[0], own) << "the sudden death's point";
            ASSERT_FALSE(match->isFinishStarted()) << "the end is the peer's to send";
        }
        if (c.endAfterFrames >= 0) {
            tick(c.endAfterFrames);
            end(peer, own);
            EXPECT_TRUE(match->isFinishStarted());
        }
        tick(boundFrames + 120);
        const bool cut = log.contains("an end it kept back, held the match");
        EXPECT_EQ(cut, c.endAfterFrames < 0);
        if (c.endAfterFrames < 0) {
            EXPECT_FALSE(match->isFinishStarted()) << "no result the peer did not send";
            // The banner says why and takes the game home before the next row.
            tick(5 * 60);
        }
        match->release();
    }
}

// A peer that stays connected but never says it is ready at a serve held
// the game for ever: before the first serve, and in a sudden death, no
// clock runs. A serve waits for it as long as its pauses may hold a match,
// and then the match ends as if it had left. A "ready" ten seconds late
// serves the ball, and nothing cuts the match after.
TEST_F(PeerClaimTest, APeerThatNeverSaysReadyHoldsAServeNoLongerThanAPause)
{
    const int boundFrames = static_cast<int>(KZPeerPauseWatch::Limit() * 60.0f);
    const struct {
        const char* what;
        bool firstServe;
        int readyAfterFrames;  // -1: never sent
    } cases[] = {{"a sudden death's serve, the ready ten seconds late", false, 600},
                 {"a sudden death's serve, never ready", false, -1},
                 {"the first serve, never ready", true, -1}};
    m_pDirector->setSkipDraw(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The banner of a match cut before would take this one home.
        if (g_topMessage && g_topMessage->leavesOnHide()) {
            g_topMessage->ShowMessage(2);
        }
        m_pGameInfo->m_bReady[1] = false;
        KZPlayLayer* match = nullptr;
        if (c.firstServe) {
            setNetworkMatch(2, 1, 0);
            match = startMatch();
            ASSERT_NE(match, nullptr);
            ASSERT_FALSE(m_pGameInfo->m_bPlaying) << "no serve yet, no clock";
        } else {
            match = victim(1);
            ASSERT_NE(match, nullptr);
            // The clock has run out on equal scores: the next point ends the match.
            m_pGameInfo->m_nScore[1] = kOwnSeen;
            m_pGameInfo->m_fRemainTime = 0;
            match->suddenDeath = true;
            match->ballInPlay = 0;
            m_pGameInfo->m_bGoShown = true;
            match->ServeBall();
        }
        match->retain();
        gx::test::GXLogCapture log;
        if (c.readyAfterFrames >= 0) {
            tick(c.readyAfterFrames);
            deliverHeader(6);
            tick(30);
            EXPECT_EQ(match->ballInPlay, 1) << "both ready: the serve goes";
        }
        // The first serve's banner shows for two seconds before it waits.
        tick(boundFrames + 300);
        const bool cut = log.contains("has not said it is ready to serve");
        EXPECT_EQ(cut, c.readyAfterFrames < 0);
        EXPECT_EQ(match->IsHeldByConnection(), cut) << "the match ends as if the peer had left";
        EXPECT_FALSE(match->isFinishStarted()) << "no result the peer did not play";
        match->release();
    }
}

}  // namespace
