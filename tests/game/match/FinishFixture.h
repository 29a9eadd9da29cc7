#pragma once

#include <array>
#include <string>

#include "engine/GXScheduler.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "game/screens/KZFinishLayer.h"
#include "game/screens/MagicStone.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMatchStats.h"
#include "game/shell/KZUserInfo.h"
#include "tests/game/match/PlayFixture.h"

// The end of a match as a player meets it: a real match whose scores and
// counters the test sets, the finish layer the match puts up, and the save
// file as it stands on disk after each step.
class FinishTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        m_pUser = KZUserInfo::sharedInstance();
        resetPlayer();
        m_pGameInfo->m_nMission = 0;
        m_pGameInfo->m_bTryOut = false;
        m_pGameInfo->m_bRandomCharacter = false;
        m_pGameInfo->m_nContinueCount = 0;
        m_pGameInfo->m_nMatchCount = 1;
        m_pGameInfo->m_nSetScore[0] = m_pGameInfo->m_nSetScore[1] = 0;
        m_pGameInfo->m_bNetworkGameLeft = false;
    }
    void TearDown() override
    {
        m_pGameInfo->m_nNetworkGame = 0;
        m_pGameInfo->m_nMission = 0;
        PlayTest::TearDown();
    }

    // A player with 5000 stones, no statistics, no achievements, no records
    // and the rating reward not taken.
    void resetPlayer()
    {
        KZUserInfo::WriteBatch batch(m_pUser);
        m_pUser->UpdateCoin(5000 - m_pUser->m_nCoin);
        for (int stat = 1; stat < KZUserInfo::kStatCount; ++stat) {
            m_pUser->UpdateUserStat(stat, stat == 8 ? 0 : -m_pUser->m_nUserStat[stat]);
        }
        for (int& rank : m_pUser->m_nAchievement) {
            rank = 0;
        }
        m_pUser->m_nRateAppState = 0;
        m_pUser->m_nLose = 0;
        m_pUser->m_nWin = 0;
        m_pUser->m_nFinishCount = 0;
        m_pUser->m_nMaxRecord = 0;
        m_pUser->m_nMaxRecord2 = 0;
        m_pUser->SaveEnv();
        m_pUser->UpdateArenaLevel(0);
    }

    // The match of a mode between two characters, started and its first
    // frame drawn.
    KZPlayLayer* startMode(int mode, int subMode, short own, short opponent)
    {
        setMatch(own, opponent, 1);
        m_pGameInfo->m_nGameMode = mode;
        m_pGameInfo->m_nSubMode = subMode;
        return startMatch();
    }

    // Ends the running match with these scores and counters, as the match's
    // own end would, and returns the finish layer it put up.
    KZFinishLayer* finishWith(KZPlayLayer* match, int own, int other, std::array<int, 6> stats)
    {
        m_pGameInfo->m_nScore[0] = own;
        m_pGameInfo->m_nScore[1] = other;
        std::copy(stats.begin(), stats.end(), g_matchStats);
        // Only the picture tests need the frames drawn; the rest run many
        // seconds of the finish and skip the drawing.
        match->getParent()->setVisible(m_bDrawn);
        match->ShowFinishLayer();
        tick();
        return finishLayer(match);
    }

    static KZFinishLayer* finishLayer(KZPlayLayer* match)
    {
        if (!match) {
            return nullptr;
        }
        for (gx::GXObject* child : *match->getChildren()) {
            if (auto* layer = dynamic_cast<KZFinishLayer*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }

    // Plays the finish on until its buttons are in; false when they never come.
    bool runToButtons(KZFinishLayer* layer, float seconds = 20)
    {
        return framesUntil(
                   [layer] { return layer->flowState == 7 && layer->bottomMenu->numberOfRunningActions() == 0; },
                   seconds) > 0;
    }

    static bool shown(KZFinishLayer* layer, int button)
    {
        gx::GXMenuItemSprite* item = layer->bottomItems[button];
        return item && item->isVisible() && item->isEnabled();
    }

    // The save file as a new start of the game would read it. Owned by the caller.
    static KZUserInfo* readBack() { return KZUserInfo::create(); }

    KZUserInfo* m_pUser = nullptr;
    bool m_bDrawn = false;
};
