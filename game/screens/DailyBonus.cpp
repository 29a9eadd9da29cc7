/*
 * Shows the daily bonus pop-up: a dimmed panel with one node per step, with the steps before today
 * already marked. Once the transition in ends, a timed sequence first marks today's node. It then
 * pays that step's stones and advances the daily step in one write batch, and schedules a
 * reminder. Last, it shows the exit button and lends it Enter through a ConfirmStandIn. Exiting by
 * the button, or by Escape once the button is live, withdraws Enter, fades the tree out and frees
 * the layer 0.3 seconds later.
 */
#include "game/screens/DailyBonus.h"

#include "engine/GXDirector.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/gxCreate.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/online/AppRequests.h"
#include "game/screens/MagicStone.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

namespace {

const char kExitImage[] = "UI/brimvaleUI/brimvale_UI2.psd_Psd.Dir/us_exit_bn.png";
// Offsets from the panel centre, one per step: the first six in two rows of three, and the seventh
// off to the right.
const gx::GXPoint kNodeOffsets[DailyNode::kSteps] = {{-212, 31},  {-95, 31},  {22, 31},  {-212, -131},
                                                     {-95, -131}, {22, -131}, {180, -70}};
// A day and ten seconds, so that the next bonus is surely due when it fires.
const int64_t kReminderDelay = 86410;

bool validStep(int step)
{
    return step >= 0 && step < DailyNode::kSteps;
}

}  // namespace

DailyBonus* DailyBonus::create()
{
    return gx::gxCreate<DailyBonus>([](DailyBonus* bonus) { return bonus->init(); });
}

DailyBonus::~DailyBonus()
{
    if (m_pPanel) {
        m_pPanel->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool DailyBonus::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_pGameInfo = KZGameInfo::sharedInstance();
    m_pUserInfo = KZUserInfo::sharedInstance();
    InitBack();
    gx::GXMenuItemSprite* exit =
        MakeScreenButton(kExitImage, 0.9f, 0.05f, this, static_cast<gx::GXMenuHandler>(&DailyBonus::ExitCallback));
    if (!exit) {
        return false;
    }
    m_pExitItem = exit;
    exit->setScale(0.77f);
    m_pExitMenu = gx::GXMenu::create(exit, nullptr);
    addChild(m_pExitMenu, 14);
    // -134 ranks the menu ahead of the layer's own -133 delegate, so the button gets its touch
    // before the layer swallows it.
    m_pExitMenu->setTouchPriority(-134);
    const float pressedHeight = exit->getSelectedImage()->getBoundingBox().size.height;
    m_pExitMenu->setPosition(gx::GXPoint(getContentSize().width / 2, pressedHeight / 2));
    // Hidden and disabled until ShowExitButton, so the pop-up cannot close before the bonus is
    // paid.
    m_pExitMenu->setVisible(false);
    m_pExitMenu->setEnabled(false);
    // With no user data, -1 marks no earlier steps. Example: with m_nDailyDay 3, nodes 0 to 2 are
    // marked here, and node 3 is marked later by MarkToday.
    const int today = m_pUserInfo ? m_pUserInfo->m_nDailyDay : -1;
    const gx::GXSize panel = m_pPanel->getContentSize();
    for (int step = 0; step < DailyNode::kSteps; ++step) {
        DailyNode* node = DailyNode::create(step);
        m_pNodes[step] = node;
        node->setPosition(gx::GXPoint(panel.width / 2 + kNodeOffsets[step].x, panel.height / 2 + kNodeOffsets[step].y));
        // Only the first six nodes are drawn at half scale; the later ones keep full size.
        if (step < 6) {
            node->setScale(0.5f);
        }
        m_pPanel->addChild(node);
        if (step < today) {
            node->MarkDay(false);
        }
    }
    // The panel starts at scale 0, out of sight, and grows in once the transition ends.
    m_pPanel->setScale(0);
    return true;
}

void DailyBonus::InitBack()
{
    m_pDimmer = AddDimmer(this, 0);
    const gx::GXSize size = getContentSize();
    m_pDimmer->setPosition(gx::GXPoint(size.width / 2, size.height / 2));
    m_pPanel = SpriteOrEmpty("lgb_base.png");
    m_pPanel->setPosition(gx::GXPoint(size.width / 2, size.height / 2));
    addChild(m_pPanel);
}

void DailyBonus::MakeInitialPos()
{
    setPosition(PopupCoverPosition(this));
}

void DailyBonus::registerWithTouchDispatcher()
{
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -133, true);
}

bool DailyBonus::gxTouchBegan(gx::GXTouch*, gx::GXEvent*)
{
    return true;
}

