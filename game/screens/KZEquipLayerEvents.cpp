/*
 * Handles every touch on the equipment screen: the four menu buttons, the part-type tabs, and the
 * equip buttons and icons for sets and parts. An equip button in state 0 opens a purchase offer;
 * in any other state it dresses the character through the parent selection layer, then refreshes
 * buttons and stats. Holding an icon dresses the preview unsaved and writes it into
 * m_stPreviewRecord; letting go restores what m_pRecord wears. Exit compares the record with the
 * m_stEntry snapshot and asks before RestoreAndExit writes that snapshot back. Every way out ends
 * in ReturnPreview, which gives the armature back and frees the layer one frame later.
 */
#include <cstring>

#include "engine/actions/GXActionInstant.h"
#include "engine/platform/GXCommon.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "game/screens/KZEquipLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/MagicStone.h"
#include "game/screens/MessageBox.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

namespace {

// Kind codes passed to MakeEquipUsable by UnlockEquip (set) and UnlockParts (part item).
const int kSetKind = 16;
const int kPartsKind = 17;
// Order in which the five part types are re-dressed, type 1 before 0; SaveWornEquipment and the
// release of a held part icon both walk it, so each type is applied once.
const short kWearOrder[KZEquipLayer::kPartTypes] = {1, 0, 2, 3, 4};

// Pays from the magic stone counter when g_magicStone exists, else from the user record, always as
// a negative amount: a price of 30 becomes UpdateCoin(-30).
void spend(KZUserInfo* user, int price)
{
    if (g_magicStone) {
        g_magicStone->UpdateCoin(-price);
    } else {
        user->UpdateCoin(-price);
    }
}

// Looks the key up in the "equip" localized table; the returned C string goes straight into
// MessageBox::create.
const char* equipText(const char* key)
{
    return GetLocalizedString("equip", key)->getCString();
}

}  // namespace

// The parent cast to KZSelectLayer, or null with a logged error; every dressing call in this file
// is skipped when it is null.
KZSelectLayer* KZEquipLayer::selectLayer()
{
    auto* layer = dynamic_cast<KZSelectLayer*>(getParent());
    if (!layer) {
        gx::gxLog("[[[ERROR]]]The equipment screen stands outside the selection: nothing is dressed");
    }
    return layer;
}

// Finds a menu widget by name among exit, confirm and the two panel tabs; null slots are skipped
// and an unknown name gives null.
gx::ui::Widget* KZEquipLayer::getMenuButton(const char* name) const
{
    for (gx::ui::Widget* button : {m_pExitButton, m_pConfirmButton, m_pSetsTab, m_pPartsTab}) {
        if (button && std::strcmp(button->getName(), name) == 0) {
            return button;
        }
    }
    return nullptr;
}

// Position of sender among the first count widgets, or -1; the null test keeps an empty slot from
// matching a null sender.
int KZEquipLayer::indexOf(gx::GXObject* sender, gx::ui::Widget* const* widgets, int count) const
{
    for (int i = 0; i < count; ++i) {
        if (widgets[i] && widgets[i] == sender) {
            return i;
        }
    }
    return -1;
}

// True when the set level differs from entry or any byte of the parts array does.
bool KZEquipLayer::changedSinceEntry() const
{
    return m_pRecord->m_nSetLevel != m_stEntry.m_nSetLevel ||
           std::memcmp(m_pRecord->m_nParts, m_stEntry.m_nParts, sizeof(m_stEntry.m_nParts)) != 0;
}

void KZEquipLayer::ReturnPreview(int z)
{
    KZSelectLayer* layer = selectLayer();
    if (m_pPreview && layer) {
        // Retained so that removing it from this layer without cleanup cannot free it before the
        // selection layer adopts it.
        m_pPreview->retain();
        removeChild(m_pPreview, false);
        layer->addChild(m_pPreview, z);
        layer->CharacterReposition();
        m_pPreview->release();
    }
    // Cleared even when no parent took it, so this layer never points at a node it no longer
    // holds.
    m_pPreview = nullptr;
    // Gone from sight now; taken apart in the next frame, once the widget
    // whose touch closed it has finished with its event.
    setVisible(false);
    m_pTouchGroup->setTouchEnabled(false);
    runAction(gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZEquipLayer::FreeMe)));
}

