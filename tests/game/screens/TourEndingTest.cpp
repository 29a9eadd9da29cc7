/*
 * Checks the tournament ending: the podium, the reward for the player's place, the gem animation
 * that pays it, the video panel, the rating offer and leaving for the main menu. endWithPlace
 * seeds the random generator and draws a finished tournament in which entrant 12 is the player. It
 * puts that entrant at the wanted podium place, runs the tournament screen and records the coins
 * and win count before the ending, so tests can compare against them. Each case waits until the
 * podium exists before checking it, and moves time only through tick calls.
 */
#include "engine/menu_nodes/GXMenu.h"
#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/support/GXRandom.h"
#include "game/online/KZLeaderBoard.h"
#include "game/screens/MagicStone.h"
#include "game/screens/MessageBox.h"
#include "tests/game/screens/TourFixture.h"

// The ending as the layer that saw the final decided starts it.
class TourEndingTest : public TourTest {
protected:
    // A decided tournament in which the player took `place` (4 for fourth,
    // 8 for out in the quarter-finals), on a new screen that goes straight
    // to the podium.
    TourLayer* endWithPlace(int place)
    {
        gx::gxRandomSeed(4);
        const int mine = 12;
        // Four podium entrants in order of place. For place 4 or better the player's number takes
        // that spot; 8 leaves the player off the podium entirely.
        std::vector<int> podium = {0, 4, 8, 16};
        if (place <= 4) {
            podium[place - 1] = mine;
        }
        drawFinished(mine, podium);
        TourLayer* layer = runTour();
        // Coins and wins are read after the screen runs, so any payment the tests see comes from
        // the ending.
        m_nCoins = m_pUser->m_nCoin;
        m_nWins = m_pUser->m_nTourWinCount;
        return layer;
    }
    int m_nCoins = 0;
    int m_nWins = 0;
};

TEST_F(TourEndingTest, ThePodiumPaysThePlayersPlaceOnce)
{
    struct Case {
        int place;
        int paid;
        bool badge;
    } cases[] = {{1, 2000, true}, {2, 1200, true}, {3, 600, true}, {4, 0, false}, {8, 0, false}};
    // Portrait positions for first, second and third place; first stands in the middle and
    // highest.
    const gx::GXPoint points[3] = {{480, 302}, {343, 211}, {626, 155}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        TourLayer* layer = endWithPlace(c.place);
        ASSERT_TRUE(tickUntil([&] { return layer->m_pPodium != nullptr; }, 3)) << "the ending starts at once";
        if (c.badge) {
            EXPECT_EQ(layer->m_nMyPlace, c.place);
        }
        EXPECT_EQ(layer->m_nReward, c.paid);
        EXPECT_EQ(layer->m_pPlaceBadge != nullptr, c.badge);
        EXPECT_EQ(layer->m_pShareButton != nullptr, c.badge) << "sharing is for the podium";
        EXPECT_EQ(g_magicStone->getParent() == layer, c.badge) << "the counter comes in for a reward";
        EXPECT_EQ(layer->m_pVideoPanel, nullptr) << "recording is off";
        for (int place = 0; place < 3; ++place) {
            ASSERT_NE(layer->m_pPodiumPortraits[place], nullptr);
            EXPECT_FLOAT_EQ(layer->m_pPodiumPortraits[place]->getPositionX(), points[place].x);
            EXPECT_FLOAT_EQ(layer->m_pPodiumPortraits[place]->getPositionY(), points[place].y);
        }
        ASSERT_NE(layer->m_pParticles[0], nullptr);
        ASSERT_NE(layer->m_pParticles[1], nullptr);
        EXPECT_EQ(layer->m_pParticles[0]->getBlendFunc().src, static_cast<GLenum>(GL_ONE_MINUS_DST_COLOR));
        EXPECT_EQ(layer->m_pParticles[0]->getBlendFunc().dst, static_cast<GLenum>(GL_ONE));
        EXPECT_EQ(m_pUser->m_nTourWinCount, m_nWins + (c.place == 1 ? 1 : 0));
        if (c.place == 1) {
            // A win submits the new win count under leaderboard index 5.
            EXPECT_EQ(IOS_TO_CPP::KZLeaderBoard::sharedInstance()->GetSubmittedScore(5), m_nWins + 1);
        }
        // The payment waits for the gems: nothing has arrived after 2.5 s, and the full sum is
        // there by 5 s.
        tickFor(2.5f);
        EXPECT_EQ(m_pUser->m_nCoin, m_nCoins) << "not paid before the gems land";
        tickFor(2.5f);
        EXPECT_EQ(m_pUser->m_nCoin, m_nCoins + c.paid);
        EXPECT_TRUE(layer->m_bEndShown);
        EXPECT_EQ(layer->m_pRateButton->isVisible(), c.place == 1) << "the rating offer is for a champion";
        EXPECT_TRUE(heard("music:CM_Ending.mp3"));

        // Home leaves at once after the final, and pays nothing twice;
        // Enter stands for it.
        gx::GXTouchBindings* keys = gx::GXTouchBindings::sharedBindings();
        ASSERT_TRUE(keys->has(gx::GXTouchControl::kConfirm));
        const gx::GXPoint key = keys->pointOf(gx::GXTouchControl::kConfirm);
        // The confirm key's point is in 1024 by 768 units and is scaled to the 960 by 640 screen.
        // A point at 512, 384, for example, lands at 480, 320.
        tap(key.x * 960.0f / 1024.0f, key.y * 640.0f / 768.0f);
        EXPECT_EQ(childOf<MessageBox>(layer), nullptr);
        tickFor(0.7f);
        EXPECT_NE(runningLayer<KZMainLayer>(), nullptr);
        EXPECT_EQ(m_pUser->m_nCoin, m_nCoins + c.paid);
        EXPECT_EQ(m_pGameInfo->m_nTourState, -1) << "the main menu discards the tournament";
        // Game mode is set to 4 again before the next case builds its tournament.
        m_pGameInfo->m_nGameMode = 4;
    }
}

