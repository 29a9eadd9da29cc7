/*
 * Shows the practice menu as a pop-up layer. A parchment scroll drops in and unrolls, revealing
 * three choice buttons with captions, and an exit button rides on the right roller. Creation fails
 * through m_bImageMissing when any image is absent. Each frame, update moves the rollers with the
 * scroll's percentage and fades the choices in while accepting is set, or out once it is cleared.
 * The first button press clears accepting and stores the practice mode and sub mode in KZGameInfo.
 * It may run the retained start action, rolls the scroll up, and removes the layer through FreeMe
 * half a second later.
 */
#include "game/match/PracticeMode.h"

#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXEaseBack.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXProgressActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXString.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

// The same mode value is checked by PracticeStart.cpp and Ready.cpp to recognise a practice
// session.
const int kModePractice = 3;
// The menus register one step beyond the layer's own priority of -129.
const int kMenuPriority = -130;
const int kLayerPriority = -129;
const char kBackdrop[] = "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/fadeout.png";
const char kExitButton[] = "UI/brimvaleUI/brimvale_UI2.psd_Psd.Dir/us_exit_bn.png";

}  // namespace

// On a failed init the object is deleted at once, so callers get null and never an autoreleased
// half-built menu.
PracticeMode* PracticeMode::create(gx::GXFiniteTimeAction* startAction)
{
    auto* menu = new PracticeMode(startAction);
    if (menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

// The action is retained here and released only through ReleaseStartAction, so it outlives the
// caller's reference until the menu is done with it.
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
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    // Taken away with its scene before FreeMe ran, it still lets go of the
    // action, and with it the action's target.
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
    // InitMenu reads the rollers and the layer's content size set here, so it runs only when every
    // scroll image loaded.
    InitScroll();
    if (!m_bImageMissing) {
        InitMenu();
    }
    // The flag is checked again because InitMenu can also set it when a button or caption image is
    // missing.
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
    backdrop = gx::GXSprite::create(kBackdrop);
    // The parchment is not kept in a member; it lives on as the progress timer's sprite.
    gx::GXSprite* parchment = gx::GXSprite::create("prac_scroll_0.png");
    rollers[0] = gx::GXSprite::create("prac_scroll_1.png");
    rollers[1] = gx::GXSprite::create("prac_scroll_1.png");
    if (!backdrop || !parchment || !rollers[0] || !rollers[1]) {
        m_bImageMissing = true;
        return;
    }
    backdrop->setOpacity(0);
    addChild(backdrop, 0);
    const gx::GXSize size = backdrop->getContentSize();
    // The layer takes the backdrop image's size, and every later position is worked out from it.
    setContentSize(size);
    backdrop->setPosition(gx::GXPoint(size.width / 2, size.height / 2));

    scroll = gx::GXProgressTimer::create(parchment);
    addChild(scroll, 1);
    // Parks the scroll at a height of 640 plus its own height, from where onTransitionInFinished
    // drops it to the centre.
    scroll->setPosition(gx::GXPoint(size.width / 2, 640 + scroll->getContentSize().height));
    // The bar grows sideways out from the centre, and 0 percent hides the parchment until it
    // unrolls.
    scroll->setMidpoint(gx::GXPoint(0.5f, 0.0f));
    scroll->setBarChangeRate(gx::GXPoint(1.0f, 0.0f));
    scroll->setType(gx::kGXProgressTimerTypeBar);
    scroll->setPercentage(0);

    const gx::GXPoint at = scroll->getPosition();
    const float half = rollers[0]->getContentSize().width / 2;
    // Both rollers start side by side at the scroll's centre, each half a roller width off it and
    // 30 above. For example, with a roller 60 wide at x 480 they sit at 450 and 510.
    rollers[0]->setPosition(gx::GXPoint(at.x - half, at.y + 30));
    rollers[1]->setPosition(gx::GXPoint(at.x + half, at.y + 30));
    addChild(rollers[0], 3);
    addChild(rollers[1], 3);
}

void PracticeMode::InitMenu()
{
    for (int i = 0; i < 3; ++i) {
        const std::string button = "prac_" + std::to_string(i) + "_bn.png";
        // Normal and selected use the same image, so a press shows only through the scale pulse in
        // MenuCallback.
        gx::GXSprite* normal = gx::GXSprite::create(button.c_str());
        gx::GXSprite* selected = gx::GXSprite::create(button.c_str());
        if (!normal || !selected) {
            m_bImageMissing = true;
            return;
        }
        choiceItems[i] = gx::GXMenuItemSprite::create(normal, selected, this,
                                                      static_cast<gx::GXMenuHandler>(&PracticeMode::MenuCallback));
        choiceItems[i]->setOpacity(0);
    }
    const gx::GXSize size = getContentSize();
    choiceMenu = gx::GXMenu::create(choiceItems[0], choiceItems[1], choiceItems[2], nullptr);
    choiceMenu->alignItemsHorizontallyWithPadding(70);
    choiceMenu->setPosition(gx::GXPoint(size.width / 2, size.height / 1.8f));
    addChild(choiceMenu, 2);
    // The menu is added before the captions are placed, since their positions come from the items'
    // world coordinates.
    choiceMenu->setTouchPriority(kMenuPriority);

    for (int i = 0; i < 3; ++i) {
        captions[i] = gx::GXSprite::create(("prac_" + std::to_string(i) + ".png").c_str());
        if (!captions[i]) {
            m_bImageMissing = true;
            return;
        }
        const gx::GXSize item = choiceItems[i]->getContentSize();
        const gx::GXPoint origin = choiceItems[i]->convertToWorldSpace(gx::GXPoint(0, 0));
        captions[i]->setOpacity(0);
        // Each caption is centred on its button and set below its origin by the button height
        // divided by 2.5. For example, an item at world (100, 200) and 120 by 80 gives a caption
        // at (160, 168).
        captions[i]->setPosition(gx::GXPoint(origin.x + item.width / 2, origin.y - item.height / 2.5f));
        gx::gxLog("POS %f/%f", captions[i]->getPositionX(), captions[i]->getPositionY());
        addChild(captions[i], 2);
    }

    gx::GXSprite* exitNormal = gx::GXSprite::create(kExitButton);
    gx::GXSprite* exitSelected = gx::GXSprite::create(kExitButton);
    if (!exitNormal || !exitSelected) {
        m_bImageMissing = true;
        return;
    }
    exitItem = gx::GXMenuItemSprite::create(exitNormal, exitSelected, this,
                                            static_cast<gx::GXMenuHandler>(&PracticeMode::MenuCallback));
    exitItem->setScale(0.77f);
    gx::GXMenu* exitMenu = gx::GXMenu::create(exitItem, nullptr);
    const gx::GXSize roller = rollers[1]->getContentSize();
    exitMenu->setPosition(gx::GXPoint(roller.width / 2 - 4, roller.height - 40));
    // As a child of the right roller, the exit button travels with it when update moves the
    // rollers.
    rollers[1]->addChild(exitMenu);
    exitMenu->setTouchPriority(kMenuPriority);
}

void PracticeMode::MakeInitialPos()
{
    const gx::GXPoint origin = convertToWorldSpace(gx::GXPoint(0, 0));
    // Moves the layer back by its own world offset, scaled down by the session's scale factors.
    // For example, an origin of (40, 20) with both scales 2 gives a position of (-20, -10).
    setPosition(gx::GXPoint(-origin.x / gameInfo->m_fScaleX, -origin.y / gameInfo->m_fScaleY));
}

void PracticeMode::onTransitionInFinished()
{
    gx::GXLayer::onTransitionInFinished();
    // The scroll first drops to the centre with an overshoot. The sound plays on landing, and then
    // the parchment unrolls from 0 to 100 percent in 0.3 s.
    backdrop->runAction(gx::GXFadeTo::create(0.5f, 150));
    const gx::GXSize size = getContentSize();
    scroll->runAction(gx::GXSequence::create(
        gx::GXEaseBackOut::create(gx::GXMoveTo::create(0.3f, gx::GXPoint(size.width / 2, size.height / 2))),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&PracticeMode::PlayEfSound),
                                gx::GXString::create("CS_Scroll.mp3")),
        gx::GXEaseSineInOut::create(gx::GXProgressTo::create(0.3f, 100)), nullptr));
}

