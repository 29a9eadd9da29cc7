/*
 * Builds and animates the character preview. RecallCharacter loads the selected record's armature,
 * plays its opening movement and dresses it from the record's saved set level and parts.
 * animationEvent then chains the following movements, and ClearMemory removes the preview. Skins
 * are swapped by bone and frame names made from the character letter, and written to the user
 * record only when save is true.
 */
#include <cstdio>
#include <string>

#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXSkin.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/widgets/LoadingBar.h"
#include "game/fighters/KZSheetFormat.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/KZMonsterInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

using gx::extension::GXArmature;
using gx::extension::GXBone;
using gx::extension::GXSkin;

// Indexed by slot and joined after the character letter to form each slot's bone and image names.
const char* const kSlotNames[KZMonStd::kPartTypeCount] = {"achd", "acbd", "ach", "acf", "acet"};
// UpdateStatus hides this character's stats behind m_pHiddenStatsSign, and its bars show zero.
const int kHiddenCharacter = 9;
const int kFullStat = 30;
// SaveMonsterEquip field of the set level; part slot s is field kFirstPartField + s, so slot 3 is
// saved as field 14.
const int kSetField = 10;
const int kFirstPartField = 11;
// Slots 2 and 3 (hands and feet) have a bone on each side.
bool twoSided(short slot)
{
    return slot == 2 || slot == 3;
}

std::string letterMovement(char letter, const char* name)
{
    return std::string(1, letter) + name;
}

}  // namespace

gx::GXString* KZSelectLayer::GetCharFileName()
{
    char name[16];
    // Letter 'a' gives "Chara_0", from which RecallCharacter loads "Chara_00.png",
    // "Chara_00.plist" and "Chara_0.ExportJson"; with no record the letter is '0'.
    std::snprintf(name, sizeof(name), "Char%c_0", m_pSelectedRecord ? m_pSelectedRecord->m_cCharLetter : '0');
    return gx::GXString::create(name);
}

void KZSelectLayer::ClearMemory()
{
    if (!m_pPreview) {
        return;
    }
    // Everything running on the armature is stopped before removal, and the cleared pointer makes
    // every later preview method see no preview.
    m_pPreview->getAnimation()->stop();
    m_pPreview->stopAllActions();
    m_pPreview->unscheduleUpdate();
    m_pPreview->unscheduleAllSelectors();
    removeChild(m_pPreview, true);
    m_pPreview = nullptr;
}

void KZSelectLayer::RecallCharacter()
{
    if (!m_pSelectedRecord) {
        return;
    }
    setTouchEnabled(false);
    const std::string name = GetCharFileName()->m_sString;
    {
        // The match's own format: the match then finds this sheet cached as it would load it.
        const gx::GXAlphaPixelFormatScope sheetFormat(kKZSheetPixelFormat);
        gx::extension::GXArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
            (name + "0.png").c_str(), (name + "0.plist").c_str(), (name + ".ExportJson").c_str());
    }
    const char letter = m_pSelectedRecord->m_cCharLetter;
    m_pPreview = GXArmature::create(name.c_str());
    if (!m_pPreview) {
        gx::gxLog("[[[ERROR]]]No armature %s: the selection shows no preview", name.c_str());
        setTouchEnabled(true);
        return;
    }
    // The opening movement plays with loop 0, so it completes and animationEvent takes over the
    // chain.
    m_pPreview->getAnimation()->setMovementEventCallFunc(this, movementEvent_selector(KZSelectLayer::animationEvent));
    const std::string first = letterMovement(letter, letter == 'v' ? "Transform" : "Win");
    m_pPreview->getAnimation()->play(first.c_str(), -1, -1, 0, 10000);
    CharacterReposition();
    addChild(m_pPreview, 14);
    // A locked character shows as a black silhouette; UnlockFinished in the scroll tints it back.
    if (!m_pSelectedRecord->m_bUnlocked) {
        m_pPreview->setColor(gx::_gxColor3B{0, 0, 0});
    }
    // save is false because this only restores what the record already holds, so nothing is
    // written.
    EquipSetItem(static_cast<short>(m_nSelectedIndex), m_pSelectedRecord->m_nSetLevel, false);
    for (short slot : {1, 0, 2, 3, 4}) {
        EquipPartsItem(m_pSelectedRecord->m_nCharIndex, letter, slot, m_pSelectedRecord->m_nParts[slot], false);
    }
    setTouchEnabled(true);
}

void KZSelectLayer::animationEvent(GXArmature*, gx::extension::MovementEventType type, const char* movementName)
{
    if (!m_pSelectedRecord || type != gx::extension::COMPLETE || !m_pPreview) {
        return;
    }
    const char letter = m_pSelectedRecord->m_cCharLetter;
    const bool transforms = letter == 'v';
    const std::string first = letterMovement(letter, transforms ? "Transform" : "Win");
    const std::string suffix = transforms ? "2" : "";
    const std::string cancel = letterMovement(letter, "WinCancel") + suffix;
    const std::string idle = letterMovement(letter, "Idle") + suffix;
    // A Win movement is followed once by WinCancel, and any other completion starts Idle, looped
    // at half speed. For 'a' that is aWin, aWinCancel, then aIdle; for 'v' it is vTransform, then
    // vIdle2.
    if (first == movementName && !transforms) {
        m_pPreview->getAnimation()->play(cancel.c_str(), -1, -1, 0, 10000);
        return;
    }
    m_pPreview->getAnimation()->play(idle.c_str(), -1, -1, 1, 10000);
    m_pPreview->getAnimation()->setSpeedScale(0.5f);
}

