/*
 * Runs a chat panel for network matches that slides up from below the bottom edge. A tab with an
 * arrow toggles the panel, and the phrase buttons send a phrase number to the peer. init must
 * build the background first, since the menus and labels are sized and parented on it. m_nBase
 * picks which numbered phrases show, and m_nSent counts sends: at kMaxSent the panel closes and
 * its tab hides. Outside the match's own phrase set, each sent phrase's button and label are
 * removed and the rest are re-spaced.
 */
#include "game/match/NWChating.h"

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXString.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/online/PacketRouter.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"

namespace {

constexpr float kSlideSeconds = 0.2f;
// The match's phrases: each closes the panel and stays in the list.
constexpr int kMatchBase = 21;
constexpr float kBottomEdge = 30.0f;

// A chat button: the picture, and as its pressed look the same picture at
// 0.9 moved by the given share of its size.
gx::GXMenuItemSprite* ChatButton(const char* file, float shiftX, float shiftY, gx::GXObject* target,
                                 gx::GXMenuHandler handler)
{
    gx::GXSprite* normal = gx::GXSprite::create(file);
    gx::GXSprite* selected = gx::GXSprite::create(file);
    // Both pictures must load; a null return makes init fail.
    if (!normal || !selected) {
        gx::gxLog("[[[ERROR]]]No chat image %s", file);
        return nullptr;
    }
    const gx::GXSize size = selected->getContentSize();
    selected->setScale(0.9f);
    selected->setPosition(gx::GXPoint(size.width * shiftX, size.height * shiftY));
    return gx::GXMenuItemSprite::create(normal, selected, target, handler);
}

float TimeScale()
{
    return gx::GXDirector::sharedDirector()->getScheduler()->getTimeScale();
}

}  // namespace

NWChating* NWChating::create()
{
    auto* chat = new NWChating();
    if (!chat->init()) {
        chat->release();
        return nullptr;
    }
    chat->autorelease();
    return chat;
}