// middle picks only the centre choice (index 1), and otherwise the two outer ones (0 and 2). Each
// button and its caption fade together in 0.1 s.
void PracticeMode::FadeChoices(bool middle, GLubyte opacity)
{
    for (int i : middle ? std::vector<int>{1} : std::vector<int>{0, 2}) {
        choiceItems[i]->runAction(gx::GXFadeTo::create(0.1f, opacity));
        captions[i]->runAction(gx::GXFadeTo::create(0.1f, opacity));
    }
}

void PracticeMode::update(float)
{
    // Each roller sits half a roller width plus half the visible parchment away from the centre.
    // For example, a 400-wide scroll at 50 percent puts each roller 100 beyond its closed spot.
    const float p = scroll->getPercentage() / 100.0f;
    const float half = scroll->getContentSize().width * p / 2;
    const gx::GXPoint at = scroll->getPosition();
    rollers[0]->setPosition(gx::GXPoint(at.x - rollers[0]->getContentSize().width / 2 - half, at.y + 30));
    rollers[1]->setPosition(gx::GXPoint(at.x + rollers[1]->getContentSize().width / 2 + half, at.y + 30));
    // Opacities 1 and 254 mark a fade already started, so each starts once.
    if (accepting) {
        // While unrolling, the middle choice appears at 30 percent and the outer pair at 65
        // percent. Only items 0 and 1 carry the marker opacity; item 2 follows item 0.
        if (p >= 0.3f && choiceItems[1]->getOpacity() == 0) {
            choiceItems[1]->setOpacity(1);
            FadeChoices(true, 255);
        }
        if (p >= 0.65f && choiceItems[0]->getOpacity() == 0) {
            choiceItems[0]->setOpacity(1);
            FadeChoices(false, 255);
        }
        // The fade-out checks below run only after a button press has cleared accepting.
        return;
    }
    // While rolling up, the outer pair fades below 80 percent and the middle below 30 percent, the
    // reverse order of their appearance.
    if (p < 0.3f && choiceItems[1]->getOpacity() == 255) {
        choiceItems[1]->setOpacity(254);
        FadeChoices(true, 0);
    }
    if (p < 0.8f && choiceItems[0]->getOpacity() == 255) {
        choiceItems[0]->setOpacity(254);
        FadeChoices(false, 0);
    }
}

