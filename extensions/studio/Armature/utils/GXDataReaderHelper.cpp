/*
 * Reads armature files and files their records with the data manager. addDataFromFile skips paths
 * already read, picks a reader by extension, loads the bytes and passes them on. The JSON reader
 * decodes three record trees: armatures into bones into displays, animations into movements into
 * bone tracks into frames, and textures into contours. Each record is registered under the file's
 * dataInfo as soon as it is decoded. The version of the armature decoded last is kept in dataInfo
 * and steers how colours and frame timing are read in the records that follow. Sprite sheets named
 * by the file are loaded only when the manager has auto-loading on.
 */
#include "extensions/studio/Armature/utils/GXDataReaderHelper.h"

#include <algorithm>
#include <memory>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/Armature/utils/GXDataReaderRules.h"
#include "extensions/studio/readers/JsonHelper.h"

namespace gx::extension {

namespace {

using Json = rapidjson::Value;

// Every lookup goes through the process-wide JsonHelper.
JsonHelper& json()
{
    return *JsonHelper::sharedHelper();
}

// When the helper gives null, the field gets an empty string instead.
std::string stringOf(const Json& value, const char* key)
{
    const char* text = json().getStringValue(value, key);
    return text ? text : "";
}

// Channels the object lacks default to 255. The node is marked as coloured whenever this runs,
// even for an empty object.
void decodeColor(GXBaseData* node, const Json& color)
{
    node->alpha = json().getIntValue(color, "a", 255);
    node->red = json().getIntValue(color, "r", 255);
    node->green = json().getIntValue(color, "g", 255);
    node->blue = json().getIntValue(color, "b", 255);
    node->useColor = true;
}

// Only x and y are multiplied by contentScale: with a scale of 2, x = 10 in the file is stored as
// 20, while skew and scale keep their file values. Scales default to 1.
void decodeNode(GXBaseData* node, const Json& value, const _DataInfo* dataInfo)
{
    node->x = json().getFloatValue(value, "x") * dataInfo->contentScale;
    node->y = json().getFloatValue(value, "y") * dataInfo->contentScale;
    node->zOrder = json().getIntValue(value, "z");
    node->skewX = json().getFloatValue(value, "kX");
    node->skewY = json().getFloatValue(value, "kY");
    node->scaleX = json().getFloatValue(value, "cX", 1.0f);
    node->scaleY = json().getFloatValue(value, "cY", 1.0f);

    // The colour's form depends on the version of the armature decoded last. Older files keep the
    // colour as the value's first array element.
    if (dataInfo->dataVersion >= kVersionColorObject) {
        if (json().isNotNull(json().getSubValue(value, "color"))) {
            decodeColor(node, json().getSubValue(value, "color"));
        }
    } else if (json().hasIndex(value, 0)) {
        decodeColor(node, json().getArrayElement(value, 0));
    }
}

GXDisplayData* decodeBoneDisplay(const Json& value, const _DataInfo* dataInfo)
{
    // A display without a type reads as a sprite.
    const int displayType = json().getIntValue(value, "displayType", GX_DISPLAY_SPRITE);
    GXDisplayData* displayData = nullptr;
    switch (displayType) {
    case GX_DISPLAY_SPRITE: {
        auto* sprite = new GXSpriteDisplayData();
        sprite->displayName = stringOf(value, "name");
        // Only the first skin entry is used, and its position is scaled like a node's.
        const Json& skin = json().getSubValueFromArray(value, "skin_data", 0);
        if (json().isNotNull(skin)) {
            sprite->skinData.x = json().getFloatValue(skin, "x") * dataInfo->contentScale;
            sprite->skinData.y = json().getFloatValue(skin, "y") * dataInfo->contentScale;
            sprite->skinData.scaleX = json().getFloatValue(skin, "cX", 1.0f);
            sprite->skinData.scaleY = json().getFloatValue(skin, "cY", 1.0f);
            sprite->skinData.skewX = json().getFloatValue(skin, "kX");
            sprite->skinData.skewY = json().getFloatValue(skin, "kY");
        }
        displayData = sprite;
        break;
    }
    case GX_DISPLAY_ARMATURE:
        displayData = new GXArmatureDisplayData();
        displayData->displayName = stringOf(value, "name");
        break;
    case GX_DISPLAY_PARTICLE:
        displayData = new GXParticleDisplayData();
        if (const char* plist = json().getStringValue(value, "plist")) {
            // The particle file is relative to the armature file's folder: a plist "fx/fire.plist"
            // in "anims/hero.json" becomes "anims/fx/fire.plist".
            displayData->displayName = dataInfo->baseFilePath + plist;
        }
        break;
    default:
        // An unknown type still yields a sprite display, tagged with the type as read and with no
        // name.
        displayData = new GXSpriteDisplayData();
        displayData->displayType = displayType;
        break;
    }
    return displayData;
}

GXBoneData* decodeBone(const Json& value, const _DataInfo* dataInfo)
{
    auto* boneData = new GXBoneData();
    boneData->init();
    decodeNode(boneData, value, dataInfo);
    boneData->name = stringOf(value, "name");
    boneData->parentName = stringOf(value, "parent");
    const int count = json().getArrayCount(value, "display_data");
    for (int i = 0; i < count; ++i) {
        GXDisplayData* displayData = decodeBoneDisplay(json().getSubValueFromArray(value, "display_data", i), dataInfo);
        boneData->addDisplayData(displayData);
        // Drops the reference from new once the bone holds the display.
        displayData->release();
    }
    return boneData;
}

GXArmatureData* decodeArmature(const Json& value, _DataInfo* dataInfo)
{
    auto* armatureData = new GXArmatureData();
    armatureData->init();
    armatureData->name = stringOf(value, "name");
    // A file without a version reads as 0.1. Storing it in dataInfo before the bones matters,
    // because decodeNode picks the colour form by it and the animations decoded later in the same
    // file use it too.
    armatureData->dataVersion = json().getFloatValue(value, "version", 0.1f);
    dataInfo->dataVersion = armatureData->dataVersion;

    const int count = json().getArrayCount(value, "bone_data");
    for (int i = 0; i < count; ++i) {
        GXBoneData* boneData = decodeBone(json().getSubValueFromArray(value, "bone_data", i), dataInfo);
        // A bone that isNamedRecord turns down is released without being added.
        if (isNamedRecord(boneData->name, "bone", dataInfo)) {
            armatureData->addBoneData(boneData);
        }
        boneData->release();
    }
    return armatureData;
}

GXFrameData* decodeFrame(const Json& value, const _DataInfo* dataInfo)
{
    auto* frameData = new GXFrameData();
    decodeNode(frameData, value, dataInfo);
    frameData->tweenEasing = json().getIntValue(value, "twE");
    frameData->displayIndex = json().getIntValue(value, "dI");
    // The blend factors are read as plain numbers, with these defaults when they are absent.
    frameData->blendFunc.src = static_cast<uint32_t>(json().getIntValue(value, "bd_src", 1));
    frameData->blendFunc.dst = static_cast<uint32_t>(json().getIntValue(value, "bd_dst", 771));
    // A frame without the flag tweens.
    frameData->isTween = json().getBoolValue(value, "tweenFrame", true);
    if (const char* event = json().getStringValue(value, "evt")) {
        frameData->eventName = event;
    }
    // Older versions give each frame a duration and newer ones an index. decodeMovementBone passes
    // the same version to addFrameOfVersion.
    if (dataInfo->dataVersion < kVersionFrameIndexes) {
        frameData->duration = json().getIntValue(value, "dr", 1);
    } else {
        frameData->frameIndex = json().getIntValue(value, "fi");
    }

    // Easing parameters are passed on only when the array has elements, so frames without them
    // keep what GXFrameData starts with.
    const int paramCount = json().getArrayCount(value, "twEP");
    if (paramCount > 0) {
        std::vector<float> params;
        for (int i = 0; i < paramCount; ++i) {
            params.push_back(json().getFloatValueFromArray(value, "twEP", i));
        }
        setEasingParams(frameData, params);
    }
    return frameData;
}

GXMovementBoneData* decodeMovementBone(const Json& value, const _DataInfo* dataInfo)
{
    auto* movBoneData = new GXMovementBoneData();
    movBoneData->init();
    movBoneData->delay = json().getFloatValue(value, "dl");
    movBoneData->name = stringOf(value, "name");

    const int count = json().getArrayCount(value, "frame_data");
    for (int i = 0; i < count; ++i) {
        GXFrameData* frameData = decodeFrame(json().getSubValueFromArray(value, "frame_data", i), dataInfo);
        addFrameOfVersion(movBoneData, frameData, dataInfo->dataVersion);
        frameData->release();
    }
    // Runs once, after every frame of the bone has been added.
    finishTrackOfVersion(movBoneData, dataInfo->dataVersion);
    return movBoneData;
}

GXMovementData* decodeMovement(const Json& value, const _DataInfo* dataInfo)
{
    auto* movementData = new GXMovementData();
    movementData->name = stringOf(value, "name");
    movementData->duration = json().getIntValue(value, "dr");
    movementData->durationTo = json().getIntValue(value, "to");
    movementData->durationTween = json().getIntValue(value, "drTW");
    // A movement loops unless the file says otherwise, and its scale defaults to 1.
    movementData->loop = json().getBoolValue(value, "lp", true);
    movementData->tweenEasing = json().getIntValue(value, "twE");
    movementData->scale = json().getFloatValue(value, "sc", 1.0f);

    const int count = json().getArrayCount(value, "mov_bone_data");
    for (int i = 0; i < count; ++i) {
        GXMovementBoneData* movBoneData =
            decodeMovementBone(json().getSubValueFromArray(value, "mov_bone_data", i), dataInfo);
        if (isNamedRecord(movBoneData->name, "bone movement", dataInfo)) {
            movementData->addMovementBoneData(movBoneData);
        }
        movBoneData->release();
    }
    return movementData;
}

GXAnimationData* decodeAnimation(const Json& value, const _DataInfo* dataInfo)
{
    auto* animationData = new GXAnimationData();
    animationData->name = stringOf(value, "name");
    const int count = json().getArrayCount(value, "mov_data");
    for (int i = 0; i < count; ++i) {
        GXMovementData* movementData = decodeMovement(json().getSubValueFromArray(value, "mov_data", i), dataInfo);
        if (isNamedRecord(movementData->name, "movement", dataInfo)) {
            animationData->addMovement(movementData);
        }
        movementData->release();
    }
    return animationData;
}

GXContourData* decodeContour(const Json& value)
{
    auto* contourData = new GXContourData();
    contourData->init();
    // Contours are stored from the last vertex of the file to the first.
    for (int i = json().getArrayCount(value, "vertex") - 1; i >= 0; --i) {
        const Json& vertex = json().getSubValueFromArray(value, "vertex", i);
        // File vertices A, B, C are stored as C, B, A, which reverses the winding.
        // polygonInContourOrder accepts either winding. Contour points are not multiplied by
        // contentScale.
        contourData->addVertex(GXPoint(json().getFloatValue(vertex, "x"), json().getFloatValue(vertex, "y")));
    }
    return contourData;
}

GXTextureData* decodeTexture(const Json& value)
{
    auto* textureData = new GXTextureData();
    textureData->init();
    textureData->name = stringOf(value, "name");
    // Size and pivot are taken as stored, without contentScale.
    textureData->width = json().getFloatValue(value, "width");
    textureData->height = json().getFloatValue(value, "height");
    textureData->pivotX = json().getFloatValue(value, "pX");
    textureData->pivotY = json().getFloatValue(value, "pY");
    const int count = json().getArrayCount(value, "contour_data");
    for (int i = 0; i < count; ++i) {
        GXContourData* contourData = decodeContour(json().getSubValueFromArray(value, "contour_data", i));
        textureData->addContourData(contourData);
        contourData->release();
    }
    return textureData;
}

// Each kind of top-level record is read by its decoder, then filed with the
// manager under its name.
template <typename Decode, typename Register>
void readRecords(const Json& document, const char* key, _DataInfo* dataInfo, Decode decode, Register registerRecord)
{
    const int count = json().getArrayCount(document, key);
    for (int i = 0; i < count; ++i) {
        // Each decoded record goes to its register function together with the file's dataInfo as
        // it stands at that moment.
        registerRecord(decode(json().getSubValueFromArray(document, key, i)), dataInfo);
    }
}

}  // namespace

GXDataReaderHelper* GXDataReaderHelper::sharedDataReaderHelper()
{
    // Created on the first call and never deleted. C++ runs that first creation only once, even
    // with concurrent callers.
    static GXDataReaderHelper* s_sharedHelper = new GXDataReaderHelper();
    return s_sharedHelper;
}

void GXDataReaderHelper::addDataFromFile(const char* filePath)
{
    // A null path is treated as the empty string, which is deduplicated like any other path.
    const std::string path = filePath ? filePath : "";
    if (std::find(configFileList.begin(), configFileList.end(), path) != configFileList.end()) {
        return;
    }
    // Counted as read before reading, so a file that fails is not tried again.
    configFileList.push_back(path);

    _DataInfo dataInfo;
    dataInfo.filename = path;
    // For "anims/hero.json" the folder is "anims/". A path without a slash leaves it empty.
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) {
        dataInfo.baseFilePath = path.substr(0, slash + 1);
    }
    const size_t dot = path.find_last_of('.');
    // Only the text after the last dot counts, so "hero.ExportJson" goes to the JSON reader while
    // "hero" or "a.b/hero" goes to none. An unknown extension returns with the path still listed
    // as read.
    const std::string extension = dot == std::string::npos ? "" : path.substr(dot);
    void (GXDataReaderHelper::*readContent)(const std::string&, _DataInfo*) = nullptr;
    if (extension == ".json" || extension == ".ExportJson") {
        readContent = &GXDataReaderHelper::addDataFromJsonContent;
    } else if (extension == ".xml") {
        readContent = &GXDataReaderHelper::addDataFromXmlContent;
    } else if (extension == ".csb") {
        readContent = &GXDataReaderHelper::addDataFromBinaryContent;
    } else {
        return;
    }

