/*
 * Checks the magic gauges a running match shows, one for each fighter: where they stand and how
 * the right one is mirrored, how the fill follows its fighter's boost, the effects of a full
 * gauge, the rising bubbles and how the gauge draws over the court. The fixture builds a real play
 * scene from set game info. It then pauses the match layer and both fighters and zeroes their
 * boost, so each test alone sets the values the gauges read on the following ticks. TearDown
 * clears the playing flag and swaps in an empty scene, ticking twice before the base fixture's own
 * teardown.
 */
#include <algorithm>

#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/MagicStatUI.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

// The two gauges of a real match whose own play stands still, so that only
// the test moves the fighters' magic.
class MagicStatUITest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        m_pGameInfo->m_nGameMode = 0;
        m_pGameInfo->m_nSubMode = -1;
        m_pGameInfo->m_nNetworkGame = 0;
        m_pGameInfo->m_nBackground = 0;
        m_pGameInfo->m_nBallIndex = 0;
        m_pGameInfo->m_aMonsterInfo[0].ResetMonsterInfo(2);
        m_pGameInfo->m_aMonsterInfo[1].GenerateAIMonsterInfo(4, 0, 78);
        m_pDirector->runWithScene(KZPlayLayer::scene());
        tick();
        // The match layer is read from the global the play scene sets during the first tick; a
        // null here fails the assertion and ends SetUp, so no test body runs on a missing match.
        m_pMatch = g_currentPlayLayer;
        ASSERT_NE(m_pMatch, nullptr);
        // Pausing the layer and each fighter stops their scheduled updates, so nothing but the
        // test writes boost between ticks.
        m_pMatch->pauseSchedulerAndActions();
        for (KZMonster* fighter : m_pMatch->monsters) {
            fighter->pauseSchedulerAndActions();
            fighter->boost = 0;
        }
        // The playing flag is set only after the pauses, and TearDown clears it before the scene
        // is replaced.
        m_pGameInfo->m_bPlaying = true;
        // Sounds from building the match are dropped, so heard() and the counts see only what the
        // test itself caused.
        m_sounds.clear();
    }
    void TearDown() override
    {
        m_pGameInfo->m_bPlaying = false;
        m_pDirector->replaceScene(gx::GXScene::create());
        tick();
        tick();
        ScreensTest::TearDown();
    }
    MagicStatUI* gauge(int side) const { return m_pMatch->magicStats[side]; }
    // The value the fill shows is the progress timer's percentage, not the fighter's boost, so it
    // lags while the fill climbs.
    float shown(int side) const { return gauge(side)->getFill()->getPercentage(); }
    int runningBubbles(int side) const
    {
        int running = 0;
        for (int i = 0; i < MagicStatUI::kBubbles; ++i) {
            // A bubble counts once however many actions it runs; the comparison adds 1 or 0.
            running += gauge(side)->getBubble(i)->numberOfRunningActions() > 0;
        }
        return running;
    }
    KZPlayLayer* m_pMatch = nullptr;
};

TEST_F(MagicStatUITest, OneGaugeAFighterTheRightOneMirrored)
{
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        ASSERT_NE(gauge(side), nullptr);
        EXPECT_EQ(gauge(side)->getParent(), m_pMatch);
        EXPECT_EQ(gauge(side)->getZOrder(), 14);
        // The left gauge sits at x 0 and the right one at x 960, both at the top edge y 640 of the
        // 960 by 640 design screen.
        EXPECT_FLOAT_EQ(gauge(side)->getPositionX(), side == 0 ? 0 : 960);
        EXPECT_FLOAT_EQ(gauge(side)->getPositionY(), 640);
        // The right frame is flipped by a scale of -1 and anchored at x 1, so it reaches inward
        // from the right edge as the left one does from the left.
        EXPECT_FLOAT_EQ(gauge(side)->getFrame()->getScaleX(), side == 0 ? 1 : -1);
        EXPECT_FLOAT_EQ(gauge(side)->getFrame()->getAnchorPoint().x, side == 0 ? 0 : 1);
        EXPECT_FLOAT_EQ(gauge(side)->getFrame()->getAnchorPoint().y, 1);
    }
}

