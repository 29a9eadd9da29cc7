/*
 * Drives the packet router by handing it the peer's packets and reading back what this side
 * answers, and what changes in the shared game info, the banner queue and the running scene. SetUp
 * plugs in a screen factory that counts each selection screen asked for and returns a bare scene,
 * and TearDown unplugs it before the fixture's own clean-up. Cases cover the side election from
 * the two handshake numbers, protocol version checks, selection and readiness records, the
 * rejection of malformed packets with a log line, rate-limited logging under a flood, and game
 * status acting on a match from either side.
 */
#include <cmath>
#include <limits>

#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/NetworkScreenChanges.h"
#include "game/screens/TopMessage.h"
#include "tests/game/netplay/NetMatchFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

class PacketRouterTest : public NetMatchTest {
protected:
    void SetUp() override
    {
        NetMatchTest::SetUp();
        // The counter is reset after the factory is plugged in, so each test counts its selections
        // from zero.
        NetworkScreenChanges::PlugIn([] {
            ++s_selections;
            return gx::GXScene::create();
        });
        s_selections = 0;
    }
    void TearDown() override
    {
        NetworkScreenChanges::PlugIn();
        NetMatchTest::TearDown();
    }
    static PT_Handshake handshake(int number, float version)
    {
        auto packet = record<PT_Handshake>(2);
        packet.randomNumber = number;
        packet.version = version;
        return packet;
    }
    // One frame lets a screen change asked for by the router begin; a fade transition as the
    // running scene counts as leaving for another screen.
    bool goesToAnotherScreen()
    {
        tick();
        return dynamic_cast<gx::GXTransitionFade*>(m_pDirector->getRunningScene()) != nullptr;
    }
    static unsigned queued() { return g_topMessage->queuedCount(); }

    inline static int s_selections = 0;
};

TEST_F(PacketRouterTest, TheHandshakeElectsTheSidesFromTheTwoNumbers)
{
    struct Case {
        const char* what;
        int peer;
        int position;
        std::vector<int> answer;
    };
    // This side's number is 5000. 5001 beats it, so this side is right and answers 102; 4999
    // loses, so this side is left and sends the stage (50) before 102; 5000 ties, no side is taken
    // and 202 asks both to draw again.
    const Case cases[] = {
        {"peer greater: right", 5001, 2, {102}},
        {"peer smaller: left, choosing the stage", 4999, 1, {50, 102}},
        {"a tie: both draw again", 5000, 0, {202}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_transport.packets.clear();
        m_pGameInfo->m_nNetworkGame = 1;
        m_pGameInfo->m_nPosition = 0;
        m_pGameInfo->m_nHandshakeNumber = 5000;
        deliver(handshake(c.peer, 1.5f));
        EXPECT_EQ(sentTypes(), c.answer);
        EXPECT_EQ(m_pGameInfo->m_nPosition, c.position);
        EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 1);
    }
    // The left side's stage record carries this side's current background and ball index.
    PT_StageInfo stage;
    m_pGameInfo->m_nHandshakeNumber = 5000;
    m_transport.packets.clear();
    deliver(handshake(4999, 1.5f));
    ASSERT_TRUE(m_transport.packets[0].read(&stage));
    EXPECT_EQ(stage.background, m_pGameInfo->m_nBackground);
    EXPECT_EQ(stage.ball, m_pGameInfo->m_nBallIndex);

    // A redraw may land on 5000 again, so five ties are tried and only one needs to change the
    // number; every draw must stay within 0 to 299997.
    bool redrawn = false;
    for (int i = 0; i < 5; ++i) {
        m_pGameInfo->m_nHandshakeNumber = 5000;
        deliver(handshake(5000, 1.5f));
        EXPECT_GE(m_pGameInfo->m_nHandshakeNumber, 0);
        EXPECT_LE(m_pGameInfo->m_nHandshakeNumber, 3 * 99999);
        redrawn = redrawn || m_pGameInfo->m_nHandshakeNumber != 5000;
    }
    EXPECT_TRUE(redrawn) << "a tie draws a new number";
    m_transport.packets.clear();
    // A 202 from the peer makes this side send only a handshake, carrying whatever number it holds
    // now.
    deliverHeader(202);
    ASSERT_EQ(sentTypes(), std::vector<int>{2}) << "the peer asks again";
    PT_Handshake again;
    ASSERT_TRUE(m_transport.packets[0].read(&again));
    EXPECT_EQ(again.randomNumber, m_pGameInfo->m_nHandshakeNumber);
}

