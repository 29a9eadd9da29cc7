/*
 * A pause overlay laid over a running match. It dims the screen, shows a panel of four buttons and
 * a resume button, and holds the shared touch bindings while open. init saves the scheduler's time
 * scale and runs at 1.0, and FreeMe restores it. Resume fades everything out, and after 0.2 s
 * ResumeMatch restarts the match only if playLayer->pauseCount has reached 0. The leaving buttons
 * first ask through a MessageBox, then stop the match and replace the scene. busy drops taps while
 * a question or the closing fade is pending.
 */
#include "game/screens/KZPauseLayer.h"

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/gxCreate.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketRouter.h"
#include "game/screens/HowTo.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/MessageBox.h"
#include "game/screens/Option.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TutorialMaster.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

using namespace gx;

namespace {

const int kModeTournament = 4;
const int kModeArena = 5;
const int kMenuPriority = -130;
const int kBoxPriority = kMenuPriority - 1;
// The game message that asks before leaving for the character selection.
const int kGoToSelectQuestion = 39;
// Indices into menuItems and kItemImages, in the order the items are passed to the menu.
enum { kGiveUp, kOptions, kHowTo, kHome };
const char kItemImages[4][20] = {"p_giveu_bn.png", "p_option_bn.png", "p_howto_bn.png", "p_home_bn.png"};

// Sets the time scale back to 1.0 before the scene change, because FreeMe, which restores the
// saved scale, never runs on this path. The fade lasts 0.2 s through white.
void leaveMatchFor(GXScene* scene)
{
    GXDirector* director = GXDirector::sharedDirector();
    director->getScheduler()->setTimeScale(1.0f);
    director->replaceScene(GXTransitionFade::create(0.2f, scene, _gxColor3B{255, 255, 255}));
}

// Halts the match's actions and scheduled updates so nothing from it runs during the fade. If no
// match is current, nothing happens.
void stopMatch()
{
    if (KZPlayLayer* match = g_currentPlayLayer) {
        // A child who leaves the tutorial's match is not brought back to the
        // same lesson by the menu.
        if (match->tutorial) {
            match->tutorial->LeaveLessons();
        }
        match->stopAllActions();
        match->unscheduleAllSelectors();
        match->unscheduleUpdate();
    }
}

}  // namespace

KZPauseLayer* KZPauseLayer::create()
{
    return gxCreate<KZPauseLayer>([](KZPauseLayer* layer) { return layer->init(); });
}

