/*
 * Makes one entry of the character scroll and runs its unlock flow. init reads the shared game and
 * user info and the record for the entry's index, then builds the portrait. For a locked record it
 * also adds a hidden, disabled lock menu, a hint and a try-out mark, and loads the unlock
 * conditions. The scroll calls RunUnlockAction and StopUnlockAction as the entry gains and loses
 * the centre. A tap on the lock opens a message box whose text comes from UnlockConditionText; its
 * buttons lead to UnlockConfirm, UnlockCancel or OfferStonePurchase, and each of these gives the
 * scroll its controls back.
 */
#include "game/screens/KZSelectNode.h"

#include <cstdio>

#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/KZSelectScroll.h"
#include "game/screens/MagicStone.h"
#include "game/screens/MessageBox.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

namespace {

// UnlockConfirm sets this SaveMonsterEquip field to 1 to unlock the character.
const int kUnlockField = 9;
// Entries 1 to 9 of m_stCondition are stat requirements, and entry 0 is the price in stones.
const int kStatRequirements = 10;
const int kSecondRequirements = 6;

// ("%s%dd", 3) looks up "userStat3d", and ("%sS%dd", 2) looks up "userStatS2d", in the "userstat"
// table.
std::string userStatText(const char* format, int number)
{
    char key[32];
    std::snprintf(key, sizeof(key), format, "userStat", number);
    return GetLocalizedString("userstat", key)->m_sString;
}

// "%s [%d/%d]" for a requirement still open, "%s [Complete]" for one met.
std::string requirementLine(const std::string& text, int current, int required)
{
    char line[256];
    // A current value at or above the requirement reads as met: 5 of 5 gives "[Complete]".
    if (current < required) {
        std::snprintf(line, sizeof(line), "%s [%d/%d]", text.c_str(), current, required);
    } else {
        std::snprintf(line, sizeof(line), "%s [Complete]", text.c_str());
    }
    return line;
}

}  // namespace

KZSelectNode* KZSelectNode::create(gx::GXSize size, int index)
{
    auto* entry = new KZSelectNode(size, index);
    // On a failed init the entry is released and null is returned; otherwise the caller gets an
    // autoreleased entry.
    if (entry->init()) {
        entry->autorelease();
        return entry;
    }
    entry->release();
    return nullptr;
}

KZSelectNode::KZSelectNode(gx::GXSize size, int index) : m_obSize(size), m_nIndex(index) {}

