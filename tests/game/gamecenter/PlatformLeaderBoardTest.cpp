/*
 * Exercises the platform-side leader board against real direct matches and peer sessions. A
 * KZTestTransport made in SetUp captures what leaves the bridge, so sentTypes can list the packet
 * types in send order. The state table runs each connection event from a prepared state and
 * compares the four values Connection gathers. Other tests cover the handshake order, leaving a
 * room, a failed send, the byte layout of a game status, an invitation waiting for the menu,
 * requests with no screens plugged in, score submission and a bad board number.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/online/DirectMatch.h"
#include "game/online/Leaderboards.h"
#include "game/online/PeerSession.h"
#include "game/online/ServiceNotices.h"
#include "game/online/URLOpener.h"
#include "game/online/platform/GameCenterScreens.h"
#include "game/online/platform/LeaderBoardScreens.h"
#include "game/online/platform/MPManager.h"
#include "tests/game/gamecenter/GameCenterFixture.h"
#include "tests/game/online/NetWait.h"
#include "tests/harness/GXLogCapture.h"

namespace {

class PlatformLeaderBoardTest : public GameCenterTest {
protected:
    void SetUp() override
    {
        GameCenterTest::SetUp();
        // Alive for the whole test, so every packet goes to it; it is reset before the fixture's
        // TearDown resets the connection.
        m_pTransport = std::make_unique<gx::test::KZTestTransport>();
    }
    void TearDown() override
    {
        m_pTransport.reset();
        GameCenterTest::TearDown();
    }
    // A match hosted on a free port that nobody joins: every send to it fails.
    DirectMatch* lonelyMatch()
    {
        std::string error;
        // Nobody joins, so any send to this match fails, which the failed-send and cancel cases
        // rely on.
        DirectMatch* match = DirectMatch::host(0, &error);
        EXPECT_NE(match, nullptr) << error;
        // Set on the shared manager, which the leader board sends through and matchCanceled
        // clears.
        GameCenterManager::sharedInstance()->setMatch(match);
        return match;
    }
    PeerSession* newSession() const
    {
        // A fresh peer-mode session on the game's session ID, for rows that need a connected peer
        // without the picker's own session.
        return PeerSession::create(KZLeaderBoard::kSessionID, "", PeerSession::kSessionModePeer);
    }
    std::vector<int> sentTypes() const
    {
        std::vector<int> types;
        for (const auto& packet : m_pTransport->packets) {
            // One entry per captured packet, in the order they were sent.
            types.push_back(packet.type());
        }
        return types;
    }

    std::unique_ptr<gx::test::KZTestTransport> m_pTransport;
};

// Each event of the connection from the state the game is in when it comes,
// and the four values it leaves.
TEST_F(PlatformLeaderBoardTest, TheConnectionFollowsItsStateTable)
{
    // Each row has a label, a before step that builds the starting state, the event itself, and
    // the transport, state, network type and host type expected afterwards.
    const struct {
        const char* event;
        std::function<void()> before;
        std::function<void()> event_;
        Connection after;
    } rows[] = {
        {"match started, as the menu chose the match",
         [this] { m_pGameInfo->m_nNetworkGame = 1; },
         [this] {
             m_pLeaderBoard->hostType = 1;
             m_pLeaderBoard->networkType = 1;
             m_pLeaderBoard->matchStarted();
         },
         {1, 5, 1, 1}},
        {"invitation during a peer session",
         [this] {
             // The picker's session is requested first, then a peer connects on another session,
             // so a peer game is running when the invitation arrives.
             m_pLeaderBoard->peerPickerControllerSessionForConnectionType(nullptr, 0);
             m_pGameInfo->m_nNetworkGame = 2;
             m_pLeaderBoard->peerPickerControllerDidConnectPeer(nullptr, "peer", newSession());
         },
         [this] {
             // The invitation is taken even with the menu not entered: the row expects a match
             // with host type 2.
             m_pGameInfo->m_bMenuEntered = false;
             m_pLeaderBoard->inviteReceived();
         },
         {1, 5, 1, 2}},
        {"peer connected, as the menu chose the peer session",
         [this] { m_pGameInfo->m_nNetworkGame = 2; },
         [this] {
             PeerSession* session = m_pLeaderBoard->peerPickerControllerSessionForConnectionType(nullptr, 0);
             m_pLeaderBoard->peerPickerControllerDidConnectPeer(nullptr, "peer", session);
         },
         {2, 5, 2, 1}},
        {"picker cancelled",
         [this] {
             m_pGameInfo->m_nNetworkGame = 2;
             m_pLeaderBoard->peerPickerControllerDidConnectPeer(nullptr, "peer", newSession());
         },
         [this] { m_pLeaderBoard->peerPickerControllerDidCancel(nullptr); },
         {0, 4, 0, 0}},
        {"closeConnection during a peer session",
         [this] {
             m_pGameInfo->m_nNetworkGame = 2;
             m_pLeaderBoard->peerPickerControllerDidConnectPeer(nullptr, "peer", newSession());
         },
         [this] { m_pLeaderBoard->closeConnection(); },
         {0, 4, 0, 0}},
        {"closeConnection during a match keeps the match's network type",
         [this] {
             // Closing during a match zeroes transport and host type but keeps networkType 1,
             // unlike the peer session rows, where it drops to 0.
             m_pGameInfo->m_nNetworkGame = 1;
             m_pLeaderBoard->networkType = 1;
             m_pLeaderBoard->matchStart();
         },
         [this] { m_pLeaderBoard->closeConnection(); },
         {0, 4, 1, 0}},
        {"closeConnection without a network game", [] {}, [this] { m_pLeaderBoard->closeConnection(); }, {0, 4, 0, 0}},
        {"matchCanceled",
         [this] {
             m_pGameInfo->m_nNetworkGame = 1;
             m_pLeaderBoard->networkType = 1;
             m_pLeaderBoard->hostType = 2;
             m_pLeaderBoard->matchStart();
             // The only row that sets a match on the shared manager, so the check after the loop
             // shows matchCanceled dropped it.
             lonelyMatch();
         },
         [this] { m_pLeaderBoard->matchCanceled(); },
         {0, 4, 1, 0}},
    };
    for (const auto& row : rows) {
        // Every row starts from the same cleared connection, whatever the previous row left
        // behind.
        resetConnection();
        row.before();
        row.event_();
        EXPECT_EQ(connection(), row.after) << row.event;
    }
    // resetConnection clears the match before each row and matchCanceled is the last row, so a
    // null match here can only come from matchCanceled.
    EXPECT_EQ(GameCenterManager::sharedInstance()->getMatch(), nullptr) << "matchCanceled drops the match";
}

TEST_F(PlatformLeaderBoardTest, APeerConnectedWhileThePeerSessionWasChosenSendsTheHandshakeThenTheStart)
{
    m_pGameInfo->m_nNetworkGame = 2;
    // Asking for the picker's session while the peer game is chosen, then connecting, sends type 2
    // and then type 1.
    PeerSession* session = m_pLeaderBoard->peerPickerControllerSessionForConnectionType(nullptr, 0);
    m_pLeaderBoard->peerPickerControllerDidConnectPeer(nullptr, "peer", session);
    EXPECT_EQ(sentTypes(), (std::vector<int>{2, 1}));
}

TEST_F(PlatformLeaderBoardTest, AMatchStartingWhileARoomIsOpenLeavesTheRoomFirst)
{
    // The room's game still runs.
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(IOS_TO_CPP::KZLeaderBoard::RoomTransport());
    m_pGameInfo->m_nNetworkGame = 1;
    m_pLeaderBoard->networkType = 1;
    m_pLeaderBoard->matchStarted();
    // Once matchStarted returns, the room route is no longer picked.
    EXPECT_FALSE(IOS_TO_CPP::KZLeaderBoard::sharedInstance()->RoomPicked());
    // Status 6 goes out over the new match before its start header.
    ASSERT_EQ(sentTypes(), (std::vector<int>{51, 1}));
    // The host type ends at 0, and the room manager forgets the room it tracked.
    EXPECT_EQ(connection(), (Connection{1, 5, 1, 0}));
    EXPECT_EQ(MPManager::sharedInstance()->roomToTrack, nullptr);
}

TEST_F(PlatformLeaderBoardTest, AFailedSendCancelsTheMatchAndTheNextIsRefused)
{
    gx::test::GXLogCapture log;
    m_pGameInfo->m_nNetworkGame = 1;
    m_pLeaderBoard->networkType = 1;
    lonelyMatch();
    const uint8_t packet[8] = {1, 0, 0, 0, 24, 0, 0, 0};
    // The first send fails on the lonely match, cancels it and leaves state 4 with networkType
    // kept at 1.
    EXPECT_FALSE(m_pLeaderBoard->sendData(packet, sizeof(packet)));
    EXPECT_TRUE(log.contains("Error sending data packet???"));
    EXPECT_EQ(GameCenterManager::sharedInstance()->getMatch(), nullptr);
    EXPECT_EQ(connection(), (Connection{0, 4, 1, 0}));
    // With the match gone, the second send is refused before any match is tried.
    EXPECT_FALSE(m_pLeaderBoard->sendData(packet, sizeof(packet)));
    EXPECT_TRUE(log.contains("Network status is not allowed"));
}

// What the other game of a direct match receives.
class ReceivedData : public DirectMatch::Delegate {
public:
    void matchDidReceiveData(DirectMatch*, const uint8_t* bytes, int length, const std::string&) override
    {
        messages.emplace_back(bytes, bytes + length);
    }
    // joined is true only while the last reported state is 1; any later state change sets it back
    // to false.
    void matchPlayerDidChangeState(DirectMatch*, const std::string&, int state) override { joined = state == 1; }
    void matchConnectionWithPlayerFailed(DirectMatch*, const std::string&, const std::string&) override {}
    void matchDidFailWithError(DirectMatch*, const std::string&) override {}

    std::vector<std::vector<uint8_t>> messages;
    bool joined = false;
};

TEST_F(PlatformLeaderBoardTest, AGameStatusMessageIsTwelveBytesWithItsThreeValuesInPlace)
{
    std::string error;
    DirectMatch* hosted = DirectMatch::host(0, &error);
    ASSERT_NE(hosted, nullptr) << error;
    GameCenterManager::sharedInstance()->setMatch(hosted);
    // The other side joins over loopback and gets its own delegate, so what arrives there can be
    // inspected.
    DirectMatch* other = DirectMatch::join("127.0.0.1", hosted->getPort(), &error);
    ASSERT_NE(other, nullptr) << error;
    // Retained here and released at the end, since the manager never holds this side.
    other->retain();
    ReceivedData received;
    other->setDelegate(&received);
    // Both ends must see the link before a status is sent: the joiner reports state 1 and the host
    // expects no more players.
    ASSERT_TRUE(
        RunFramesUntil([this] { tick(); }, [&] { return received.joined && hosted->expectedPlayerCount() == 0; }));
    m_pGameInfo->m_nNetworkGame = 1;
    m_pLeaderBoard->networkType = 1;
    // Each value uses distinct bytes so the layout shows: after four zero bytes come 0x0106,
    // 0x0203 and 0x0405, two bytes each, low byte first, twelve bytes in all.
    m_pLeaderBoard->SendGameStatus(0x0106, 0x0203, 0x0405);
    ASSERT_TRUE(RunFramesUntil([this] { tick(); }, [&] { return !received.messages.empty(); }));
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0x06, 0x01, 0, 0, 0x03, 0x02, 0x05, 0x04};
    EXPECT_EQ(received.messages[0], expected);
    other->disconnect();
    other->release();
}

TEST_F(PlatformLeaderBoardTest, AnInvitationWaitsForTheMenuThenOpensTheMatchmakerOnIt)
{
    m_pGameInfo->m_bMenuEntered = false;
    // The pending invitation is set before inviteReceived, which then waits on the menu flag
    // before acting on it.
    m_pLeaderBoard->pendingInvite = std::make_unique<MatchInvite>(MatchInvite{"127.0.0.1", 9});
    m_pLeaderBoard->inviteReceived();
    // 30 frames with the menu not entered leave the invitation pending.
    for (int frame = 0; frame < 30; ++frame) {
        tick();
    }
    EXPECT_NE(m_pLeaderBoard->pendingInvite, nullptr) << "still waiting for the menu";
    m_pGameInfo->m_bMenuEntered = true;
    // Within 7 frames of the menu being entered, the matchmaker takes the invitation, leaving a
    // match with host type 2.
    for (int frame = 0; frame < 7; ++frame) {
        tick();
    }
    EXPECT_EQ(m_pLeaderBoard->pendingInvite, nullptr) << "the matchmaker took it";
    EXPECT_EQ(connection(), (Connection{1, 5, 1, 2}));
}

// With no screens plugged in, each request ends as the player's cancel or
// close would, shows nothing and says so in one line.
TEST_F(PlatformLeaderBoardTest, WithoutScreensEachRequestEndsAsCancelledInOneLine)
{
    // The plug points are global, so the plugged screens are saved here and put back at the end
    // for the tests that follow.
    ServiceNotices* const notices = ServiceNotices::Plugged();
    LeaderBoardScreens* const boards = LeaderBoardScreens::Plugged();
    GameCenterScreens* const matchmaker = GameCenterScreens::Plugged();
    ServiceNotices::Plug(nullptr);
    LeaderBoardScreens::Plug(nullptr);
    GameCenterScreens::Plug(nullptr);
    const struct {
        const char* what;
        std::function<void()> request;
        const char* said;
        Connection after;
    } cases[] = {
        {"matchmaker", [this] { m_pLeaderBoard->startGameCenter(); }, "No screen shows the matchmaker", {0, 4, 0, 0}},
        {"peer picker",
         [this] {
             m_pGameInfo->m_nNetworkGame = 2;
             m_pLeaderBoard->startBlueTooth();
         },
         "No screen shows the picker",
         {0, 4, 0, 0}},
        {"boards", [this] { m_pLeaderBoard->showLeaderBoard(); }, "No screen shows the boards", {0, 4, 0, 0}},
        {"invitation banner",
         [this] {
             m_pGameInfo->m_bMenuEntered = false;
             m_pLeaderBoard->inviteReceived();
             // Unscheduling the delayed retry keeps it from running after this case; only the
             // immediate banner request counts.
             m_pDirector->getScheduler()->unscheduleSelector(
                 static_cast<gx::GXScheduleSelector>(&KZLeaderBoard::inviteAfterTime), m_pLeaderBoard);
         },
         "No screen shows the top message 1",
         {1, 5, 1, 2}},
        {"rating page without a browser",
         [this] {
             // The opener fails only for this request and is then replaced by one that always
             // succeeds.
             URLOpener::setOpener([](const std::string&) { return false; });
             m_pLeaderBoard->rateThisApp();
             URLOpener::setOpener([](const std::string&) { return true; });
         },
         "No screen shows the notice nopage",
         {0, 4, 0, 0}},
    };
    gx::GXScene* screen = m_pDirector->getRunningScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetConnection();
        // Children are counted before each request, so any screen the request added would show in
        // the comparison.
        const unsigned int shown = screen->getChildrenCount();
        gx::test::GXLogCapture log;
        c.request();
        tick();
        // Exactly one line per request mentions a missing screen, so no request reports twice.
        EXPECT_EQ(log.count("No screen"), 1);
        EXPECT_TRUE(log.contains(c.said));
        EXPECT_EQ(screen->getChildrenCount(), shown) << "nothing is shown";
        EXPECT_EQ(connection(), c.after);
    }
    ServiceNotices::Plug(notices);
    LeaderBoardScreens::Plug(boards);
    GameCenterScreens::Plug(matchmaker);
}

TEST_F(PlatformLeaderBoardTest, ScoresGoToTheBoardOfTheirTypeWrappingAndNeverBelowOne)
{
    LocalPlayer* player = LocalPlayer::localPlayer();
    // A signed-in player named Mira gives the scores a player ID; two frames let authentication
    // complete.
    player->setName("Mira");
    player->authenticate(nullptr);
    tick();
    tick();
    IOS_TO_CPP::KZLeaderBoard* bridge = IOS_TO_CPP::KZLeaderBoard::sharedInstance();
    // Board 5 keeps 12345 and the zero score on board 0 is dropped. Board 8 wraps round to board
    // 1, so each lands as asserted below.
    bridge->SubmitScore(12345, 5);
    bridge->SubmitScore(0, 0);
    bridge->SubmitScore(1, 8);
    for (int frame = 0; frame < 4; ++frame) {
        tick();
    }
    Leaderboards* boards = Leaderboards::sharedLeaderboards();
    ASSERT_EQ(boards->scoresOf("BRV_LEADER_ITEM_TOURWINS").size(), 1u);
    EXPECT_EQ(boards->scoresOf("BRV_LEADER_ITEM_TOURWINS")[0].value, 12345);
    EXPECT_TRUE(boards->scoresOf("BRV_LEADER_ITEM_ARCWINS").empty()) << "a score of 0 is dropped";
    ASSERT_EQ(boards->scoresOf("BRV_LEADER_ITEM_MULPWINS").size(), 1u) << "8 is board 1";
    // Another run reads what this one wrote.
    Leaderboards again(files()->getWritablePath() + Leaderboards::kFileName);
    ASSERT_EQ(again.scoresOf("BRV_LEADER_ITEM_TOURWINS").size(), 1u);
    EXPECT_EQ(again.scoresOf("BRV_LEADER_ITEM_TOURWINS")[0].playerID, "Mira");
}

TEST_F(PlatformLeaderBoardTest, ANegativeBoardIsLoggedAndDropped)
{
    gx::test::GXLogCapture log;
    // A negative index gives an empty ID plus a log line, while 13 maps to the arena board.
    EXPECT_EQ(m_pLeaderBoard->getLeaderboardID(-1), "");
    EXPECT_TRUE(log.contains("There is no leaderboard -1"));
    EXPECT_EQ(m_pLeaderBoard->getLeaderboardID(13), "BRV_LEADER_ITEM_ARENAWINS");
}

}  // namespace