void KZEquipLayer::FreeMe()
{
    removeFromParentAndCleanup(true);
}

void KZEquipLayer::SaveWornEquipment()
{
    // Replays the worn set and every part with the save flag true, inside one WriteBatch.
    KZSelectLayer* layer = selectLayer();
    if (!layer) {
        return;
    }
    const short character = m_pRecord->m_nCharIndex;
    const char letter = m_pRecord->m_cCharLetter;
    const short setLevel = m_pRecord->m_nSetLevel;
    // The parts are copied first, so each replayed value is the one held before the first equip
    // call.
    short parts[kPartTypes];
    std::memcpy(parts, m_pRecord->m_nParts, sizeof(parts));
    KZUserInfo::WriteBatch batch(m_pUserInfo);
    layer->EquipSetItem(character, setLevel, true);
    for (short type : kWearOrder) {
        layer->EquipPartsItem(character, letter, type, parts[type], true);
    }
}

// Puts the chosen panel at the in marker and the other at the out marker, then raises the chosen
// tab to z 3 over the other's 1.
void KZEquipLayer::ShowPanel(bool sets)
{
    gx::ui::Widget* in = sets ? m_pSetsPanel : m_pPartsPanel;
    gx::ui::Widget* out = sets ? m_pPartsPanel : m_pSetsPanel;
    if (in && m_pInPos) {
        in->setPosition(m_pInPos->getPosition());
    }
    if (out && m_pOutPos) {
        out->setPosition(m_pOutPos->getPosition());
    }
    gx::ui::Widget* front = sets ? m_pSetsTab : m_pPartsTab;
    gx::ui::Widget* back = sets ? m_pPartsTab : m_pSetsTab;
    if (front && front->getParent()) {
        front->getParent()->reorderChild(front, 3);
    }
    if (back && back->getParent()) {
        back->getParent()->reorderChild(back, 1);
    }
}

void KZEquipLayer::onKeyBack()
{
    if (m_pExitButton) {
        MenuButtonEvent(m_pExitButton, gx::ui::kTouchEventEnded);
    }
}

// Acts only when a touch ends. Opening the parts panel also selects the first part type, as if its
// tab had been tapped.
void KZEquipLayer::MenuButtonEvent(gx::GXObject* sender, gx::ui::TouchEventType type)
{
    if (type != gx::ui::kTouchEventEnded) {
        return;
    }
    if (sender == m_pExitButton) {
        HC::PlaySound("ButtonSub.mp3");
        if (!changedSinceEntry()) {
            ReturnPreview(14);
            return;
        }
        addChild(MessageBox::create(
                     gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZEquipLayer::RestoreAndExit)),
                     nullptr, equipText("back"), equipText("backd"), 0, nullptr),
                 16);
    } else if (sender == m_pConfirmButton) {
        SaveWornEquipment();
        // The parent is taken before ReturnPreview hides this layer and queues its removal.
        KZSelectLayer* layer = selectLayer();
        ReturnPreview(47);
        if (layer) {
            layer->UpdateStatus();
        }
        HC::PlaySound("ButtonSub.mp3");
    } else if (sender == m_pSetsTab || sender == m_pPartsTab) {
        ShowPanel(sender == m_pSetsTab);
        if (sender == m_pPartsTab && m_pPartTypeTabs[0]) {
            PartsTypeButtonEvent(m_pPartTypeTabs[0], gx::ui::kTouchEventEnded);
        }
        HC::PlaySound("ButtonSub.mp3");
    }
}