void PracticeMode::MenuCallback(gx::GXObject* sender)
{
    // Only the first press of any button counts; later presses during the closing animation are
    // ignored.
    if (!accepting) {
        return;
    }
    accepting = false;
    if (auto* item = dynamic_cast<gx::GXNode*>(sender)) {
        const float s = item->getScale();
        // Pulses the pressed item around its current scale. For example, the exit button at 0.77
        // goes to 0.87, then 0.67, then 0.87.
        item->runAction(gx::GXSequence::create(gx::GXScaleTo::create(0.1f, s + 0.1f),
                                               gx::GXScaleTo::create(0.1f, s - 0.1f),
                                               gx::GXScaleTo::create(0.1f, s + 0.1f), nullptr));
    }
    // The exit button closes the menu without touching the session's mode.
    if (sender != exitItem) {
        gameInfo->m_nGameMode = kModePractice;
        for (int i = 0; i < 3; ++i) {
            if (sender == choiceItems[i]) {
                gameInfo->m_nSubMode = i;
                gx::gxLog("Game sub mode [%d] , %p", i, static_cast<void*>(startAction));
                if (startAction) {
                    // The start action runs on this layer after 0.45 s, before FreeMe removes the
                    // layer at 0.5 s.
                    runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.45f), startAction, nullptr));
                }
            }
        }
    }
    // The 0.5 s delay matches the 0.3 s roll-up plus the 0.2 s lift in Unroll.
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(0.5f),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&PracticeMode::FreeMe)), nullptr));
    backdrop->runAction(gx::GXFadeTo::create(0.5f, 0));
    Unroll();
    HC::PlaySound("ButtonSub.mp3");
}

void PracticeMode::Unroll()
{
    // Shrinking the percentage back to 0 drives update to fade the choices out and draw the
    // rollers together. The scroll then rises to its parked height.
    scroll->runAction(
        gx::GXSequence::create(gx::GXEaseSineInOut::create(gx::GXProgressFromTo::create(0.3f, 100, 0)),
                               gx::GXEaseSineInOut::create(gx::GXMoveTo::create(
                                   0.2f, gx::GXPoint(getContentSize().width / 2, 640 + getContentSize().height))),
                               nullptr));
    PlaySound("CS_Scroll.mp3");
}

void PracticeMode::ReleaseStartAction()
{
    // Clearing the pointer makes a second call, from FreeMe and then the destructor, do nothing.
    if (startAction) {
        startAction->release();
        startAction = nullptr;
    }
}

void PracticeMode::FreeMe()
{
    // The action is let go before the layer leaves its parent.
    ReleaseStartAction();
    removeFromParentAndCleanup(true);
}

void PracticeMode::PlaySound(const char* name)
{
    gxaudio::AudioEngine::sharedEngine()->playEffect(name);
}

void PracticeMode::PlayEfSound(gx::GXObject* name)
{
    // Adapts the GXObject argument that GXCallFuncO passes. Anything but a GXString plays nothing.
    if (auto* file = dynamic_cast<gx::GXString*>(name)) {
        PlaySound(file->getCString());
    }
}
