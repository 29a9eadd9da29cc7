/*
 * Builds a modal pop-up with a dimmer, a panel, a title, a text and one or two buttons. The
 * constructor fills the placeholders and retains the texts and both actions. init lays out the
 * buttons and labels inside the panel. onTransitionInFinished places the box, publishes Enter's
 * point for a notice and bounces the panel in from half scale. The first button press, by touch or
 * Escape, runs that button's action on the box and removes the box after the button's pulse. Each
 * call of MenuCallback releases both actions. onStopRunning also withdraws Enter's point and
 * releases the actions.
 */
#include "game/screens/MessageBox.h"

#include <string>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZUtils.h"

namespace {

// Compared with g_language. English gets the larger font sizes below.
const int kEnglish = 0;
// Between the buttons and the panel's foot, and twice that in from its sides.
const float kButtonMargin = 20;

gx::GXMenuItemSprite* button(const char* file, gx::GXObject* target)
{
    // The same image serves the normal and the selected state. Both buttons call MenuCallback on
    // the target.
    return gx::GXMenuItemSprite::create(SpriteOrEmpty(file), SpriteOrEmpty(file), target,
                                        static_cast<gx::GXMenuHandler>(&MessageBox::MenuCallback));
}

}  // namespace

MessageBox* MessageBox::create(gx::GXFiniteTimeAction* accept, gx::GXFiniteTimeAction* cancel, const char* title,
                               const char* text, int value, const char* price)
{
    auto* box = new MessageBox(accept, cancel, title, text, value, price);
    if (!box->init()) {
        // A failed box is released at once, so create gives either null or an autoreleased box.
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

MessageBox::MessageBox(gx::GXFiniteTimeAction* accept, gx::GXFiniteTimeAction* cancel, const char* title,
                       const char* text, int value, const char* price)
    : m_pCancelAction(cancel), m_pAcceptAction(accept)
{
    // Either action may be null. A null accept makes the box a one-button notice.
    GX_SAFE_RETAIN(m_pAcceptAction);
    GX_SAFE_RETAIN(m_pCancelAction);
    std::string titleText = title ? title : "";
    std::string bodyText = text ? text : "";
    // Value 0 leaves "_VALUE_" in the text. Any other value goes in formatted by FormatThousands.
    if (value != 0) {
        ReplaceAll(bodyText, "_VALUE_", FormatThousands(value)->getCString());
    }
    if (price) {
        ReplaceAll(titleText, "_PRICE_", price);
        ReplaceAll(bodyText, "_PRICE_", price);
    }
    // Only the body gets line breaks. The title stays on one line.
    ReplaceAll(bodyText, "_RET_", "\n");
    m_pTitle = gx::GXString::create(titleText);
    m_pText = gx::GXString::create(bodyText);
    // Retained until the destructor, because the labels read them later in init.
    m_pTitle->retain();
    m_pText->retain();
}

MessageBox::~MessageBox()
{
    releaseActions();
    GX_SAFE_RELEASE(m_pTitle);
    GX_SAFE_RELEASE(m_pText);
    // The panel's own children (menu, labels, detail) are cleaned up before the box's.
    if (m_pPanel) {
        m_pPanel->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
}

bool MessageBox::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    // Runs while m_pMenu is still null, so the menu gets its priority at the assignment further
    // down.
    setTouchPriority(-129);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_bPressed = false;
    InitBack();
    m_pCancelItem = button("pu_can_bn.png", this);
    // With an accept action the right button confirms; without one it is a plain OK.
    m_pAcceptItem = button(m_pAcceptAction ? "pu_con_bn.png" : "pu_ok_bn.png", this);
    m_pMenu = gx::GXMenu::create(m_pCancelItem, m_pAcceptItem, nullptr);
    const gx::GXSize panel = m_pPanel->getContentSize();
    // Our buttons are 200-wide pills: 400 points between them, as the
    // layout was first drawn for smaller buttons, put each 100 past the
    // panel's side and half below its foot. They stand inside the foot, a
    // margin in from the sides; the text's box ends above them.
    const gx::GXSize button = m_pAcceptItem->getContentSize();
    // The height reserved at the panel's foot for the buttons: a button 80 high leaves 100.
    const float foot = button.height + kButtonMargin;
    m_pMenu->setPosition(gx::GXPoint(panel.width / 2, button.height / 2 + kButtonMargin / 2));
    // With a panel 800 wide and 200-wide buttons the padding is 320. The pair spans 720, which
    // leaves 40, twice the margin, at each side.
    m_pMenu->alignItemsHorizontallyWithPadding(panel.width - 2 * button.width - 4 * kButtonMargin);
    m_pPanel->addChild(m_pMenu, 1);
    // Cancel is hidden after the row has been aligned, so OK keeps the right-hand place.
    if (!m_pAcceptAction) {
        m_pCancelItem->setEnabled(false);
        m_pCancelItem->setVisible(false);
    }
    // One below the box, so the buttons are served before the box swallows the touch.
    m_pMenu->setTouchPriority(getTouchPriority() - 1);
    const bool english = g_language == kEnglish;
    const char* font = GetFontName()->getCString();
    m_pTitleLabel =
        gx::GXLabelTTF::create(getTitle(), font, english ? 45 : 40, gx::GXSize(panel.width - 180, 140), 0, 1);
    // The panel is light: the texts take the dark browns of the other pop-ups.
    m_pTitleLabel->setColor(gx::_gxColor3B{129, 51, 29});
    m_pTitleLabel->setAnchorPoint(gx::GXPoint(0, 0.5f));
    // Left-middle anchored, 90 in from the panel's left and 125 below its top.
    m_pTitleLabel->setPosition(gx::GXPoint(90, panel.height - 125));
    // The title keeps to one line: a second would run into the text below it.
    ShrinkToFit(m_pTitleLabel, english ? 60 : 56);
    m_pPanel->addChild(m_pTitleLabel, 14);
    m_pTextLabel = gx::GXLabelTTF::create(getText(), font, english ? 30 : 25,
                                          gx::GXSize(panel.width - 165, panel.height - 170 - foot), 0, 1);
    m_pTextLabel->setColor(gx::_gxColor3B{89, 51, 29});
    m_pTextLabel->setAnchorPoint(gx::GXPoint(0, 1));
    m_pTextLabel->setPosition(gx::GXPoint(100, panel.height - 170));
    ShrinkToFit(m_pTextLabel);
    m_pPanel->addChild(m_pTextLabel, 14);
    return true;
}

void MessageBox::InitBack()
{
    // Dims whatever is under the box, with an alpha of 150.
    m_pDimmer = AddDimmer(this, 150);
    const gx::GXSize size = getContentSize();
    m_pPanel = SpriteOrEmpty("pu_bar.png");
    addChild(m_pPanel, 1);
    m_pPanel->setPosition(gx::GXPoint(size.width / 2, size.height / 2));
    // Starts at half size. onTransitionInFinished grows it to full size.
    m_pPanel->setScale(0.5f);
    m_pDetail = SpriteOrEmpty("pu_det.png");
    const gx::GXSize panel = m_pPanel->getContentSize();
    m_pDetail->setPosition(gx::GXPoint(panel.width / 2, panel.height / 2));
    // Z-order 0 puts the detail behind the menu (1) and the labels (14).
    m_pPanel->addChild(m_pDetail, 0);
}

const char* MessageBox::getTitle() const
{
    return m_pTitle->getCString();
}

const char* MessageBox::getText() const
{
    return m_pText->getCString();
}

void MessageBox::registerWithTouchDispatcher()
{
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void MessageBox::setTouchPriority(int priority)
{
    gx::GXLayer::setTouchPriority(priority);
    if (m_pMenu) {
        m_pMenu->setTouchPriority(priority - 1);
    }
}

bool MessageBox::gxTouchBegan(gx::GXTouch*, gx::GXEvent*)
{
    // Swallows every touch, so nothing under the box reacts while it stands.
    return true;
}

void MessageBox::onTransitionInFinished()
{
    MakeInitialPos();
    PublishOk();
    m_pPanel->runAction(gx::GXSequence::create(gx::GXScaleTo::create(0.1f, 1.1f), gx::GXScaleTo::create(0.1f, 0.9f),
                                               gx::GXScaleTo::create(0.1f, 1.0f), nullptr));
}

// A box whose screen goes before it is answered must not keep that screen
// alive through the targets of its actions.
void MessageBox::onStopRunning()
{
    WithdrawOk();
    releaseActions();
    gx::GXLayer::onStopRunning();
}

void MessageBox::MakeInitialPos()
{
    setPosition(PopupCoverPosition(this));
}

void MessageBox::MenuCallback(gx::GXObject* sender)
{
    // The panel shrinks back to half size on every call, even one after the first press.
    m_pPanel->runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.05f), gx::GXScaleTo::create(0.05f, 1.1f),
                                               gx::GXScaleTo::create(0.1f, 0.5f), nullptr));
    const struct {
        gx::GXMenuItemSprite* item;
        gx::GXFiniteTimeAction*& action;
    } buttons[] = {{m_pCancelItem, m_pCancelAction}, {m_pAcceptItem, m_pAcceptAction}};
    for (const auto& entry : buttons) {
        // Only the first press pulses its button, runs its action on the box and schedules FreeMe,
        // which follows the 0.2 s pulse.
        if (sender == entry.item && !m_bPressed) {
            entry.item->runAction(gx::GXSequence::create(
                gx::GXScaleTo::create(0.1f, 1.2f), gx::GXScaleTo::create(0.1f, 1.0f),
                gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&MessageBox::FreeMe)), nullptr));
            m_bPressed = true;
            if (entry.action) {
                runAction(entry.action);
            }
        }
        // Both actions are released on every call, so a later call finds none to run.
        GX_SAFE_RELEASE_NULL(entry.action);
    }
    HC::PlaySound("ButtonSub.mp3");
}

