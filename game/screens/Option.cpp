/*
 * Builds and runs the options pop-up: a dimmer, plus a panel that drops in from above holding
 * pairs of stacked sprites whose opacities show each setting's state. Init reads the stored user
 * options into those pairs. A touch that begins on a pair marks it pressed and shrinks it, and
 * only a touch that ends on the same pair saves and applies the change through endOnPressedPair.
 * The pressed fields set in gxTouchBegan are what gxTouchEnded and endOnPressedPair read, so they
 * must hold from a touch's start to its end. The exit button and Escape slide the panel back up
 * and then remove the layer.
 */
#include "game/screens/Option.h"

#include "audio/AudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXEaseBack.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/gxCreate.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/MXEntry.h"
#include "game/screens/HowTo.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/UserStat.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

const char kPanelImage[] = "UI/brimvaleUI/brimvale_UI2.psd_Psd.Dir/us_base.png";
const char kExitImage[] = "UI/brimvaleUI/brimvale_UI2.psd_Psd.Dir/us_exit_bn.png";
// The design screen's height: the panel starts one height above its shown place and moves by it on
// opening and on closing.
const float kDesignHeight = 640;

// Builds a pair's file name; for example "bgm" and 'n' give "option_bgm_bn.png".
std::string pairImage(const char* name, char letter)
{
    return gx::GXString::createWithFormat("option_%s_b%c.png", name, letter)->getCString();
}

}  // namespace

Option* Option::create()
{
    return gx::gxCreate<Option>([](Option* option) { return option->init(); });
}

Option::~Option()
{
    // The null check covers a layer whose init returned before InitBase ran, as when there is no
    // user data.
    if (m_pPanel) {
        m_pPanel->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
}

bool Option::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    m_pUserInfo = KZUserInfo::sharedInstance();
    m_pGameInfo = KZGameInfo::sharedInstance();
    // Every later step reads the user options, so without them the pop-up is not built at all and
    // init fails.
    if (!m_pUserInfo) {
        gx::gxLog("[[[ERROR]]]No user data: the options cannot open");
        return false;
    }
    initBack();
    InitBase();
    InitExitButton();
    InitSoundToggles();
    InitControlType();
    InitSlideMode();
    InitRecording();
    InitUserStatButton();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void Option::registerWithTouchDispatcher()
{
    // Priority -131 with swallowing: the layer keeps every touch its menus at -132 do not take
    // first, so nothing under the pop-up is touched.
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -131, true);
}

void Option::initBack()
{
    m_pDimmer = AddDimmer(this, 0);
}

void Option::InitBase()
{
    m_pPanel = SpriteOrEmpty(kPanelImage);
    addChild(m_pPanel, 1);
    // Starts 640 above its shown place (960 = 640 + 320); onTransitionInFinished moves it down by
    // kDesignHeight to (480, 320).
    m_pPanel->setPosition(gx::GXPoint(480, kDesignHeight + 320));
    const gx::GXSize panel = m_pPanel->getContentSize();
    gx::GXSprite* detail = SpriteOrEmpty("option_det.png");
    detail->setPosition(gx::GXPoint(panel.width / 2, panel.height / 2 + 40));
    m_pPanel->addChild(detail);
    // The how-to button appears only outside a match, that is when there is no game info or no
    // current play layer.
    m_bHowTo = !m_pGameInfo || !g_currentPlayLayer;
    if (!m_bHowTo) {
        return;
    }
    gx::GXSprite* hook = SpriteOrEmpty("option_howto_base.png");
    hook->setAnchorPoint(gx::GXPoint(0, 0.5f));
    hook->setPosition(gx::GXPoint(panel.width - 15, panel.height / 2 - 7));
    m_pPanel->addChild(hook, -1);
    gx::GXMenuItemSprite* howTo = MakeScreenButton("option_howto_bn.png", 0.9f, 0.05f, this,
                                                   static_cast<gx::GXMenuHandler>(&Option::HowToCallback));
    if (!howTo) {
        return;
    }
    // Anchored near its top so the endless swing below pivots there, from -15 to 15 degrees and
    // back, one second each way.
    howTo->setAnchorPoint(gx::GXPoint(0.5f, 0.9f));
    howTo->setPosition(gx::GXPoint(panel.width + 77, panel.height / 2 - 57));
    howTo->setRotation(-15);
    howTo->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(gx::GXEaseSineInOut::create(gx::GXRotateTo::create(1, 15)),
                               gx::GXEaseSineInOut::create(gx::GXRotateTo::create(1, -15)), nullptr)));
    gx::GXMenu* menu = gx::GXMenu::create(howTo, nullptr);
    menu->setPosition(gx::GXPoint(0, 0));
    m_pPanel->addChild(menu);
    // -132 puts this menu ahead of the layer's own -131, so the button gets its touch before the
    // layer swallows it.
    menu->setTouchPriority(-132);
}