// A late, resent or held-back copy of the peer's handshake reaches a running
// match: whichever way its number points, and whether or not a handshake
// came before, the sides, the stage and this side's own number stay those
// the match began with until it is over.
TEST_F(PacketRouterTest, AHandshakeInARunningMatchLeavesTheSidesWhereTheyWere)
{
    struct Case {
        const char* what;
        int position;
        // 0: the peer held its handshake back until the match ran.
        int electing;
        std::vector<int> copies;
    };
    const Case cases[] = {
        {"the left-hand side", 1, 4999, {5001, 5000, 4999}},
        {"the right-hand side", 2, 5001, {4999, 5000, 5001}},
        {"the left-hand side, no handshake before", 1, 0, {5001, 5000, 4999}},
        {"the right-hand side, no handshake before", 2, 0, {4999, 5000, 5001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pGameInfo->m_nNetworkGame = 1;
        m_pGameInfo->m_nPosition = 0;
        m_pGameInfo->m_nHandshakeNumber = 5000;
        // With electing at 0 the match begins with no election, so a first handshake arriving
        // mid-match must not elect either.
        if (c.electing != 0) {
            deliver(handshake(c.electing, 1.5f));
            ASSERT_EQ(m_pGameInfo->m_nPosition, c.position);
            ASSERT_TRUE(m_pGameInfo->m_bSidesElected);
        }

        KZPlayLayer* match = playingNetworkMatch(c.position);
        ASSERT_NE(match, nullptr);
        const int background = m_pGameInfo->m_nBackground;
        const int ball = m_pGameInfo->m_nBallIndex;
        EXPECT_EQ(m_pGameInfo->m_nHandshakeNumber, 5000) << "the match's set-up keeps the elected number";
        // The copies beat, tie with and lose to 5000 in turn, so a running match must ignore all
        // three outcomes and still answer each copy with 102.
        for (const int copy : c.copies) {
            SCOPED_TRACE(copy);
            m_transport.packets.clear();
            deliver(handshake(copy, 1.5f));
            EXPECT_EQ(sentTypes(), std::vector<int>{102}) << "answered, no stage, no new draw";
            EXPECT_EQ(m_pGameInfo->m_nPosition, c.position);
            EXPECT_EQ(m_pGameInfo->m_nHandshakeNumber, 5000);
            EXPECT_EQ(m_pGameInfo->m_nBackground, background);
            EXPECT_EQ(m_pGameInfo->m_nBallIndex, ball);
        }
        tick(30);
        EXPECT_EQ(m_pGameInfo->m_nPosition, c.position) << "the match played on";

        // Once the match is over the next selection may elect again.
        match->finished = true;
        m_transport.packets.clear();
        // For the left case copies[0] is 5001, which beats 5000, so the side flips to 2 = 3 - 1;
        // for the right case 4999 loses and the side flips to 1 = 3 - 2.
        deliver(handshake(c.copies[0], 1.5f));
        EXPECT_EQ(m_pGameInfo->m_nPosition, 3 - c.position);
        // Leaving the match scene and clearing m_bSidesElected lets the next case start from no
        // election.
        m_pDirector->replaceScene(gx::GXScene::create());
        tick(2);
        m_pGameInfo->m_bSidesElected = false;
    }
}

TEST_F(PacketRouterTest, AnotherProtocolVersionLeavesForTheMainMenu)
{
    struct Case {
        float version;
        bool accepted;
    };
    // Only 1.5 and 1.55 are accepted; 1.49 and 1.6, NaN, infinity and a huge finite value are all
    // refused.
    const Case cases[] = {
        {1.5f, true},
        {1.55f, true},
        {1.6f, false},
        {1.49f, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
        {std::numeric_limits<float>::infinity(), false},
        {3.0e9f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        m_transport.packets.clear();
        m_pGameInfo->m_nNetworkGame = 1;
        m_pGameInfo->m_nVersionError = 0;
        m_pGameInfo->m_nHandshakeNumber = 10;
        const unsigned before = queued();
        deliver(handshake(20, c.version));
        if (c.accepted) {
            EXPECT_EQ(sentTypes(), std::vector<int>{102});
            EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 1);
            EXPECT_EQ(queued(), before);
            EXPECT_FALSE(goesToAnotherScreen());
            continue;
        }
        // A refusal answers with type 3, ends the network game, queues one banner and starts a
        // screen change.
        EXPECT_EQ(sentTypes(), std::vector<int>{3});
        // NaN never equals itself, so the stored peer version is compared only when it is finite.
        if (std::isfinite(c.version)) {
            EXPECT_EQ(m_pGameInfo->m_fPeerVersion, c.version) << "for the banner's text";
        }
        EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 0);
        EXPECT_EQ(queued(), before + 1) << "message 9";
        EXPECT_TRUE(goesToAnotherScreen()) << "the main menu";
        tick(30);
    }
    m_pGameInfo->m_nNetworkGame = 1;
    m_transport.packets.clear();
    // A type 3 from the peer, its refusal of this side, ends the network game and changes the
    // screen as well.
    deliverHeader(3);
    EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 0) << "refused by the peer";
    EXPECT_TRUE(goesToAnotherScreen());
    tick(30);
}

TEST_F(PacketRouterTest, ThePeersSelectionOpensOursOnceAndAsksForAHandshakeEachTime)
{
    m_pGameInfo->m_bNetJoined = false;
    m_pGameInfo->m_nNetworkGame = 0;
    m_pGameInfo->m_nGameMode = 0;
    m_pGameInfo->m_fTotalScore = 5;
    // Two selection packets: the factory counts one screen, yet each packet is answered with a
    // handshake (2) and then a 4.
    deliverHeader(7);
    deliverHeader(7);
    EXPECT_EQ(s_selections, 1);
    EXPECT_EQ(sentTypes(), (std::vector<int>{2, 4, 2, 4}));
    EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 1);
    EXPECT_EQ(m_pGameInfo->m_nGameMode, 2);
    EXPECT_TRUE(m_pGameInfo->m_bNetJoined);
    // Joining resets the running total score, set to 5 above, to 0.
    EXPECT_EQ(m_pGameInfo->m_fTotalScore, 0);
    m_transport.packets.clear();
    deliverHeader(4);
    EXPECT_EQ(sentTypes(), std::vector<int>{2});
    tick(30);
}

