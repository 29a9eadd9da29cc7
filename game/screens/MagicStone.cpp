/*
 * Runs the process-wide magic-stone counter. init reads the user info, takes the balance as the
 * shown number, and builds the bar, stone icon, "+" button and right-aligned label. MakeInitialPos
 * parks the node above the top edge; MakeMoveIn starts CountCoin every 0.1 s and slides it into
 * the corner; MakeMoveOut slides it back. UpdateCoin changes the stored balance and sets the
 * counting step, and CountCoin moves the label towards the balance, bouncing the icon and letting
 * SetBackPos widen the bar behind the number.
 */
#include "game/screens/MagicStone.h"

#include "engine/GXScheduler.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXEaseBounce.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

namespace {

const char kBarImage[] = "image_bar.png";
const char kStoneImage[] = "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/st_stone.png";
const char kPlusImage[] = "st_plus_bn.png";

// Without user info the balance reads as 0.
int balance(const KZUserInfo* user)
{
    return user ? user->m_nCoin : 0;
}

}  // namespace

MagicStone* g_magicStone = nullptr;

MagicStone* MagicStone::create()
{
    return gx::gxCreate<MagicStone>([](MagicStone* stone) { return stone->init(); });
}

MagicStone::~MagicStone()
{
    // The global is cleared only while it still names this node.
    if (g_magicStone == this) {
        g_magicStone = nullptr;
    }
    unscheduleAllSelectors();
    if (m_pBackground) {
        m_pBackground->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
}

bool MagicStone::init()
{
    if (!gx::GXNode::init()) {
        return false;
    }
    m_pUserInfo = KZUserInfo::sharedInstance();
    m_nShownCoin = balance(m_pUserInfo);
    // All corner positions are worked out in a fixed 960×640 design space.
    m_obDesignSize = gx::GXSize(960, 640);
    InitBackground();
    InitPlusButton();
    InitCoinLabel();
    return true;
}

void MagicStone::InitBackground()
{
    m_pBackground = SpriteOrEmpty(kBarImage);
    addChild(m_pBackground, 0);
    // The bar starts shifted right by its own width; SetBackPos pulls it left as the number grows.
    m_pBackground->setPositionX(m_pBackground->getContentSize().width);
    setContentSize(m_pBackground->getContentSize());
    m_pStoneIcon = SpriteOrEmpty(kStoneImage);
    m_pBackground->addChild(m_pStoneIcon, 1);
    m_pStoneIcon->setPosition(gx::GXPoint(148, m_pBackground->getContentSize().height / 2 + 15));
}

void MagicStone::InitPlusButton()
{
    m_pPlusItem = gx::GXMenuItemSprite::create(SpriteOrEmpty(kPlusImage), SpriteOrEmpty(kPlusImage), this,
                                               static_cast<gx::GXMenuHandler>(&MagicStone::PlusButtonCallback));
    m_pPlusMenu = gx::GXMenu::create(m_pPlusItem, nullptr);
    m_pPlusMenu->setPosition(gx::GXPoint(getContentSize().width / 2 - plusWidth() / 2, 3));
    m_bPlusShown = false;
    addChild(m_pPlusMenu, 1);
    m_pPlusMenu->setTouchPriority(-130);
}

void MagicStone::InitCoinLabel()
{
    m_pCoinLabel = gx::GXLabelTTF::create(FormatThousands(balance(m_pUserInfo))->getCString(), "brimvale.ttf", 40);
    addChild(m_pCoinLabel, 2);
    m_pCoinLabel->setAnchorPoint(gx::GXPoint(1, 0.5f));
    // Right-aligned, the number grows leftwards from a point 1.1 "+" widths left of centre.
    m_pCoinLabel->setPosition(gx::GXPoint(getContentSize().width / 2 - 1.1f * plusWidth(), 12));
}

float MagicStone::plusWidth() const
{
    return m_pPlusItem->getContentSize().width;
}

void MagicStone::MakeInitialPos()
{
    const gx::GXSize size = getContentSize();
    setPosition(gx::GXPoint(m_obDesignSize.width - size.width / 2, m_obDesignSize.height + size.height / 2));
}

void MagicStone::MakeMoveIn(bool showPlus)
{
    // Unscheduling first leaves one CountCoin timer however often the counter moves in.
    unschedule(static_cast<gx::GXScheduleSelector>(&MagicStone::CountCoin));
    schedule(static_cast<gx::GXScheduleSelector>(&MagicStone::CountCoin), 0.1f);
    const float width = getContentSize().width;
    if (showPlus) {
        m_pPlusMenu->setPosition(gx::GXPoint(width / 2 - plusWidth() / 2, 3));
        m_pPlusMenu->setVisible(true);
        m_pCoinLabel->setPosition(gx::GXPoint(width / 2 - 1.1f * plusWidth(), 12));
    } else {
        m_pPlusMenu->setPosition(gx::GXPoint(width / 2 + plusWidth(), 3));
        m_pPlusMenu->setVisible(false);
        m_pCoinLabel->setPosition(gx::GXPoint(width / 2 - 15, 12));
    }
    const gx::GXSize size = getContentSize();
    runAction(gx::GXMoveTo::create(
        0.2f, gx::GXPoint(m_obDesignSize.width - size.width / 2, m_obDesignSize.height - size.height / 2)));
    SetBackPos();
}

void MagicStone::MakeMoveOut()
{
    const gx::GXSize size = getContentSize();
    runAction(gx::GXMoveTo::create(
        0.2f, gx::GXPoint(m_obDesignSize.width - size.width / 2, m_obDesignSize.height + size.height / 2)));
}

void MagicStone::UpdateCoin(int amount)
{
    if (m_pUserInfo) {
        m_pUserInfo->UpdateCoin(amount);
    }
    const int target = balance(m_pUserInfo);
    // The step is a tenth of the gap, in whole stones: 1000 to 1300 steps by 30. A gap under 10
    // steps by ±1; a gap of 25 steps by 2 and the last tick is clamped.
    m_nCountStep = (target - m_nShownCoin) / 10;
    if (m_nCountStep == 0 && target != m_nShownCoin) {
        m_nCountStep = target > m_nShownCoin ? 1 : -1;
    }
}

void MagicStone::CountCoin(float)
{
    const int target = balance(m_pUserInfo);
    // Nothing happens once the number matches the balance or while the node is in no scene.
    if (m_nShownCoin == target || !getParent()) {
        return;
    }
    m_nShownCoin += m_nCountStep;
    // An overshoot in the step's direction is clamped to the balance.
    if ((m_nCountStep < 0 && m_nShownCoin < target) || (m_nCountStep >= 0 && m_nShownCoin > target)) {
        m_nShownCoin = target;
    }
    m_pCoinLabel->setString(FormatThousands(m_nShownCoin)->getCString());
    // The bounce starts only when the icon is not already bouncing.
    if (m_pStoneIcon->numberOfRunningActions() == 0) {
        m_pStoneIcon->runAction(gx::GXEaseBounce::create(
            gx::GXSequence::create(gx::GXScaleTo::create(0.15f, 0.8f), gx::GXScaleTo::create(0.1f, 1.0f), nullptr)));
    }
    SetBackPos();
}

void MagicStone::SetBackPos()
{
    // The bar's left edge sits 80 beyond the label's left end, never below 0: width 300 and label
    // 60 give 150 − 60 − 80 = 10.
    float x = getContentSize().width / 2 - m_pCoinLabel->getContentSize().width - 80;
    if (x < 0) {
        x = 0;
    }
    const bool plusVisible = m_pPlusMenu->isVisible();
    if (plusVisible) {
        // The bar only moves left while the number shrinks or stays, except when the "+" has just
        // been shown or hidden, which resets it.
        if (x < m_pBackground->getPositionX() || !m_bPlusShown) {
            m_pBackground->setPositionX(x);
        }
    } else {
        x += plusWidth() / 1.3f;
        if (x < m_pBackground->getPositionX() || m_bPlusShown) {
            m_pBackground->setPositionX(x);
        }
    }
    m_bPlusShown = plusVisible;
}

void MagicStone::PlusButtonCallback(gx::GXObject*)
{
    m_pPlusItem->runAction(
        gx::GXSequence::create(gx::GXScaleTo::create(0.1f, 1.2f), gx::GXScaleTo::create(0.1f, 1.0f), nullptr));
    HC::PlaySound("ButtonSub.mp3");
    // The button pulses and clicks, then ShowStoreUnavailable runs; no stones are added here.
    ShowStoreUnavailable();
}

void MagicStone::PurchaseADComplete()
{
    HC::PlaySound("CS_InApp.mp3");
    // UpdateCoin saves the 300 at once; the running CountCoin then counts up in steps of 30.
    UpdateCoin(300);
}
