#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "game/screens/TourCard.h"
#include "game/screens/TourLayer.h"
#include "game/screens/Versus.h"
#include "tests/game/screens/ScreensFixture.h"

// The tournament as the selection's "ready" starts it: mode 4, no tournament
// drawn yet, the player's fighter the knight in its plain dress, a player
// who has not rated the game and records no video.
class TourTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        m_pGameInfo->ResetGameInformation(true);
        m_pGameInfo->m_nGameMode = 4;
        m_pGameInfo->m_aMonsterInfo[0].ResetMonsterInfo(0);
        m_pUser->m_nRateAppState = 0;
        m_pUser->m_nRecording = 0;
    }
    void TearDown() override
    {
        m_pDirector->setSkipDraw(false);
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(gx::GXScene::create());
            tick();
            tick();
        }
        m_pGameInfo->ResetGameInformation(true);
        ScreensTest::TearDown();
    }

    TourLayer* tour() const { return runningLayer<TourLayer>(); }

    // A new tournament screen, entered as the scene that follows a fade.
    TourLayer* runTour()
    {
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(TourLayer::scene());
        } else {
            m_pDirector->runWithScene(TourLayer::scene());
        }
        tick();
        return tour();
    }

    // Ticks until the check holds, at most `seconds`; true when it held.
    bool tickUntil(const std::function<bool()>& check, float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (check()) {
                return true;
            }
            tick();
        }
        return check();
    }

    // A drawn tournament whose earlier rounds are over: the eight entrants
    // 0, 4, ..., 28 reached the bracket (entrant `mine` among them, the
    // player's), half of the others went out in the round of 16 and half in
    // the round of 32.
    void drawBracket(int mine)
    {
        m_pGameInfo->InitTourInformation();
        m_pGameInfo->m_nTourMySlot = mine;
        for (int entrant = 0; entrant < KZGameInfo::kTourSlots; ++entrant) {
            const bool inBracket = entrant % 4 == 0;
            m_pGameInfo->m_nTourValue[entrant] = inBracket ? 8 : (entrant % 2 ? 32 : 16);
            m_pGameInfo->m_bTourAlive[entrant] = inBracket;
        }
        m_pGameInfo->m_nTourState = 8;
    }
    // A tournament decided: `podium` holds the entrants of places 1 to 4,
    // the rest of the bracket went out in the quarter-finals.
    void drawFinished(int mine, const std::vector<int>& podium)
    {
        drawBracket(mine);
        for (size_t place = 0; place < podium.size(); ++place) {
            m_pGameInfo->m_nTourValue[podium[place]] = static_cast<int>(place) + 1;
            m_pGameInfo->m_bTourAlive[podium[place]] = place == 0;
        }
        for (int entrant = 0; entrant < KZGameInfo::kTourSlots; ++entrant) {
            if (m_pGameInfo->m_nTourValue[entrant] == 8) {
                m_pGameInfo->m_bTourAlive[entrant] = false;
            }
        }
        m_pGameInfo->m_nTourState = 1;
    }

    // What the player's matches end with: own score, then the opponent's.
    using Scores = std::function<std::pair<int, int>()>;
    // Looks at the screen after each frame.
    using Watch = std::function<void(TourLayer*)>;

    // Plays the tournament from a new screen until its ending has paid, each
    // of the player's matches answered as the finish layer leaves it: both
    // scores in the session and a new tournament screen.
    void playTournament(const Scores& scores, const Watch& watch = nullptr)
    {
        m_pDirector->setSkipDraw(true);
        runTour();
        for (int frame = 0; frame < 60 * 400; ++frame) {
            tick();
            if (runningLayer<Versus>()) {
                const auto [own, other] = scores();
                m_pGameInfo->m_nScore[0] = own;
                m_pGameInfo->m_nScore[1] = other;
                runTour();
                ++m_nPlayerMatches;
            }
            TourLayer* layer = tour();
            if (watch && layer) {
                watch(layer);
            }
            if (layer && layer->m_pPodium && layer->m_bEndShown &&
                layer->m_pBottomMenu->numberOfRunningActions() == 0 && layer->numberOfRunningActions() == 0) {
                break;
            }
        }
        m_pDirector->setSkipDraw(false);
    }

    // How many entrants ended with each result.
    std::vector<int> resultCounts() const
    {
        std::vector<int> counts(33, 0);
        for (int value : m_pGameInfo->m_nTourValue) {
            if (value >= 0 && value <= 32) {
                ++counts[value];
            }
        }
        return counts;
    }

    // A score reads normally when the card's mirroring and the label's own
    // flip cancel out.
    static bool scoreReads(TourCard* card) { return (card->getScaleX() < 0) == card->m_pScoreLabel->isFlipX(); }

    int m_nPlayerMatches = 0;
};