TEST_F(PacketRouterTest, RecordsStageAndReadinessArriveWhole)
{
    m_pGameInfo->m_bInfoExchanged[1] = false;
    m_pGameInfo->m_bReady[1] = false;
    auto info = record<PT_MonsterInfo>(5);
    KZMonsterInfo sample;
    sample.ResetMonsterInfo(11);
    const std::string text = sample.GetMonsterInfo()->getCString();
    // Only the text's own bytes are copied; record() zeroed the rest, so the NUL after the text is
    // already in place.
    std::memcpy(info.text, text.c_str(), text.size());
    deliver(info);
    EXPECT_TRUE(m_pGameInfo->m_bInfoExchanged[1]);
    EXPECT_EQ(m_pGameInfo->m_aMonsterInfo[1].m_nCharIndex, 11);
    auto stage = record<PT_StageInfo>(50);
    stage.background = 4;
    stage.ball = 2;
    deliver(stage);
    EXPECT_EQ(m_pGameInfo->m_nBackground, 4);
    EXPECT_EQ(m_pGameInfo->m_nBallIndex, 2);
    // A bare header of type 6 marks the peer as ready.
    deliverHeader(6);
    EXPECT_TRUE(m_pGameInfo->m_bReady[1]);
}

TEST_F(PacketRouterTest, ABadRouterPacketIsDroppedWholeWithALine)
{
    // Known starting values for everything a bad packet could touch, so each case can check that
    // none of them moved.
    m_pGameInfo->m_aMonsterInfo[1].ResetMonsterInfo(3);
    m_pGameInfo->m_nBackground = 1;
    m_pGameInfo->m_nBallIndex = 1;
    m_pGameInfo->m_nNetworkGame = 1;
    m_pGameInfo->m_nHandshakeNumber = 10;

    auto unterminated = record<PT_MonsterInfo>(5);
    // Filled to the last byte with '7', the text has no terminating NUL; the same record sent one
    // byte short is dropped for its length instead.
    std::memset(unterminated.text, '7', sizeof(unterminated.text));
    auto unreadable = record<PT_MonsterInfo>(5);
    std::strcpy(unreadable.text, "Bob;99;1;1;1;1;1;1;0;0;0;0;0;0;0;0;0;0;0;");
    auto farStage = record<PT_StageInfo>(50);
    farStage.background = 5;
    auto negativeBall = record<PT_StageInfo>(50);
    negativeBall.ball = -1;
    auto loudPhrase = record<PT_GameStatus>(51);
    loudPhrase.status = 16;
    loudPhrase.value = 8;
    auto shortHandshake = handshake(1, 1.5f);
    auto highNumber = handshake(std::numeric_limits<int>::max(), 1.5f);
    auto negativeNumber = handshake(-1, 1.5f);

    struct Case {
        const char* what;
        const void* bytes;
        int length;
        const char* line;
    };
    const uint8_t stub[5] = {1, 0, 0, 0, 2};
    // Each length is the record's size unless the case cuts it: a handshake or stage record is 16
    // bytes, a status 12 and a character record 112, so 15 and 111 are one byte short.
    const Case cases[] = {
        {"under a header", stub, 5, "Packet dropped: 5 bytes hold no header"},
        {"a short handshake", &shortHandshake, 15, "Packet 2 dropped: 15 bytes, its record is 16"},
        {"a short record", &unterminated, 111, "Packet 5 dropped: 111 bytes, its record is 112"},
        {"a record without an end", &unterminated, 112, "Packet 5 dropped: the character record has no end"},
        {"a record that does not read", &unreadable, 112, "Packet 5 dropped: the character record does not read"},
        {"a stage beyond the five", &farStage, 16, "Packet 50 dropped: background 5 is not 0 to 4"},
        {"a ball before the first", &negativeBall, 16, "Packet 50 dropped: ball -1 is not 0 to 4"},
        {"a phrase that is not one", &loudPhrase, 12, "Packet 51 dropped: status 16 carries 8"},
        {"a handshake number above any drawn", &highNumber, 16,
         "Handshake dropped: 2147483647 is not a number a game draws (0 to 299997)"},
        {"a handshake number below any drawn", &negativeNumber, 16,
         "Handshake dropped: -1 is not a number a game draws"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case tells its drop, whatever kind the case before dropped.
        nextDropPeriod();
        gx::test::GXLogCapture log;
        m_pGameInfo->m_bInfoExchanged[1] = false;
        m_pGameInfo->m_nPosition = 0;
        const unsigned before = queued();
        // ReceivePacket takes the length as given, so short records reach the router as they are,
        // where deliver always passes the full size.
        ReceivePacket(c.bytes, c.length);
        EXPECT_EQ(m_pGameInfo->m_nPosition, 0) << "no side elected";
        EXPECT_FALSE(m_pGameInfo->m_bSidesElected);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_FALSE(m_pGameInfo->m_bInfoExchanged[1]);
        EXPECT_EQ(m_pGameInfo->m_aMonsterInfo[1].m_nCharIndex, 3);
        EXPECT_EQ(m_pGameInfo->m_nBackground, 1);
        EXPECT_EQ(m_pGameInfo->m_nBallIndex, 1);
        EXPECT_EQ(m_pGameInfo->m_nHandshakeNumber, 10);
        EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 1);
        EXPECT_TRUE(m_transport.packets.empty());
        EXPECT_FALSE(g_topMessage->leavesOnHide());
        EXPECT_EQ(queued(), before) << "no banner";
    }
    // A null buffer and the types 300 and -5, which no handler takes, must send nothing.
    ReceivePacket(nullptr, 8);
    deliverHeader(300);
    deliverHeader(-5);
    EXPECT_TRUE(m_transport.packets.empty()) << "unknown types are no one's";
}

