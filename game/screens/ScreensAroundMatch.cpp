/*
 * Gives the match its screens by building each layer, adding it to the KZPlayLayer at a fixed z
 * order, and then calling its MakeInitialPos. The pause panel and the lesson guide share the z
 * constants, so a pause taken during a lesson can sit above the guide. Stones and banner messages
 * go through the session globals g_magicStone and g_topMessage. While those globals are null, the
 * calls do nothing or report false. PlugIn hands MatchScreens one static instance.
 */
#include "game/screens/ScreensAroundMatch.h"

#include "game/match/KZPlayLayer.h"
#include "game/screens/KZFinishLayer.h"
#include "game/screens/KZPauseLayer.h"
#include "game/screens/MagicStatUI.h"
#include "game/screens/MagicStone.h"
#include "game/screens/TopMessage.h"
#include "game/screens/TutorialMaster.h"
#include "game/shell/KZGameInfo.h"

namespace {

// The z order of the pause and finish panels; the guide's 46 is also the literal z of the banner
// in TakeTopMessage.
const int kPanelZ = 16;
const int kTutorialZ = 46;

}  // namespace

void ScreensAroundMatch::PlugIn()
{
    // A function-local static, so every call passes MatchScreens the same pointer.
    static ScreensAroundMatch screens;
    MatchScreens::Plug(&screens);
}

void ScreensAroundMatch::ShowPause(KZPlayLayer* match)
{
    if (KZPauseLayer* pause = KZPauseLayer::create()) {
        pause->playLayer = match;
        // Over a lesson the panel stands above the guide, whose step waits
        // behind it until the panel goes.
        int z = kPanelZ;
        if (match->tutorial) {
            match->tutorial->HoldForPause();
            // That gives z 47, one above the guide at 46, so the panel draws over it.
            z = kTutorialZ + 1;
        }
        match->addChild(pause, z);
        pause->MakeInitialPos();
    }
}

void ScreensAroundMatch::ShowFinish(KZPlayLayer* match)
{
    if (KZFinishLayer* finish = KZFinishLayer::create()) {
        match->addChild(finish, kPanelZ);
        finish->MakeInitialPos();
    }
}

void ScreensAroundMatch::ShowTutorial(KZPlayLayer* match)
{
    // Assigned even when create fails, so a failed guide leaves tutorial null and ShowPause and
    // RunsWhilePaused treat the match as having no lesson.
    match->tutorial = TutorialMaster::create();
    if (match->tutorial) {
        match->addChild(match->tutorial, kTutorialZ);
        match->tutorial->MakeInitialPos();
    }
}

void ScreensAroundMatch::ShowMagicStats(KZPlayLayer* match)
{
    const gx::GXSize win = match->gameInfo->m_obWinSize;
    // Gauge 0 goes to the top-left corner (0, win.height) and gauge 1 to the top-right (win.width,
    // win.height). A missing monster is skipped and its slot is left as it was.
    for (int i = 0; i < 2; ++i) {
        if (!match->monsters[i]) {
            continue;
        }
        match->magicStats[i] = MagicStatUI::create(match->monsters[i]);
        if (match->magicStats[i]) {
            match->magicStats[i]->setPosition(gx::GXPoint(i == 0 ? 0 : win.width, win.height));
            match->addChild(match->magicStats[i], 14);
        }
    }
}

void ScreensAroundMatch::TakeTopMessage(KZPlayLayer* match)
{
    // The cast relies on the session's top message being a TopMessage.
    if (TopMessage* banner = static_cast<TopMessage*>(match->gameInfo->GetTopMessage())) {
        match->addChild(banner, 46);
        // Taken from the last screen with its timers stopped: the peer's
        // messages show only once its checks run again.
        banner->MakeInitialPos();
    }
}

void ScreensAroundMatch::ShowTopMessage(int number)
{
    if (g_topMessage) {
        g_topMessage->ShowMessage(number);
    }
}

bool ScreensAroundMatch::AddStones(int amount)
{
    if (!g_magicStone) {
        return false;
    }
    g_magicStone->UpdateCoin(amount);
    return true;
}

bool ScreensAroundMatch::RunsWhilePaused(KZPlayLayer* match, gx::GXNode* child)
{
    // Each child listed keeps running while paused: the banner, the guide when there is one, and
    // any KZPauseLayer or subclass of it. The guide test checks tutorial first, so a null child
    // cannot match an absent guide.
    return child == g_topMessage || (match->tutorial && child == match->tutorial) || dynamic_cast<KZPauseLayer*>(child);
}
