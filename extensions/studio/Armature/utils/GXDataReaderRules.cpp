/*
 * Holds the steps that the armature file readers share. It checks names, and it hands each decoded
 * armature, animation or texture to the shared data manager, refusing armatures whose bone chains
 * are too deep. Each register function releases its record whether it was added or not. For tracks
 * from older format versions, frames go in through addFrameOfVersion one at a time, which gives
 * them indexes from the running duration; then finishTrackOfVersion runs once to unwrap skews and
 * append a closing frame. It also clamps frame counts to int, pads easing parameters, and adds
 * sprite sheets.
 */
#include "extensions/studio/Armature/utils/GXDataReaderRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/platform/GXCommon.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"

namespace gx::extension {

namespace {

constexpr float kPi = 3.14159265358979f;

// The custom easing curve reads parameters up to index 7, so a shorter list
// from a file is padded with zeros.
constexpr size_t kEasingParamSlots = 8;

GXArmatureDataManager* manager()
{
    return GXArmatureDataManager::sharedArmatureDataManager();
}

// The most bones stacked parent over child along one chain. A parent that
// names no bone ends a chain, and so does a chain that comes back to itself,
// as they do when the armature is made.
int longestBoneChain(GXArmatureData* armatureData)
{
    std::unordered_map<std::string, int> depths;
    int longest = 0;
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(&armatureData->boneDataDic, element)
    {
        std::vector<std::string> chain;
        std::unordered_set<std::string> onChain;
        int depth = 0;
        std::string name = element->getStrKey();
        for (;;) {
            const auto known = depths.find(name);
            if (known != depths.end()) {
                depth = known->second;
                break;
            }
            GXBoneData* bone = armatureData->getBoneData(name.c_str());
            if (!bone || !onChain.insert(name).second) {
                break;
            }
            chain.push_back(name);
            if (bone->parentName.empty()) {
                break;
            }
            name = bone->parentName;
        }
        // Depths are handed out from the top of the chain down, going on from the depth the walk
        // stopped at.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            depths[*it] = ++depth;
        }
        longest = std::max(longest, depth);
    }
    return longest;
}

}  // namespace

bool isNamedRecord(const std::string& name, const char* what, const _DataInfo* dataInfo)
{
    if (name.empty()) {
        // Logs the file name and the kind of record, then returns false so that the caller drops
        // the record.
        gxLog("gx: armature file '%s': %s without a name skipped", dataInfo->filename.c_str(), what);
        return false;
    }
    return true;
}

void registerArmatureData(GXArmatureData* armatureData, const _DataInfo* dataInfo)
{
    // Making the armature, and each update of it, goes down one call for each
    // bone of a chain: an armature deeper than a real rig could be is refused
    // here, before it is ever made.
    if (longestBoneChain(armatureData) > kMaxBoneChain) {
        gxLog("gx: armature file '%s': armature '%s' chains its bones more than %d deep: refused",
              dataInfo->filename.c_str(), armatureData->name.c_str(), kMaxBoneChain);
    } else if (isNamedRecord(armatureData->name, "armature", dataInfo)) {
        manager()->addArmatureData(armatureData->name.c_str(), armatureData, dataInfo->filename.c_str());
    }
    armatureData->release();
}

void registerAnimationData(GXAnimationData* animationData, const _DataInfo* dataInfo)
{
    if (isNamedRecord(animationData->name, "animation", dataInfo)) {
        manager()->addAnimationData(animationData->name.c_str(), animationData, dataInfo->filename.c_str());
    }
    animationData->release();
}

void registerTextureData(GXTextureData* textureData, const _DataInfo* dataInfo)
{
    if (isNamedRecord(textureData->name, "texture", dataInfo)) {
        manager()->addTextureData(textureData->name.c_str(), textureData, dataInfo->filename.c_str());
    }
    textureData->release();
}

void unwrapSkews(GXMovementBoneData* movBoneData)
{
    // Walks from the last frame back to the first, so a frame that has just been shifted is then
    // compared with its own predecessor. Each pair gets at most one 2π shift: with skew 3.0 after
    // -3.0 the difference is 6.0, so the earlier one becomes about 3.283.
    for (int i = static_cast<int>(movBoneData->frameList.count()) - 1; i > 0; --i) {
        GXFrameData* frame = movBoneData->getFrameData(i);
        GXFrameData* previous = movBoneData->getFrameData(i - 1);
        for (auto skew : {&GXBaseData::skewX, &GXBaseData::skewY}) {
            const float difference = frame->*skew - previous->*skew;
            if (difference < -kPi) {
                previous->*skew -= 2 * kPi;
            } else if (difference > kPi) {
                previous->*skew += 2 * kPi;
            }
        }
    }
}

void appendClosingFrame(GXMovementBoneData* movBoneData, int frameIndex)
{
    const unsigned int count = movBoneData->frameList.count();
    // An empty track gets no closing frame.
    if (count == 0) {
        return;
    }
    auto* closing = new GXFrameData();
    // The closing frame is a copy of the last one, moved to frameIndex.
    closing->copy(movBoneData->getFrameData(static_cast<int>(count) - 1));
    closing->frameIndex = frameIndex;
    movBoneData->addFrameData(closing);
    closing->release();
}

void addFrameOfVersion(GXMovementBoneData* movBoneData, GXFrameData* frameData, float dataVersion)
{
    movBoneData->addFrameData(frameData);
    // Later versions carry their own frameIndex and duration, and those are left untouched.
    if (dataVersion < kVersionFrameIndexes) {
        frameData->frameIndex = wholeFrames(movBoneData->duration);
        movBoneData->duration += static_cast<float>(frameData->duration);
    }
}

void finishTrackOfVersion(GXMovementBoneData* movBoneData, float dataVersion)
{
    if (dataVersion < kVersionSkewRange) {
        unwrapSkews(movBoneData);
    }
    if (dataVersion < kVersionFrameIndexes) {
        appendClosingFrame(movBoneData, wholeFrames(movBoneData->duration));
    }
}

int wholeFrames(double frames)
{
    // NaN gives 0. Other values are clamped to the int range and then truncated toward zero: 2.9
    // gives 2, -2.9 gives -2, and 3e10 gives INT_MAX.
    if (std::isnan(frames)) {
        return 0;
    }
    const double limited = std::clamp(frames, static_cast<double>(std::numeric_limits<int>::min()),
                                      static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(limited);
}

void setEasingParams(GXFrameData* frameData, const std::vector<float>& params)
{
    delete[] frameData->easingParams;
    // Any earlier array is freed first. The new one is zero-filled and has at least
    // kEasingParamSlots entries: three parameters give eight slots, the last five of them zero,
    // while ten parameters give ten.
    frameData->easingParams = new float[std::max(params.size(), kEasingParamSlots)]();
    std::copy(params.begin(), params.end(), frameData->easingParams);
}

void addSheetOfFile(const std::string& sheet, const _DataInfo* dataInfo)
{
    std::string stem = sheet;
    // Only the last extension is removed, so "hero.png" becomes "hero", and a name with no dot is
    // used whole; both paths are built on baseFilePath.
    const size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos) {
        stem.erase(dot);
    }
    const std::string plistPath = dataInfo->baseFilePath + stem + ".plist";
    const std::string imagePath = dataInfo->baseFilePath + stem + ".png";
    manager()->addSpriteFrameFromFile(plistPath.c_str(), imagePath.c_str(), dataInfo->filename.c_str());
}

}  // namespace gx::extension