// A peer sending 3,500 bad packets a second for a minute wrote a line for
// each, megabytes of the player's terminal. Each kind of drop now says itself
// once in ten seconds, and then how many more of it there were.
TEST_F(PacketRouterTest, AFloodOfBadPacketsWritesAFewLinesForEachKind)
{
    m_pGameInfo->m_nNetworkGame = 1;
    m_pGameInfo->m_nHandshakeNumber = 10;
    m_pGameInfo->m_nBackground = 1;
    auto farStage = record<PT_StageInfo>(50);
    farStage.background = 5;
    auto loudPhrase = record<PT_GameStatus>(51);
    loudPhrase.status = 16;
    loudPhrase.value = 8;
    const auto negativeNumber = handshake(-1, 1.5f);
    const uint8_t stub[5] = {1, 0, 0, 0, 2};
    struct Kind {
        const void* bytes;
        int length;
    };
    // The four kinds are taken in turn, so each gets 3500 / 4 = 875 packets a second.
    const Kind kinds[] = {{&farStage, 16}, {&loudPhrase, 12}, {&negativeNumber, 16}, {stub, 5}};
    constexpr int kPerSecond = 3500;
    constexpr int kSeconds = 60;
    gx::test::GXLogCapture log;
    for (int second = 0; second < kSeconds; ++second) {
        for (int i = 0; i < kPerSecond; ++i) {
            const Kind& kind = kinds[i % 4];
            ReceivePacket(kind.bytes, kind.length);
        }
        // The drop clock moves one second after each second's batch, so the 60 batches span six
        // ten-second periods.
        m_dropClock.advance(1.0);
    }
    size_t bytes = 0;
    for (const std::string& line : log.lines()) {
        bytes += line.size();
    }
    // Six periods of each kind: its first line, and the count of each
    // period before with the next one's first.
    EXPECT_EQ(log.lines().size(), 4u * 11u);
    // The 44 lines written for 210,000 dropped packets must stay under 8000 bytes in all.
    EXPECT_LT(bytes, 8000u);
    // A count line quotes the line it counts, so this text is found in six first lines and five
    // count lines: 11.
    EXPECT_EQ(log.count("Packet 50 dropped: background 5 is not 0 to 4"), 6 + 5);
    // At 875 a second, a ten-second period holds 8750 of this kind; one is written out, leaving
    // 8749 more for each of the five finished periods, while the sixth period's count is never
    // written.
    EXPECT_EQ(log.count("8749 more dropped as \"Handshake dropped: -1 is not a number a game draws"), 5)
        << "a quarter of ten seconds' packets, but the one told";
    EXPECT_FALSE(m_pGameInfo->m_bSidesElected);
    EXPECT_EQ(m_pGameInfo->m_nBackground, 1) << "dropped all the same";
}

