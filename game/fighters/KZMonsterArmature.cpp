/*
 * Builds a fighter's armature from its sheet files and dresses its bones with the skins of its set
 * level and equipped parts. InitArmature loads the files, creates the armature and wires the
 * movement and frame callbacks back to KZMonster. It then walks every bone, collecting the head
 * bones, mapping each bone's default frame to the skin at the current level with GetNewSkin, and
 * swapping it in at the display index that GetDisplayIndex finds. Parts are then equipped through
 * EquipPartsItem, and RemoveUnusedSkins drops the sprite frames of every other level from the
 * cache. Characters 9 and 15 keep the displays from the file and skip the swaps, the parts and the
 * removal.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "extensions/studio/Armature/GXDecorativeDisplay.h"
#include "extensions/studio/Armature/GXDisplayManager.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSheetFormat.h"
#include "game/shell/KZMonsterInfo.h"

namespace {

using gx::extension::GXBone;
using gx::extension::GXSkin;

// Frame names are built in buffers of this size, terminator included.
const int kNameBuffer = 20;
// Set levels 0 to 4, scanned by RemoveUnusedSkins.
const int kSetLevels = 5;
// Parts levels 0 to 5.
const int kPartsLevels = 6;
const int kPartCount = 5;
// Indexed by part number, the same index used into m_nParts.
const char* const kPartNames[kPartCount] = {"achd", "acbd", "ach", "acf", "acet"};
// Two characters a part: "N" for a part of one side, else its side letters.
const char kPartSides[] = "NNNNlrlrNN";

// Bone names are matched on their characters after the character letter.
bool at(const std::string& name, size_t position, const char* text)
{
    // The bound check keeps compare from being called past the end; a position equal to the size
    // compares an empty tail, which never matches non-empty text.
    return position <= name.size() && name.compare(position, std::strlen(text), text) == 0;
}

bool isHeadBone(const std::string& name)
{
    return at(name, 1, "hd") || at(name, 1, "achd") || at(name, 1, "0hde");
}

bool isWornSkin(const char* skin)
{
    // Worn means non-empty, without "ac" after the letter and with a second character other than
    // '0'; GetNewSkin leaves the buffer empty for a name too long.
    return skin[0] != '\0' && !at(skin, 1, "ac") && skin[1] != '0';
}

bool keepsFileDisplays(short character)
{
    return character == 9 || character == 15;
}

// The frames of a part at one level, layer 1 then layer 0, for each side it
// has; a name that does not fit its buffer is never made.
template <typename Visit>
void forEachPartFrame(char letter, int part, int level, Visit visit)
{
    // Parts 2 and 3 are two-sided ("lr") and get an 'l' pass and an 'r' pass; the others get one
    // pass with no side text. E.g. letter x, part 2, level 3 gives bone "xachl0_1" with frame
    // "xachl3_1.png", then "xachl0_0" with "xachl3_0.png", then the same with r.
    const bool twoSided = kPartSides[part * 2] != 'N';
    for (int s = 0; s < (twoSided ? 2 : 1); ++s) {
        std::string sideText = twoSided ? std::string(1, kPartSides[part * 2 + s]) : std::string();
        for (int layer = 1; layer >= 0; --layer) {
            char bone[kNameBuffer] = {};
            char frame[kNameBuffer] = {};
            const int boneLength =
                std::snprintf(bone, sizeof bone, "%c%s%s0_%d", letter, kPartNames[part], sideText.c_str(), layer);
            const int frameLength = std::snprintf(frame, sizeof frame, "%c%s%s%d_%d.png", letter, kPartNames[part],
                                                  sideText.c_str(), level, layer);
            // snprintf returns the untruncated length, so 20 or more means the name was cut.
            if (boneLength >= kNameBuffer || frameLength >= kNameBuffer) {
                gx::gxLog("PART NAME TOO LONG [%c%s %d]", letter, kPartNames[part], level);
                continue;
            }
            visit(bone, frame);
        }
    }
}

}  // namespace

bool KZMonster::InitArmature()
{
    // Returns false, after unloading the file info, when no armature can be created.
    const std::string stem = GetCharFileName()->m_sString;
    auto* manager = gx::extension::GXArmatureDataManager::sharedArmatureDataManager();
    {
        const gx::GXAlphaPixelFormatScope sheetFormat(kKZSheetPixelFormat);
        manager->addArmatureFileInfo((stem + "0.png").c_str(), (stem + "0.plist").c_str(),
                                     (stem + ".ExportJson").c_str());
    }
    armature = gx::extension::GXArmature::create(stem.c_str());
    if (!armature) {
        gx::gxLog("KZMonster: no armature %s", stem.c_str());
        manager->removeArmatureFileInfo((stem + ".ExportJson").c_str());
        return false;
    }
    PlayAnimation(10, 1);
    scale = GetStandardScale();
    standardScale = scale;
    armature->setScale(scale);
    const gx::GXSize size = armature->getContentSize();
    armature->setPosition(size.width / 2.0f * scale, 0.0f);
    armature->setTag(kArmatureTag);
    addChild(armature, 1);
    setContentSize(gx::GXSize(size.width * scale, size.height * scale));
    armature->getAnimation()->setMovementEventCallFunc(this, movementEvent_selector(KZMonster::OnMovementEvent));
    armature->getAnimation()->setFrameEventCallFunc(this, frameEvent_selector(KZMonster::OnFrameEvent));

    // InitBody can rebuild the armature, so an array from an earlier build is released before a
    // retained one replaces it.
    if (headBones) {
        headBones->release();
    }
    headBones = gx::GXArray::create();
    headBones->retain();
    bodyBone = nullptr;
    headSkin = nullptr;
    bodySkin = nullptr;
    handSkin = nullptr;
    // Characters 9 and 15 test names at level 0 and reuse the file's own display; the others use
    // their set level.
    const int level = keepsFileDisplays(character) ? 0 : statRecord->m_nSetLevel;
    gx::GXDictElement* element = nullptr;
    GXDICT_FOREACH(armature->getBoneDic(), element)
    {
        const std::string name = element->getStrKey();
        auto* bone = static_cast<GXBone*>(element->getObject());
        if (isHeadBone(name)) {
            // Bones with "hd" after the letter go to the front of headBones, the other head bones
            // to the back.
            if (at(name, 1, "hd")) {
                headBones->insertObject(bone, 0);
            } else {
                headBones->addObject(bone);
            }
        }
        // Only bones that already hold a display named after the bone plus ".png" are reskinned.
        const std::string frame = name + ".png";
        const int index = GetDisplayIndex(bone, frame.c_str());
        if (index == -1) {
            continue;
        }
        char skinName[kNameBuffer] = {};
        // E.g. bone "xbd0_0" at level 2: frame "xbd0_0.png" becomes skin "xbd2_0.png", and the
        // bone is also taken as the body bone below.
        GetNewSkin(frame.c_str(), skinName, level);
        if (!isWornSkin(skinName)) {
            continue;
        }
        GXSkin* skin = keepsFileDisplays(character) ? dynamic_cast<GXSkin*>(bone->getDisplayRenderNode())
                                                    : GXSkin::createWithSpriteFrameName(skinName);
        if (!skin) {
            continue;
        }
        if (at(name, 1, "bd0_0")) {
            bodyBone = bone;
            bodySkin = skin;
        }
        // The head skin comes from an "hd" bone with '0' at index 5.
        if (at(name, 1, "hd") && name.size() > 5 && name[5] == '0') {
            headSkin = skin;
        }
        if (at(name, 1, "hl")) {
            handSkin = skin;
        }
        if (!keepsFileDisplays(character)) {
            // The level skin goes in at the index where the file's frame was found.
            bone->addDisplay(skin, index);
        }
    }
    if (!keepsFileDisplays(character)) {
        // Each part is equipped at its level from m_nParts, in the order 1, 0, 2, 3, 4.
        for (int part : {1, 0, 2, 3, 4}) {
            EquipPartsItem(statRecord->m_nCharIndex, statRecord->m_cCharLetter, part, statRecord->m_nParts[part]);
        }
    }
    RemoveUnusedSkins();
    manager->removeArmatureFileInfo((stem + ".ExportJson").c_str());
    return true;
}

int KZMonster::GetDisplayIndex(GXBone* bone, const char* frameName)
{
    // Bones with '0' right after the letter get -1; otherwise the result is the index of the
    // decorative display named frameName, or -1.
    if (!bone || at(bone->getName(), 1, "0")) {
        return -1;
    }
    gx::GXArray* displays = bone->getDisplayManager()->getDecorativeDisplayList();
    for (unsigned i = 0; displays && i < displays->count(); ++i) {
        auto* display = static_cast<gx::extension::GXDecorativeDisplay*>(displays->objectAtIndex(i));
        if (display->getDisplayData() && display->getDisplayData()->displayName == frameName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void KZMonster::GetNewSkin(const char* frameName, char* out, int level)
{
    // Names come from the armature file: one that would not fit the
    // 20-character buffer is left out rather than written past it.
    const size_t length = std::strlen(frameName);
    if (length >= static_cast<size_t>(kNameBuffer)) {
        gx::gxLog("SKIN NAME TOO LONG [%s]", frameName);
        return;
    }
    // Only the character just before an underscore is replaced, by the level digit. No terminator
    // is written, so out must arrive zeroed, as both callers' buffers do. E.g. "xhd0_1.png" at
    // level 4 gives "xhd4_1.png".
    for (size_t i = 0; i < length; ++i) {
        out[i] = (frameName[i + 1] == '_') ? static_cast<char>('0' + level) : frameName[i];
    }
}

void KZMonster::EquipPartsItem(int, char letter, int part, int level)
{
    if (part < 0 || part >= kPartCount) {
        gx::gxLog("KZMonster: no part %d", part);
        return;
    }
    forEachPartFrame(letter, part, level,
                     [this](const char* bone, const char* frame) { EquipPartsItemSetting(bone, frame); });
}

// Returns true only when the bone exists, already holds a display named frameName and the sprite
// frame yields a skin; a missing display switches the bone to index -1 instead. The new skin goes
// in at index 0 whatever index was found.
bool KZMonster::EquipPartsItemSetting(const char* boneName, const char* frameName)
{
    GXBone* bone = armature->getBone(boneName);
    if (!bone) {
        return false;
    }
    if (GetDisplayIndex(bone, frameName) == -1) {
        bone->changeDisplayByIndex(-1, true);
        return false;
    }
    GXSkin* skin = GXSkin::createWithSpriteFrameName(frameName);
    if (!skin) {
        return false;
    }
    bone->addDisplay(skin, 0);
    return true;
}

// The current set level and each part's current level are skipped, so only frames of other levels
// leave the cache.
void KZMonster::RemoveUnusedSkins()
{
    if (keepsFileDisplays(character)) {
        return;
    }
    gx::GXSpriteFrameCache* cache = gx::GXSpriteFrameCache::sharedSpriteFrameCache();
    gx::GXDictElement* element = nullptr;
    GXDICT_FOREACH(armature->getBoneDic(), element)
    {
        const std::string frame = std::string(element->getStrKey()) + ".png";
        for (int level = 0; level < kSetLevels; ++level) {
            if (level == statRecord->m_nSetLevel) {
                continue;
            }
            char skinName[kNameBuffer] = {};
            GetNewSkin(frame.c_str(), skinName, level);
            if (isWornSkin(skinName)) {
                cache->removeSpriteFrameByName(skinName);
            }
        }
    }
    for (int part = 0; part < kPartCount; ++part) {
        for (int level = 0; level < kPartsLevels; ++level) {
            if (level == statRecord->m_nParts[part]) {
                continue;
            }
            forEachPartFrame(statRecord->m_cCharLetter, part, level,
                             [cache](const char*, const char* frame) { cache->removeSpriteFrameByName(frame); });
        }
    }
}