// Puts the entry set level and parts back into the record and saves them as worn; purchases made
// meanwhile are kept.
void KZEquipLayer::RestoreAndExit()
{
    m_pRecord->m_nSetLevel = m_stEntry.m_nSetLevel;
    std::memcpy(m_pRecord->m_nParts, m_stEntry.m_nParts, sizeof(m_stEntry.m_nParts));
    SaveWornEquipment();
    ReturnPreview(14);
}

// Raises the tapped tab to z 3 and drops the others to 0, then reloads the item images, button
// states and the suggestion for the new type.
void KZEquipLayer::PartsTypeButtonEvent(gx::GXObject* sender, gx::ui::TouchEventType type)
{
    if (type != gx::ui::kTouchEventEnded) {
        return;
    }
    const int chosen = indexOf(sender, m_pPartTypeTabs, kPartTypes);
    if (chosen < 0) {
        return;
    }
    for (int tab = 0; tab < kPartTypes; ++tab) {
        if (m_pPartTypeTabs[tab] && m_pPartTypeTabs[tab]->getParent()) {
            m_pPartTypeTabs[tab]->getParent()->reorderChild(m_pPartTypeTabs[tab], tab == chosen ? 3 : 0);
        }
    }
    m_nPartType = chosen;
    RecallPartsImage();
    UpdatePartsButtonState(true);
    PartsForYou();
    HC::PlaySound("ButtonMinor.mp3");
}

// Stores the index for the unlock callback; with 40 coins and a price of 50 the stone offer
// appears instead of the buy confirmation.
void KZEquipLayer::OfferPurchase(bool set, int index, int price)
{
    if (set) {
        m_nChosenSet = index;
    } else {
        m_nChosenParts = index;
    }
    MessageBox* box = nullptr;
    if (m_pUserInfo->m_nCoin < price) {
        box = MessageBox::create(
            gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZEquipLayer::OfferStonePurchase)),
            nullptr, equipText("buystone"), equipText("buystoned"), 0, nullptr);
    } else {
        gx::GXCallFuncSelector accept = set ? static_cast<gx::GXCallFuncSelector>(&KZEquipLayer::UnlockEquip)
                                            : static_cast<gx::GXCallFuncSelector>(&KZEquipLayer::UnlockParts);
        box = MessageBox::create(gx::GXCallFunc::create(this, accept), nullptr, equipText(set ? "buyset" : "buyparts"),
                                 equipText(set ? "buysetd" : "buypartsd"), price, nullptr);
    }
    addChild(box, 16);
}

void KZEquipLayer::OfferStonePurchase()
{
    ShowStoreUnavailable();
}

// State 0 means not owned and opens the purchase offer; any other state wears the set. The sound
// plays in both cases.
void KZEquipLayer::SetEquipButtonEvent(gx::GXObject* sender, gx::ui::TouchEventType type)
{
    const int level = indexOf(sender, m_pSetButtons, kSets);
    if (type != gx::ui::kTouchEventEnded || level < 0) {
        return;
    }
    m_nChosenSet = level;
    if (m_nSetStates[level] == 0) {
        OfferPurchase(true, level, m_nSetPrice[level]);
    } else if (KZSelectLayer* layer = selectLayer()) {
        layer->EquipSetItem(m_pRecord->m_nCharIndex, static_cast<short>(level), true);
        UpdateSetButtonState();
        UpdateStatus(m_pRecord);
    }
    HC::PlaySound("ButtonSub.mp3");
}

// State 0 offers a purchase at the current part type's price; state 2 takes the item off, and any
// other owned state wears it.
void KZEquipLayer::PartsEquipButtonEvent(gx::GXObject* sender, gx::ui::TouchEventType type)
{
    const int item = indexOf(sender, m_pPartsButtons, kParts);
    if (type != gx::ui::kTouchEventEnded || item < 0) {
        return;
    }
    m_nChosenParts = item;
    if (m_nPartsStates[item] == 0) {
        OfferPurchase(false, item, m_nPartsPrice[m_nPartType][item]);
    } else if (KZSelectLayer* layer = selectLayer()) {
        // The worn item's button takes it off.
        const short worn = m_nPartsStates[item] == 2 ? KZMonStd::kNoPart : static_cast<short>(item);
        layer->EquipPartsItem(m_pRecord->m_nCharIndex, m_pRecord->m_cCharLetter, static_cast<short>(m_nPartType), worn,
                              true);
        UpdatePartsButtonState(false);
        UpdateStatus(m_pRecord);
    }
    HC::PlaySound("ButtonSub.mp3");
}