TEST_F(PacketRouterTest, GameStatusFromThePeerActsOnTheMatch)
{
    struct Case {
        short status, value;
        int messages;
        bool paused, closed, left;
    };
    // Cases run in order on one match until one closes it: status 3 resumes the pause left by
    // status 1, and after 6 or 14 close the match the next case starts a new one.
    const Case cases[] = {
        {1, 0, 1, true, false, false},    {3, 0, 0, false, false, false},  {6, 0, 1, false, true, true},
        {12, 0, 1, false, false, false},  {13, 0, 1, false, false, false}, {14, 0, 1, false, true, true},
        {16, 23, 1, false, false, false}, {2, 0, 0, false, false, false},  {40, 0, 0, false, false, false},
    };
    KZPlayLayer* match = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        if (!match) {
            match = playingNetworkMatch();
        }
        ASSERT_NE(match, nullptr);
        auto packet = record<PT_GameStatus>(51);
        packet.status = c.status;
        packet.value = c.value;
        const unsigned before = queued();
        deliver(packet);
        // The friend's leaving drops the messages that waited before it.
        EXPECT_EQ(queued(), c.left ? 1u : before + c.messages);
        EXPECT_EQ(match->isConnectionPaused(), c.paused);
        EXPECT_EQ(m_pGameInfo->m_nNetworkGame, c.left ? 0 : 1);
        const float played = match->playTime;
        tick(5);
        EXPECT_EQ(match->playTime == played, c.closed || c.paused) << "the match stands";
        if (c.status == 6) {
            EXPECT_TRUE(g_topMessage->leavesOnHide()) << "message 8 returns to the main menu";
        }
        // Reset so that the next case, on this match or a new one, is a network game again after a
        // leaving status set it to 0.
        m_pGameInfo->m_nNetworkGame = 1;
        if (c.closed) {
            match = nullptr;
        }
    }
}