void Option::InitExitButton()
{
    gx::GXMenuItemSprite* exit =
        MakeScreenButton(kExitImage, 0.9f, 0.05f, this, static_cast<gx::GXMenuHandler>(&Option::ExitCallback));
    if (!exit) {
        return;
    }
    gx::GXMenu* menu = gx::GXMenu::create(exit, nullptr);
    menu->setPosition(gx::GXPoint(515, 570));
    m_pPanel->addChild(menu);
    // Same priority as the how-to menu, ahead of the layer.
    menu->setTouchPriority(-132);
}

Option::ImagePair Option::makePair(const char* first, const char* second, gx::GXPoint position)
{
    // SpriteOrEmpty never returns null, so a missing image leaves an empty sprite and the pair
    // stays usable. Both sprites share one position, and opacity decides which one is seen.
    ImagePair pair{SpriteOrEmpty(first), SpriteOrEmpty(second)};
    for (gx::GXSprite* sprite : {pair.first, pair.second}) {
        sprite->setPosition(position);
        m_pPanel->addChild(sprite);
    }
    return pair;
}

void Option::InitSoundToggles()
{
    const char* const names[] = {"bgm", "efs", "vib"};
    const float xs[] = {140, 272.5f, 405};
    // User options 0, 1 and 2 are music, effects and vibration in that order, matching kMusic + i
    // and the order endOnPressedPair relies on. Any nonzero value counts as on.
    for (int i = 0; i < 3; ++i) {
        m_aPairs[kMusic + i] =
            makePair(pairImage(names[i], 'n').c_str(), pairImage(names[i], 's').c_str(), gx::GXPoint(xs[i], 440));
        ShowToggle(m_aPairs[kMusic + i], nullptr, m_pUserInfo->getUserOption(i) != 0);
    }
}

void Option::InitControlType()
{
    m_aPairs[kControl0] =
        makePair(pairImage("cont_0", 'n').c_str(), pairImage("cont_0", 's').c_str(), gx::GXPoint(290, 338));
    m_aPairs[kControl1] =
        makePair(pairImage("cont_1", 'n').c_str(), pairImage("cont_1", 's').c_str(), gx::GXPoint(395, 338));
    // Option 3 holds the layout. A value of 0 shows cont_0 in its "n" look and cont_1 in its "s"
    // look; any other value shows the reverse.
    ShowToggle(m_aPairs[kControl0], &m_aPairs[kControl1], m_pUserInfo->getUserOption(3) == 0);
}

void Option::InitSlideMode()
{
    const char* const names[] = {"slid_0", "slid_1", "slid_2"};
    const float xs[] = {225, 325, 425};
    for (int i = 0; i < 3; ++i) {
        m_aPairs[kSlide0 + i] =
            makePair(pairImage(names[i], 'n').c_str(), pairImage(names[i], 's').c_str(), gx::GXPoint(xs[i], 268));
    }
    // Option 4 is the chosen slide mode, 0 to 2; for any other value ShowChoice shows all three
    // slides in their unchosen look.
    m_nChosenSlide = m_pUserInfo->getUserOption(4);
    ShowChoice(m_nChosenSlide);
    // The rate and statistics pairs use one image for both sprites; no toggle is ever shown on
    // them, and they only take presses.
    m_aPairs[kRate] = makePair("option_rate_bn.png", "option_rate_bn.png", gx::GXPoint(149, 118));
    gx::GXSprite* title = SpriteOrEmpty("option_title.png");
    title->setPosition(gx::GXPoint(145, 570));
    m_pPanel->addChild(title);
}

void Option::InitRecording()
{
    m_aPairs[kRecording] = makePair("option_rec_bn.png", "option_rec_bs.png", gx::GXPoint(295, 140));
    // On a device that fails MXEntry::isSpeedyDevice, a stored recording setting of 1 is switched
    // off and saved, and gxTouchBegan refuses touches on this pair.
    if (!MXEntry::isSpeedyDevice() && m_pUserInfo->m_nRecording == 1) {
        m_pUserInfo->SetRecording(0);
    }
    ShowToggle(m_aPairs[kRecording], nullptr, m_pUserInfo->m_nRecording == 1);
}

void Option::InitUserStatButton()
{
    m_aPairs[kUserStat] = makePair("option_us_bn.png", "option_us_bn.png", gx::GXPoint(410, 135));
}

