#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "game/online/platform/MPManager.h"
#include "game/online/platform/TEST.h"
#include "game/online/server/RoomHost.h"
#include "game/screens/MessageBox.h"
#include "game/screens/online/IncomingInvitesPopup.h"
#include "game/screens/online/InviteFriendsPopup.h"
#include "tests/game/online/RoomScreenFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The alert's tag, as the room screens put it up.
constexpr int kAlertTag = 6401;

// A room host on 127.0.0.1, the manager's client signed in as "Otto" and a
// friend's client signed in as "Mina".
class RoomScreensTest : public RoomScreenTest {
protected:
    void SetUp() override
    {
        RoomScreenTest::SetUp();
        std::string error;
        ASSERT_TRUE(m_host.Open("127.0.0.1", 0, &error)) << error;
        m_pFriend = new RoomClient();
        ASSERT_TRUE(m_pClient->signIn("127.0.0.1", m_host.getPort(), "Otto"));
        ASSERT_TRUE(m_pFriend->signIn("127.0.0.1", m_host.getPort(), "Mina"));
        ASSERT_TRUE(playUntil([&] { return m_pClient->isSignedIn() && m_pFriend->isSignedIn(); }));
    }
    void TearDown() override
    {
        m_pFriend->release();
        RoomScreenTest::TearDown();
    }

    // Frames of the game, with the host and both clients serviced, until
    // done() holds or the deadline passes.
    bool playUntil(const std::function<bool()>& done)
    {
        const auto end = Clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (Clock::now() > end) {
                return false;
            }
            m_host.Service(1);
            m_pClient->Service(1);
            m_pFriend->Service(1);
            tick();
        }
        return true;
    }

    bool active(RoomClient* client) const { return client->getRoom() && client->getRoom()->status == kRoomActive; }

    // Whether the box (design points) holds a pixel of the code's orange.
    bool showsOrange(const std::vector<uint8_t>& frame, int x0, int y0, int x1, int y1) const
    {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (pixel(frame, x, y, 0) > 170 && pixel(frame, x, y, 1) > 60 && pixel(frame, x, y, 1) < 130 &&
                    pixel(frame, x, y, 2) < 80) {
                    return true;
                }
            }
        }
        return false;
    }

    RoomHost m_host{3};
    RoomClient* m_pFriend = nullptr;
};

TEST_F(RoomScreensTest, TheInviteScreenShowsTheRoomsCode)
{
    std::string told;
    RoomAutoplay::shared().kind = RoomAutoplay::kInvite;
    RoomAutoplay::shared().codeShown = [&told](const std::string& code) { told = code; };
    manager()->startInvitationGameWithMinPlayers(2, 2);
    auto* popup = shown<InviteFriendsPopup>(InviteFriendsPopup::kTag);
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(playUntil([&] { return !popup->getShownCode().empty(); }));
    ASSERT_NE(nullptr, m_pClient->getRoom());
    EXPECT_EQ(m_pClient->getRoom()->code, popup->getShownCode());
    EXPECT_EQ(popup->getShownCode(), told);

    tick(20);
    const std::vector<uint8_t> frame = drawAndKeep("room-invite-friends.png");
    // The code stands big and orange in the middle of the panel.
    EXPECT_TRUE(showsOrange(frame, 330, 240, 630, 310));
    // Beside the panel the screen is dimmed: no orange there.
    EXPECT_FALSE(showsOrange(frame, 0, 0, 60, 640));

    // The friend joins by the code; the screen goes by itself.
    m_pFriend->lookUpCode(popup->getShownCode());
    ASSERT_TRUE(playUntil([&] {
        return !m_host.getServer().FindRoomByCode(told)->participants.empty() &&
               m_host.getServer().FindRoomByCode(told)->participants.size() == 2;
    }));
    m_pFriend->acceptInvitation(*m_pClient->getRoom());
    ASSERT_TRUE(playUntil([&] { return active(m_pClient) && active(m_pFriend); }));
    tick(2);
    EXPECT_EQ(nullptr, shown<InviteFriendsPopup>(InviteFriendsPopup::kTag));
    EXPECT_TRUE(IOS_TO_CPP::KZLeaderBoard::sharedInstance()->RoomPicked());
    EXPECT_EQ(1, KZGameInfo::sharedInstance()->m_nNetworkGame);
}

