/*
 * Runs the how-to pop-up: init builds a dimmer, two arrow buttons that both call MovePage, an exit
 * menu, and shows page 0; every frame update shows or hides each arrow by the current page. A
 * horizontal swipe longer than kSwipeDistance is turned into a press of the matching arrow, so
 * arrows and swipes share one path through MovePage and ShowPage. ShowPage loads page pictures on
 * demand, slides the old and new ones, and frees every picture more than one page from the
 * current. Exit fades the dimmer and page, then removes the layer after a delay.
 */
#include "game/screens/HowTo.h"

#include "engine/GXDirector.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXString.h"
#include "engine/foundation/gxCreate.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"

namespace {

const char kArrowImage[] = "howto_next_bn.png";
const char kExitImage[] = "UI/brimvaleUI/brimvale_UI2.psd_Psd.Dir/us_exit_bn.png";
// One anchor per page, so each picture placed at the centre keeps its own offset.
const gx::GXPoint kPageAnchors[HowTo::kPages] = {{0.5f, 0.5f},   {0.51f, 0.48f}, {0.51f, 0.5f}, {0.5f, 0.48f},
                                                 {0.53f, 0.47f}, {0.5f, 0.47f},  {0.52f, 0.5f}, {0.5f, 0.5f}};
const int kTouchPriority = -133;
const int kMenuPriority = -134;
const float kSlideSeconds = 0.2f;
// A touch must travel further than this, in GL points, to turn a page.
const float kSwipeDistance = 100;
// Centre of a 960 by 640 design; the arrow padding below is 480 × 1.5 = 720 points.
const gx::GXPoint kDesignCentre(480, 320);

// Enabled and visible change together, so isEnabled also tells whether the arrow shows; returns
// true only when the button exists and its state changed.
bool setShown(gx::GXMenuItemSprite* button, bool shown)
{
    if (!button || button->isEnabled() == shown) {
        return false;
    }
    button->setEnabled(shown);
    button->setVisible(shown);
    return true;
}

}  // namespace

HowTo* HowTo::create()
{
    return gx::gxCreate<HowTo>([](HowTo* howTo) { return howTo->init(); });
}

HowTo::~HowTo()
{
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    // The layer left the touch dispatcher when it stopped running: the
    // director, and its dispatcher, may be gone by the time it is freed.
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool HowTo::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_pGameInfo = KZGameInfo::sharedInstance();
    InitBack();
    InitArrows();
    InitExit();
    // Previous and current both 0, so ShowPage(0) below sets the first page at the centre with no
    // slide.
    m_bSwiping = false;
    m_nPreviousPage = 0;
    m_nCurrentPage = 0;
    ShowPage(0);
    // Drives update, which keeps the arrows in step with the current page.
    scheduleUpdate();
    return true;
}

void HowTo::InitBack()
{
    m_pDimmer = AddDimmer(this, 0);
}

void HowTo::InitArrows()
{
    const auto selector = static_cast<gx::GXMenuHandler>(&HowTo::MovePage);
    m_pPreviousButton = MakeScreenButton(kArrowImage, 0.9f, 0.05f, this, selector);
    m_pNextButton = MakeScreenButton(kArrowImage, 0.9f, 0.05f, this, selector);
    // If either arrow cannot be made, both are dropped and no arrow menu exists: setShown skips
    // null buttons and no sender matches them in MovePage.
    if (!m_pPreviousButton || !m_pNextButton) {
        m_pPreviousButton = m_pNextButton = nullptr;
        return;
    }
    // The next arrow reuses the previous arrow's image, flipped, for both its normal and pressed
    // looks.
    for (gx::GXNode* image : {m_pNextButton->getNormalImage(), m_pNextButton->getSelectedImage()}) {
        static_cast<gx::GXSprite*>(image)->setFlipX(true);
    }
    m_pArrowMenu = gx::GXMenu::create(m_pPreviousButton, m_pNextButton, nullptr);
    m_pArrowMenu->alignItemsHorizontallyWithPadding(kDesignCentre.x * 1.5f);
    addChild(m_pArrowMenu, 14);
    m_pArrowMenu->setPosition(gx::GXPoint(kDesignCentre.x, kDesignCentre.y - 27));
    m_pArrowMenu->setTouchPriority(kMenuPriority);
}

