// The binary encoding of armature files: the JSON file's tree in the binary
// tree container, every scalar kept as text. Some objects are read by the
// position of their members, as the exporter lays them out.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/GXCommon.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/Armature/utils/GXDataReaderHelper.h"
#include "extensions/studio/Armature/utils/GXDataReaderRules.h"
#include "extensions/studio/readers/BinLoader.h"

namespace gx::extension {

namespace {

// Type codes as GetType reports them. A null node counts as absent, and both the root and a
// four-channel colour must be objects.
constexpr int kTypeNull = 0;
constexpr int kTypeObject = 3;

// Positional layouts: the members an armature, a display and a contour point
// must have.
constexpr int kArmatureMembers = 4;
// A display needs its name and its type, and a contour point needs its x and its y.
constexpr int kDisplayMembers = 2;
constexpr int kPointMembers = 2;

// Texts read as the C library reads them: the longest numeric prefix counts,
// and text without one gives 0. A number too large for an int wraps as the
// C library's conversion does, never undefined.
float floatOf(const char* text)
{
    // For example, "12.5px" gives 12.5.
    return static_cast<float>(std::strtod(text, nullptr));
}

int intOf(const char* text)
{
    // Base 10: "010" reads as 10, not as octal.
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

// One read of a tree: the loader that owns it and the file being read.
class BinaryReader {
public:
    // Only references are kept, so the loader and the dataInfo must outlive the reader.
    BinaryReader(const BinLoader& loader, _DataInfo* dataInfo) : m_loader(loader), m_pDataInfo(dataInfo) {}

    void read(const BinNode* root);

private:
    // A node without a child array, such as a scalar, counts as having no members, so every loop
    // over it does nothing.
    int childCount(const BinNode* node) const { return node->GetChildArray(&m_loader) ? node->GetChildNum() : 0; }
    // Children lie in one array and the index is not checked, so callers must keep it below
    // childCount.
    const BinNode* child(const BinNode* node, int index) const { return node->GetChildArray(&m_loader) + index; }
    const char* nameOf(const BinNode* node) const { return node->GetName(&m_loader); }
    const char* valueOf(const BinNode* node) const { return node->GetValue(&m_loader); }
    bool isNull(const BinNode* node) const { return node->GetType(&m_loader) == kTypeNull; }

    // The first member of that key, or null when there is none or its value is null.
    const BinNode* member(const BinNode* object, const char* key) const
    {
        // A linear scan on every lookup. A repeated key after the first is never seen.
        for (int i = 0; i < childCount(object); ++i) {
            const BinNode* node = child(object, i);
            if (std::strcmp(nameOf(node), key) == 0) {
                return isNull(node) ? nullptr : node;
            }
        }
        return nullptr;
    }
    template <typename Field>
    void readFloat(const BinNode* object, const char* key, Field& field, float factor = 1.0f) const
    {
        if (const BinNode* node = member(object, key)) {
            // An absent member leaves the field as it was, whereas the JSON reader writes its
            // default.
            field = floatOf(valueOf(node)) * factor;
        }
    }
    void readInt(const BinNode* object, const char* key, int& field) const
    {
        if (const BinNode* node = member(object, key)) {
            field = intOf(valueOf(node));
        }
    }
    void readText(const BinNode* object, const char* key, std::string& field) const
    {
        if (const BinNode* node = member(object, key)) {
            field = valueOf(node);
        }
    }
    // Stored booleans are "1" or "0": only "1" is true, and an absent one is true.
    bool readFlag(const BinNode* object, const char* key) const
    {
        const BinNode* node = member(object, key);
        // "true" and "2" both read as false, since only the exact text "1" counts.
        return !node || std::strcmp(valueOf(node), "1") == 0;
    }
    // Every element of the array member of that key, in order.
    template <typename Visit>
    void forEachElement(const BinNode* object, const char* key, Visit visit) const
    {
        if (const BinNode* array = member(object, key)) {
            for (int i = 0; i < childCount(array); ++i) {
                visit(child(array, i));
            }
        }
    }
    bool hasMembers(const BinNode* node, int count, const char* what) const
    {
        // The message names the file, so the skipped piece can be traced.
        if (childCount(node) < count) {
            gxLog("gx: armature file '%s': %s with fewer than %d members skipped", m_pDataInfo->filename.c_str(), what,
                  count);
            return false;
        }
        return true;
    }

    void readColor(const BinNode* color, GXBaseData* node) const;
    void readNode(const BinNode* value, GXBaseData* node) const;
    GXDisplayData* readDisplay(const BinNode* value) const;
    GXBoneData* readBone(const BinNode* value) const;
    GXArmatureData* readArmature(const BinNode* value);
    GXFrameData* readFrame(const BinNode* value) const;
    GXMovementBoneData* readMovementBone(const BinNode* value) const;
    GXMovementData* readMovement(const BinNode* value) const;
    GXAnimationData* readAnimation(const BinNode* value) const;
    GXContourData* readContour(const BinNode* value) const;
    GXTextureData* readTexture(const BinNode* value) const;

    const BinLoader& m_loader;
    _DataInfo* m_pDataInfo;
};

// Sets the colour when the member is there; only four values in the order
// alpha, red, green, blue give its channels.
void BinaryReader::readColor(const BinNode* color, GXBaseData* node) const
{
    // useColor is set even when there are not four channels, in which case the channels keep their
    // earlier values.
    node->useColor = true;
    if (color->GetType(&m_loader) == kTypeObject && childCount(color) == 4) {
        node->alpha = intOf(valueOf(child(color, 0)));
        node->red = intOf(valueOf(child(color, 1)));
        node->green = intOf(valueOf(child(color, 2)));
        node->blue = intOf(valueOf(child(color, 3)));
    }
}

void BinaryReader::readNode(const BinNode* value, GXBaseData* node) const
{
    readFloat(value, "x", node->x, m_pDataInfo->contentScale);
    readFloat(value, "y", node->y, m_pDataInfo->contentScale);
    readInt(value, "z", node->zOrder);
    readFloat(value, "kX", node->skewX);
    readFloat(value, "kY", node->skewY);
    readFloat(value, "cX", node->scaleX);
    readFloat(value, "cY", node->scaleY);

    // Same rule as decodeNode: the version of the armature read last chooses the colour's form.
    if (m_pDataInfo->dataVersion >= kVersionColorObject) {
        if (const BinNode* color = member(value, "color")) {
            readColor(color, node);
        }
    } else if (childCount(value) > 0 && childCount(child(value, 0)) > 0) {
        // Old files keep the colour in the node's first member.
        readColor(child(value, 0), node);
    }
}

GXDisplayData* BinaryReader::readDisplay(const BinNode* value) const
{
    // A display without both members yields null, and readBone leaves it out.
    if (!hasMembers(value, kDisplayMembers, "display")) {
        return nullptr;
    }
    const BinNode* kind = child(value, 1);
    // The type must be the second member by name as well as by position. Otherwise the display is
    // dropped.
    if (std::strcmp(nameOf(kind), "displayType") != 0) {
        return nullptr;
    }
    const int displayType = intOf(valueOf(kind));
    GXDisplayData* displayData = nullptr;
    switch (displayType) {
    case GX_DISPLAY_SPRITE: {
        auto* sprite = new GXSpriteDisplayData();
        // The name is the first member, read by position whatever its key.
        sprite->displayName = valueOf(child(value, 0));
        // The skin, when present, is the first element of the third member. Its position is scaled
        // like a node's.
        if (childCount(value) > 2 && childCount(child(value, 2)) > 0) {
            const BinNode* skin = child(child(value, 2), 0);
            readFloat(skin, "x", sprite->skinData.x, m_pDataInfo->contentScale);
            readFloat(skin, "y", sprite->skinData.y, m_pDataInfo->contentScale);
            readFloat(skin, "cX", sprite->skinData.scaleX);
            readFloat(skin, "cY", sprite->skinData.scaleY);
            readFloat(skin, "kX", sprite->skinData.skewX);
            readFloat(skin, "kY", sprite->skinData.skewY);
        }
        displayData = sprite;
        break;
    }
    case GX_DISPLAY_ARMATURE:
        displayData = new GXArmatureDisplayData();
        displayData->displayName = valueOf(child(value, 0));
        break;
    case GX_DISPLAY_PARTICLE:
        displayData = new GXParticleDisplayData();
        if (const BinNode* plist = member(value, "plist")) {
            // A particle file is relative to the armature file's folder, as in the JSON reader.
            displayData->displayName = m_pDataInfo->baseFilePath + valueOf(plist);
        }
        break;
    default:
        displayData = new GXSpriteDisplayData();
        break;
    }
    // Set after the switch, so every display, including an unknown type held in a sprite display,
    // carries the type as read.
    displayData->displayType = displayType;
    return displayData;
}

GXBoneData* BinaryReader::readBone(const BinNode* value) const
{
    auto* boneData = new GXBoneData();
    boneData->init();
    readNode(value, boneData);
    readText(value, "name", boneData->name);
    readText(value, "parent", boneData->parentName);
    forEachElement(value, "display_data", [&](const BinNode* display) {
        // Displays that readDisplay rejects are skipped, so a bone may end up with fewer displays
        // than the file lists.
        if (GXDisplayData* displayData = readDisplay(display)) {
            boneData->addDisplayData(displayData);
            displayData->release();
        }
    });
    return boneData;
}

// By position: the second member is the version, the third the name and the
// fourth the bones.
GXArmatureData* BinaryReader::readArmature(const BinNode* value)
{
    if (!hasMembers(value, kArmatureMembers, "armature")) {
        return nullptr;
    }
    auto* armatureData = new GXArmatureData();
    armatureData->init();
    // The version must be stored in m_pDataInfo before the bones are read, because readNode picks
    // the colour form by it, and before any animations that follow in the file.
    armatureData->dataVersion = floatOf(valueOf(child(value, 1)));
    m_pDataInfo->dataVersion = armatureData->dataVersion;
    armatureData->name = valueOf(child(value, 2));
    // The bones are the fourth member's children, read whatever its key. A scalar in that place
    // gives no bones.
    const BinNode* bones = child(value, 3);
    for (int i = 0; i < childCount(bones); ++i) {
        GXBoneData* boneData = readBone(child(bones, i));
        if (isNamedRecord(boneData->name, "bone", m_pDataInfo)) {
            armatureData->addBoneData(boneData);
        }
        boneData->release();
    }
    return armatureData;
}

GXFrameData* BinaryReader::readFrame(const BinNode* value) const
{
    auto* frameData = new GXFrameData();
    readNode(value, frameData);
    readInt(value, "twE", frameData->tweenEasing);
    readInt(value, "dI", frameData->displayIndex);
    // Blend factors absent from the file keep what GXFrameData starts with.
    if (const BinNode* source = member(value, "bd_src")) {
        frameData->blendFunc.src = static_cast<uint32_t>(intOf(valueOf(source)));
    }
    if (const BinNode* destination = member(value, "bd_dst")) {
        frameData->blendFunc.dst = static_cast<uint32_t>(intOf(valueOf(destination)));
    }
    frameData->isTween = readFlag(value, "tweenFrame");
    readText(value, "evt", frameData->eventName);
    // Which member holds the timing depends on the version, as in decodeFrame.
    if (m_pDataInfo->dataVersion < kVersionFrameIndexes) {
        readInt(value, "dr", frameData->duration);
    } else {
        readInt(value, "fi", frameData->frameIndex);
    }
    std::vector<float> params;
    forEachElement(value, "twEP", [&](const BinNode* param) { params.push_back(floatOf(valueOf(param))); });
    if (!params.empty()) {
        setEasingParams(frameData, params);
    }
    return frameData;
}

GXMovementBoneData* BinaryReader::readMovementBone(const BinNode* value) const
{
    auto* movBoneData = new GXMovementBoneData();
    movBoneData->init();
    readText(value, "name", movBoneData->name);
    readFloat(value, "dl", movBoneData->delay);

    forEachElement(value, "frame_data", [&](const BinNode* frame) {
        GXFrameData* frameData = readFrame(frame);
        addFrameOfVersion(movBoneData, frameData, m_pDataInfo->dataVersion);
        frameData->release();
    });
    // Called once, after all frames, as in decodeMovementBone.
    finishTrackOfVersion(movBoneData, m_pDataInfo->dataVersion);
    return movBoneData;
}

GXMovementData* BinaryReader::readMovement(const BinNode* value) const
{
    auto* movementData = new GXMovementData();
    readText(value, "name", movementData->name);
    // "lp" stored as "0" or as "false" stops the loop alike.
    movementData->loop = readFlag(value, "lp");
    readInt(value, "drTW", movementData->durationTween);
    readInt(value, "to", movementData->durationTo);
    readInt(value, "dr", movementData->duration);
    readInt(value, "twE", movementData->tweenEasing);
    readFloat(value, "sc", movementData->scale);
    forEachElement(value, "mov_bone_data", [&](const BinNode* bone) {
        GXMovementBoneData* movBoneData = readMovementBone(bone);
        if (isNamedRecord(movBoneData->name, "bone movement", m_pDataInfo)) {
            movementData->addMovementBoneData(movBoneData);
        }
        movBoneData->release();
    });
    return movementData;
}

GXAnimationData* BinaryReader::readAnimation(const BinNode* value) const
{
    auto* animationData = new GXAnimationData();
    readText(value, "name", animationData->name);
    forEachElement(value, "mov_data", [&](const BinNode* movement) {
        GXMovementData* movementData = readMovement(movement);
        if (isNamedRecord(movementData->name, "movement", m_pDataInfo)) {
            animationData->addMovement(movementData);
        }
        movementData->release();
    });
    return animationData;
}

// Points are stored from the last of the file to the first, each as its x
// and y by position.
GXContourData* BinaryReader::readContour(const BinNode* value) const
{
    auto* contourData = new GXContourData();
    contourData->init();
    const BinNode* vertices = member(value, "vertex");
    // Without a vertex member the loop starts at -1 and does not run. Otherwise the points are
    // taken from the last to the first.
    for (int i = vertices ? childCount(vertices) - 1 : -1; i >= 0; --i) {
        const BinNode* point = child(vertices, i);
        // A point with fewer than two members is logged and left out, so the contour can end up
        // with fewer points than are stored.
        if (hasMembers(point, kPointMembers, "contour point")) {
            contourData->addVertex(GXPoint(floatOf(valueOf(child(point, 0))), floatOf(valueOf(child(point, 1)))));
        }
    }
    return contourData;
}

GXTextureData* BinaryReader::readTexture(const BinNode* value) const
{
    auto* textureData = new GXTextureData();
    textureData->init();
    readText(value, "name", textureData->name);
    readFloat(value, "width", textureData->width);
    readFloat(value, "height", textureData->height);
    readFloat(value, "pX", textureData->pivotX);
    readFloat(value, "pY", textureData->pivotY);
    forEachElement(value, "contour_data", [&](const BinNode* contour) {
        GXContourData* contourData = readContour(contour);
        textureData->addContourData(contourData);
        contourData->release();
    });
    return textureData;
}

// The root's members in stored order: a content scale applies to the
// armatures stored after it.
void BinaryReader::read(const BinNode* root)
{
    // Each read starts at scale 1. With root members armature_data, then content_scale 2, then
    // texture_data, the armatures are read at scale 1.
    m_pDataInfo->contentScale = 1.0f;
    for (int i = 0; i < childCount(root); ++i) {
        const BinNode* node = child(root, i);
        const char* key = nameOf(node);
        if (std::strcmp(key, "content_scale") == 0) {
            m_pDataInfo->contentScale = floatOf(valueOf(node));
        } else if (std::strcmp(key, "armature_data") == 0) {
            for (int j = 0; j < childCount(node); ++j) {
                // Armatures that fail the layout check are skipped. The rest are registered at
                // once, and their version stays in force for any animation_data stored after them.
                if (GXArmatureData* armatureData = readArmature(child(node, j))) {
                    registerArmatureData(armatureData, m_pDataInfo);
                }
            }
        } else if (std::strcmp(key, "animation_data") == 0) {
            for (int j = 0; j < childCount(node); ++j) {
                // readAnimation never returns null, so every entry is registered.
                registerAnimationData(readAnimation(child(node, j)), m_pDataInfo);
            }
        } else if (std::strcmp(key, "texture_data") == 0) {
            for (int j = 0; j < childCount(node); ++j) {
                registerTextureData(readTexture(child(node, j)), m_pDataInfo);
            }
        }
    }

    if (!GXArmatureDataManager::sharedArmatureDataManager()->isAutoLoadSpriteFile()) {
        return;
    }
    // Sheets are handled in a second pass, after every record of the file has been registered.
    for (int i = 0; i < childCount(root); ++i) {
        const BinNode* node = child(root, i);
        if (std::strcmp(nameOf(node), "config_file_path") != 0) {
            continue;
        }
        for (int j = 0; j < childCount(node); ++j) {
            const BinNode* sheet = child(node, j);
            // A null sheet entry ends the whole read, so later sheets and later config_file_path
            // members are not loaded.
            if (isNull(sheet)) {
                return;
            }
            addSheetOfFile(valueOf(sheet), m_pDataInfo);
        }
    }
}

}  // namespace

void GXDataReaderHelper::addDataFromBinaryContent(const std::string& fileContent, _DataInfo* dataInfo)
{
    // The loader reads the file in place and may cut texts in it.
    std::vector<char> buffer(fileContent.begin(), fileContent.end());
    // The buffer lives to the end of this function, which covers every use of the tree below.
    BinLoader loader;
    if (!loader.ReadBinaryBuffer(buffer.data(), buffer.size())) {
        return;
    }
    const BinNode* root = loader.GetRootBinNode();
    // A root that is not an object has no members to read, so nothing is registered.
    if (!root || root->GetType(&loader) != kTypeObject) {
        return;
    }
    // The reader exists only for this call, while the buffer and the loader are still alive.
    BinaryReader(loader, dataInfo).read(root);
}

}  // namespace gx::extension
