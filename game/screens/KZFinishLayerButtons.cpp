/*
 * Runs the finish overlay's bottom buttons and the exits they lead to. A press, by touch through
 * `BottomMenuCallback` or by `PressButton`, bounces the item, plays a sound and sets `busy`. The
 * matching step runs after 0.15 s, or after a confirmation box: `GoToMainMenu`, `Rematch` or
 * `NextMatch`. Each step that leaves ends in `LeaveFor`, which withdraws the shared touch bindings
 * before the white fade, so nothing stays bound to buttons of a layer that is going away. `busy`
 * blocks further presses until `CancelConfirm`, or a `NextMatch` path that stays on this screen,
 * clears it. A network rematch polls `multiReadyToStartWait` every 0.1 s until both sides have
 * exchanged their info or the peer has left.
 */
#include <algorithm>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/PacketRouter.h"
#include "game/screens/ArcadeStart.h"
#include "game/screens/KZFinishSteps.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/MagicStone.h"
#include "game/screens/MessageBox.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TourLayer.h"
#include "game/screens/Versus.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

using namespace gx;
using namespace finish;

namespace {

// Stones paid by the rate button, and only while `IsAppRated()` reports 0, so they are paid once.
const int kRateReward = 3000;
// How many times a random pick may draw the current character again before it is accepted.
const int kRandomDrawRejects = 7;

}  // namespace

// Any tag other than home and rematch counts as the third button. `busy` is set after the step is
// scheduled, so a second tap during the 0.15 s delay or while a box is open is ignored.
void KZFinishLayer::BottomMenuCallback(GXObject* sender)
{
    auto* item = dynamic_cast<GXMenuItemSprite*>(sender);
    if (busy || !item) {
        return;
    }
    item->runAction(GXSequence::create(GXScaleTo::create(0.1f, 1.2f), GXScaleTo::create(0.1f, 1.0f), nullptr));
    switch (item->getTag()) {
    case kHomeButton:
        // Leaving after a win outside practice and outside the arcade final asks first. The
        // fighters drop to z 5 while the box is up, and `CancelConfirm` puts them back at 17.
        if (won && gameInfo->m_nGameMode != kModePractice && !IsArcadeFinal()) {
            SetFightersZ(5);
            addChild(
                MessageBox::create(step(this, &KZFinishLayer::GoToMainMenu), step(this, &KZFinishLayer::CancelConfirm),
                                   GameMessage(0, false)->getCString(), GameMessage(0, true)->getCString(), 0, nullptr),
                46);
        } else {
            runAction(
                GXSequence::create(GXDelayTime::create(0.15f), step(this, &KZFinishLayer::GoToMainMenu), nullptr));
        }
        break;
    case kRematchButton:
        runAction(GXSequence::create(GXDelayTime::create(0.15f), step(this, &KZFinishLayer::Rematch), nullptr));
        break;
    default:
        runAction(GXSequence::create(GXDelayTime::create(0.15f), step(this, &KZFinishLayer::NextMatch), nullptr));
        break;
    }
    HC::PlaySound("ButtonSub.mp3");
    // `busy` stays set until `CancelConfirm` or one of `NextMatch`'s stay-here paths clears it.
    // Otherwise the scene change ends the layer with it still set.
    busy = true;
}

// The buttons count as up only when the flow is done, the menu is enabled and has no running
// action, and it is not below y 0. While it slides in, or after `Rematch` moves it to y -300,
// every press is refused.
bool KZFinishLayer::PressButton(int index)
{
    // A tournament's finish keeps its buttons below the screen and goes
    // back to the bracket by itself.
    if (index < kHomeButton || index > kThirdButton || flowState != kFlowDone || busy || !bottomMenu ||
        !bottomMenu->isEnabled() || bottomMenu->numberOfRunningActions() > 0 || bottomMenu->getPositionY() < 0) {
        return false;
    }
    // A third button that was hidden or disabled refuses the press here, even when the menu itself
    // is up.
    GXMenuItemSprite* item = bottomItems[index];
    if (!item || !item->isVisible() || !item->isEnabled()) {
        return false;
    }
    BottomMenuCallback(item);
    return true;
}

void KZFinishLayer::onKeyBack()
{
    // The result is ignored, so Escape before the buttons are up does nothing at all.
    PressButton(kHomeButton);
}