KZSelectNode::~KZSelectNode()
{
    if (m_pPortrait) {
        m_pPortrait->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
}

bool KZSelectNode::init()
{
    if (!gx::GXNode::init()) {
        return false;
    }
    m_pGameInfo = KZGameInfo::sharedInstance();
    m_pUserInfo = KZUserInfo::sharedInstance();
    // The record may be null. In that case no lock is made and the conditions stay zero, so the
    // unlock text has no lines.
    m_pRecord = m_pUserInfo ? m_pUserInfo->GetMonsterInfo(static_cast<short>(m_nIndex)) : nullptr;
    m_bShown = false;
    setContentSize(m_obSize);
    m_bConditionsMet = false;
    MakePortrait();
    if (m_pRecord && !m_pRecord->m_bUnlocked) {
        MakeLock();
        KZMonStd table;
        m_stCondition = table.GetCharUnlockCondition(static_cast<short>(m_nIndex));
        m_stSecondCondition = table.GetCharUnlockSecondCondition(static_cast<short>(m_nIndex));
    }
    return true;
}

KZSelectScroll* KZSelectNode::scroll()
{
    // Returns null when the parent is not a KZSelectScroll, and every caller checks for this.
    return dynamic_cast<KZSelectScroll*>(getParent());
}

void KZSelectNode::MakePortrait()
{
    char file[32];
    // Index 4 gives "CharSd4.png", and the random entry gives "CharSd122.png".
    std::snprintf(file, sizeof(file), "CharSd%d.png", m_nIndex);
    m_pPortrait = SpriteOrEmpty(file);
    addChild(m_pPortrait);
}

void KZSelectNode::MakeLock()
{
    gx::GXSprite* normal = SpriteOrEmpty("ma_lk_0.png");
    gx::GXSprite* selected = SpriteOrEmpty("ma_lk_0.png");
    m_pLockButton =
        gx::GXMenuItemSprite::create(normal, selected, this, static_cast<gx::GXMenuHandler>(&KZSelectNode::LockClick));
    m_pLockMenu = gx::GXMenu::create(m_pLockButton, nullptr);
    const gx::GXSize portrait = m_pPortrait->getContentSize();
    m_pLockMenu->setPosition(gx::GXPoint(portrait.width / 2, portrait.height / 2 - 15));
    m_pPortrait->addChild(m_pLockMenu, 2);
    m_pLockHint = SpriteOrEmpty("ma_lk_1.png");
    m_pLockHint->setPosition(gx::GXPoint(-10, m_pLockHint->getContentSize().height / 2 + 7));
    m_pPortrait->addChild(m_pLockHint);
    // The lock menu and hint stay invisible, and the button stays disabled, until RunUnlockAction
    // shows them for the centred entry.
    m_pLockMenu->setOpacity(0);
    m_pLockHint->setOpacity(0);
    m_pTryOutMark = SpriteOrEmpty("ma_try.png");
    const gx::GXSize mark = m_pTryOutMark->getContentSize();
    m_pTryOutMark->setPosition(gx::GXPoint(portrait.width / 2 + mark.width / 2, portrait.height / 2 - mark.height / 2));
    m_pTryOutMark->setVisible(m_pGameInfo->IsTryOutChar(m_nIndex));
    m_pPortrait->addChild(m_pTryOutMark);
    m_pLockButton->setEnabled(false);
}

void KZSelectNode::RunUnlockAction()
{
    if (!m_pRecord || m_pRecord->m_bUnlocked || !m_pLockButton) {
        return;
    }
    m_pLockButton->setEnabled(true);
    m_pLockMenu->setOpacity(255);
    m_pLockButton->setRotation(0);
    m_pLockButton->setScale(0.7f);
    // Each round is a 1 s pause, then 0.27 s of three 0.09 s shakes while scaling to 1.1 and back,
    // then 0.1 s back to 0.7. The seven rounds end after about 9.6 s, with the button still
    // enabled.
    gx::GXSequence* shake =
        gx::GXSequence::create(gx::GXRotateTo::create(0.02f, 10), gx::GXRotateTo::create(0.03f, 0),
                               gx::GXRotateTo::create(0.02f, -10), gx::GXRotateTo::create(0.02f, 0), nullptr);
    gx::GXSpawn* wiggle = gx::GXSpawn::create(
        gx::GXSequence::create(gx::GXScaleTo::create(0.1f, 1.1f), gx::GXScaleTo::create(0.1f, 1.0f), nullptr),
        gx::GXRepeat::create(shake, 3), nullptr);
    m_pLockButton->runAction(gx::GXRepeat::create(
        gx::GXSequence::create(gx::GXDelayTime::create(1.0f), wiggle, gx::GXScaleTo::create(0.1f, 0.7f), nullptr), 7));
    m_pLockHint->runAction(gx::GXFadeTo::create(0.3f, 255));
}

void KZSelectNode::StopUnlockAction()
{
    // After UnlockConfirm the button pointer is null, so an unlocked entry is left alone.
    if (!m_pRecord || m_pRecord->m_bUnlocked || !m_pLockButton) {
        return;
    }
    m_pLockHint->stopAllActions();
    m_pLockButton->stopAllActions();
    m_pLockButton->setEnabled(false);
    m_pLockHint->setOpacity(0);
    m_pLockMenu->setOpacity(0);
}

std::string KZSelectNode::UnlockConditionText()
{
    // The flag starts as met and is ANDed with each nonzero requirement. A zero entry means no
    // requirement and adds no line, so with no requirements at all the text is empty and the flag
    // stays true.
    m_bConditionsMet = true;
    std::string text;
    auto add = [&](const std::string& line) { text = text.empty() ? line : text + "\n" + line; };
    for (int i = 1; i < kStatRequirements; ++i) {
        const int required = m_stCondition.value[i];
        if (required == 0) {
            continue;
        }
        const int current = m_pUserInfo->m_nUserStat[i];
        m_bConditionsMet = m_bConditionsMet && current >= required;
        // A requirement of 5 with 3 reached clears the flag and adds a line ending "[3/5]".
        add(requirementLine(userStatText("%s%dd", i), current, required));
    }
    const int currents[kSecondRequirements] = {m_pUserInfo->m_nArenaLevel,
                                               m_pUserInfo->m_nTourWinCount,
                                               m_pUserInfo->m_nMaxRecord,
                                               m_pUserInfo->m_nMaxRecord2,
                                               0,
                                               m_pUserInfo->m_nFinishCount};
    for (int i = 0; i < kSecondRequirements; ++i) {
        const int required = m_stSecondCondition.value[i];
        if (required == 0) {
            continue;
        }
        m_bConditionsMet = m_bConditionsMet && currents[i] >= required;
        add(requirementLine(userStatText("%sS%dd", i), currents[i], required));
    }
    return text;
}

void KZSelectNode::LockClick(gx::GXObject*)
{
    m_bConditionsMet = true;
    KZSelectScroll* strip = scroll();
    if (!strip) {
        return;
    }
    strip->RaiseOverPreview();
    // A tap on a side entry only raises the strip; the box opens only for the centred entry, and
    // only when it has a record.
    if (strip->getSelected() != m_nIndex || !m_pRecord) {
        return;
    }
    const std::string title = GetLocalizedString("userstat", "userStat0")->m_sString;
    std::string text = UnlockConditionText();
    const int price = m_stCondition.value[0];
    gx::GXCallFuncSelector accept = static_cast<gx::GXCallFuncSelector>(&KZSelectNode::UnlockConfirm);
    const char* last = "userStat0d";
    // If the conditions are met, the unlock is free. If they are not met and the coins fall short
    // of the price, accepting offers stones instead. Otherwise accepting pays the price: with
    // price 100 and 150 coins the box closes with "userStat0d", and UnlockConfirm takes 100.
    if (m_bConditionsMet) {
        last = "userStat0du";
    } else if (m_pUserInfo->m_nCoin < price) {
        last = "userStat0db";
        accept = static_cast<gx::GXCallFuncSelector>(&KZSelectNode::OfferStonePurchase);
    }
    const std::string closing = GetLocalizedString("userstat", last)->m_sString;
    text = text.empty() ? closing : text + "\n" + closing;
    // The box sits above the entry at z 16, and the strip's arrows and name plate stay hidden
    // until a handler restores them.
    addChild(MessageBox::create(
                 gx::GXCallFunc::create(this, accept),
                 gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZSelectNode::UnlockCancel)),
                 title.c_str(), text.c_str(), price, m_pRecord->m_szName),
             16);
    strip->HideControls(true);
    HC::PlaySound("ButtonSub.mp3");
}