NWChating::~NWChating()
{
    // The background's children go first, then this node's own.
    if (m_pBackground) {
        m_pBackground->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
}

bool NWChating::init()
{
    if (!GXNode::init()) {
        return false;
    }
    m_pGameInfo = KZGameInfo::sharedInstance();
    m_nBase = kMatchBase;
    m_bOpen = false;
    m_nSent = 0;
    InitBackground();
    // A missing background, phrase button, tab or arrow makes init fail, and create then releases
    // the object.
    if (!m_pBackground) {
        return false;
    }
    BuildMenus();
    if (!m_pPhraseMenu || !m_pTabMenu || !m_pArrow) {
        return false;
    }
    BuildLabels();
    return true;
}

void NWChating::InitBackground()
{
    m_pBackground = gx::GXSprite::create("ing_nw_message.png");
    if (!m_pBackground) {
        gx::gxLog("[[[ERROR]]]No chat image ing_nw_message.png");
        return;
    }
    addChild(m_pBackground, 0);
    setContentSize(m_pBackground->getContentSize());
    m_pBackground->setVisible(false);
}

void NWChating::BuildMenus()
{
    const gx::GXSize panel = m_pBackground->getContentSize();
    auto* items = gx::GXArray::create();
    for (int i = 0; i < kPhraseCount; ++i) {
        m_pPhraseButtons[i] = ChatButton("ing_nw_message_bn.png", 0.05f, 0.05f, this,
                                         static_cast<gx::GXMenuHandler>(&NWChating::PhraseClicked));
        if (!m_pPhraseButtons[i]) {
            return;
        }
        items->addObject(m_pPhraseButtons[i]);
    }
    m_pPhraseMenu = gx::GXMenu::createWithArray(items);
    m_pBackground->addChild(m_pPhraseMenu, 3);
    const float firstWidth = m_pPhraseButtons[0]->getContentSize().width;
    // The phrase column is placed near the panel's right edge before being stacked with 15 px
    // gaps.
    m_pPhraseMenu->setPosition(gx::GXPoint(panel.width - firstWidth / 1.5f, panel.height / 2.15f));
    m_pPhraseMenu->alignItemsVerticallyWithPadding(15);

    gx::GXMenuItemSprite* tab = ChatButton("ing_nw_message_top_bn.png", 0.05f, 0.0f, this,
                                           static_cast<gx::GXMenuHandler>(&NWChating::TabClicked));
    m_pArrow = gx::GXSprite::create("ing_nw_message_direction.png");
    if (!tab || !m_pArrow) {
        gx::gxLog("[[[ERROR]]]The chat tab has no image");
        // The arrow is cleared so that init fails even when only the tab picture is missing.
        m_pArrow = nullptr;
        return;
    }
    m_pTabMenu = gx::GXMenu::create(tab, nullptr);
    addChild(m_pTabMenu, 3);
    const gx::GXSize button = tab->getContentSize();
    m_pTabMenu->setPosition(
        gx::GXPoint(panel.width / 2 - button.width / 2 - 16, panel.height / 2 - button.height / 2.5f));
    addChild(m_pArrow, 4);
    const gx::GXSize arrow = m_pArrow->getContentSize();
    m_pArrow->setPosition(gx::GXPoint(panel.width / 2 - arrow.width / 2 + 9, panel.height / 2 - arrow.height / 2.5f));
}

void NWChating::BuildLabels()
{
    for (gx::GXLabelTTF*& label : m_pPhraseLabels) {
        label = gx::GXLabelTTF::create("", "Helvetica", 22);
        label->setAnchorPoint(gx::GXPoint(0, 0.5f));
        // Dark ink, as the panel is light. Over the phrase buttons, not
        // under them: the buttons are solid pills, and the text is read on them.
        label->setColor(gx::_gxColor3B{45, 35, 70});
        m_pBackground->addChild(label, 4);
    }
    LayoutLabels();
}

void NWChating::LayoutLabels()
{
    for (int i = 0; i < kPhraseCount; ++i) {
        if (!m_pPhraseLabels[i] || !m_pPhraseButtons[i]) {
            continue;
        }
        const float height = m_pPhraseButtons[i]->getContentSize().height;
        gx::GXPoint world = m_pPhraseButtons[i]->convertToWorldSpace(gx::GXPoint(0, 0));
        // Each label sits half a button's height above the button's bottom, or a full height once
        // anything has been sent, converted into the background's space at x 20.
        world.y += m_nSent != 0 ? height : height / 2;
        const gx::GXPoint inside = m_pBackground->convertToNodeSpace(world);
        m_pPhraseLabels[i]->setPosition(gx::GXPoint(20, inside.y));
    }
}

gx::GXPoint NWChating::ClosedPosition()
{
    // With a panel 200 tall, the closed y is 30 - 100 = -70 and the open y is 100 + 30 = 130, a
    // slide of exactly the panel's height.
    return gx::GXPoint(m_pGameInfo->m_obWinCenter.x, kBottomEdge - getContentSize().height / 2);
}

void NWChating::MakeInitialPos()
{
    setPosition(ClosedPosition());
}

void NWChating::UpdateMessageList(int base)
{
    // A new list clears the send count and shows the tab and arrow again, even after Unvis hid
    // them.
    m_nSent = 0;
    m_nBase = base;
    for (int i = 0; i < kPhraseCount; ++i) {
        if (m_pPhraseLabels[i]) {
            m_pPhraseLabels[i]->setString(
                GetLocalizedString("gameplay",
                                   gx::GXString::createWithFormat("%s%dd", "gameMsg", base + i)->getCString())
                    ->getCString());
        }
    }
    m_pTabMenu->setVisible(true);
    m_pArrow->setVisible(true);
}

void NWChating::Unvis()
{
    m_pBackground->setVisible(false);
    // The background is hidden only after the slide ends, since this runs at the end of Close's
    // sequence; the tab hides only once sending is used up.
    if (m_nSent >= kMaxSent) {
        m_pTabMenu->setVisible(false);
        m_pArrow->setVisible(false);
    }
}

gx::GXMenuItemSprite* NWChating::getPhraseButton(int index) const
{
    // Out-of-range indexes and the slots of removed phrases both give null.
    return index >= 0 && index < kPhraseCount ? m_pPhraseButtons[index] : nullptr;
}

gx::GXLabelTTF* NWChating::getPhraseLabel(int index) const
{
    return index >= 0 && index < kPhraseCount ? m_pPhraseLabels[index] : nullptr;
}

void NWChating::TabClicked(gx::GXObject*)
{
    HC::PlaySound("ButtonClick.mp3");
    if (m_bOpen) {
        Close();
    } else {
        Open();
    }
}

void NWChating::Open()
{
    // Once kMaxSent phrases are out, the panel no longer opens.
    if (m_nSent >= kMaxSent) {
        return;
    }
    m_bOpen = true;
    // This cancels a running close, whose Unvis would otherwise hide the background after it
    // reopens.
    stopAllActions();
    // Scaled by the time scale, the slide takes 0.2 s of real time even while
    // the match runs in slow motion.
    const float seconds = kSlideSeconds * TimeScale();
    runAction(gx::GXEaseSineIn::create(gx::GXMoveTo::create(
        seconds, gx::GXPoint(m_pGameInfo->m_obWinCenter.x, getContentSize().height / 2 + kBottomEdge))));
    m_pBackground->setVisible(true);
    m_pArrow->runAction(gx::GXEaseSineIn::create(gx::GXRotateTo::create(seconds, 180)));
}

void NWChating::Close()
{
    m_bOpen = false;
    stopAllActions();
    const float seconds = kSlideSeconds * TimeScale();
    runAction(gx::GXSequence::create(
        gx::GXEaseSineIn::create(gx::GXMoveTo::create(seconds, ClosedPosition())),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&NWChating::Unvis)), nullptr));
    m_pArrow->runAction(gx::GXEaseSineIn::create(gx::GXRotateTo::create(seconds, 0)));
}

void NWChating::PhraseClicked(gx::GXObject* sender)
{
    if (m_nSent >= kMaxSent) {
        return;
    }
    int index = -1;
    // The sender is matched by pointer, and a button from elsewhere sends nothing.
    for (int i = 0; i < kPhraseCount; ++i) {
        if (m_pPhraseButtons[i] == sender) {
            index = i;
        }
    }
    if (index < 0) {
        return;
    }
    HC::PlaySound("ButtonSub.mp3");
    // The phrase number is base plus slot: base 21 with the third button sends 23.
    SendGameStatus(16, static_cast<short>(m_nBase + index));
    ++m_nSent;
    if (m_nSent >= kMaxSent) {
        Close();
    }
    if (m_nBase == kMatchBase) {
        Close();
        return;
    }
    m_pPhraseMenu->removeChild(m_pPhraseButtons[index], true);
    m_pPhraseButtons[index] = nullptr;
    m_pPhraseLabels[index]->removeFromParentAndCleanup(true);
    m_pPhraseLabels[index] = nullptr;
    // The padding widens by 3 per send: 21 after one send, 24 after two.
    m_pPhraseMenu->alignItemsVerticallyWithPadding(static_cast<float>(m_nSent * 3 + 18));
    LayoutLabels();
}
