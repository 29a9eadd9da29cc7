/*
 * Tests the main menu's mode strip, a column of six mode sprites that wraps from the last mode
 * back to the first. SetUp resets the static last mode to 0, so every strip starts centred on mode
 * 0, then builds a menu and clears its sounds. Touches go to kX, kY, the strip's middle, and the
 * tests read the mode sprites' positions, skew and scale, the selected index, the heard sounds and
 * the game mode.
 */
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/MainScroll.h"
#include "game/screens/MessageBox.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

class MainScrollTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        MainScroll::s_nLastMode = 0;
        m_pLayer = runMenu();
        ASSERT_NE(m_pLayer, nullptr);
        m_pScroll = m_pLayer->getModeScroll();
        m_sounds.clear();
    }
    // The middle of the strip, where the selected mode stands.
    static constexpr float kX = 760;
    static constexpr float kY = 243;
    KZMainLayer* m_pLayer = nullptr;
    MainScroll* m_pScroll = nullptr;
};

TEST_F(MainScrollTest, TheStripWrapsOverSixModes)
{
    // One step before mode 0 is mode 5 and one after mode 5 is mode 0; the two neighbours of the
    // centred mode show and mode 3, opposite it, is hidden.
    EXPECT_EQ(m_pScroll->GetCircularNode(0, -1), m_pScroll->getMode(5));
    EXPECT_EQ(m_pScroll->GetCircularNode(5, 1), m_pScroll->getMode(0));
    EXPECT_EQ(m_pScroll->getSelected(), 0);
    EXPECT_TRUE(m_pScroll->getMode(5)->isVisible());
    EXPECT_TRUE(m_pScroll->getMode(1)->isVisible());
    EXPECT_FALSE(m_pScroll->getMode(3)->isVisible());
}

TEST_F(MainScrollTest, AMoveTurnsTheStripTwentyAtMost)
{
    const float before = m_pScroll->getMode(0)->getPositionY();
    touchBegin(kX, kY);
    // A 200 point move turns the strip only 20.
    touchMove(kX, kY + 200);
    EXPECT_NEAR(m_pScroll->getMode(0)->getPositionY(), before + 20, 0.1);
    // A further 3 point move turns it 6 more, to 26 in all, as a small move counts double.
    touchMove(kX, kY + 203);
    EXPECT_NEAR(m_pScroll->getMode(0)->getPositionY(), before + 26, 0.1) << "a small move, doubled";
    touchEnd(kX, kY + 203);
}

TEST_F(MainScrollTest, AShortTapOnTheCentredModeStartsIt)
{
    MainScroll::s_nLastMode = 1;
    // The static last mode and the placed strip both say mode 1, so the tap starts mode 1 and the
    // next strip centres it.
    m_pScroll->PlaceNodes(1, 0, false);
    ASSERT_EQ(m_pScroll->getSelected(), 1);
    tap(kX, kY);
    tickFor(1.0f);
    EXPECT_TRUE(heard("ButtonClick.mp3"));
    EXPECT_EQ(m_pGameInfo->m_nGameMode, 1);
    EXPECT_EQ(MainScroll::s_nLastMode, 1) << "the next strip centres it";
    gx::GXScene* scene = m_pDirector->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<KZSelectLayer*>(static_cast<gx::GXNode*>(scene->getChildren()->objectAtIndex(0))), nullptr)
        << "survival goes on to the character selection";
}

TEST_F(MainScrollTest, ALongPressOrADragThatChangedTheModeStartsNothing)
{
    touchBegin(kX, kY);
    // A press held 2.1 s is past the 2 s limit, so its release starts nothing.
    tickFor(2.1f);
    touchEnd(kX, kY);
    tickFor(0.5f);
    EXPECT_FALSE(heard("ButtonClick.mp3")) << "a press of 2 s or more";

    touchBegin(kX, kY);
    // Eight steps of 10 points, each followed by a tick, drag the strip 80 points and move the
    // selection off mode 0.
    for (int step = 1; step <= 8; ++step) {
        touchMove(kX, kY + 10.0f * static_cast<float>(step));
        tick();
    }
    EXPECT_NE(m_pScroll->getSelected(), 0);
    EXPECT_TRUE(heard("ScrollMove.mp3"));
    touchEnd(kX, kY + 80);
    tickFor(0.5f);
    EXPECT_FALSE(heard("ButtonClick.mp3")) << "a drag that changed the selection";
    // The game mode stays at -1, as no mode was started.
    EXPECT_EQ(m_pGameInfo->m_nGameMode, -1);
}

TEST_F(MainScrollTest, TheModesLeanAndShrinkWithTheirHeight)
{
    tick();
    gx::GXSprite* above = m_pScroll->getMode(1);
    const float y = above->getPositionY();
    ASSERT_GT(y, 0);
    // The lean is y / 5, held at 30, and the height scale is 1 - y / 500: at y 100 the skew is 20
    // and the scale 0.8.
    EXPECT_FLOAT_EQ(above->getSkewX(), std::min(y / 5, 30.0f));
    EXPECT_FLOAT_EQ(above->getScaleY(), 1 - y / 500);
    EXPECT_FLOAT_EQ(m_pScroll->getMode(0)->getScaleY(), 1);
}

TEST_F(MainScrollTest, TouchesOutsideTheStripPassOn)
{
    // A tap at x 300 is beside the strip, so it neither starts a mode nor changes the selection.
    tap(300, kY);
    tickFor(0.5f);
    EXPECT_FALSE(heard("ButtonClick.mp3"));
    EXPECT_EQ(m_pScroll->getSelected(), 0);
}

}  // namespace