    const std::string fullPath = GXFileUtils::sharedFileUtils()->fullPathForFilename(path.c_str());
    // Binary files are opened in binary mode and text files in text mode.
    const char* mode = extension == ".csb" ? "rb" : "r";
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(GXFileUtils::sharedFileUtils()->getFileData(fullPath.c_str(), mode, &size));
    // A file that cannot be read yields empty content, which the chosen reader still gets. For
    // JSON, this logs a parse error and registers nothing.
    const std::string content = data ? std::string(reinterpret_cast<const char*>(data.get()), size) : std::string();
    (this->*readContent)(content, &dataInfo);
}

void GXDataReaderHelper::removeConfigFile(const char* configFile)
{
    const std::string path = configFile ? configFile : "";
    // Searching from the back and erasing through base() of the next reverse iterator removes the
    // last matching entry. Because addDataFromFile keeps paths unique, that is the only one.
    const auto found = std::find(configFileList.rbegin(), configFileList.rend(), path);
    if (found != configFileList.rend()) {
        configFileList.erase(std::next(found).base());
    }
}

void GXDataReaderHelper::addDataFromJsonContent(const std::string& fileContent, _DataInfo* dataInfo)
{
    rapidjson::Document document;
    // Iterative parsing: deep nesting in a file cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(fileContent.c_str(), fileContent.size());
    if (document.HasParseError()) {
        gxLog("gx: armature file '%s' is not JSON at byte %zu: %s", dataInfo->filename.c_str(),
              document.GetErrorOffset(), rapidjson::GetParseError_En(document.GetParseError()));
        return;
    }

    // The scale is read before any record, so it applies to the whole file wherever it sits in the
    // JSON. Absent means 1.
    dataInfo->contentScale = json().getFloatValue(document, "content_scale", 1.0f);

    // Armatures are decoded first, so their version is in dataInfo when the animations are
    // decoded.
    readRecords(
        document, "armature_data", dataInfo, [dataInfo](const Json& value) { return decodeArmature(value, dataInfo); },
        registerArmatureData);
    readRecords(
        document, "animation_data", dataInfo,
        [dataInfo](const Json& value) { return decodeAnimation(value, dataInfo); }, registerAnimationData);
    readRecords(document, "texture_data", dataInfo, decodeTexture, registerTextureData);

    if (!GXArmatureDataManager::sharedArmatureDataManager()->isAutoLoadSpriteFile()) {
        return;
    }
    const int sheetCount = json().getArrayCount(document, "config_file_path");
    // A sheet entry the helper gives as null ends the loop, so later entries are not loaded.
    for (int i = 0; i < sheetCount; ++i) {
        const char* sheet = json().getStringValueFromArray(document, "config_file_path", i);
        if (!sheet) {
            return;
        }
        addSheetOfFile(sheet, dataInfo);
    }
}

}  // namespace gx::extension