// Leaving the podium before the gems land still pays, once.
TEST_F(TourEndingTest, LeavingBeforeTheGemsLandStillPays)
{
    // Second place, which pays 1200.
    TourLayer* layer = endWithPlace(2);
    ASSERT_TRUE(tickUntil([&] { return layer->m_pPodium != nullptr; }, 3));
    // Half a second into the podium, before any gems land, the coins are still unchanged.
    tickFor(0.5f);
    EXPECT_EQ(m_pUser->m_nCoin, m_nCoins);
    // ShowEndMenu is called directly so the home button can be pressed before the gems land.
    layer->ShowEndMenu();
    layer->menuCallback(layer->m_pHomeButton);
    tickFor(0.7f);
    ASSERT_NE(runningLayer<KZMainLayer>(), nullptr);
    EXPECT_EQ(m_pUser->m_nCoin, m_nCoins + 1200);
    // Another 4 s covers the time the gem payment would have taken.
    tickFor(4.0f);
    EXPECT_EQ(m_pUser->m_nCoin, m_nCoins + 1200) << "exactly once";
}

TEST_F(TourEndingTest, TheVideoPanelNeedsRecordingAndNoNetworkGame)
{
    const struct {
        int recording, network;
        bool shown;
    } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "recording " << c.recording << ", network " << c.network);
        const bool shown = c.shown;
        m_pUser->m_nRecording = c.recording;
        m_pGameInfo->m_nNetworkGame = c.network;
        TourLayer* layer = endWithPlace(3);
        ASSERT_TRUE(tickUntil([&] { return layer->m_pPodium != nullptr; }, 3));
        EXPECT_EQ(layer->m_pVideoPanel != nullptr, shown);
        EXPECT_NE(layer->m_pShareButton, nullptr);
        if (shown) {
            tickFor(0.5f);
            EXPECT_FLOAT_EQ(layer->m_pVideoPanel->getPositionX(), 820) << "swung in";
        }
        // Each case ends by clearing the network flag and replacing the scene. It then ticks twice
        // so the old screen goes away, and resets the game information with mode 4 for the next
        // row.
        m_pGameInfo->m_nNetworkGame = 0;
        m_pDirector->replaceScene(gx::GXScene::create());
        tick();
        tick();
        m_pGameInfo->ResetGameInformation(true);
        m_pGameInfo->m_nGameMode = 4;
    }
}

TEST_F(TourEndingTest, TheRatingOfferPaysAnUnratedChampionOnce)
{
    TourLayer* layer = endWithPlace(1);
    // 5.5 s is past the 5 s by which the ending has been shown.
    tickFor(5.5f);
    ASSERT_TRUE(layer->m_pRateButton->isVisible());
    ASSERT_TRUE(layer->m_pRateButton->isEnabled());
    const int coins = m_pUser->m_nCoin;
    layer->menuCallback(layer->m_pRateButton);
    EXPECT_EQ(m_pUser->m_nCoin, coins + 3000);
    EXPECT_NE(m_pUser->IsAppRated(), 0);
    EXPECT_FALSE(layer->m_pRateButton->isVisible());
    // A second tap after rating pays nothing more and leaves the button lock released.
    layer->menuCallback(layer->m_pRateButton);
    EXPECT_EQ(m_pUser->m_nCoin, coins + 3000) << "once";
    EXPECT_FALSE(layer->m_bButtonLock);

    // A champion who has rated already is not asked again.
    m_pDirector->replaceScene(gx::GXScene::create());
    tick();
    tick();
    layer = endWithPlace(1);
    tickFor(5.5f);
    EXPECT_FALSE(layer->m_pRateButton->isVisible());
}
