/*
 * Scroll pop-up over the main menu. init builds the scroll and buttons through ScrollPopup and
 * fails if either is missing. onTransitionInFinished opens it, and update lets ScrollPopup::Follow
 * track the rollers each frame and drives autoplay. The first call of OnButton clears open, so
 * later presses and Escape do nothing. A transport press records the choice and runs the retained
 * start action after a delay. ReleaseStartAction is called from FreeMe, onStopRunning and the
 * destructor, and it nulls the pointer, so the action is released once.
 */
#include "game/screens/MultiplayerMode.h"

#include "audio/AudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXString.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/online/KZLeaderBoard.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ScrollPopup.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

const int kModeMultiplayer = 2;
const int kLayerPriority = -129;
// In button order: Game Center, games service, peer session.
const char* const kButtonImages[3] = {"mulp_0_bn.png", "mulp_2_bn.png", "mulp_1_bn.png"};
// Parallel to kButtonImages by index.
const char* const kCaptionImages[3] = {"mulp_0_0.png", "mulp_0_1.png", "mulp_1.png"};

// Shared by every pop-up made in this process. -1 means no autoplay.
int s_nAutoplayButton = -1;

}  // namespace

MultiplayerMode* MultiplayerMode::create(gx::GXObject* startAction)
{
    auto* menu = new MultiplayerMode(startAction);
    if (menu->init()) {
        menu->autorelease();
        return menu;
    }
    // Deleted directly. The destructor still releases the start action the constructor retained.
    delete menu;
    return nullptr;
}

MultiplayerMode::MultiplayerMode(gx::GXObject* action) : startAction(action)
{
    if (startAction) {
        startAction->retain();
    }
}

MultiplayerMode::~MultiplayerMode()
{
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    // Made but never shown, it still lets go of the action.
    ReleaseStartAction();
}

bool MultiplayerMode::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    open = true;
    userInfo = KZUserInfo::sharedInstance();
    gameInfo = KZGameInfo::sharedInstance();
    CreateScroll();
    // CreateScroll nulls scroll when the images are missing, which fails init here.
    if (!scroll) {
        return false;
    }
    CreateButtons();
    if (!closeButton) {
        return false;
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
    return true;
}

void MultiplayerMode::onKeyBack()
{
    // Taken until the scroll is gone: while it rolls away, Escape does
    // nothing rather than reach the menu under it.
    OnButton(closeButton);
}

void MultiplayerMode::CreateScroll()
{
    if (!ScrollPopup::CreateScroll(this, background, scroll, rollers)) {
        gx::gxLog("The multiplayer menu is missing a scroll image");
        // Nulled so init sees the failure.
        scroll = nullptr;
    }
}

void MultiplayerMode::CreateButtons()
{
    if (!ScrollPopup::CreateButtons(this, kButtonImages, kCaptionImages,
                                    static_cast<gx::GXMenuHandler>(&MultiplayerMode::OnButton), rollers[1], buttons,
                                    buttonMenu, captions, closeButton)) {
        gx::gxLog("The multiplayer menu is missing a button image");
        // Nulled so init sees the failure.
        closeButton = nullptr;
    }
}

void MultiplayerMode::registerWithTouchDispatcher()
{
    // Swallowing at -129, whatever the layer's own touch priority is.
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kLayerPriority, true);
}

bool MultiplayerMode::gxTouchBegan(gx::GXTouch*, gx::GXEvent*)
{
    // Whatever the buttons leave, the pop-up keeps: nothing under it is touched.
    return true;
}

void MultiplayerMode::MakeInitialPos()
{
    setPosition(PopupCoverPosition(this));
}

void MultiplayerMode::onTransitionInFinished()
{
    gx::GXLayer::onTransitionInFinished();
    // PlayEfSound receives the sound's name as a GXString.
    ScrollPopup::Open(this, background, scroll, static_cast<gx::GXCallFuncOSelector>(&MultiplayerMode::PlayEfSound));
}

void MultiplayerMode::onStopRunning()
{
    // The start action holds the main menu, which holds this pop-up: taken
    // away with its screen before FreeMe ran, it lets go of the action here,
    // or neither would ever be freed.
    ReleaseStartAction();
    gx::GXLayer::onStopRunning();
}

void MultiplayerMode::update(float)
{
    ScrollPopup::Follow(scroll, rollers, open, buttons, captions);
    // Autoplay presses once its button has fully appeared, as a player would.
    if (open && !m_bAutoPressed && s_nAutoplayButton >= 0 && s_nAutoplayButton < 3 &&
        buttons[s_nAutoplayButton]->getOpacity() == 255) {
        m_bAutoPressed = true;
        OnButton(buttons[s_nAutoplayButton]);
    }
}

void MultiplayerMode::OnButton(gx::GXObject* sender)
{
    if (!open) {
        return;
    }
    // Cleared before anything else, so autoplay, Escape and a second touch cannot press again.
    open = false;
    ScrollPopup::Pulse(sender);
    if (sender != closeButton) {
        gameInfo->m_nGameMode = kModeMultiplayer;
        IOS_TO_CPP::KZLeaderBoard* bridge = IOS_TO_CPP::KZLeaderBoard::sharedInstance();
        if (sender == buttons[kGameCenter]) {
            // Both the direct match and the games-service room record 1. The peer session records
            // 2, and only the room gets a transport object.
            gameInfo->m_nNetworkGame = 1;
            bridge->PickTransport(nullptr);
        } else if (sender == buttons[kGamesService]) {
            gameInfo->m_nNetworkGame = 1;
            bridge->PickTransport(IOS_TO_CPP::KZLeaderBoard::RoomTransport());
        } else if (sender == buttons[kBlueTooth]) {
            gameInfo->m_nNetworkGame = 2;
            bridge->PickTransport(nullptr);
        }
        auto* action = dynamic_cast<gx::GXFiniteTimeAction*>(startAction);
        // Runs only if the start action is a finite-time action. If the sender matched no button,
        // m_nNetworkGame keeps its earlier value.
        if (gameInfo->m_nNetworkGame != 0 && action) {
            runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.45f), action, nullptr));
        }
    }
    // The close button only reaches here, rolling the scroll away without starting anything.
    ScrollPopup::Close(this, background, static_cast<gx::GXCallFuncSelector>(&MultiplayerMode::FreeMe));
    Unroll();
    HC::PlaySound("ButtonSub.mp3");
}

void MultiplayerMode::Unroll()
{
    PlaySound("CS_Scroll.mp3");
    ScrollPopup::RollUp(this, scroll);
}

void MultiplayerMode::ReleaseStartAction()
{
    if (startAction) {
        startAction->release();
        startAction = nullptr;
    }
}

void MultiplayerMode::FreeMe()
{
    ReleaseStartAction();
    removeFromParentAndCleanup(true);
}

void MultiplayerMode::PlaySound(const char* file)
{
    // Plays through the audio engine directly, not through HC::PlaySound.
    gxaudio::AudioEngine::sharedEngine()->playEffect(file);
}

void MultiplayerMode::PlayEfSound(gx::GXObject* name)
{
    // Anything but a GXString is ignored.
    if (auto* file = dynamic_cast<gx::GXString*>(name)) {
        PlaySound(file->getCString());
    }
}

void MultiplayerMode::SetAutoplayButton(int button)
{
    s_nAutoplayButton = button;
}

int MultiplayerMode::GetAutoplayButton()
{
    return s_nAutoplayButton;
}