TEST_F(MagicStatUITest, TheFillClimbsAPercentAFrameAndSnapsWithinTwo)
{
    m_pMatch->monsters[0]->boost = 50;
    // With boost 50 the fill rises one percent each tick: after tick n it shows n, up to 48 at the
    // 48th tick.
    for (int frame = 1; frame <= 48; ++frame) {
        tick();
        ASSERT_FLOAT_EQ(shown(0), static_cast<float>(frame));
    }
    // From 48, the target 50 is within two, so this tick snaps the fill to 50 instead of stepping
    // to 49.
    tick();
    EXPECT_FLOAT_EQ(shown(0), 50);
    // At a share of 50 the red channel is 150 + 0.8 × 50 = 190.
    EXPECT_EQ(gauge(0)->getFill()->getColor().r, 190) << "150 + 0.8 x the share";
    EXPECT_FLOAT_EQ(shown(1), 0) << "each gauge follows its own fighter";
}

TEST_F(MagicStatUITest, AFullGaugeStartsItsEffectsOnceAndStopsThemBelow)
{
    m_pMatch->monsters[0]->boost = 100;
    tick();
    EXPECT_TRUE(gauge(0)->isFull());
    // Two seconds of ticks let the full effects settle; the full sound must still have been heard
    // exactly once, while the loop sound plays on.
    tickFor(2.0f);
    EXPECT_EQ(std::count(m_sounds.begin(), m_sounds.end(), "PUS_MagicStatFull.mp3"), 1);
    EXPECT_TRUE(heard("PUS_MagicStatLoop.mp3"));
    EXPECT_EQ(gauge(0)->getGlow()->getOpacity(), 210);
    m_pMatch->monsters[0]->boost = 99;
    tick();
    EXPECT_FALSE(gauge(0)->isFull());
    // Dropping to 99 clears the full state on the next tick, and within 0.3 s the glow and second
    // ring fade to 0 and the star's actions stop.
    tickFor(0.3f);
    EXPECT_EQ(gauge(0)->getGlow()->getOpacity(), 0);
    EXPECT_EQ(gauge(0)->getRing(1)->getOpacity(), 0);
    EXPECT_EQ(gauge(0)->getStar()->numberOfRunningActions(), 0u);
    m_sounds.clear();
    m_pMatch->monsters[0]->boost = 100;
    tick();
    EXPECT_TRUE(heard("PUS_MagicStatFull.mp3")) << "full again, once more";
}

TEST_F(MagicStatUITest, BubblesRiseFromTwentyOneMoreEveryTwentyAtMostFive)
{
    // The expected counts fit none below 20, then 20 / 20 + 1 = 2, 59 / 20 + 1 = 3, and 100 / 20 +
    // 1 = 6 held at 5.
    const struct {
        float value;
        int bubbles;
    } cases[] = {{10, 0}, {20, 2}, {59, 3}, {100, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        for (int i = 0; i < MagicStatUI::kBubbles; ++i) {
            // Bubbles still running from the previous case are stopped, so only the ones this
            // case's tick starts are counted.
            gauge(1)->getBubble(i)->stopAllActions();
        }
        // The fill is set straight to the value with the boost, so the count comes from that value
        // and not from a fill still climbing.
        gauge(1)->getFill()->setPercentage(c.value);
        m_pMatch->monsters[1]->boost = c.value;
        tick();
        EXPECT_EQ(runningBubbles(1), c.bubbles);
    }
}

TEST_F(MagicStatUITest, TheGaugeShowsInTheCornerOverTheCourt)
{
    m_pMatch->monsters[0]->boost = 100;
    m_pMatch->monsters[1]->boost = 40;
    tickFor(2.0f);
    // The pixel under the fill's centre is drawn once with the gauge and once without it; a summed
    // difference of more than 60 over the three channels shows the gauge really covers that spot.
    const gx::GXPoint vessel = centreOf(gauge(0)->getFill());
    drawFrame();
    const Rgb full = pixelAt(vessel.x, vessel.y);
    gauge(0)->setVisible(false);
    drawFrame();
    const Rgb bare = pixelAt(vessel.x, vessel.y);
    gauge(0)->setVisible(true);
    EXPECT_GT(std::abs(full.r - bare.r) + std::abs(full.g - bare.g) + std::abs(full.b - bare.b), 60)
        << "the vessel stands in the top left corner";
    keepFrame("match-gauges");
}

}  // namespace