void HowTo::InitExit()
{
    gx::GXMenuItemSprite* exit =
        MakeScreenButton(kExitImage, 0.9f, 0.05f, this, static_cast<gx::GXMenuHandler>(&HowTo::ExitCallback));
    if (!exit) {
        return;
    }
    exit->setScale(0.77f);
    m_pExitMenu = gx::GXMenu::create(exit, nullptr);
    addChild(m_pExitMenu, 14);
    m_pExitMenu->setTouchPriority(kMenuPriority);
    const gx::GXSize layer = getContentSize();
    const gx::GXSize item = exit->getContentSize();
    // Placed half the item's size in from the layer's top-right corner.
    m_pExitMenu->setPosition(gx::GXPoint(layer.width - item.width / 2, layer.height - item.height / 2));
}

void HowTo::MakeInitialPos()
{
    setPosition(PopupCoverPosition(this));
}

void HowTo::registerWithTouchDispatcher()
{
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

gx::GXSprite* HowTo::getPage(int page) const
{
    // Bounds check, so callers may pass any page index, including a stale previous page.
    return page >= 0 && page < kPages ? m_pPages[page] : nullptr;
}

void HowTo::slidePage(gx::GXSprite* page, const gx::GXPoint& to, bool hideAfter)
{
    auto* slide = gx::GXEaseSineInOut::create(gx::GXMoveTo::create(kSlideSeconds, to));
    if (!hideAfter) {
        page->runAction(slide);
        return;
    }
    // Once the slide ends, UnvisibleSprite stops and hides the old page, so it no longer counts as
    // sliding.
    page->runAction(gx::GXSequence::create(
        slide, gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&HowTo::UnvisibleSprite), page),
        nullptr));
}