void Option::ShowToggle(const ImagePair& pair, const ImagePair* inverted, bool on)
{
    // A true on shows the first ("n") sprite and hides the second. An inverted pair gets the
    // opposite, so two pairs act as one two-way switch.
    pair.first->setOpacity(on ? 255 : 0);
    pair.second->setOpacity(on ? 0 : 255);
    if (inverted) {
        inverted->first->setOpacity(on ? 0 : 255);
        inverted->second->setOpacity(on ? 255 : 0);
    }
}

void Option::ShowChoice(int chosen)
{
    for (int i = 0; i < 3; ++i) {
        const ImagePair& pair = m_aPairs[kSlide0 + i];
        pair.first->setOpacity(i == chosen ? 255 : 0);
        pair.second->setOpacity(i == chosen ? 0 : 255);
    }
}

void Option::AnimatePress(const ImagePair& pair, bool release)
{
    for (gx::GXSprite* sprite : {pair.first, pair.second}) {
        // A press shrinks to 0.9 and holds there; a release bounces to 1.1, then 0.95, then 1.0,
        // taking 0.175 seconds in all. Both sprites scale, since either may be the visible one.
        sprite->runAction(gx::GXSequence::create(gx::GXScaleTo::create(0.05f, release ? 1.1f : 0.9f),
                                                 gx::GXScaleTo::create(0.05f, release ? 0.95f : 0.9f),
                                                 gx::GXScaleTo::create(0.075f, release ? 1.0f : 0.9f), nullptr));
    }
}

void Option::MakeInitialPos()
{
    // Cancels the layer's world offset so the pop-up's origin sits on the screen's origin in
    // design units.
    setPosition(PopupCoverPosition(this));
}

void Option::onTransitionInFinished()
{
    // The dimmer darkens to 150 of 255 while the panel drops 640 with a slight overshoot, from y
    // 960 to y 320.
    m_pDimmer->runAction(gx::GXFadeTo::create(0.5f, 150));
    m_pPanel->runAction(gx::GXEaseBackOut::create(gx::GXMoveBy::create(0.3f, gx::GXPoint(0, -kDesignHeight))));
}

gx::GXPoint Option::designPoint(gx::GXTouch* touch)
{
    const gx::GXPoint point = gx::GXDirector::sharedDirector()->convertToGL(touch->getLocationInView());
    // Dividing by the game's scale turns screen points into the design coordinates that hits
    // compares against.
    return gx::GXPoint(point.x / m_pGameInfo->m_fScaleX, point.y / m_pGameInfo->m_fScaleY);
}

bool Option::hits(const ImagePair& pair, gx::GXPoint point)
{
    gx::GXSprite* sprite = pair.first;
    // The first sprite's anchor point, taken as its centre, is carried from panel space into this
    // layer's space. The rect uses the unscaled content size, so the press animation does not
    // change the hit area.
    const gx::GXPoint centre = convertToNodeSpace(sprite->convertToWorldSpace(sprite->getAnchorPointInPoints()));
    const gx::GXSize size = sprite->getContentSize();
    return gx::GXRect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height)
        .containsPoint(point);
}

bool Option::gxTouchBegan(gx::GXTouch* touch, gx::GXEvent*)
{
    const gx::GXPoint point = designPoint(touch);
    // Every touch resets the pressed state, so a touch that misses every pair leaves m_nPressed at
    // -1 and gxTouchEnded does nothing.
    m_nPressed = -1;
    m_bMusicPressed = m_bEffectsPressed = m_bVibrationPressed = m_bControlPressed = m_bSlidePressed = false;
    // Pairs are tried in enum order and the first hit wins. A hit on recording from a slow device
    // stops the search with nothing pressed.
    for (int i = 0; i < kPairCount; ++i) {
        if (!hits(m_aPairs[i], point)) {
            continue;
        }
        if (i == kRecording && !MXEntry::isSpeedyDevice()) {
            break;
        }
        m_nPressed = i;
        AnimatePress(m_aPairs[i], false);
        m_bMusicPressed = i == kMusic;
        m_bEffectsPressed = i == kEffects;
        m_bVibrationPressed = i == kVibration;
        m_bControlPressed = i == kControl0 || i == kControl1;
        m_bSlidePressed = i >= kSlide0 && i <= kSlide2;
        if (m_bSlidePressed) {
            // The chosen slide is taken at touch start; endOnPressedPair saves it only if the
            // touch also ends on that slide.
            m_nChosenSlide = i - kSlide0;
        }
        break;
    }
    // Always true: the pop-up keeps every touch, whether a pair was pressed or not.
    return true;
}

