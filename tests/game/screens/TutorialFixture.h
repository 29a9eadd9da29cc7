#pragma once

#include <SDL2/SDL.h>

#include <random>
#include <set>

#include "engine/base_nodes/GXProtocols.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/TutorialMaster.h"
#include "tests/game/screens/Newcomer.h"
#include "tests/game/screens/ScreensFixture.h"

// Frame times as a window has them: 1/60 s, give or take 30 %, and now and
// then a frame three times as long. Seeded, so that a failure repeats.
class WindowFrames {
public:
    explicit WindowFrames(unsigned seed) : m_random(seed) {}
    double next()
    {
        const double frame = 1.0 / 60.0;
        if (std::uniform_int_distribution<int>(0, 24)(m_random) == 0) {
            return 3 * frame;
        }
        return frame * std::uniform_real_distribution<double>(0.7, 1.3)(m_random);
    }

private:
    std::mt19937 m_random;
};

// A newcomer meeting the tutorial: a save of 100 stones at a given step,
// the walk pads on the left as a new save has them, over the main menu or a
// real practice match on the virtual clock. Each test starts from such a
// save of its own, so no test sees another's stones or state.
class TutorialTest : public ScreensTest {
protected:
    void TearDown() override
    {
        releaseKeys();
        m_pDirector->replaceScene(gx::GXScene::create());
        tick();
        tick();
        m_pGameInfo->m_bPlaying = false;
        m_pGameInfo->m_nTutorialCount = 0;
        ScreensTest::TearDown();
    }

    void newcomer(int state) { MakeNewcomer(m_pUser, m_pGameInfo, state); }

    // A practice match on course 0 whose overlay has applied the record of
    // that state.
    KZPlayLayer* startMatch(int state, int course = 0)
    {
        newcomer(state);
        m_pGameInfo->m_nGameMode = 3;
        m_pGameInfo->m_nSubMode = course;
        m_pGameInfo->m_nNetworkGame = 0;
        m_pGameInfo->m_nBackground = 0;
        m_pGameInfo->m_nBallIndex = 0;
        m_pGameInfo->m_aMonsterInfo[0].ResetMonsterInfo(0);
        m_pGameInfo->m_aMonsterInfo[1].GenerateAIMonsterInfo(1, 0, 78);
        return runMatchScene();
    }
    // A new match scene in front, set up from the session as it stands.
    KZPlayLayer* runMatchScene()
    {
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(KZPlayLayer::scene());
        } else {
            m_pDirector->runWithScene(KZPlayLayer::scene());
        }
        tick();
        tick();
        return g_currentPlayLayer;
    }
    TutorialMaster* overlay() const
    {
        if (g_currentPlayLayer) {
            return g_currentPlayLayer->tutorial;
        }
        KZMainLayer* main = menu();
        return main ? childOf<TutorialMaster>(main) : nullptr;
    }
    int state() const { return m_pUser->GetTutorialState(); }
    int stepNo() const { return overlay() ? overlay()->getStep().textNo : 0; }

    // Frames until the condition holds, at most `seconds` of them; -1 when it never does.
    template <typename Condition>
    int framesUntil(Condition condition, float seconds)
    {
        const int limit = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (condition()) {
                return i;
            }
        }
        return -1;
    }

    void tapBubble()
    {
        const gx::GXRect bubble = overlay()->getBubbleRect();
        tap(bubble.origin.x + bubble.size.width / 2, bubble.origin.y + bubble.size.height / 2);
    }

    void key(SDL_Keycode code, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = code;
        m_pView->handleEvent(event);
    }

    // A scripted player's keys: each pressed once while held, all let go together.
    void holdKey(SDL_Keycode code, bool down)
    {
        if (down == (m_heldKeys.count(code) != 0)) {
            return;
        }
        key(code, down);
        if (down) {
            m_heldKeys.insert(code);
        } else {
            m_heldKeys.erase(code);
        }
    }
    void releaseKeys()
    {
        for (SDL_Keycode code : std::set<SDL_Keycode>(m_heldKeys)) {
            holdKey(code, false);
        }
    }

    // Drawn as a person sees it: shown, with every parent shown, and not
    // faded out.
    static bool drawn(gx::GXNode* node)
    {
        if (!node) {
            return false;
        }
        for (gx::GXNode* at = node; at; at = at->getParent()) {
            if (!at->isVisible()) {
                return false;
            }
        }
        auto* rgba = dynamic_cast<gx::GXRGBAProtocol*>(node);
        return !rgba || rgba->getOpacity() > 0;
    }
    static gx::GXPoint pad(gx::GXSprite* sprite) { return sprite->getPosition(); }

    std::set<SDL_Keycode> m_heldKeys;
};