void MessageBox::onKeyBack()
{
    // A notice's cancel button is disabled, so Escape presses OK instead.
    MenuCallback(m_pCancelItem->isEnabled() ? m_pCancelItem : m_pAcceptItem);
}

void MessageBox::releaseActions()
{
    // Nulling makes repeated calls from onStopRunning and the destructor harmless.
    GX_SAFE_RELEASE_NULL(m_pAcceptAction);
    GX_SAFE_RELEASE_NULL(m_pCancelAction);
}

void MessageBox::PublishOk()
{
    // A notice's one OK button is what Enter presses while it stands; a
    // question waits for a click or Escape, so that Enter never answers yes.
    if (m_pAcceptAction || !m_pAcceptItem) {
        return;
    }
    // Where the button stands once the panel has grown to its size.
    const float scale = m_pPanel->getScale();
    // Called while the panel is still at half size, before the bounce. The scale is restored so
    // the bounce starts from there.
    m_pPanel->setScale(1.0f);
    const gx::GXPoint ok = m_pAcceptItem->convertToWorldSpaceAR(gx::GXPoint(0, 0));
    m_pPanel->setScale(scale);
    m_okConfirm.Publish(ok);
}

void MessageBox::FormerConfirmMoved(const gx::GXPoint& from, const gx::GXPoint& to)
{
    m_okConfirm.FormerMoved(from, to);
}

void MessageBox::WithdrawOk()
{
    m_okConfirm.Withdraw();
}

void MessageBox::FreeMe()
{
    // The cleanup stops the box's running actions with it.
    removeFromParentAndCleanup(true);
}
