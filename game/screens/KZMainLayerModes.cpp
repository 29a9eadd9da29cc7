/*
 * Handles the main menu's buttons and the mode scroll's choices. The side, bottom and social
 * callbacks compare the sender with the item pointers the layer keeps, then open panels, pages or
 * the leaderboard. StartMode records the chosen mode in KZGameInfo and either goes straight to the
 * character selection or first shows a panel. That panel's callback (StartNetworkMatch, GoToSelect
 * or PayArenaEntry) carries on later. Coins move through g_magicStone when it exists, and through
 * KZUserInfo otherwise.
 */
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/MXEntry.h"
#include "game/online/URLOpener.h"
#include "game/online/platform/TEST.h"
#include "game/screens/Achievement.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/MagicStone.h"
#include "game/screens/MessageBox.h"
#include "game/screens/MultiplayerMode.h"
#include "game/screens/Option.h"
#include "game/screens/PracticeMode.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ScreensAroundMatch.h"
#include "game/screens/TutorialMaster.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

namespace {

// Tags let StartMode find a multiplayer or practice panel already among the layer's children and
// refuse to open a second one.
const int kMultiplayerTag = 2222;
const int kPracticeTag = 1111;
// The arena's entry price in stones. The same figure is shown in the question box and checked in
// PayArenaEntry.
const int kArenaFee = 100;
// The social network's pages of the game and of its maker: the app's address
// first, the web page when no app answers.
const char kGameSocialApp[] = "social://profile/brimvale";
const char kGameSocialWeb[] = "https://social.brimvale.example/brimvale";
const char kMakerSocialApp[] = "social://profile/ostrandel";
const char kMakerSocialWeb[] = "https://social.brimvale.example/ostrandel";
// The game's page on the video-sharing site.
const char kVideoSharingPage[] = "https://video.brimvale.example/brimvale-ostrandel/home";

// These values are the scroll's mode numbers and the values written to m_nGameMode, from 0 for
// arcade to 5 for arena. StartTutorial also uses kPractice.
enum Mode { kArcade, kSurvival, kMultiplayer, kPractice, kTournament, kArena };

}  // namespace

// The match state is cleared for any sender. Every sender, matched or not, then plays the button
// sound at the end. Achievements open at z 14 and options at z 16.
void KZMainLayer::SideMenuCallback(gx::GXObject* sender)
{
    KZGameInfo::sharedInstance()->ResetMatchState();
    if (sender == m_pAchievementItem) {
        if (Achievement* achievements = Achievement::create()) {
            achievements->MakeInitialPos();
            addChild(achievements, 14);
        }
    } else if (sender == m_pVideoItem) {
        // A machine too slow to record has no recordings to show: the game's
        // page on the video-sharing site stands in for them.
        if (MXEntry::isSpeedyDevice()) {
            MXEntry::showMXCommunity();
        } else {
            OpenPage(kVideoSharingPage);
        }
    } else if (sender == m_pOptionItem) {
        if (Option* option = Option::create()) {
            option->MakeInitialPos();
            addChild(option, 16);
        }
    }
    HC::PlaySound("ButtonSub.mp3");
}

void KZMainLayer::BottomMenuCallback(gx::GXObject* sender)
{
    if (sender == m_pShareItem) {
        MXEntry::shareGame(0);
    } else if (sender == m_pRankItem) {
        // Calls m_pLeaderBoard without a null check, so it must be set before the bottom menu
        // takes taps.
        m_pLeaderBoard->ShowLeaderBoard();
    }
    HC::PlaySound("ButtonSub.mp3");
}

void KZMainLayer::SocialMenuCallback(gx::GXObject* sender)
{
    // The page button toggles between the two heights. Stopping actions first cancels the arrival
    // peek from ShowMainMenu, so a tap mid-peek moves from wherever the menu is. The target is
    // chosen from the flag before it flips.
    if (sender == m_pPageItem) {
        m_pSocialMenu->stopAllActions();
        const float y = m_bSocialRaised ? kSocialLowered : kSocialRaised;
        m_pSocialMenu->runAction(gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.3f, gx::GXPoint(260, y))));
        m_bSocialRaised = !m_bSocialRaised;
        HC::PlaySound("CS_Scroll.mp3");
        HC::PlaySound("ButtonSub.mp3");
        return;
    }
    if (sender != m_pRewardItem) {
        return;
    }
    KZUserInfo* user = KZUserInfo::sharedInstance();
    // There are two one-time rewards of 1000 stones. With reward 1 unset, the first claim marks it
    // and opens the game's page. With only reward 2 unset, the claim marks it and opens the
    // maker's page. After either claim the menu is hidden and disabled for the rest of this
    // layer's life. Once both are set, a tap just opens the game's page.
    if (user->m_nSocialReward1 == 0 || user->m_nSocialReward2 == 0) {
        const bool first = user->m_nSocialReward1 == 0;
        {
            // The inner braces end the batch, so the reward mark and the coins are both inside it
            // before the menu hides and the page opens.
            KZUserInfo::WriteBatch batch(user);
            if (first) {
                user->SetSocialReward1();
            } else {
                user->SetSocialReward2();
            }
            if (g_magicStone) {
                g_magicStone->UpdateCoin(1000);
            } else {
                user->UpdateCoin(1000);
            }
        }
        m_pSocialMenu->setVisible(false);
        m_pSocialMenu->setEnabled(false);
        OpenSocialPage(!first);
        if (first) {
            HC::PlaySound("ButtonSub.mp3");
        }
        return;
    }
    OpenSocialPage(false);
    HC::PlaySound("ButtonSub.mp3");
}

