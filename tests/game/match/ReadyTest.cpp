/*
 * Tests the Ready overlay over a match: which start banner it shows and where for each mode and
 * sub mode, how long Start takes until GO sets the remaining time to 90 and until play may begin,
 * a network start that waits for the peer's ready flag, the warning and sudden-death banners, and
 * that the banner really shows in a drawn frame. Each Ready goes onto the overlay layer of
 * MatchOverlayTest, and time moves in 1/60 s frames through advance and framesUntil.
 */
#include "game/match/Ready.h"

#include <cstdlib>

#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/match/OverlayFixture.h"
#include "tests/harness/KZTestTransport.h"

namespace {

class ReadyTest : public MatchOverlayTest {
protected:
    Ready* addReady()
    {
        Ready* ready = Ready::create();
        // Z order 16 on the overlay layer.
        m_pLayer->addChild(ready, 16);
        return ready;
    }
    // Seconds from now until GO sets the clock back to 90, and until play may start.
    void timeTheStart(Ready* ready, float* pGo, float* pPlay)
    {
        // Zeroed, so that its jump to 90 marks the GO frame.
        m_pGameInfo->m_fRemainTime = 0;
        ready->Start();
        // Each wait is capped at 5 s, 300 frames, and answers -1 if the condition never holds.
        const int go = framesUntil([this] { return m_pGameInfo->m_fRemainTime == 90.0f; }, 5);
        // Play is counted from GO, so the two add up to the time from Start: GO after 84 frames
        // gives 1.4 s, and 72 more frames give 2.6 s.
        const int play = framesUntil([this] { return m_pGameInfo->m_bGoShown; }, 5);
        *pGo = go / 60.0f;
        *pPlay = (go + play) / 60.0f;
    }
};

TEST_F(ReadyTest, TheBannerAndItsTimingFollowTheMode)
{
    struct Case {
        int mode, subMode;
        const char* banner;
        float bannerY;
        float go, play;
    };
    // Modes 1 and 3 with sub mode 0 take a second longer to reach GO; sub mode 0 also has its own
    // banner, 32 px higher. Sub mode 1 of mode 3 times like mode 0.
    const Case cases[] = {
        {0, -1, "ing_ready.png", 384, 1.4f, 2.6f},
        {1, -1, "ing_surv.png", 384, 2.4f, 3.6f},
        {3, 0, "ing_prac.png", 416, 2.4f, 3.6f},
        {3, 1, "ing_ready.png", 384, 1.4f, 2.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner + std::string(" mode ") + std::to_string(c.mode));
        // Reset for each case, so the flags the previous start left do not carry over.
        m_pGameInfo->ResetGameInformation(false);
        m_pGameInfo->m_nGameMode = c.mode;
        m_pGameInfo->m_nSubMode = c.subMode;
        Ready* ready = addReady();
        ASSERT_NE(ready->bannerSprites[1], nullptr);
        EXPECT_FLOAT_EQ(ready->bannerSprites[1]->getPositionY(), c.bannerY);
        EXPECT_FALSE(ready->bannerSprites[1]->isVisible());
        // The banner stays hidden until Start, however long the overlay has been on screen.
        advance(0.5f);
        float go = 0;
        float play = 0;
        timeTheStart(ready, &go, &play);
        // Within a frame and a half of the expected time.
        EXPECT_NEAR(go, c.go, 1.5f / 60) << "GO resets the clock to 90";
        EXPECT_NEAR(play, c.play, 1.5f / 60) << "play starts when GO has gone";
        EXPECT_EQ(ready->bannerSprites[0], nullptr) << "outside the tutorial the images go with the first GO";
        EXPECT_EQ(ready->goSprite, nullptr);
        // A second start after the images have been freed must not fail; three seconds later only
        // the hidden stroke bar is left.
        ready->Start();
        advance(3);
        EXPECT_EQ(ready->getChildrenCount(), 1u) << "a second start has nothing left to show";
        EXPECT_FALSE(ready->strokeBar->isVisible()) << "only the stroke bar stays, hidden, for a sudden death";
        ready->removeFromParentAndCleanup(true);
    }
}

TEST_F(ReadyTest, ANetworkGoWaitsForThePeerAndSaysReadyOnce)
{
    m_pGameInfo->m_nGameMode = 2;
    m_pGameInfo->m_nNetworkGame = 1;
    Ready* ready = addReady();
    // Captures the packets the overlay sends; type 6 is taken as given.
    gx::test::KZTestTransport transport;
    m_pGameInfo->m_fRemainTime = 0;
    ready->Start();
    advance(5);
    EXPECT_TRUE(m_pGameInfo->m_bReady[0]);
    // Five seconds pass without GO while only this side's ready flag is set, and the ready packet
    // goes out once.
    EXPECT_EQ(m_pGameInfo->m_fRemainTime, 0) << "no GO while the peer is not ready";
    ASSERT_EQ(transport.packets.size(), 1u);
    EXPECT_EQ(transport.packets[0].type(), 6);
    m_pGameInfo->m_bReady[1] = true;
    const int go = framesUntil([this] { return m_pGameInfo->m_fRemainTime == 90.0f; }, 2);
    EXPECT_GT(go, 0);
    // Thirteen frames bound one recheck period plus the 0.1 s the banner takes to leave.
    EXPECT_LE(go, 13) << "rechecked every 0.1 s, then the banner leaves for 0.1 s";
    // The game info lives for the whole program, so the network flag is cleared for later tests.
    m_pGameInfo->m_nNetworkGame = 0;
}

TEST_F(ReadyTest, WarningAndSuddenDeathComeAndGo)
{
    Ready* ready = addReady();
    ready->ShowWarning();
    ASSERT_NE(ready->warningSprites[0], nullptr);
    EXPECT_FLOAT_EQ(ready->warningSprites[0]->getScale(), 1.7f);
    // Still there at 1.7 s, gone by 1.9 s.
    advance(1.7f);
    EXPECT_NE(ready->warningSprites[0], nullptr);
    advance(0.2f);
    EXPECT_EQ(ready->warningSprites[0], nullptr) << "the warning lasts 1.8 s";
    EXPECT_EQ(ready->warningSprites[1], nullptr);

    ready->ShowSuddenDeath();
    ASSERT_NE(ready->suddenDeathSprite, nullptr);
    EXPECT_TRUE(ready->strokeBar->isVisible());
    advance(1.0f);
    EXPECT_EQ(ready->suddenDeathSprite, nullptr);
    // The sudden-death banner lasts under a second and removes the stroke bar as it leaves.
    EXPECT_EQ(ready->strokeBar, nullptr) << "the sudden-death banner takes the stroke bar with it";
    ready->ShowWarning();
    advance(2);
    EXPECT_EQ(ready->warningSprites[0], nullptr) << "a warning still runs without the stroke bar";
}

TEST_F(ReadyTest, TheBannerIsSeenOverTheCourt)
{
    Ready* ready = addReady();
    // The court before Start, as the reference for every later frame.
    const std::vector<uint8_t> before = drawFrame();
    // Pixels along the banner's line that differ from the court before it showed.
    auto changed = [&](const std::vector<uint8_t>& frame, int from, int to, int step) {
        int count = 0;
        for (int x = from; x < to; x += step) {
            int difference = 0;
            for (int channel = 0; channel < 3; ++channel) {
                // Only the row at y 384, the banner's height.
                difference += std::abs(pixel(frame, x, 384, channel) - pixel(before, x, 384, channel));
            }
            // A sample counts as changed when its RGB difference totals more than 90.
            count += difference > 90 ? 1 : 0;
        }
        return count;
    };
    ready->Start();
    advance(1.2f);
    const std::vector<uint8_t> banner = drawFrame();
    keepPicture(banner, "ready-banner.png");
    // Sixty samples, every 6 px from 300 to 660; more than ten must have changed at 1.2 s.
    const int lit = changed(banner, 300, 660, 6);
    EXPECT_GT(lit, 10) << "the banner shows across the middle of the screen";
    advance(0.7f);
    const std::vector<uint8_t> go = drawFrame();
    keepPicture(go, "ready-go.png");
    // At 1.9 s, fifty samples every 4 px from 380 to 580.
    EXPECT_GT(changed(go, 380, 580, 4), 5) << "GO shows where the banner was";
    advance(2);
    // By 3.9 s fewer than half of the banner's changed samples may still differ.
    EXPECT_LT(changed(drawFrame(), 300, 660, 6), lit / 2) << "the banner is gone once play starts";
}

}  // namespace
