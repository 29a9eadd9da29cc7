/*
 * Checks that each of the leaderboard object's two online requests opens the game's own pop-up on
 * the running scene, and that its cancel button takes the pop-up away. The check also covers the
 * leaderboard's networkType and hostType, which hold the request's values while the pop-up shows
 * and return to 0 after the cancel. The fixture points the peer picker at a free port on loopback
 * and puts back the default port and broadcast address afterwards. reset runs before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/online/NetLink.h"
#include "game/online/platform/GameCenterManager.h"
#include "game/online/platform/KZLeaderBoard.h"
#include "game/screens/online/MatchmakerPopup.h"
#include "game/screens/online/PeerPicker.h"
#include "tests/game/online/NetPopupFixture.h"
#include "tests/harness/GXChildOf.h"

namespace {

// The platform leaderboard's requests through the screens the program plugs
// in, over a bare screen of the game.
class OnlineScreensTest : public NetPopupTest {
protected:
    void SetUp() override
    {
        NetPopupTest::SetUp();
        const uint16_t port = freePort();
        ASSERT_NE(0, port);
        // The picker's LAN port is static, so each test takes a fresh free port and TearDown
        // restores kGamePort.
        PeerPicker::SetLanPort(port);
        // Tests send only to this machine.
        PeerPicker::SetBroadcastAddress("127.0.0.1");
        m_pLeaderBoard = KZLeaderBoard::sharedLeaderBoard();
        reset();
    }
    void TearDown() override
    {
        reset();
        PeerPicker::SetLanPort(NetLink::kGamePort);
        PeerPicker::SetBroadcastAddress("255.255.255.255");
        NetPopupTest::TearDown();
    }
    void reset()
    {
        GameCenterManager::sharedInstance()->setMatch(nullptr);
        // Runs the leaderboard's cancel handling with no picker at hand.
        m_pLeaderBoard->peerPickerControllerDidCancel(nullptr);
        m_pLeaderBoard->setCloseInfo(4);
    }

    KZLeaderBoard* m_pLeaderBoard = nullptr;
};

// Each request opens the game's pop-up over the screen; its cancel button
// takes the pop-up away with the request.
TEST_F(OnlineScreensTest, ThePickerAndTheMatchmakerAreTheGamesPopupsAndCancelTakesThemAway)
{
    const struct {
        const char* what;
        std::function<void()> request;
        // Finds the pop-up of the case's type among the scene's children.
        std::function<NetPopup*(gx::GXNode*)> popupOn;
        // Values the leaderboard holds while the pop-up shows: 2 and 0 for the picker, 1 and 1 for
        // the matchmaker.
        int networkType;
        int hostType;
    } cases[] = {
        {"peer picker", [this] { m_pLeaderBoard->startBlueTooth(); },
         [](gx::GXNode* scene) { return gx::test::childOf<PeerPicker>(scene); }, 2, 0},
        {"matchmaker", [this] { m_pLeaderBoard->startGameCenter(); },
         [](gx::GXNode* scene) { return gx::test::childOf<MatchmakerPopup>(scene); }, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.request();
        tickFor(0.5f);
        NetPopup* popup = c.popupOn(m_pDirector->getRunningScene());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(m_pLeaderBoard->networkType, c.networkType);
        EXPECT_EQ(m_pLeaderBoard->hostType, c.hostType);
        // Retained so its parent can still be read after cancel removes it, and released
        // afterwards.
        popup->retain();
        tapNode(popup->getCancelItem());
        EXPECT_EQ(popup->getParent(), nullptr) << "the cancelled pop-up goes";
        popup->release();
        EXPECT_EQ(m_pLeaderBoard->networkType, 0);
        EXPECT_EQ(m_pLeaderBoard->hostType, 0);
    }
}

}  // namespace
