/*
 * Tests the pause overlay over the MatchOverlayTest scene. open() adds a KZPauseLayer at z 16 and
 * calls MakeInitialPos, and pressKey sends a key down and up through the view. The tests cover the
 * time scale, which is forced to normal while the overlay is up and restored after resume. They
 * also cover the buttons shown in local and network games, the position of the panel menu, the
 * how-to pages opening over the panel, give up and home leaving for another scene, the P key
 * resuming with the touch bindings restored, and a drawn frame.
 */
#include "game/match/KZPauseLayer.h"

#include <SDL.h>

#include "engine/GXScheduler.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/HowTo.h"
#include "game/screens/KZMainLayer.h"
#include "tests/game/match/OverlayFixture.h"

namespace {

class KZPauseLayerTest : public MatchOverlayTest {
protected:
    KZPauseLayer* open()
    {
        KZPauseLayer* pause = KZPauseLayer::create();
        EXPECT_NE(pause, nullptr);
        // The how-to pages later check for the same z order of 16.
        m_pLayer->addChild(pause, 16);
        pause->MakeInitialPos();
        return pause;
    }
    void pressKey(SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        s_pView->handleEvent(event);
        event.type = SDL_KEYUP;
        s_pView->handleEvent(event);
    }
    gx::GXScheduler* scheduler() { return m_pDirector->getScheduler(); }
};

TEST_F(KZPauseLayerTest, NormalSpeedWhileUpAndTheOldSpeedAfterResume)
{
    // A slow-motion scale set before opening shows both that the overlay forces 1.0 and that
    // resume brings 0.2 back.
    scheduler()->setTimeScale(0.2f);
    KZPauseLayer* pause = open();
    EXPECT_EQ(scheduler()->getTimeScale(), 1.0f);
    advance(0.6f);
    EXPECT_EQ(pause->panelSprite->getOpacity(), 255) << "the panel fades in at normal speed";
    EXPECT_EQ(pause->dimSprite->getOpacity(), 150);
    // The overlay removes itself after its fade, so a retain keeps the pointer valid for the
    // checks that follow.
    pause->retain();
    pause->MenuCallback(pause->resumeItem);
    EXPECT_TRUE(pause->busy);
    advance(0.3f);
    EXPECT_EQ(pause->getParent(), nullptr) << "the overlay closes after its fade";
    EXPECT_EQ(scheduler()->getTimeScale(), 0.2f);
    pause->release();
}

TEST_F(KZPauseLayerTest, TheButtonsThatExistAndWhereThePanelMenuSits)
{
    for (int network : {0, 1}) {
        m_pGameInfo->m_nNetworkGame = network;
        KZPauseLayer* pause = open();
        const gx::GXSize panel = pause->panelSprite->getContentSize();
        EXPECT_EQ(pause->menuItems[0]->isVisible(), network == 0) << "no give up in a network match";
        // The menu's y is the panel height divided by 2.47 locally, or by 2.17 in a network game.
        // For a panel 247 points high, that gives 100 and about 113.8.
        EXPECT_FLOAT_EQ(pause->itemMenu->getPositionY(), panel.height / (network ? 2.17f : 2.47f));
        EXPECT_FALSE(pause->menuItems[1]->isVisible()) << "options are not in the game yet";
        EXPECT_TRUE(pause->menuItems[2]->isVisible());
        EXPECT_TRUE(pause->menuItems[3]->isVisible());
        // Removed so the next loop opens a new overlay for the other network flag.
        pause->removeFromParentAndCleanup(true);
    }
    m_pGameInfo->m_nNetworkGame = 0;
}

// The pages open over the panel, which stays up behind them and is still
// live once they close.
TEST_F(KZPauseLayerTest, HowToPlayOpensThePagesOverThePanel)
{
    KZPauseLayer* pause = open();
    advance(0.6f);
    pause->MenuCallback(pause->menuItems[2]);
    HowTo* pages = nullptr;
    // Scans the overlay's children for the pages and keeps the last one found.
    for (unsigned int i = 0; i < pause->getChildren()->count(); ++i) {
        if (auto* child = dynamic_cast<HowTo*>(static_cast<gx::GXObject*>(pause->getChildren()->objectAtIndex(i)))) {
            pages = child;
        }
    }
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getZOrder(), 16);
    const gx::GXPoint origin = pages->convertToWorldSpace(gx::GXPoint(0, 0));
    EXPECT_NEAR(origin.x, 0, 0.01f) << "the pages cover the screen";
    EXPECT_NEAR(origin.y, 0, 0.01f);
    EXPECT_FALSE(pause->busy);
    pages->retain();
    pages->ExitCallback(nullptr);
    advance(0.4f);
    EXPECT_EQ(pages->getParent(), nullptr) << "closed";
    pages->release();
    EXPECT_EQ(pause->getParent(), m_pLayer);
}

