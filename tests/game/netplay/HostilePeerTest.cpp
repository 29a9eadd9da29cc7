#include <algorithm>
#include <string>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "game/screens/KZFinishLayer.h"
#include "game/screens/KZPauseLayer.h"
#include "game/screens/TopMessage.h"
#include "game/shell/KZUserInfo.h"
#include "tests/game/netplay/NetMatchFixture.h"
#include "tests/harness/GXChildOf.h"
#include "tests/harness/GXLogCapture.h"

// Packets that are well formed but arrive in an order, at a time or from a
// side the match does not expect, played through a real match: none may stop
// the program, freeze the match for good or decide its result.

namespace {

enum class Do {
    Restart,       // the left-hand device's 47
    PeerPause,     // game status 1 from the peer
    PeerResume,    // game status 3 from the peer
    OwnPause,      // this application resigns active
    OwnResume,     // and becomes active again
    OverlayOpen,   // the player presses pause
    OverlayClose,  // and resume on the overlay
    PeerRestart,   // game status 15 from the peer
    Request,       // the peer asks for a special while this side is busy
    End,           // 44 with the peer's own score, this side's score, the clock
    Sudden,        // 45 likewise
    PeerReady,     // 6
    ClockOut,      // this side's own clock has run out
    Wait,          // seconds of match time
    Held,          // the match stands, and no rally restart has run
    Runs,          // the match runs
    Restarted,     // the rally restart has run
};

struct Step {
    Do what;
    float a = 0, b = 0, c = 0;
};

struct Case {
    const char* what;
    int position;
    // This side waits in the ready poll between two rallies when the script starts.
    bool readyPoll;
    std::vector<Step> script;
    // The line each dropped packet leaves, once; null when nothing is dropped.
    const char* dropped;
    bool finishShown;
    int wins;
    bool leftMatch;
};

// A restart sets this; the match never counts so far by itself.
constexpr int kSentinel = 777;

class HostilePeerTest : public NetMatchTest {
protected:
    void SetUp() override
    {
        NetMatchTest::SetUp();
        TopMessage::SetShowObserver([this](int number) { m_messages.push_back(number); });
    }
    void TearDown() override
    {
        TopMessage::SetShowObserver(nullptr);
        // The banner lives for the whole program: a match that begins, as the
        // next test's does, no longer takes it back to the main menu.
        if (g_topMessage && g_topMessage->leavesOnHide()) {
            g_topMessage->ShowMessage(2);
        }
        m_pDirector->setSkipDraw(false);
        NetMatchTest::TearDown();
    }

    static void status(short value)
    {
        auto packet = record<PT_GameStatus>(51);
        packet.status = value;
        deliver(packet);
    }
    static void scores(short type, float peer, float own, float clock)
    {
        auto packet = record<PT_ScoreInfo>(type);
        packet.ownScore = static_cast<int>(peer);
        packet.otherScore = static_cast<int>(own);
        packet.remainTime = clock;
        deliver(packet);
    }
    void request(KZPlayLayer* match)
    {
        auto packet = record<PT_BallAndMoveInfo>(23);
        KZMonster* remote = match->GetMonster(1);
        remote->specialStyle = 0;
        packet.move.position = remote->getPosition();
        packet.move.walkType = KZE_MWALK_STOP;
        packet.ball.position = match->ballBody->GetPosition();
        // This side's own request waits: the peer's is tried again later.
        match->specialRequestState = 1;
        deliver(packet);
    }
    bool runs(KZPlayLayer* match)
    {
        const float before = match->playTime;
        tick(3);
        return match->playTime != before;
    }

    // The right-hand device between two rallies: the left's restart came,
    // this side served and said it is ready, the peer has not yet.
    KZPlayLayer* waitingInReadyPoll(int position)
    {
        KZPlayLayer* match = playingNetworkMatch(position, position == 1 ? 0 : 1, position == 1 ? 1 : 0);
        if (!match) {
            return nullptr;
        }
        m_pGameInfo->m_nScore[0] = 3;
        m_pGameInfo->m_nScore[1] = 2;
        // Past the first rally, which the ready banner opened.
        m_pGameInfo->m_bGoShown = true;
        m_pGameInfo->m_bReady[1] = false;
        m_pGameInfo->m_bRallyOver = true;
        match->StartMatch();
        tick(2);
        return match;
    }

