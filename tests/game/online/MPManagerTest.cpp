/*
 * Drives the multiplayer manager through room and participant status callbacks, sending,
 * invitations and sign-in prompts. The checks cover log lines, alerts, the game info's network
 * flag, the tracked room and the lobby delegate's call counts. RoomScreenTest supplies manager(),
 * m_pClient, the director, tick and shown<>. Alerts appear only after a tick, and scene changes
 * are given 30 ticks. One test unplugs RoomScreens and restores it at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXApplicationProtocol.h"
#include "game/online/platform/LobbyViewController.h"
#include "game/online/platform/MPManager.h"
#include "game/online/platform/RoomScreens.h"
#include "game/online/platform/TEST.h"
#include "game/screens/MessageBox.h"
#include "game/screens/online/IncomingInvitesPopup.h"
#include "game/screens/online/InviteFriendsPopup.h"
#include "game/shell/KZUtils.h"
#include "tests/game/online/RoomScreenFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

// The alert's tag, as the room screens put it up.
constexpr int kAlertTag = 6401;

// Counts each lobby callback so a test can check how often the manager reported ready or
// cancelled.
class Lobby : public MPLobbyDelegate {
public:
    void readyToStartMultiPlayerGame() override { ++ready; }
    void multiPlayerGameWasCanceled() override { ++cancelled; }
    int ready = 0;
    int cancelled = 0;
};

class MPManagerTest : public RoomScreenTest {
protected:
    // Every room has the same id, code and creator, so the invitation text ("Mina ...") and the
    // kept code ("QWERTY") are fixed; only the status varies.
    RoomInfo room(int status)
    {
        RoomInfo info;
        info.roomID = 5;
        info.code = "QWERTY";
        info.status = status;
        info.creatorName = "Mina";
        return info;
    }
    Lobby m_lobby;
};

TEST_F(MPManagerTest, RoomStatusesActAsTheTableSays)
{
    manager()->lobbyDelegate = &m_lobby;
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    struct Case {
        int status;
        const char* log;
    };
    // Statuses 0 to 2 only log, and a value outside the table is logged with its number; none of
    // them starts a game.
    const Case cases[] = {
        {0, "RoomStatusInviting! Waiting for invites to get accepted"},
        {1, "RoomStatusConnecting"},
        {2, "RoomStatusAutoMatching! Waiting for auto-matching to take place"},
        {9, "Unknown room status 9"},
    };
    for (const Case& test : cases) {
        gx::test::GXLogCapture log;
        manager()->roomDidChangeStatus(m_pClient, room(test.status), test.status);
        EXPECT_TRUE(log.contains(test.log)) << test.status;
    }
    // The room kept by the auto-matching case (status 2) is still tracked after the unknown status
    // 9 that follows it.
    ASSERT_NE(nullptr, manager()->roomToTrack) << "auto-matching keeps the room";
    EXPECT_FALSE(IOS_TO_CPP::KZLeaderBoard::sharedInstance()->RoomPicked());
    EXPECT_EQ(0, m_lobby.ready);

    // Status 3 starts the game: the room is picked, the network flag becomes 1 and the lobby hears
    // ready exactly once.
    manager()->roomDidChangeStatus(m_pClient, room(3), 3);
    EXPECT_TRUE(IOS_TO_CPP::KZLeaderBoard::sharedInstance()->RoomPicked());
    EXPECT_EQ(1, gameInfo->m_nNetworkGame);
    EXPECT_EQ(1, m_lobby.ready);
    ASSERT_NE(nullptr, manager()->roomToTrack);
    EXPECT_EQ(3, manager()->roomToTrack->status);

    // Deleted: the room is left (the game ends here), the lobby hears of it
    // and the room is forgotten.
    manager()->roomToTrack->status = 3;
    // Status 4 takes the tracked room from 3 to deleted, which leaves the game and forgets the
    // room.
    manager()->roomDidChangeStatus(m_pClient, room(4), 4);
    EXPECT_EQ(0, gameInfo->m_nNetworkGame);
    EXPECT_EQ(1, m_lobby.cancelled);
    EXPECT_EQ(nullptr, manager()->roomToTrack);
}

TEST_F(MPManagerTest, NothingIsSentBeforeTheRoomIsActive)
{
    gx::test::GXLogCapture log;
    // With no tracked room the send returns before logging anything.
    manager()->sendGameData("\x01", 1, true);
    EXPECT_TRUE(log.lines().empty()) << "no room, not even a log line";
    manager()->roomToTrack = std::make_shared<RoomInfo>(room(2));
    manager()->sendGameData("\x01", 1, true);
    // At status 2 the send logs the room status it checked and goes no further.
    EXPECT_TRUE(log.contains("stat : : : : : [2]"));
    EXPECT_FALSE(log.contains("ERROR")) << "the client was never asked to send";
}

TEST_F(MPManagerTest, ADeclinedOrLeftParticipantEndsTheGameOnce)
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    // Both participant statuses 2 and 3 end the game the same way, so each runs with a freshly
    // tracked active room and the network flag set.
    for (const int status : {2, 3}) {
        SCOPED_TRACE(status);
        gameInfo->m_nNetworkGame = 1;
        manager()->roomToTrack = std::make_shared<RoomInfo>(room(3));
        gx::GXScene* before = m_pDirector->getRunningScene();
        manager()->participantDidChangeStatus(m_pClient, room(3), "P2", "Otto", status);
        EXPECT_EQ(0, gameInfo->m_nNetworkGame);
        // The tracked room is kept but marked deleted (4), which the second leave below depends
        // on.
        EXPECT_EQ(4, manager()->roomToTrack->status);
        // The main menu comes back.
        tick(30);
        // After 30 ticks the scene transition to the main menu has finished.
        gx::GXScene* menu = m_pDirector->getRunningScene();
        EXPECT_NE(before, menu);

        // Leaving twice: the second finds the room deleted and does nothing more.
        gameInfo->m_nNetworkGame = 1;
        gx::test::GXLogCapture log;
        manager()->leaveRoom();
        EXPECT_TRUE(log.contains("I will leave room..."));
        tick(30);
        // The flag set back to 1 stays 1, which shows the second leave did not end a game again.
        EXPECT_EQ(1, gameInfo->m_nNetworkGame);
        EXPECT_EQ(menu, m_pDirector->getRunningScene());
    }
}

TEST_F(MPManagerTest, AParticipantStatusOutsideTheTableIsLoggedAsUnknown)
{
    gx::test::GXLogCapture log;
    // Negative, just past the table and the byte maximum: each is logged as Unknown, three lines
    // in all.
    for (const int status : {-1, 5, 255}) {
        manager()->participantDidChangeStatus(m_pClient, room(3), "P2", "Otto", status);
    }
    manager()->participantDidChangeStatus(m_pClient, room(3), "P2", "Otto", 4);
    int unknown = 0;
    for (const std::string& line : log.lines()) {
        unknown += line.find("status changed to Unknown") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(3, unknown);
    EXPECT_TRUE(log.contains("status changed to Connection Made"));
}

TEST_F(MPManagerTest, AnInvitationAsksTheIncomingInvitationQuestion)
{
    gx::test::GXLogCapture log;
    // The invitation's room is kept as inviteRoom, and the alert shows only after the tick.
    manager()->invitationReceived(m_pClient, room(0));
    tick();
    ASSERT_NE(nullptr, manager()->inviteRoom);
    EXPECT_EQ("QWERTY", manager()->inviteRoom->code);
    EXPECT_TRUE(log.contains("I received an invite from our room..."));
    auto* alert = shown<MessageBox>(kAlertTag);
    ASSERT_NE(nullptr, alert);
    EXPECT_STREQ("Incoming invitation!", alert->getTitle());
    EXPECT_STREQ("Mina is challenging you to a game!", alert->getText());
    // "Cancle": nothing joins, no waiting screen.
    manager()->alertView(0);
    EXPECT_EQ(nullptr, shown<InviteFriendsPopup>(InviteFriendsPopup::kTag));
}

TEST_F(MPManagerTest, AnInvitationAsksInKoreanOnAKoreanDevice)
{
    g_language = gx::kLanguageKorean;
    manager()->invitationReceived(m_pClient, room(0));
    tick();
    auto* alert = shown<MessageBox>(kAlertTag);
    // The language is reset before any ASSERT can return, so a failure does not leave Korean set
    // for later tests.
    g_language = 0;
    ASSERT_NE(nullptr, alert);
    EXPECT_STREQ("초대가 왔어요!", alert->getTitle());
    EXPECT_STREQ("Mina 님이 같이 놀자고 해요!", alert->getText());
    manager()->alertView(0);
}

TEST_F(MPManagerTest, StartRandomSignedOutAsksToSignInAndStartsNothing)
{
    ASSERT_FALSE(m_pClient->isSignedIn());
    // Braces, not parentheses: the test framework's TEST is a macro.
    TEST{}.startRandom();
    tick();
    auto* alert = shown<MessageBox>(kAlertTag);
    ASSERT_NE(nullptr, alert);
    EXPECT_STREQ("Sign in?", alert->getTitle());
    // The service has a name a player knows, whether or not a room host was given.
    EXPECT_NE(std::string(alert->getText()).find("the Brimvale games service."), std::string::npos) << alert->getText();
    // No empty parentheses, so a missing room host leaves no "()" in the text.
    EXPECT_EQ(std::string(alert->getText()).find("()"), std::string::npos) << alert->getText();
    EXPECT_EQ(nullptr, shown<InviteFriendsPopup>(InviteFriendsPopup::kTag));
    // "No" leaves everything as it was.
    alert->MenuCallback(alert->getCancelItem());
    tick(30);
    EXPECT_EQ(nullptr, shown<MessageBox>(kAlertTag));
    EXPECT_FALSE(m_pClient->isSignedIn());
    EXPECT_FALSE(LobbyViewController::sharedInstance()->currentlySigningIn);
    EXPECT_TRUE(TEST::is64bitHardware());
}

// With no screens plugged in, the room is left as the room screen's close
// button would leave it, and every question is answered no; nothing is shown
// and one line says so.
TEST_F(MPManagerTest, WithoutScreensTheRoomIsLeftAndEveryQuestionAnsweredNo)
{
    RoomScreens* const plugged = RoomScreens::Plugged();
    RoomScreens::Plug(nullptr);
    // Room screens cancel the lobby once; an invitation or sign-in question answered no leaves the
    // lobby untouched.
    const struct {
        const char* what;
        std::function<void()> request;
        const char* said;
        int lobbyCancelled;
    } cases[] = {
        {"quick match", [] { manager()->startQuickMatchGameWithTotalPlayers(2); }, "No screen shows the room", 1},
        {"invitation room", [] { manager()->startInvitationGameWithMinPlayers(2, 2); }, "No screen shows the room", 1},
        {"incoming invitations", [] { manager()->showIncomingInvitesScreen(); }, "No screen shows the invitations", 1},
        {"an invitation", [this] { manager()->invitationReceived(m_pClient, room(0)); }, "taken as declined", 0},
        // Last: the lobby's first use makes it the manager's lobby.
        {"sign-in", [] { TEST{}.startRandom(); }, "taken to say no", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh lobby per case, so the cancelled count belongs to that case alone.
        m_lobby = Lobby();
        manager()->lobbyDelegate = &m_lobby;
        gx::test::GXLogCapture log;
        c.request();
        tick();
        // Exactly one "No screen" line per request.
        EXPECT_EQ(log.count("No screen"), 1);
        EXPECT_TRUE(log.contains(c.said));
        EXPECT_EQ(m_lobby.cancelled, c.lobbyCancelled);
        EXPECT_EQ(nullptr, shown<MessageBox>(kAlertTag));
        EXPECT_EQ(nullptr, shown<InviteFriendsPopup>(InviteFriendsPopup::kTag));
        EXPECT_EQ(nullptr, shown<IncomingInvitesPopup>(IncomingInvitesPopup::kTag));
    }
    // After every case, including the invitation that would join a room, the client holds no room.
    EXPECT_EQ(nullptr, m_pClient->getRoom()) << "no room is kept";
    // Puts back the screens saved at the start, so later tests see them.
    RoomScreens::Plug(plugged);
}

TEST_F(MPManagerTest, ReadyWithTheLobbyOffScreenDoesNothing)
{
    gx::test::GXLogCapture log;
    // With the lobby off screen, both callbacks return without even a log line.
    LobbyViewController::sharedInstance()->readyToStartMultiPlayerGame();
    LobbyViewController::sharedInstance()->multiPlayerGameWasCanceled();
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