// Bindings are given back here too, for a layer that dies without FreeMe, for example when a
// leaving button replaces the scene. A second give-back does nothing. Texture cleanup comes after
// the children are removed, so their textures can count as unused.
KZPauseLayer::~KZPauseLayer()
{
    GiveBackBindings();
    if (panelSprite) {
        panelSprite->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    gxLogDetail("Terminate Pause layer");
    GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool KZPauseLayer::init()
{
    if (!GXLayer::init()) {
        return false;
    }
    setTouchEnabled(true);
    gameInfo = KZGameInfo::sharedInstance();
    userInfo = KZUserInfo::sharedInstance();
    // Saves whatever speed the match was running at and switches to 1.0, so the overlay's fades
    // play at normal speed.
    GXScheduler* scheduler = GXDirector::sharedDirector()->getScheduler();
    savedTimeScale = scheduler->getTimeScale();
    scheduler->setTimeScale(1.0f);
    busy = false;
    optionsShown = false;
    InitBack();
    InitMenu();
    TakeBindings();
    return true;
}

void KZPauseLayer::InitBack()
{
    dimSprite = GXSprite::create("UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/fadeout.png");
    if (dimSprite) {
        addChild(dimSprite, 0);
        dimSprite->setOpacity(0);
        const GXSize size = dimSprite->getContentSize();
        // The dimming sheet's size becomes the layer's size, and the sheet is centred in it.
        setContentSize(size);
        dimSprite->setPosition(GXPoint(size.width / 2, size.height / 2));
    } else {
        gxLog("[[[ERROR]]]The pause layer has no dimming sheet");
    }
    panelSprite = GXSprite::create("p_base.png");
    if (panelSprite) {
        addChild(panelSprite, 0);
        panelSprite->setPosition(GXPoint(gameInfo->m_obWinCenter.x - 77, gameInfo->m_obWinCenter.y));
        panelSprite->setOpacity(0);
    } else {
        gxLog("[[[ERROR]]]The pause layer has no panel");
    }
}

GXMenuItemSprite* KZPauseLayer::MakeItem(const char* file)
{
    GXSprite* normal = GXSprite::create(file);
    // Both states come from the same file. The selected one is greyed to 166, scaled to 0.9 and
    // offset by a twentieth of its size, for example 10 by 5 on a 200 by 100 button. Every item
    // starts transparent until onTransitionInFinished fades it in.
    GXSprite* selected = GXSprite::create(file);
    if (!normal || !selected) {
        gxLog("[[[ERROR]]]The pause button %s is missing", file);
        return nullptr;
    }
    const GXSize size = selected->getContentSize();
    selected->setColor(_gxColor3B{166, 166, 166});
    selected->setScale(0.9f);
    selected->setPosition(GXPoint(size.width / 20, size.height / 20));
    GXMenuItemSprite* item =
        GXMenuItemSprite::create(normal, selected, this, static_cast<GXMenuHandler>(&KZPauseLayer::MenuCallback));
    item->setOpacity(0);
    return item;
}

void KZPauseLayer::InitMenu()
{
    // With no panel, or at the first missing button, the method stops and leaves itemMenu or
    // resumeItem null. Later code checks each of them before use.
    if (!panelSprite) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        menuItems[i] = MakeItem(kItemImages[i]);
        if (!menuItems[i]) {
            return;
        }
    }
    itemMenu = GXMenu::create(menuItems[0], menuItems[1], menuItems[2], menuItems[3], nullptr);
    const GXSize panel = panelSprite->getContentSize();
    // In a network game, give-up is hidden and disabled, and the menu sits higher: on a 400-high
    // panel the centre is at 184 instead of 162.
    if (gameInfo->m_nNetworkGame != 0) {
        menuItems[kGiveUp]->setVisible(false);
        menuItems[kGiveUp]->setEnabled(false);
        itemMenu->setPosition(GXPoint(panel.width / 1.47f, panel.height / 2.17f));
    } else {
        itemMenu->setPosition(GXPoint(panel.width / 1.47f, panel.height / 2.47f));
    }
    itemMenu->alignItemsVertically();
    itemMenu->setTouchPriority(kMenuPriority);
    panelSprite->addChild(itemMenu, 2);

    resumeItem = MakeItem("UI/brimvaleUI/brimvale_UI2.psd_Psd.Dir/us_exit_bn.png");
    if (!resumeItem) {
        return;
    }
    GXMenu* resumeMenu = GXMenu::create(resumeItem, nullptr);
    resumeMenu->setTouchPriority(kMenuPriority);
    // The resume button is placed at 1.37 panel widths across and the window height divided by
    // 1.17 up, about 547 on a 640-high window.
    resumeMenu->setPosition(GXPoint(panel.width * 1.37f, gameInfo->m_obWinSize.height / 1.17f));
    panelSprite->addChild(resumeMenu, 0);
}

void KZPauseLayer::MakeInitialPos()
{
    const GXPoint origin = convertToWorldSpace(GXPoint(0, 0));
    // Cancels the layer's world offset in design units: an offset of (60, 30) at scale 2 gives a
    // position of (-30, -15). TakeBindings runs again afterwards, so the pause point is published
    // at the resume button's new world position.
    setPosition(GXPoint(-origin.x / gameInfo->m_fScaleX, -origin.y / gameInfo->m_fScaleY));
    TakeBindings();
}

void KZPauseLayer::onTransitionInFinished()
{
    GXLayer::onTransitionInFinished();
    if (dimSprite) {
        dimSprite->runAction(GXFadeTo::create(0.5f, 150));
    }
    if (panelSprite) {
        panelSprite->runAction(GXFadeTo::create(0.27f, 255));
    }
    for (GXMenuItemSprite* item : {menuItems[0], menuItems[1], menuItems[2], menuItems[3], resumeItem}) {
        if (item) {
            item->runAction(GXFadeTo::create(0.27f, 255));
        }
    }
}

void KZPauseLayer::MenuCallback(GXObject* sender)
{
    if (busy) {
        return;
    }
    if (sender == resumeItem) {
        // Pauses nest, and pauseCount counts them. 2 becomes 1 and the match stays paused. 1
        // becomes 0, which clears pauseShown. Anything below 0 is clamped to 0. If options were
        // opened, the match's buttons and pads are laid out again first.
        if (playLayer) {
            if (optionsShown) {
                playLayer->ArrangeControlButtons();
                playLayer->ArrangeMovePads();
            }
            if (--playLayer->pauseCount <= 0) {
                playLayer->pauseCount = 0;
                playLayer->pauseShown = false;
            }
        }
        busy = true;
        if (dimSprite) {
            dimSprite->runAction(GXFadeTo::create(0.2f, 0));
        }
        for (GXNode* node : {static_cast<GXNode*>(panelSprite), static_cast<GXNode*>(resumeItem),
                             static_cast<GXNode*>(menuItems[0]), static_cast<GXNode*>(menuItems[1]),
                             static_cast<GXNode*>(menuItems[2]), static_cast<GXNode*>(menuItems[3])}) {
            if (node) {
                node->runAction(GXFadeTo::create(0.17f, 0));
            }
        }
        // The items fade in 0.17 s and the sheet in 0.2 s. Only then does ResumeMatch run,
        // followed by FreeMe.
        runAction(GXSequence::create(
            GXDelayTime::create(0.2f),
            GXCallFunc::create(this, static_cast<GXCallFuncSelector>(&KZPauseLayer::ResumeMatch)),
            GXCallFunc::create(this, static_cast<GXCallFuncSelector>(&KZPauseLayer::FreeMe)), nullptr));
    } else if (sender == menuItems[kGiveUp]) {
        const int mode = gameInfo->m_nGameMode;
        // Giving up in tournament or arena leaves for the main menu. Every other mode goes back to
        // the character selection.
        AskBeforeLeaving(mode == kModeTournament || mode == kModeArena ? &KZPauseLayer::GoToMainMenu
                                                                       : &KZPauseLayer::GoToSelect);
    } else if (sender == menuItems[kOptions]) {
        ShowOption();
    } else if (sender == menuItems[kHowTo]) {
        ShowHowTo();
    } else if (sender == menuItems[kHome]) {
        AskBeforeLeaving(&KZPauseLayer::GoToMainMenu);
    } else {
        // An unknown sender returns before the button sound.
        return;
    }
    HC::PlaySound("ButtonSub.mp3");
}

void KZPauseLayer::AskBeforeLeaving(void (KZPauseLayer::*leave)())
{
    // busy is set before the box appears. CancelConfirm clears it, and so does a failed box right
    // away.
    busy = true;
    // The question names where the player lands: giving up an arcade run goes
    // back to the character selection, not to the main menu.
    const int question = leave == &KZPauseLayer::GoToSelect ? kGoToSelectQuestion : 0;
    MessageBox* box = MessageBox::create(
        GXCallFunc::create(this, static_cast<GXCallFuncSelector>(leave)),
        GXCallFunc::create(this, static_cast<GXCallFuncSelector>(&KZPauseLayer::CancelConfirm)),
        GameMessage(question, false)->getCString(), GameMessage(question, true)->getCString(), 0, nullptr);
    if (!box) {
        busy = false;
        return;
    }
    // The box's buttons stand over the panel's: they must be served first, or
    // a tap on "yes" over a panel button would be taken by the idle panel.
    box->setTouchPriority(kBoxPriority);
    addChild(box, 16);
}

void KZPauseLayer::ShowOption()
{
    Option* option = Option::create();
    if (!option) {
        return;
    }
    addChild(option, 16);
    option->MakeInitialPos();
    optionsShown = true;
}

void KZPauseLayer::ShowHowTo()
{
    HowTo* howTo = HowTo::create();
    addChild(howTo, 16);
    howTo->MakeInitialPos();
}

void KZPauseLayer::ResumeMatch()
{
    // Runs 0.2 s after the resume tap. Without a match, or while another pause is still counted,
    // the match stays frozen. Otherwise the network flag is passed on with the resume.
    if (!playLayer || playLayer->pauseCount != 0) {
        return;
    }
    // A lesson gives the match back as its step had it, frozen or running.
    if (playLayer->tutorial) {
        playLayer->tutorial->ResumeAfterPause();
    } else {
        playLayer->PauseResumeChildren(playLayer, true, gameInfo->m_nNetworkGame != 0);
    }
}

void KZPauseLayer::FreeMe()
{
    // Removal comes last, since it can end the layer's life along with its saved bindings and time
    // scale.
    GiveBackBindings();
    GXDirector::sharedDirector()->getScheduler()->setTimeScale(savedTimeScale);
    removeFromParentAndCleanup(true);
}

void KZPauseLayer::GoToMainMenu()
{
    stopMatch();
    // In a network game, the leaving status is sent before the scene changes.
    if (gameInfo->m_nNetworkGame != 0) {
        SendGameStatus(kStatusLeaving, 0);
    }
    leaveMatchFor(KZMainLayer::scene());
}

void KZPauseLayer::GoToSelect()
{
    stopMatch();
    // Arcade information is reset before the selection scene is built.
    gameInfo->initArcadeInformation();
    leaveMatchFor(KZSelectLayer::scene());
}

void KZPauseLayer::CancelConfirm()
{
    busy = false;
}

void KZPauseLayer::TakeBindings()
{
    GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    // The bindings are saved only on the first take. The second call, from MakeInitialPos, must
    // not overwrite the match's saved bindings with the overlay's own.
    if (!bindingsTaken) {
        savedBindings = *bindings;
        bindingsTaken = true;
    }
    // The pause key closes the overlay again; nothing else is pressed under it.
    bindings->clear();
    bindings->setOwner(this);
    if (resumeItem) {
        bindings->publish(GXTouchControl::kPause, resumeItem->convertToWorldSpaceAR(GXPoint(0, 0)));
    }
}

void KZPauseLayer::GiveBackBindings()
{
    // A second call does nothing. The saved copy is put back only while this layer still owns the
    // bindings; if another owner has taken them since, the copy is dropped.
    if (!bindingsTaken) {
        return;
    }
    bindingsTaken = false;
    GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    if (bindings->owner() == this) {
        *bindings = savedBindings;
    }
}