TEST_F(PacketRouterTest, PausesCountAndARestartRestartsTheRally)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    auto status = record<PT_GameStatus>(51);
    status.status = 1;
    deliver(status);
    // Pauses are counted: after two of them one resume leaves the match paused, and a second
    // resume is needed.
    deliver(status);
    status.status = 3;
    deliver(status);
    EXPECT_TRUE(match->isConnectionPaused()) << "two pauses, one resume";
    deliver(status);
    EXPECT_FALSE(match->isConnectionPaused());

    m_pGameInfo->m_bRallyOver = false;
    // Status 15 must clear this flag, so it is set first.
    match->ballLandedRight = true;
    status.status = 15;
    const unsigned before = queued();
    deliver(status);
    EXPECT_EQ(queued(), before + 1) << "message 13";
    EXPECT_TRUE(m_pGameInfo->m_bRallyOver);
    EXPECT_FALSE(match->ballLandedRight);
    // At 60 frames a second 0.48 s is 28.8 frames, so the restart, seen as the ball sprite's
    // opacity reaching 0, is expected between frames 28 and 31.
    const int restarted = framesUntil([&] { return match->ballSprite->getOpacity() == 0; }, 2);
    EXPECT_GE(restarted, 28) << "the rally starts again 0.48 s later";
    EXPECT_LE(restarted, 31);
}

TEST_F(PacketRouterTest, GameStatusSentActsHereToo)
{
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    // A status this side sends is also applied to its own match: pause, resume, the restart banner
    // and leaving.
    SendGameStatus(1, 0);
    EXPECT_TRUE(match->isConnectionPaused());
    SendGameStatus(3, 0);
    EXPECT_FALSE(match->isConnectionPaused());
    const unsigned before = queued();
    SendGameStatus(15, 0);
    EXPECT_EQ(queued(), before + 1);
    SendGameStatus(14, 0);
    EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 0);
    EXPECT_EQ(sentTypes(), (std::vector<int>{51, 51, 51, 51}));
    EXPECT_FALSE(goesToAnotherScreen()) << "the pause or finish layer leaves by itself";

    m_transport.packets.clear();
    // With the network game ended by 14, status 6 is not sent at all, yet it still leads to the
    // main menu.
    SendGameStatus(6, 0);
    EXPECT_TRUE(m_transport.packets.empty()) << "no network game: nothing sent";
    EXPECT_TRUE(goesToAnotherScreen()) << "but the main menu all the same";
    tick(30);
}

}  // namespace