    void play(KZPlayLayer* match, const Step& step)
    {
        switch (step.what) {
        case Do::Restart:
            match->networkStartCounter = kSentinel;
            deliverHeader(47);
            break;
        case Do::PeerPause:
            status(1);
            break;
        case Do::PeerResume:
            status(3);
            break;
        case Do::OwnPause:
            SendGameStatus(1, 0);
            break;
        case Do::OwnResume:
            SendGameStatus(3, 0);
            break;
        case Do::OverlayOpen:
            match->PauseButtonPressed(nullptr);
            tick(40);
            break;
        case Do::OverlayClose:
            if (KZPauseLayer* pause = gx::test::childOf<KZPauseLayer>(match)) {
                pause->MenuCallback(pause->resumeItem);
            }
            tick(20);
            break;
        case Do::PeerRestart:
            match->networkStartCounter = kSentinel;
            status(15);
            break;
        case Do::Request:
            request(match);
            break;
        case Do::End:
            scores(44, step.a, step.b, step.c);
            break;
        case Do::Sudden:
            scores(45, step.a, step.b, step.c);
            break;
        case Do::PeerReady:
            deliverHeader(6);
            break;
        case Do::ClockOut:
            m_pGameInfo->m_fRemainTime = 0;
            break;
        case Do::Wait:
            tick(static_cast<int>(step.a * 60));
            break;
        case Do::Held:
            EXPECT_FALSE(runs(match)) << "a pause holds the match";
            EXPECT_EQ(match->networkStartCounter, kSentinel) << "no rally restarts under a pause";
            break;
        case Do::Runs:
            EXPECT_TRUE(runs(match));
            break;
        case Do::Restarted:
            EXPECT_NE(match->networkStartCounter, kSentinel);
            break;
        }
    }