void KZSelectLayer::CharacterReposition()
{
    if (!m_pPreview) {
        return;
    }
    m_pPreview->setPosition(gx::GXPoint(160, 100));
    m_pPreview->setScale(1.4f);
}

// Each character followed by '_' in the unchanged name becomes the level digit: "xy3_1.png" at
// level 4 gives "xy4_1.png".
std::string KZSelectLayer::GetNewSkin(const std::string& name, short level)
{
    std::string skin = name;
    for (size_t i = 0; i + 1 < skin.size(); ++i) {
        if (name[i + 1] == '_') {
            skin[i] = static_cast<char>('0' + level);
        }
    }
    return skin;
}

void KZSelectLayer::EquipSetItem(short character, short setLevel, bool save)
{
    if (!m_pPreview) {
        return;
    }
    bool changed = false;
    gx::GXDictElement* element = nullptr;
    GXDICT_FOREACH(m_pPreview->getBoneDic(), element)
    {
        const std::string skinName = GetNewSkin(std::string(element->getStrKey()) + ".png", setLevel);
        // Bones whose second and third letters are "ac" belong to the part slots and are left to
        // EquipPartsItem; names shorter than three letters cannot be tested.
        if (skinName.size() < 3 || (skinName[1] == 'a' && skinName[2] == 'c') || skinName[1] == '0') {
            continue;
        }
        if (GXSkin* skin = GXSkin::createWithSpriteFrameName(skinName.c_str())) {
            static_cast<GXBone*>(element->getObject())->addDisplay(skin, 0);
            changed = true;
        }
    }
    // The set level is saved only when a skin actually changed, so a level without frames writes
    // nothing.
    if (changed && save) {
        m_pUserInfo->SaveMonsterEquip(character, kSetField, setLevel);
    }
}

void KZSelectLayer::EquipPartsItem(short character, char letter, short slot, short item, bool save)
{
    if (slot < 0 || slot >= KZMonStd::kPartTypeCount) {
        gx::gxLog("[[[ERROR]]]No part slot %d", slot);
        return;
    }
    KZUserInfo::WriteBatch batch(m_pUserInfo);
    // Two-sided slots run once for 'l' and once for 'r'; the space stands for one pass without a
    // suffix.
    const std::string sides = twoSided(slot) ? "lr" : " ";
    for (char side : sides) {
        // With letter 'a', slot 2, item 5 and side 'l', the stem is "aachl": bones "aachl0_1" and
        // "aachl0_0" get "aachl5_1.png" and "aachl5_0.png".
        const std::string stem = std::string(1, letter) + kSlotNames[slot] + (side == ' ' ? "" : std::string(1, side));
        EquipPartsItemSetting((stem + "0_1").c_str(), (stem + std::to_string(item) + "_1.png").c_str(), item);
        const bool applied =
            EquipPartsItemSetting((stem + "0_0").c_str(), (stem + std::to_string(item) + "_0.png").c_str(), item);
        // Previewing writes nothing: only a choice the player keeps is saved.
        if (save && (applied || item == KZMonStd::kNoPart)) {
            // Saving follows only the "_0" bone. kNoPart is saved even though removing a part
            // returns false, and a two-sided slot saves the same value once per side.
            m_pUserInfo->SaveMonsterEquip(character, kFirstPartField + slot, item);
        }
    }
}

bool KZSelectLayer::EquipPartsItemSetting(const char* boneName, const char* imageName, short item)
{
    // Returns true only when a skin was added; a missing preview, bone or frame, or a removed
    // part, gives false.
    GXBone* bone = m_pPreview ? m_pPreview->getBone(boneName) : nullptr;
    if (!bone) {
        return false;
    }
    if (item == KZMonStd::kNoPart) {
        bone->changeDisplayByIndex(-1, true);
        return false;
    }
    const std::string name = boneName;
    if (!name.empty() && name.back() < '1') {
        bone->changeDisplayByIndex(0, true);
    } else {
        bone->changeDisplayByIndex(-1, false);
    }
    GXSkin* skin = GXSkin::createWithSpriteFrameName(imageName);
    if (!skin) {
        return false;
    }
    bone->addDisplay(skin, 0);
    return true;
}

void KZSelectLayer::UpdateStatus()
{
    m_pNoCharacterSign->setOpacity(m_pSelectedRecord ? 0 : 255);
    const bool hidden = m_pSelectedRecord && m_pSelectedRecord->m_nCharIndex == kHiddenCharacter;
    m_pHiddenStatsSign->setOpacity(hidden ? 255 : 0);
    const KZMonsterInfo* record = hidden ? nullptr : m_pSelectedRecord;
    // The record is null when there is none or it is the hidden character, so every bar drops to
    // zero.
    const int stats[kStatBars] = {
        record ? record->m_nPower : 0, record ? record->m_nHealth : 0,  record ? record->m_nSpeed : 0,
        record ? record->m_nJump : 0,  record ? record->m_nControl : 0, record ? record->m_nMagic : 0,
    };
    for (int i = 0; i < kStatBars; ++i) {
        if (m_pStatBars[i]) {
            m_pStatBars[i]->setPercent(BarPercent(stats[i], kFullStat));
        }
    }
}