void HowTo::ShowPage(int page)
{
    if (page < 0 || page >= kPages) {
        return;
    }
    // Pictures are loaded on demand; with language code xx, page 3 is howto_xx_3.png.
    if (!m_pPages[page]) {
        const gx::GXString* file = gx::GXString::createWithFormat("howto_%s_%d.png", GetLanguageCode(), page);
        m_pPages[page] = SpriteOrEmpty(file->getCString());
        m_pPages[page]->setAnchorPoint(kPageAnchors[page]);
        addChild(m_pPages[page], 5);
    }
    const gx::GXSize size = getContentSize();
    const gx::GXPoint centre(size.width / 2, size.height / 2);
    gx::GXSprite* shown = m_pPages[page];
    gx::GXSprite* leaving = getPage(m_nPreviousPage);
    // Equal only on the call from init, since MovePage always changes the page before calling.
    if (m_nPreviousPage == m_nCurrentPage) {
        shown->setPosition(centre);
    } else if (leaving) {
        // Moving back, the new page comes in from the left and the old one
        // leaves to the right; moving on, the other way round.
        const float side = m_nPreviousPage > m_nCurrentPage ? -1.0f : 1.0f;
        // Moving from page 2 to 3, side is 1: the new page starts one width right of centre and
        // slides in while page 2 slides one width to the left.
        shown->setPosition(gx::GXPoint(centre.x + side * size.width, centre.y));
        shown->setVisible(true);
        slidePage(shown, centre, false);
        slidePage(leaving, gx::GXPoint(centre.x - side * size.width, centre.y), true);
    }
    // Keeps only the current page and its neighbours: on page 5, pages 4, 5 and 6 stay. The page
    // sliding out is always a neighbour, so its slide is never cut short here.
    for (int other = 0; other < kPages; ++other) {
        if (m_pPages[other] && (other < m_nCurrentPage - 1 || other > m_nCurrentPage + 1)) {
            m_pPages[other]->removeFromParentAndCleanup(true);
            m_pPages[other] = nullptr;
        }
    }
    // Frees the textures of the pictures just removed.
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

void HowTo::UnvisibleSprite(gx::GXObject* sprite)
{
    // The sender is the page sprite handed to GXCallFuncO in slidePage.
    auto* node = static_cast<gx::GXNode*>(sprite);
    node->stopAllActions();
    node->setVisible(false);
}

// Any loaded page with a running action counts, including the exit fade; MovePage ignores presses
// until it ends.
bool HowTo::pageSliding()
{
    for (gx::GXSprite* page : m_pPages) {
        if (page && page->numberOfRunningActions() > 0) {
            return true;
        }
    }
    return false;
}

void HowTo::MovePage(gx::GXObject* sender)
{
    if (pageSliding()) {
        return;
    }
    // -1 only for the previous arrow off the first page, +1 only for the next arrow off the last
    // page, else 0, so a press at either end turns nothing.
    const int step = sender == m_pPreviousButton && m_nCurrentPage > 0        ? -1
                     : sender == m_pNextButton && m_nCurrentPage < kPages - 1 ? 1
                                                                              : 0;
    if (step != 0) {
        m_nPreviousPage = m_nCurrentPage;
        m_nCurrentPage += step;
        ShowPage(m_nCurrentPage);
        HC::PlaySound("PageMove.mp3");
    }
    // A swipe plays only the page sound; an arrow press adds the button sound.
    if (!m_bSwiping) {
        HC::PlaySound("ButtonMinor.mp3");
    }
}

void HowTo::update(float)
{
    setShown(m_pPreviousButton, m_nCurrentPage > 0);
    setShown(m_pNextButton, m_nCurrentPage < kPages - 1);
}

gx::GXPoint HowTo::locationInGLFromTouch(gx::GXTouch& touch)
{
    return gx::GXDirector::sharedDirector()->convertToGL(touch.getLocationInView());
}

bool HowTo::gxTouchBegan(gx::GXTouch* touch, gx::GXEvent*)
{
    // Only the start is kept; the swipe is judged from start and end alone.
    m_obTouchStart = locationInGLFromTouch(*touch);
    return true;
}

void HowTo::gxTouchMoved(gx::GXTouch*, gx::GXEvent*) {}

void HowTo::gxTouchEnded(gx::GXTouch* touch, gx::GXEvent*)
{
    const gx::GXPoint end = locationInGLFromTouch(*touch);
    gx::GXMenuItemSprite* button = nullptr;
    // A swipe to the left turns to the next page: starting at x 600 and ending at 450, 450 < 600 -
    // 100, so the next arrow is pressed.
    if (end.x < m_obTouchStart.x - kSwipeDistance) {
        button = m_pNextButton;
    } else if (end.x > m_obTouchStart.x + kSwipeDistance) {
        button = m_pPreviousButton;
    }
    // Disabled arrows, hidden by update at the first and last page, stop a swipe there; m_bSwiping
    // is set only around the call to silence the button sound.
    if (button && button->isEnabled()) {
        m_bSwiping = true;
        MovePage(button);
        m_bSwiping = false;
    }
}

void HowTo::onTransitionInFinished()
{
    // The dimmer darkens only once the pop-up has finished coming in.
    m_pDimmer->runAction(gx::GXFadeTo::create(0.5f, 200));
}

void HowTo::ExitCallback(gx::GXObject*)
{
    // The 0.3 s delay outlasts the 0.25 s fades, so the layer is removed after they end.
    runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.3f),
                                     gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&HowTo::FreeMe)),
                                     nullptr));
    m_pDimmer->runAction(gx::GXFadeTo::create(0.25f, 0));
    if (gx::GXSprite* page = getPage(m_nCurrentPage)) {
        page->runAction(gx::GXFadeTo::create(0.25f, 0));
    }
    HC::PlaySound("ButtonSub.mp3");
}

void HowTo::onKeyBack()
{
    // One close only: the next Escape goes to what is under the pop-up.
    setKeypadEnabled(false);
    ExitCallback(nullptr);
}

void HowTo::FreeMe()
{
    removeFromParentAndCleanup(true);
}