void KZEquipLayer::UnlockEquip()
{
    // The stones, the ownership and the equip reach the save in one write.
    KZUserInfo::WriteBatch batch(m_pUserInfo);
    spend(m_pUserInfo, m_nSetPrice[m_nChosenSet]);
    m_pUserInfo->MakeEquipUsable(m_pRecord->m_nCharIndex, kSetKind, m_nChosenSet, 0);
    UpdateSetButtonState();
    // The button handler then runs as if tapped, to wear the newly bought set.
    SetEquipButtonEvent(m_pSetButtons[m_nChosenSet], gx::ui::kTouchEventEnded);
}

void KZEquipLayer::UnlockParts()
{
    // Same single write as UnlockEquip: stones, ownership and the equip.
    KZUserInfo::WriteBatch batch(m_pUserInfo);
    spend(m_pUserInfo, m_nPartsPrice[m_nPartType][m_nChosenParts]);
    m_pUserInfo->MakeEquipUsable(m_pRecord->m_nCharIndex, kPartsKind, m_nPartType, m_nChosenParts);
    UpdatePartsButtonState(false);
    PartsEquipButtonEvent(m_pPartsButtons[m_nChosenParts], gx::ui::kTouchEventEnded);
}

// A touch begin shows the held set unsaved and feeds it to the stats through the preview record;
// end or cancel shows the worn level again. Moves are ignored.
void KZEquipLayer::SetIconTouchEvent(gx::GXObject* sender, gx::ui::TouchEventType type)
{
    const int level = indexOf(sender, m_pSetIcons, kSets);
    KZSelectLayer* layer = level >= 0 ? selectLayer() : nullptr;
    if (!layer || type == gx::ui::kTouchEventMoved) {
        return;
    }
    const bool hold = type == gx::ui::kTouchEventBegan;
    const short shown = hold ? static_cast<short>(level) : m_pRecord->m_nSetLevel;
    layer->EquipSetItem(m_pRecord->m_nCharIndex, shown, false);
    m_stPreviewRecord.m_nSetLevel = shown;
    UpdateStatus(&m_stPreviewRecord);
    HC::PlaySound(hold ? "TestEquip.mp3" : "TestUnequip.mp3");
}

void KZEquipLayer::PartsIconTouchEvent(gx::GXObject* sender, gx::ui::TouchEventType type)
{
    const int item = indexOf(sender, m_pPartsIcons, kParts);
    KZSelectLayer* layer = item >= 0 ? selectLayer() : nullptr;
    if (!layer || type == gx::ui::kTouchEventMoved) {
        return;
    }
    const short character = m_pRecord->m_nCharIndex;
    const char letter = m_pRecord->m_cCharLetter;
    if (type == gx::ui::kTouchEventBegan) {
        layer->EquipPartsItem(character, letter, static_cast<short>(m_nPartType), static_cast<short>(item), false);
        m_stPreviewRecord.m_nParts[m_nPartType] = static_cast<int16_t>(item);
        UpdateStatus(&m_stPreviewRecord);
        HC::PlaySound("TestEquip.mp3");
        return;
    }
    // On release the preview record takes the worn parts again and every type is re-dressed
    // unsaved in kWearOrder.
    std::memcpy(m_stPreviewRecord.m_nParts, m_pRecord->m_nParts, sizeof(m_stPreviewRecord.m_nParts));
    for (short part : kWearOrder) {
        layer->EquipPartsItem(character, letter, part, m_pRecord->m_nParts[part], false);
    }
    UpdateStatus(m_pRecord);
    HC::PlaySound("TestUnequip.mp3");
}