// Tries the app address. When canOpenURL says no app answers, it falls back to the web page of the
// same owner.
void KZMainLayer::OpenSocialPage(bool maker)
{
    const char* app = maker ? kMakerSocialApp : kGameSocialApp;
    OpenPage(URLOpener::canOpenURL(app) ? app : (maker ? kMakerSocialWeb : kGameSocialWeb));
}

// layer is the menu whose children are searched and which receives the callbacks. The match state
// is reset for every mode, including values outside 0 to 5, which then do nothing else. Arena
// writes no mode here: PayArenaEntry sets it only after payment.
void KZMainLayer::StartMode(KZMainLayer* layer, int mode)
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    gameInfo->ResetMatchState();
    switch (mode) {
    case kArcade:
    case kSurvival:
        gameInfo->m_nGameMode = mode;
        gameInfo->m_nNetworkGame = 0;
        GoToSelect();
        break;
    case kMultiplayer:
        // A second tap while the panel is open returns without touching the mode.
        if (layer->getChildByTag(kMultiplayerTag)) {
            return;
        }
        gameInfo->m_nGameMode = mode;
        gameInfo->m_nNetworkGame = 0;
        if (MultiplayerMode* multiplayer = MultiplayerMode::create(
                gx::GXCallFunc::create(layer, static_cast<gx::GXCallFuncSelector>(&KZMainLayer::StartNetworkMatch)))) {
            // This panel gets its tag through addChild, while practice sets the tag on the panel
            // first. Either way, getChildByTag finds it.
            layer->addChild(multiplayer, 14, kMultiplayerTag);
            multiplayer->MakeInitialPos();
        }
        break;
    case kPractice:
        if (layer->getChildByTag(kPracticeTag)) {
            return;
        }
        gameInfo->m_nGameMode = mode;
        gameInfo->m_nSubMode = -1;
        gameInfo->m_nNetworkGame = 0;
        if (PracticeMode* practice = PracticeMode::create(
                gx::GXCallFunc::create(layer, static_cast<gx::GXCallFuncSelector>(&KZMainLayer::GoToSelect)))) {
            practice->setTag(kPracticeTag);
            layer->addChild(practice, 14);
            practice->MakeInitialPos();
        }
        break;
    case kTournament:
        if (layer->getChildByTag(kPracticeTag)) {
            return;
        }
        gameInfo->m_nGameMode = mode;
        gameInfo->m_nSubMode = -1;
        gameInfo->m_nNetworkGame = 0;
        GoToSelect();
        break;
    case kArena:
        if (layer->getChildByTag(kPracticeTag)) {
            return;
        }
        // The box's confirm runs PayArenaEntry. Its texts come from game message 37, and kArenaFee
        // is passed to it as its figure.
        layer->addChild(
            MessageBox::create(
                gx::GXCallFunc::create(layer, static_cast<gx::GXCallFuncSelector>(&KZMainLayer::PayArenaEntry)),
                nullptr, GameMessage(37, false)->getCString(), GameMessage(37, true)->getCString(), kArenaFee, nullptr),
            46);
        break;
    default:
        break;
    }
}

void KZMainLayer::StartNetworkMatch()
{
    // Chooses by m_nNetworkGame: 2 calls StartBlueTooth, and 1 starts a random match when
    // RoomPicked holds or StartGameCenter otherwise. StartMode leaves the value at 0, and any
    // value other than 1 or 2 does nothing.
    const int transport = KZGameInfo::sharedInstance()->m_nNetworkGame;
    if (transport == 2) {
        m_pLeaderBoard->StartBlueTooth();
    } else if (transport == 1) {
        if (m_pLeaderBoard->RoomPicked()) {
            TEST().startRandom();
        } else {
            m_pLeaderBoard->StartGameCenter();
        }
    }
}

void KZMainLayer::GoToSelect()
{
    ReplaceSceneWithFade(KZSelectLayer::scene());
}

void KZMainLayer::PayArenaEntry()
{
    KZUserInfo* user = KZUserInfo::sharedInstance();
    // With 100 coins the fee passes and leaves 0. With 99 the purchase question opens instead, and
    // its confirm runs OfferStonePurchase.
    if (user->m_nCoin >= kArenaFee) {
        if (g_magicStone) {
            g_magicStone->UpdateCoin(-kArenaFee);
        } else {
            user->UpdateCoin(-kArenaFee);
        }
        KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
        gameInfo->m_nGameMode = kArena;
        gameInfo->m_nSubMode = -1;
        gameInfo->m_nNetworkGame = 0;
        GoToSelect();
        return;
    }
    gx::GXCallFunc* purchase =
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZMainLayer::OfferStonePurchase));
    addChild(MessageBox::create(purchase, nullptr, GetLocalizedString("equip", "buystone")->getCString(),
                                GetLocalizedString("equip", "buystoned")->getCString(), 0, nullptr),
             16);
}

void KZMainLayer::OfferStonePurchase()
{
    ShowStoreUnavailable();
}

void KZMainLayer::StartTutorial()
{
    // The guide's first steps start its practice match themselves.
    ScreensAroundMatch::PlugIn();
    // Tutorial state 1 lays the guide over this menu at z 46. Any other state goes straight to a
    // practice match with sub-mode 0.
    if (KZUserInfo::sharedInstance()->GetTutorialState() == 1) {
        if (TutorialMaster* tutorial = TutorialMaster::create()) {
            addChild(tutorial, 46);
            tutorial->MakeInitialPos();
        }
        return;
    }
    // Every later step resumes over the practice match, whichever course
    // the step belongs to.
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    gameInfo->m_nGameMode = kPractice;
    gameInfo->m_nSubMode = 0;
    ReplaceSceneWithFade(KZPlayLayer::scene());
}
