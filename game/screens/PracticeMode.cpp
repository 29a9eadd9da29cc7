/*
 * Runs the practice pop-up's life. create retains the opener's start action, init builds the
 * scroll, rollers and buttons through ScrollPopup, and update keeps the rollers, buttons and
 * captions following the unrolling scroll each frame. A button press is accepted once: a course
 * choice stores the mode and runs the start action after a short delay, and every press then
 * closes and rolls up the scroll until FreeMe removes the layer. The retained action is let go at
 * most once, by whichever of FreeMe, onStopRunning or the destructor comes first.
 */
#include "game/screens/PracticeMode.h"

#include "audio/AudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXString.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/screens/ScrollPopup.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

// The game mode value that MenuCallback stores for practice.
const int kModePractice = 3;
const int kLayerPriority = -129;

}  // namespace

PracticeMode* PracticeMode::create(gx::GXFiniteTimeAction* startAction)
{
    // When init fails the object is deleted, and its destructor still releases the action the
    // constructor retained.
    auto* menu = new PracticeMode(startAction);
    if (menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

PracticeMode::PracticeMode(gx::GXFiniteTimeAction* action) : startAction(action)
{
    if (startAction) {
        startAction->retain();
    }
}

PracticeMode::~PracticeMode()
{
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    // Made but never shown, it still lets go of the action.
    ReleaseStartAction();
}

bool PracticeMode::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    accepting = true;
    userInfo = KZUserInfo::sharedInstance();
    gameInfo = KZGameInfo::sharedInstance();
    InitScroll();
    // The buttons are placed on the scroll's roller, so they are built only when the scroll's
    // images loaded; a missing image in either step makes init fail.
    if (!m_bImageMissing) {
        InitMenu();
    }
    if (m_bImageMissing) {
        gx::gxLog("The practice menu is missing an image");
        return false;
    }
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void PracticeMode::registerWithTouchDispatcher()
{
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kLayerPriority, true);
}

bool PracticeMode::gxTouchBegan(gx::GXTouch*, gx::GXEvent*)
{
    // Whatever the buttons leave, the pop-up keeps: nothing under it is touched.
    return true;
}

void PracticeMode::InitScroll()
{
    m_bImageMissing = !ScrollPopup::CreateScroll(this, backdrop, scroll, rollers);
}

void PracticeMode::InitMenu()
{
    const char* const buttons[3] = {"prac_0_bn.png", "prac_1_bn.png", "prac_2_bn.png"};
    const char* const captionFiles[3] = {"prac_0.png", "prac_1.png", "prac_2.png"};
    m_bImageMissing = !ScrollPopup::CreateButtons(this, buttons, captionFiles,
                                                  static_cast<gx::GXMenuHandler>(&PracticeMode::MenuCallback),
                                                  rollers[1], choiceItems, choiceMenu, captions, exitItem);
}

void PracticeMode::MakeInitialPos()
{
    const gx::GXPoint origin = convertToWorldSpace(gx::GXPoint(0, 0));
    // The same sum as PopupCoverPosition: the pop-up's origin is moved onto the screen's origin in
    // design units.
    setPosition(gx::GXPoint(-origin.x / gameInfo->m_fScaleX, -origin.y / gameInfo->m_fScaleY));
}

void PracticeMode::onTransitionInFinished()
{
    gx::GXLayer::onTransitionInFinished();
    ScrollPopup::Open(this, backdrop, scroll, static_cast<gx::GXCallFuncOSelector>(&PracticeMode::PlayEfSound));
}

void PracticeMode::onStopRunning()
{
    // The start action holds the main menu, which holds this pop-up: taken
    // away with its screen before FreeMe ran, it lets go of the action here,
    // or neither would ever be freed.
    ReleaseStartAction();
    gx::GXLayer::onStopRunning();
}

void PracticeMode::update(float)
{
    ScrollPopup::Follow(scroll, rollers, accepting, choiceItems, captions);
}

void PracticeMode::MenuCallback(gx::GXObject* sender)
{
    // accepting turns false at the first press, so a second tap while the scroll rolls up is
    // ignored; update also hands it to ScrollPopup::Follow each frame.
    if (!accepting) {
        return;
    }
    accepting = false;
    ScrollPopup::Pulse(sender);
    // The exit button closes the pop-up without storing a mode or running anything.
    if (sender != exitItem) {
        gameInfo->m_nGameMode = kModePractice;
        for (int i = 0; i < 3; ++i) {
            if (sender == choiceItems[i]) {
                gameInfo->m_nSubMode = i;
                gx::gxLogDetail("Game sub mode [%d]%s", i, startAction ? "" : ", nothing to start");
                if (startAction) {
                    // The start action runs on this layer 0.45 seconds after the press, while the
                    // scroll rolls away.
                    runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.45f), startAction, nullptr));
                }
            }
        }
    }
    ScrollPopup::Close(this, backdrop, static_cast<gx::GXCallFuncSelector>(&PracticeMode::FreeMe));
    Unroll();
    HC::PlaySound("ButtonSub.mp3");
}

void PracticeMode::Unroll()
{
    ScrollPopup::RollUp(this, scroll);
    PlaySound("CS_Scroll.mp3");
}

void PracticeMode::ReleaseStartAction()
{
    // Nulling after the release makes later calls do nothing, so the three callers never release
    // the action twice.
    if (startAction) {
        startAction->release();
        startAction = nullptr;
    }
}

void PracticeMode::FreeMe()
{
    ReleaseStartAction();
    removeFromParentAndCleanup(true);
}

void PracticeMode::PlaySound(const char* name)
{
    gxaudio::AudioEngine::sharedEngine()->playEffect(name);
}

void PracticeMode::PlayEfSound(gx::GXObject* name)
{
    // Only a GXString carries a file name; any other object plays nothing.
    if (auto* file = dynamic_cast<gx::GXString*>(name)) {
        PlaySound(file->getCString());
    }
}