void DailyBonus::onTransitionInFinished()
{
    // m_bEntered stops a second transition-in from running the sequence again and paying a second
    // bonus.
    if (m_bEntered) {
        return;
    }
    m_bEntered = true;
    m_pDimmer->runAction(gx::GXFadeTo::create(0.5f, 200));
    m_pPanel->runAction(gx::GXSequence::create(gx::GXScaleTo::create(0.1f, 1.03f), gx::GXScaleTo::create(0.05f, 0.97f),
                                               gx::GXScaleTo::create(0.05f, 1.0f), nullptr));
    auto call = [this](void (DailyBonus::*step)()) {
        return gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(step));
    };
    // After the transition, today is marked at 0.3 seconds, the bonus is paid at 0.8 seconds and
    // the exit button appears at 0.95 seconds.
    runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.3f), call(&DailyBonus::MarkToday),
                                     gx::GXDelayTime::create(0.5f), call(&DailyBonus::GiveBonus),
                                     gx::GXDelayTime::create(0.15f), call(&DailyBonus::ShowExitButton), nullptr));
}

void DailyBonus::MarkToday()
{
    if (m_pUserInfo && validStep(m_pUserInfo->m_nDailyDay)) {
        m_pNodes[m_pUserInfo->m_nDailyDay]->MarkDay(true);
    }
}

void DailyBonus::GiveBonus()
{
    if (!m_pUserInfo || !validStep(m_pUserInfo->m_nDailyDay)) {
        gx::gxLog("[[[ERROR]]]Daily step %d is not on the ladder: no bonus",
                  m_pUserInfo ? m_pUserInfo->m_nDailyDay : -1);
        return;
    }
    // kStones is read at the step that validStep has just checked.
    const int stones = DailyNode::kStones[m_pUserInfo->m_nDailyDay];
    {
        // The stones and the next step reach the file together: a bonus is
        // never paid twice nor lost.
        KZUserInfo::WriteBatch batch(m_pUserInfo);
        // When g_magicStone exists, the coins go through it; otherwise they go straight to the
        // user data.
        if (g_magicStone) {
            g_magicStone->UpdateCoin(stones);
        } else {
            m_pUserInfo->UpdateCoin(stones);
        }
        m_pUserInfo->UpdateDailyInfo();
    }
    // No reminder is scheduled when PluggedFor gives nothing. Otherwise it fires kReminderDelay
    // seconds from now with the two texts of GameMessage 38.
    if (AppRequests* app = AppRequests::PluggedFor("the daily bonus's reminder")) {
        app->scheduleLocalNotification({GetCurrentSeconds() + kReminderDelay, GameMessage(38, false)->getCString(),
                                        GameMessage(38, true)->getCString(), 1});
    }
}

void DailyBonus::ShowExitButton()
{
    m_pExitMenu->setVisible(true);
    m_pExitMenu->setEnabled(true);
    // Enter's point is the exit item's anchor in world space, so Confirm lands on the button.
    m_exitConfirm.Publish(m_pExitItem->convertToWorldSpaceAR(gx::GXPoint(0, 0)));
}

void DailyBonus::onStopRunning()
{
    // Withdraw returns at once when ExitCallback has already withdrawn, so calling it here again
    // changes nothing.
    m_exitConfirm.Withdraw();
    gx::GXLayer::onStopRunning();
}

void DailyBonus::onKeyBack()
{
    // Escape closes only once the exit button is visible and enabled, so it cannot cut the bonus
    // sequence short.
    if (!m_pExitMenu || !m_pExitMenu->isVisible() || !m_pExitMenu->isEnabled()) {
        return;
    }
    setKeypadEnabled(false);
    ExitCallback(nullptr);
}

void DailyBonus::ExitCallback(gx::GXObject*)
{
    // The menu under the pop-up has Enter back as the pop-up goes.
    m_exitConfirm.Withdraw();
    FadeToAll(this, 0.25f, 0);
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(0.3f),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&DailyBonus::FreeMe)), nullptr));
    HC::PlaySound("ButtonSub.mp3");
}

void DailyBonus::FadeToAll(gx::GXNode* node, float duration, float opacity)
{
    const auto level = static_cast<uint8_t>(opacity);
    // With opacity 0, each node's running actions are stopped first, so the entrance scaling or
    // fade cannot run against the fade-out.
    if (opacity == 0) {
        node->stopAllActions();
    }
    node->runAction(gx::GXFadeTo::create(duration, level));
    gx::GXArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        auto* child = static_cast<gx::GXNode*>(children->objectAtIndex(i));
        // A child that has children is handled by the recursive call, which also fades that child
        // itself; only leaves are faded in this loop.
        if (child->getChildrenCount() > 0) {
            FadeToAll(child, duration, opacity);
            continue;
        }
        if (opacity == 0) {
            child->stopAllActions();
        }
        child->runAction(gx::GXFadeTo::create(duration, level));
    }
}

void DailyBonus::FreeMe()
{
    removeFromParentAndCleanup(true);
}