    std::vector<int> m_messages;
};

TEST_F(HostilePeerTest, NoPacketSequenceStopsFreezesOrDecidesTheMatch)
{
    const Case cases[] = {
        {"47, the peer's pause, 47",
         1,
         false,
         {{Do::Restart},
          {Do::PeerPause},
          {Do::Restart},
          {Do::Wait, 2},
          {Do::Held},
          {Do::PeerResume},
          {Do::Wait, 1},
          {Do::Restarted},
          {Do::Runs}},
         nullptr,
         false,
         0,
         false},
        {"47, this side's pause, status 15",
         2,
         false,
         {{Do::Restart},
          {Do::OwnPause},
          {Do::PeerRestart},
          {Do::Wait, 2},
          {Do::Held},
          {Do::OwnResume},
          {Do::Wait, 1},
          {Do::Restarted},
          {Do::Runs}},
         nullptr,
         false,
         0,
         false},
        {"a waiting special request, the peer's pause, a second request",
         1,
         false,
         {{Do::Request}, {Do::PeerPause}, {Do::Request}, {Do::Wait, 1}, {Do::PeerResume}, {Do::Wait, 2}, {Do::Runs}},
         nullptr,
         false,
         0,
         false},
        {"a waiting special request, this side's pause, status 15",
         2,
         false,
         {{Do::Request},
          {Do::OverlayOpen},
          {Do::PeerRestart},
          {Do::Wait, 2},
          {Do::Held},
          {Do::OverlayClose},
          {Do::Wait, 1},
          {Do::Restarted},
          {Do::Runs}},
         nullptr,
         false,
         0,
         false},
        {"an end from the right-hand side",
         1,
         false,
         {{Do::End, 0, 5, 0}, {Do::Wait, 2}, {Do::Runs}},
         "Packet 44 dropped: only the left-hand side ends the match",
         false,
         0,
         false},
        {"a sudden death from the right-hand side",
         1,
         false,
         {{Do::Sudden, 0, 0, 0}, {Do::Wait, 1}, {Do::Runs}},
         "Packet 45 dropped: only the left-hand side ends the match",
         false,
         0,
         false},
        {"an end with 999 : 0",
         2,
         false,
         {{Do::ClockOut}, {Do::End, 0, 999, 0}, {Do::Wait, 2}, {Do::Runs}},
         "Packet 44 dropped: it gives this side 999 points in a rally",
         false,
         0,
         false},
        {"an end with the clock still running",
         2,
         false,
         {{Do::End, 0, 1, 30}, {Do::Wait, 2}, {Do::Runs}},
         "Packet 44 dropped: the clock shows 30.0 s",
         false,
         0,
         false},
        {"an end on equal scores",
         2,
         false,
         {{Do::ClockOut}, {Do::End, 0, 0, 0}, {Do::Wait, 2}, {Do::Runs}},
         "Packet 44 dropped: an end needs a winner",
         false,
         0,
         false},
        {"a sudden death on unequal scores",
         2,
         false,
         {{Do::ClockOut}, {Do::Sudden, 1, 0, 0}, {Do::Wait, 2}, {Do::Runs}},
         "Packet 45 dropped: a sudden death needs equal scores",
         false,
         0,
         false},
        {"a second end after the first",
         2,
         false,
         {{Do::ClockOut}, {Do::End, 0, 1, 0}, {Do::End, 0, 1, 0}, {Do::Wait, 3}},
         "Packet 44 dropped: the match has already ended",
         true,
         1,
         false},
        {"a pause of the peer's and one of this side's, this side's ends first",
         1,
         false,
         {{Do::PeerPause}, {Do::OverlayOpen}, {Do::OverlayClose}, {Do::Held}, {Do::PeerResume}, {Do::Runs}},
         nullptr,
         false,
         0,
         false},
        {"a pause of this side's and one of the peer's, the peer's ends first",
         2,
         false,
         {{Do::OverlayOpen}, {Do::PeerPause}, {Do::PeerResume}, {Do::Held}, {Do::OverlayClose}, {Do::Runs}},
         nullptr,
         false,
         0,
         false},
        {"this side inactive while the peer pauses",
         1,
         false,
         {{Do::OwnPause}, {Do::PeerPause}, {Do::OwnResume}, {Do::Held}, {Do::PeerResume}, {Do::Runs}},
         nullptr,
         false,
         0,
         false},
        {"a resume the peer never paused for",
         1,
         false,
         {{Do::OverlayOpen}, {Do::PeerResume}, {Do::Held}, {Do::OverlayClose}, {Do::Runs}},
         "Packet 51 dropped: the peer resumes a pause it does not hold",
         false,
         0,
         false},
        {"the end during the right-hand device's ready poll, then the peer's ready",
         2,
         true,
         {{Do::ClockOut}, {Do::End, 2, 3, 0}, {Do::PeerReady}, {Do::Wait, 3}},
         nullptr,
         true,
         1,
         false},
        {"the end during the ready poll after the peer's ready",
         2,
         true,
         {{Do::PeerReady}, {Do::ClockOut}, {Do::End, 2, 3, 0}, {Do::Wait, 3}},
         nullptr,
         true,
         1,
         false},
        {"the clock ends the match on the left during its ready poll",
         1,
         true,
         {{Do::Wait, 0.1f}, {Do::PeerReady}, {Do::Wait, 3}},
         nullptr,
         true,
         1,
         false},
        // Last: the banner it leaves takes the game back to the main menu.
        {"the peer's pause held 61 s",
         1,
         false,
         {{Do::PeerPause}, {Do::Wait, 59}, {Do::Held}, {Do::Wait, 2}, {Do::Wait, 5}},
         nullptr,
         false,
         0,
         true},
    };
    m_pDirector->setSkipDraw(true);
    KZUserInfo* user = KZUserInfo::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case tells its drop, whatever kind the case before dropped.
        nextDropPeriod();
        KZPlayLayer* match = c.readyPoll
                                 ? waitingInReadyPoll(c.position)
                                 : playingNetworkMatch(c.position, c.position == 1 ? 0 : 1, c.position == 1 ? 1 : 0);
        ASSERT_NE(match, nullptr);
        // Kept past a return to the main menu, to be looked at.
        match->retain();
        if (c.readyPoll && c.position == 1) {
            // The left-hand clock runs out while it waits for the peer.
            m_pGameInfo->m_fRemainTime = 0.05f;
        }
        match->networkStartCounter = kSentinel;
        m_messages.clear();
        const int wins = user->m_nWin;
        const int losses = user->m_nLose;
        gx::test::GXLogCapture log;
        for (const Step& step : c.script) {
            play(match, step);
        }
        EXPECT_EQ(gx::test::childOf<KZFinishLayer>(match) != nullptr, c.finishShown);
        EXPECT_EQ(user->m_nWin - wins, c.wins) << "a win is credited once, or not at all";
        EXPECT_EQ(user->m_nLose, losses);
        EXPECT_EQ(m_pGameInfo->m_nNetworkGame == 0, c.leftMatch);
        if (c.leftMatch) {
            EXPECT_NE(std::find(m_messages.begin(), m_messages.end(), 8), m_messages.end())
                << "\"Your friend has gone away.\"";
            EXPECT_FALSE(match->isRunning()) << "back to the main menu once the message has gone";
        }
        if (c.dropped) {
            const auto& lines = log.lines();
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return line.find(c.dropped) != std::string::npos; }),
                      1)
                << c.dropped;
        }
        match->release();
        m_pGameInfo->m_nNetworkGame = 1;
    }
}

}  // namespace