void Option::gxTouchEnded(gx::GXTouch* touch, gx::GXEvent*)
{
    if (m_nPressed < 0) {
        return;
    }
    const ImagePair& pair = m_aPairs[m_nPressed];
    // Only a release over the pair that was pressed applies a change. Releasing elsewhere still
    // plays the sound and undoes the shrink.
    if (hits(pair, designPoint(touch))) {
        if (m_nPressed == kRecording && !MXEntry::isSpeedyDevice()) {
            return;
        }
        endOnPressedPair();
    }
    HC::PlaySound("ButtonMinor.mp3");
    AnimatePress(pair, true);
}

void Option::endOnPressedPair()
{
    gxaudio::AudioEngine* audio = gxaudio::AudioEngine::sharedEngine();
    const bool switches[] = {m_bMusicPressed, m_bEffectsPressed, m_bVibrationPressed};
    bool* flags[] = {&g_musicOn, &g_effectOn, &g_vibrationOn};
    for (int i = 0; i < 3; ++i) {
        if (!switches[i]) {
            continue;
        }
        // Each press flips the setting: a stored 0 means off, so on becomes true and 1 is saved.
        // For example, music stored as 1 saves 0, shows the "s" sprite, clears g_musicOn, pauses
        // the music and sets its volume to 0.
        const bool on = m_pUserInfo->getUserOption(i) == 0;
        m_pUserInfo->UpdateUserOption(i, on ? 1 : 0);
        ShowToggle(m_aPairs[kMusic + i], nullptr, on);
        *flags[i] = on;
        // Only music and effects have a volume; vibration changes just its saved option and its
        // flag.
        if (i == 0) {
            if (on) {
                HC::ResumeMusic();
            } else {
                HC::PauseMusic();
            }
            audio->setBackgroundMusicVolume(on ? 1.0f : 0.0f);
        } else if (i == 1) {
            audio->setEffectsVolume(on ? 1.0f : 0.0f);
        }
    }
    if (m_bControlPressed) {
        const int current = m_pUserInfo->getUserOption(3);
        // Touching the layout already chosen changes nothing. Touching the other one saves its
        // index, swaps both pairs' looks and sets the game info's control type.
        const int touched = m_nPressed == kControl0 ? 0 : 1;
        if (touched != current) {
            m_pUserInfo->UpdateUserOption(3, touched);
            ShowToggle(m_aPairs[kControl0], &m_aPairs[kControl1], touched == 0);
            m_pGameInfo->m_nControlType = touched;
        }
    }
    if (m_bSlidePressed) {
        m_pUserInfo->UpdateUserOption(4, m_nChosenSlide);
        ShowChoice(m_nChosenSlide);
        m_pGameInfo->m_nSlideType = m_nChosenSlide;
    }
    if (m_nPressed == kRecording) {
        const bool on = m_pUserInfo->m_nRecording != 1;
        m_pUserInfo->SetRecording(on ? 1 : 0);
        ShowToggle(m_aPairs[kRecording], nullptr, on);
        // Switching recording on starts a recording at once only in a match that is being played
        // and is not a network game; switching it off always stops it.
        if (on && m_pGameInfo->m_nNetworkGame == 0 && m_pGameInfo->m_bPlaying) {
            MXEntry::startRecord();
        } else if (!on) {
            MXEntry::stopRecord();
        }
    } else if (m_nPressed == kUserStat) {
        // The statistics open as a child of this pop-up at z 14, above the panel at z 1.
        if (UserStat* stats = UserStat::create()) {
            stats->MakeInitialPos();
            addChild(stats, 14);
        }
    } else if (m_nPressed == kRate) {
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->RateThisApp();
    }
}

void Option::HowToCallback(gx::GXObject*)
{
    HowTo* howTo = HowTo::create();
    // At z 16, the how-to pages sit above the panel and above any statistics pop-up at z 14.
    addChild(howTo, 16);
    howTo->MakeInitialPos();
    HC::PlaySound("ButtonMinor.mp3");
}

void Option::ExitCallback(gx::GXObject*)
{
    // FreeMe runs after 0.3 seconds, once the 0.25-second climb and the 0.3-second fade have
    // ended, so the layer is removed only when nothing of it still shows.
    runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.3f),
                                     gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&Option::FreeMe)),
                                     nullptr));
    m_pDimmer->runAction(gx::GXFadeTo::create(0.3f, 0));
    // The panel climbs back by 640 to y 960, where InitBase first placed it.
    m_pPanel->runAction(gx::GXEaseSineInOut::create(gx::GXMoveBy::create(0.25f, gx::GXPoint(0, kDesignHeight))));
    HC::PlaySound("ButtonSub.mp3");
}

void Option::onKeyBack()
{
    // One close only: the next Escape goes to what is under the pop-up.
    setKeypadEnabled(false);
    ExitCallback(nullptr);
}

void Option::FreeMe()
{
    removeFromParentAndCleanup(true);
}