TEST_F(KZPauseLayerTest, GiveUpAndHomeLeaveForTheTitleAtNormalSpeedAndIgnoreASecondTap)
{
    // Item 0 is give up and item 3 is home. The resume tap right after must be ignored because the
    // overlay is already busy. The match count starts at 3 so its reset to 0 shows.
    for (int item : {0, 3}) {
        SCOPED_TRACE(item);
        m_pGameInfo->m_nMatchCount = 3;
        scheduler()->setTimeScale(0.2f);
        KZPauseLayer* pause = open();
        pause->MenuCallback(pause->menuItems[item]);
        pause->MenuCallback(pause->resumeItem);
        EXPECT_TRUE(pause->busy);
        EXPECT_EQ(scheduler()->getTimeScale(), 1.0f);
        EXPECT_EQ(m_pGameInfo->m_nMatchCount, 0) << "the run ends";
        advance(0.5f);
        ASSERT_NE(m_pDirector->getRunningScene(), m_pScene);
        // The director has moved to another scene, so the fixture's scene and layer are rebuilt.
        // This gives the next loop a place to open the overlay.
        m_pScene = gx::GXScene::create();
        m_pLayer = gx::gxCreate<gx::GXLayer>([](gx::GXLayer* layer) { return layer->init(); });
        m_pScene->addChild(m_pLayer);
        m_pDirector->replaceScene(m_pScene);
        tick();
    }
}

TEST_F(KZPauseLayerTest, ThePauseKeyResumesWhileTheOverlayIsUpAndTheMatchKeysComeBack)
{
    gx::GXTouchBindings* bindings = gx::GXTouchBindings::sharedBindings();
    // Starts from empty bindings. The overlay must hide the published walk-left control and bring
    // it back after resume, leaving the pause point at y 600.
    bindings->clear();
    bindings->publish(gx::GXTouchControl::kWalkLeft, gx::GXPoint(100, 100));
    bindings->publish(gx::GXTouchControl::kPause, gx::GXPoint(480, 600));
    KZPauseLayer* pause = open();
    EXPECT_FALSE(bindings->has(gx::GXTouchControl::kWalkLeft)) << "nothing is pressed under the overlay";
    advance(0.5f);
    pause->retain();
    pressKey(SDLK_p);
    advance(0.3f);
    EXPECT_EQ(pause->getParent(), nullptr) << "P pressed the resume button";
    pause->release();
    EXPECT_TRUE(bindings->has(gx::GXTouchControl::kWalkLeft));
    EXPECT_EQ(bindings->pointOf(gx::GXTouchControl::kPause).y, 600);
    bindings->clear();
}

TEST_F(KZPauseLayerTest, ThePanelIsSeenOverTheDimmedCourt)
{
    KZPauseLayer* pause = open();
    advance(0.6f);
    const std::vector<uint8_t> frame = drawFrame();
    keepPicture(frame, "pause-layer.png");
    const gx::GXPoint panel = pause->panelSprite->getPosition();
    const int x = static_cast<int>(panel.x);
    const int y = static_cast<int>(panel.y);
    // The panel's position is read as a pixel of the frame. The sum of the three colour channels
    // there must pass 150.
    EXPECT_GT(pixel(frame, x, y, 0) + pixel(frame, x, y, 1) + pixel(frame, x, y, 2), 150)
        << "the panel shows at the centre";
}

}  // namespace