void KZSelectNode::UnlockConfirm()
{
    {
        // Stones and the unlock reach the save in one write: a stop in
        // between can never take the stones without the character.
        KZUserInfo::WriteBatch batch(m_pUserInfo);
        // The price is taken only when the conditions were not met, through g_magicStone when it
        // exists and otherwise from the user info.
        if (!m_bConditionsMet) {
            if (g_magicStone) {
                g_magicStone->UpdateCoin(-m_stCondition.value[0]);
            } else {
                m_pUserInfo->UpdateCoin(-m_stCondition.value[0]);
            }
        }
        m_pUserInfo->SaveMonsterEquip(m_nIndex, kUnlockField, 1);
    }
    if (KZSelectScroll* strip = scroll()) {
        strip->UnlockFinished(true);
        strip->HideControls(false);
    }
    // The button lives inside the menu, so both pointers are cleared together.
    if (m_pLockMenu) {
        m_pLockMenu->removeFromParentAndCleanup(true);
        m_pLockMenu = nullptr;
        m_pLockButton = nullptr;
    }
    if (m_pLockHint) {
        m_pLockHint->removeFromParentAndCleanup(true);
        m_pLockHint = nullptr;
    }
}

void KZSelectNode::UnlockCancel()
{
    if (KZSelectScroll* strip = scroll()) {
        // Restores the z order and the controls without unlocking anything.
        strip->UnlockFinished(false);
        strip->HideControls(false);
    }
}

void KZSelectNode::OfferStonePurchase()
{
    ShowStoreUnavailable();
    // The box is gone either way: the strip gets its controls back.
    UnlockCancel();
}