TEST_F(RoomScreensTest, TheIncomingScreenTakesSixLettersOnly)
{
    RoomInfo invitation;
    invitation.roomID = 3;
    invitation.code = "BBBBBB";
    invitation.creatorName = "Mina";
    IncomingInvitesPopup* popup = IncomingInvitesPopup::Present({invitation});
    ASSERT_NE(nullptr, popup);
    tick(20);
    gx::GXTextFieldTTF* field = popup->getCodeField();
    for (const char* typed : {"q", "w", "1", " ", "e", "r", "t", "y", "u"}) {
        field->insertText(typed, 1);
    }
    EXPECT_EQ("QWERTY", popup->getCode()) << "small letters as capitals, no digits, six at most";
    ASSERT_NE(nullptr, popup->getInvitationItem(0));
    EXPECT_EQ(nullptr, popup->getInvitationItem(1));
    const std::vector<uint8_t> frame = drawAndKeep("room-incoming-invites.png");
    EXPECT_TRUE(showsOrange(frame, 330, 240, 630, 310)) << "the typed code";

    popup->setCode("ABC");
    popup->JoinPressed(popup->getJoinItem());
    EXPECT_STREQ("A room code is six letters:", popup->getHint());
    // A code that names no game is said on the screen.
    popup->setCode("NOSUCH");
    popup->JoinPressed(popup->getJoinItem());
    ASSERT_TRUE(playUntil([&] { return std::string(popup->getHint()).find("NOSUCH") != std::string::npos; }));
}

// A click on a button of the incoming screen while the code is typed: the
// button answers, and the code field keeps the keys.
TEST_F(RoomScreensTest, TheIncomingScreensButtonsAnswerAClickWhileTheCodeIsTyped)
{
    IncomingInvitesPopup* popup = IncomingInvitesPopup::Present({});
    ASSERT_NE(nullptr, popup);
    tick(20);
    ASSERT_TRUE(m_pView->isKeyboardShown()) << "the code field takes the keys from the start";
    const auto clickOn = [this](gx::GXNode* item) {
        const gx::GXSize size = item->getContentSize();
        const gx::GXPoint middle = item->convertToWorldSpace(gx::GXPoint(size.width / 2, size.height / 2));
        const gx::GXPlatformTouch mouse = {gx::EAGLView::kMouseTouchIdentifier, middle.x, 640 - middle.y};
        m_pView->touchesBegan({mouse});
        m_pView->touchesEnded({mouse});
        tick();
    };
    m_pView->insertText("a");
    clickOn(popup->getJoinItem());
    EXPECT_STREQ("A room code is six letters:", popup->getHint()) << "Join answered";
    m_pView->insertText("b");
    EXPECT_EQ("AB", popup->getCode()) << "the field still takes the keys";

    clickOn(popup->getCloseItem());
    tick(2);
    EXPECT_EQ(nullptr, IncomingInvitesPopup::Shown()) << "Close answered";
    EXPECT_FALSE(m_pView->isKeyboardShown()) << "the keyboard went with the screen";
}

TEST_F(RoomScreensTest, SigningInWhenAskedGoesOnToTheGameAskedFor)
{
    m_pClient->signOut();
    RoomClient::SetServer("127.0.0.1", m_host.getPort());
    // Braces, not parentheses: the test framework's TEST is a macro.
    TEST{}.startRandom();
    tick();
    auto* alert = shown<MessageBox>(kAlertTag);
    ASSERT_NE(nullptr, alert);
    EXPECT_EQ(nullptr, shown<InviteFriendsPopup>(InviteFriendsPopup::kTag));
    // "Yes!"
    alert->MenuCallback(alert->getAcceptItem());
    ASSERT_TRUE(playUntil([&] { return shown<InviteFriendsPopup>(InviteFriendsPopup::kTag) != nullptr; }));
    EXPECT_TRUE(m_pClient->isSignedIn());
    RoomClient::SetServer("", 0);
}