// Clears any earlier bindings and takes ownership, so that `WithdrawButtons` clears them only
// while this layer still holds them. Only the first usable button, in the order third, rematch,
// home, is published. When none is usable, the bindings stay empty but are still owned here.
void KZFinishLayer::PublishButtons()
{
    GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    bindings->clear();
    bindings->setOwner(this);
    // Enter goes on the way a child most likely wants: on, else again, else home.
    for (int index : {kThirdButton, kRematchButton, kHomeButton}) {
        GXMenuItemSprite* item = bottomItems[index];
        if (item && item->isVisible() && item->isEnabled()) {
            bindings->publish(GXTouchControl::kConfirm, item->convertToWorldSpaceAR(GXPoint(0, 0)));
            return;
        }
    }
}

// The owner check leaves alone any bindings that a later screen has already claimed.
void KZFinishLayer::WithdrawButtons()
{
    GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    if (bindings->owner() == this) {
        bindings->clear();
        bindings->setOwner(nullptr);
    }
}

// Applies to both slots of the current play layer. A missing layer or fighter is skipped. Z 5
// keeps the fighters under the message boxes, and 17 restores them.
void KZFinishLayer::SetFightersZ(int z)
{
    for (int slot = 0; slot < 2; ++slot) {
        if (KZPlayLayer* match = g_currentPlayLayer) {
            if (KZMonster* fighter = match->monsters[slot]) {
                fighter->setZOrder(z);
            }
        }
    }
}

// Every exit goes through here, so the bindings are withdrawn before the 0.2 s white fade starts.
void KZFinishLayer::LeaveFor(GXScene* scene)
{
    WithdrawButtons();
    GXDirector::sharedDirector()->replaceScene(GXTransitionFade::create(0.2f, scene, _gxColor3B{255, 255, 255}));
}

// In a network match, the peer is told before the scene changes.
void KZFinishLayer::GoToMainMenu()
{
    if (networkMatch) {
        SendGameStatus(kStatusLeaving, 0);
    }
    LeaveFor(KZMainLayer::scene());
}

// Undoes both things a confirmation box set up: the fighters' lowered z and the `busy` lock.
void KZFinishLayer::CancelConfirm()
{
    SetFightersZ(17);
    busy = false;
}

// The price rises by 100 for each continue already used and is capped at 500. For example, a count
// of 0 gives 100, 3 gives 400, and 4 or more gives 500.
int KZFinishLayer::ContinuePrice() const
{
    return std::min((gameInfo->m_nContinueCount + 1) * 100, 500);
}

// A network rematch disables every item, optionally redraws the character, sends it, and waits for
// the peer. Sliding the menu to y -300 also makes `PressButton` refuse presses from then on.
void KZFinishLayer::Rematch()
{
    if (networkMatch) {
        for (GXMenuItemSprite* item : bottomItems) {
            if (item) {
                item->setEnabled(false);
            }
        }
        PickRandomCharacter();
        SendMonsterInfo();
        multiReadyToStartWait();
        bottomMenu->runAction(GXEaseSineIn::create(GXMoveTo::create(0.1f, GXPoint(0, -300))));
        bottomMenu->setEnabled(false);
        HC::PlaySound("PageMove.mp3");
        return;
    }
    const int opponent = OpponentCharacter();
    // Against opponent 9 or 15 in arcade, a rematch is a paid continue priced by `ContinuePrice`.
    // Every other rematch goes straight to the versus screen.
    if (gameInfo->m_nGameMode == kModeArcade && (opponent == 9 || opponent == 15)) {
        SetFightersZ(5);
        addChild(MessageBox::create(step(this, &KZFinishLayer::PayContinue), step(this, &KZFinishLayer::CancelConfirm),
                                    GameMessage(36, false)->getCString(), GameMessage(36, true)->getCString(),
                                    ContinuePrice(), nullptr),
                 46);
        return;
    }
    LeaveFor(Versus::scene());
}

// Without enough stones, a box with only a cancel action shows instead, and its `CancelConfirm`
// releases `busy`. Otherwise the price is deducted through the stone display when it exists, else
// from the user data directly, and the continue starts after 1 s.
void KZFinishLayer::PayContinue()
{
    const int price = ContinuePrice();
    if (userInfo->m_nCoin < price) {
        addChild(MessageBox::create(nullptr, step(this, &KZFinishLayer::CancelConfirm),
                                    GetLocalizedString("equip", "buystone")->getCString(),
                                    GetLocalizedString("equip", "buystoned")->getCString(), 0, nullptr),
                 16);
        return;
    }
    if (g_magicStone) {
        g_magicStone->UpdateCoin(-price);
    } else {
        userInfo->UpdateCoin(-price);
    }
    runAction(GXSequence::create(GXDelayTime::create(1.0f), step(this, &KZFinishLayer::StartContinue), nullptr));
}

