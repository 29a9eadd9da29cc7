/*
 * Logs each connection status and applies it to the match that the shared game info holds. Without
 * game info or a running match, the status is only logged. SendMonsterInfo also only logs, and
 * sets the first info-exchange flag.
 */
#include "game/online/GameStatus.h"

#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/platform/GXCommon.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/KZMainLayer.h"
#include "game/shell/KZGameInfo.h"

void SendGameStatus(int type, short status, short value)
{
    gx::gxLog("Game status %d: %d %d", type, status, value);
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    // A missing game info gives a null match, so both cases return after the log line.
    KZPlayLayer* match = gameInfo ? gameInfo->m_pPlayLayer : nullptr;
    if (!match) {
        return;
    }
    switch (status) {
    case 1:
        match->ConnectionPaused(true);
        break;
    case 3:
        match->ConnectionResumed(true);
        break;
    case 6:
        match->ConnectionClosed(true);
        // This side leaves: no transport carries the game any more.
        gameInfo->m_nNetworkGame = 0;
        gameInfo->m_bNetworkGameLeft = true;
        // The fade to the main menu lasts 0.2 seconds and passes through white.
        gx::GXDirector::sharedDirector()->replaceScene(
            gx::GXTransitionFade::create(0.2f, KZMainLayer::scene(), gx::_gxColor3B{255, 255, 255}));
        break;
    // Statuses such as 2, 4 or 5 are logged above and change nothing.
    default:
        break;
    }
}

void SendMonsterInfo()
{
    gx::gxLog("Monster info sent");
    if (KZGameInfo* gameInfo = KZGameInfo::sharedInstance()) {
        // Only slot 0 of the exchange flags is set here.
        gameInfo->m_bInfoExchanged[0] = true;
    }
}