TEST_F(RoomScreensTest, AutoplayJoinsAFriendsRoomByItsCode)
{
    m_pFriend->createInvitationRoom(2, 2);
    ASSERT_TRUE(playUntil([&] { return m_pFriend->getRoom() != nullptr; }));
    RoomAutoplay::shared().kind = RoomAutoplay::kCode;
    RoomAutoplay::shared().code = m_pFriend->getRoom()->code;
    manager()->startInvitationGameWithMinPlayers(2, 2);
    // The invite screen passes to the code screen, the code goes in, the
    // invitation question is answered, and the room starts.
    ASSERT_TRUE(playUntil([&] { return active(m_pClient) && active(m_pFriend); }));
    ASSERT_NE(nullptr, manager()->inviteRoom);
    EXPECT_EQ("Mina", manager()->inviteRoom->creatorName);
    EXPECT_EQ(m_pFriend->getRoom()->roomID, m_pClient->getRoom()->roomID);
    EXPECT_TRUE(IOS_TO_CPP::KZLeaderBoard::sharedInstance()->RoomPicked());
}

TEST_F(RoomScreensTest, AQuickMatchForTwoPairsWithOneOtherPlayer)
{
    RoomAutoplay::shared().kind = RoomAutoplay::kQuickMatch;
    manager()->startInvitationGameWithMinPlayers(2, 2);
    ASSERT_TRUE(
        playUntil([&] { return manager()->roomToTrack && manager()->roomToTrack->status == kRoomAutoMatching; }));
    // One other player wanted: a friend asking for exactly one is paired.
    m_pFriend->startQuickMatch(1, 1);
    ASSERT_TRUE(playUntil([&] { return active(m_pClient) && active(m_pFriend); }));
    tick(2);
    EXPECT_EQ(nullptr, shown<InviteFriendsPopup>(InviteFriendsPopup::kTag));

    // The game's packets reach the friend as sent; the manager sends nothing
    // once it has left.
    class Catcher : public RoomClient::RoomDelegate {
    public:
        void roomDidChangeStatus(RoomClient*, const RoomInfo&, int) override {}
        void participantDidChangeStatus(RoomClient*, const RoomInfo&, const std::string&, const std::string&,
                                        int) override
        {
        }
        void connectedSetDidChange(RoomClient*, const RoomInfo&, bool) override {}
        void roomDidFail(RoomClient*, const RoomInfo&, const std::string&) override {}
        void didReceiveData(RoomClient*, const RoomInfo&, const uint8_t* bytes, int length, const std::string&,
                            bool reliable) override
        {
            received.push_back({std::string(reinterpret_cast<const char*>(bytes), length), reliable});
        }
        void invitationReceived(RoomClient*, const RoomInfo&) override {}
        void launcherDidDisappear(RoomClient*) override {}
        std::vector<std::pair<std::string, bool>> received;
    } catcher;
    m_pFriend->setRoomDelegate(&catcher);
    // The room opened the match with its start header; the packet sent here
    // may overtake it, since the two go on different channels.
    const auto receivedOnce = [&](const std::string& bytes) {
        return std::count_if(catcher.received.begin(), catcher.received.end(),
                             [&](const auto& packet) { return packet.first == bytes; });
    };
    manager()->sendGameData("\x05\x06", 2, false);
    ASSERT_TRUE(playUntil([&] { return receivedOnce("\x05\x06") == 1; }));
    for (const auto& packet : catcher.received) {
        if (packet.first == "\x05\x06") {
            EXPECT_FALSE(packet.second) << "an unreliable packet goes unreliably";
        }
    }
    manager()->leaveRoom();
    manager()->sendGameData("\x07", 1, true);
    EXPECT_TRUE(playUntil([&] { return m_host.getServer().getRoomCount() == 1; }));
    EXPECT_EQ(0, receivedOnce("\x07")) << "nothing is sent after leaving";
}

}  // namespace