void KZFinishLayer::StartContinue()
{
    LeaveFor(Versus::scene());
    // The count rises only on a loss, after the scene change has been requested. It feeds the next
    // `ContinuePrice` and the count shown on the arcade ending.
    if (!won) {
        ++gameInfo->m_nContinueCount;
    }
}

// The third button means one of three things: the rate button after a won arcade clear, back to
// selection in a network match, or the next opponent otherwise.
void KZFinishLayer::NextMatch()
{
    if (arcadeCleared && won) {
        // Stones and the rated mark are paid only while unrated. When the app is already rated,
        // only the hint fades out.
        if (userInfo->IsAppRated() == 0) {
            {
                // The stones and the mark that they were given go in one write.
                KZUserInfo::WriteBatch batch(userInfo);
                if (g_magicStone) {
                    g_magicStone->UpdateCoin(kRateReward);
                } else {
                    userInfo->UpdateCoin(kRateReward);
                }
                userInfo->SetAppRated();
            }
            if (g_magicStone) {
                g_magicStone->MakeMoveIn(false);
            }
            if (leaderBoard) {
                leaderBoard->RateThisApp();
            }
            // Hiding the rate button and clearing `busy` keeps home and rematch usable on this
            // screen.
            HideButton(kThirdButton);
            busy = false;
        }
        if (rateHint) {
            rateHint->runAction(GXFadeTo::create(0.3f, 0));
        }
        return;
    }
    if (networkMatch) {
        // Both players choose again on the selection before the next match.
        gameInfo->m_bRandomCharacter = false;
        LeaveFor(KZSelectLayer::scene());
        return;
    }
    PickRandomCharacter();
    // `PrepareNextOpponent` decides whether there is a next opponent; when it fails, the scene
    // stays.
    if (!PrepareNextOpponent()) {
        // Nothing to go on to: the buttons stay usable rather than dead.
        busy = false;
        return;
    }
    LeaveFor(Versus::scene());
}

// Runs only with the random-character option set. Draws come from the low four bits, 0 to 15. A
// locked character is always redrawn. The current one is redrawn up to 7 times and then accepted,
// so with only the current character owned it comes back on the eighth draw. The `anyOwned` guard
// keeps the loop from running forever when nothing is owned.
void KZFinishLayer::PickRandomCharacter()
{
    if (!gameInfo->m_bRandomCharacter) {
        return;
    }
    const bool anyOwned = std::any_of(std::begin(userInfo->m_aMonsterInfo), std::end(userInfo->m_aMonsterInfo),
                                      [](const KZMonsterInfo& record) { return record.m_bUnlocked; });
    if (!anyOwned) {
        gxLog("[[[ERROR]]]No character is owned; the random pick keeps the current one");
        return;
    }
    const int current = OwnCharacter();
    int rejects = 0;
    int character = 0;
    for (;;) {
        character = gxRandomInt() & 15;
        if (!userInfo->m_aMonsterInfo[character].m_bUnlocked) {
            continue;
        }
        if (character == current && rejects < kRandomDrawRejects) {
            ++rejects;
            continue;
        }
        break;
    }
    // The pick goes into slot 0 of the game info, taken from the user's stored record of that
    // character. Without a stored record, the current choice stays.
    KZMonsterInfo* stored = userInfo->GetMonsterInfo(static_cast<short>(character));
    if (stored) {
        gameInfo->m_aMonsterInfo[0].SetMonsterInfo(static_cast<short>(character), stored->GetMonsterInfo(), true);
    }
}

// `stopAllActions` drops any earlier poll, so only one chain of 0.1 s checks runs at a time. A
// peer that left sends the player home instead of waiting.
void KZFinishLayer::multiReadyToStartWait()
{
    stopAllActions();
    if (gameInfo->m_bNetworkGameLeft) {
        // The peer will never answer: the player goes home instead of waiting.
        gxLog("The network game was left; no rematch");
        LeaveFor(KZMainLayer::scene());
        return;
    }
    if (gameInfo->m_bInfoExchanged[0] && gameInfo->m_bInfoExchanged[1]) {
        LeaveFor(Versus::scene());
        return;
    }
    runAction(
        GXSequence::create(GXDelayTime::create(0.1f), step(this, &KZFinishLayer::multiReadyToStartWait), nullptr));
}

// A tournament finish redraws the character, when random is set, before returning to the bracket.
void KZFinishLayer::GoToTournament()
{
    PickRandomCharacter();
    LeaveFor(TourLayer::scene());
}
