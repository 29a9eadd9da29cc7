#include <SDL.h>

#include "engine/GXDirector.h"
#include "engine/platform/linux/GXEGLView.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/Versus.h"
#include "game/shell/KZGameInfo.h"
#include "tests/app/AppFixture.h"

namespace {

class ArcadeStartTest : public AppTest {
protected:
    void TearDown() override
    {
        m_pDirector->setViewport();
        AppTest::TearDown();
    }
    // Nothing here looks at pixels, so each of the run's many frames is drawn
    // whole but into a corner of a few pixels: filling the whole view in
    // software under the sanitizers took most of each frame.
    void tick()
    {
        gx::GXEGLView::sharedOpenGLView()->setViewPortInPoints(0, 0, 16, 12);
        AppTest::tick();
    }
    void press(SDL_Event event)
    {
        m_pView->handleEvent(event);
        if (event.type == SDL_KEYDOWN) {
            event.type = SDL_KEYUP;
        } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
            event.type = SDL_CONTROLLERBUTTONUP;
        } else {
            event.type = SDL_MOUSEBUTTONUP;
        }
        m_pView->handleEvent(event);
    }
    static SDL_Event key(SDL_Keycode code)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        return event;
    }
};

// The title's first touch, Enter or Start brings in the menu; a tap on the
// arcade mode in the middle of its strip opens the character selection, and
// a click on its ready button begins the run through the versus screen.
TEST_F(ArcadeStartTest, TheTitleThenArcadeThenReadyOpensTheVersusScreenThenTheMatch)
{
    SDL_Event tap{};
    tap.type = SDL_MOUSEBUTTONDOWN;
    tap.button.button = SDL_BUTTON_LEFT;
    tap.button.x = 500;
    tap.button.y = 300;
    SDL_Event start{};
    start.type = SDL_CONTROLLERBUTTONDOWN;
    start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    // The arcade mode stands at (760, 243) of the 960 by 640 design.
    SDL_Event arcade = tap;
    arcade.button.x = 760 * 1024 / 960;
    arcade.button.y = 768 - 243 * 768 / 640;
    // The ready button stands at (850, 80) of the design.
    SDL_Event ready = tap;
    ready.button.x = 850 * 1024 / 960;
    ready.button.y = 768 - 80 * 768 / 640;
    KZUserInfo::sharedInstance()->m_nCoin = 5000;
    KZUserInfo::sharedInstance()->SetTutorialState(-1);
    for (const SDL_Event& event : {tap, key(SDLK_RETURN), start}) {
        SCOPED_TRACE(event.type);
        KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
        gameInfo->m_bMenuEntered = false;
        m_pDirector->replaceScene(KZMainLayer::scene());
        tick();
        tick();
        ASSERT_EQ(g_currentPlayLayer, nullptr);
        auto* menu = dynamic_cast<KZMainLayer*>(
            static_cast<gx::GXNode*>(m_pDirector->getRunningScene()->getChildren()->objectAtIndex(0)));
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->isMenuShown());
        press(event);
        tick();
        EXPECT_TRUE(menu->isMenuShown()) << "the title gave way to the menu";
        for (int i = 0; i < 60; ++i) {
            tick();
        }
        press(arcade);
        for (int i = 0; i < 60; ++i) {
            tick();
        }
        ASSERT_EQ(g_currentPlayLayer, nullptr) << "the selection comes first";
        press(ready);
        bool versusShown = false;
        for (int i = 0; i < 60 * 5 && !g_currentPlayLayer; ++i) {
            tick();
            gx::GXScene* running = m_pDirector->getRunningScene();
            versusShown =
                versusShown ||
                (running && running->getChildrenCount() > 0 &&
                 dynamic_cast<Versus*>(static_cast<gx::GXNode*>(running->getChildren()->objectAtIndex(0))) != nullptr);
        }
        EXPECT_TRUE(versusShown) << "the versus screen opens the match";
        ASSERT_NE(g_currentPlayLayer, nullptr) << "the match scene takes over";
        EXPECT_EQ(gameInfo->m_nGameMode, 0);
        EXPECT_EQ(gameInfo->m_nMatchCount, 1) << "the run's first match";
        const short opponent = gameInfo->m_aMonsterInfo[1].m_nCharIndex;
        EXPECT_TRUE(opponent != 8 && opponent != 9 && opponent != 15) << "the bosses come last";
        EXPECT_TRUE(gameInfo->m_bCharUsed[opponent]);
        for (int i = 0; i < 60 * 6; ++i) {
            tick();
        }
        EXPECT_EQ(g_currentPlayLayer->ballInPlay, 1) << "the match plays to its first serve";
    }
    m_pDirector->replaceScene(KZMainLayer::scene());
    tick();
    tick();
}

}  // namespace
