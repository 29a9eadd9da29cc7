#pragma once

#include <string>
#include <vector>

#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/utils/GXDataReaderHelper.h"

namespace gx::extension {

// What the readers of every armature encoding do alike once a value is decoded.

// The JSON and binary encodings changed their layout at these data versions:
// frames carry their start instead of their length, skews are no longer kept
// within -pi..pi, and a node's colour is a member of its own.
constexpr float kVersionFrameIndexes = 0.3f;
constexpr float kVersionSkewRange = 1.0f;
constexpr float kVersionColorObject = 1.1f;

// Records are kept by name, so one without a name cannot be stored: says so
// in the log and answers false.
bool isNamedRecord(const std::string& name, const char* what, const _DataInfo* dataInfo);

// The most bones one chain of parents may hold: far above any real rig.
constexpr int kMaxBoneChain = 1000;

// Files a top-level record with the manager under its name, for the file
// being read, then drops the reader's own reference. A record without a name,
// or an armature whose bones chain deeper than kMaxBoneChain, is dropped only,
// with a log line.
void registerArmatureData(GXArmatureData* armatureData, const _DataInfo* dataInfo);
void registerAnimationData(GXAnimationData* animationData, const _DataInfo* dataInfo);
void registerTextureData(GXTextureData* textureData, const _DataInfo* dataInfo);

// Shifts earlier key frames by whole turns so that consecutive key frames
// never differ by more than pi and the tween turns the short way.
void unwrapSkews(GXMovementBoneData* movBoneData);

// Frames that carry only their length end with a copy of the last one at the
// end of the movement, which holds the last pose until then.
void appendClosingFrame(GXMovementBoneData* movBoneData, int frameIndex);

// Adds a frame read from a JSON or binary file to its track. Files older than
// the frame-index version give frames a length only: each starts where the
// frames before it end.
void addFrameOfVersion(GXMovementBoneData* movBoneData, GXFrameData* frameData, float dataVersion);
// What the data version asks once a track's frames are all added.
void finishTrackOfVersion(GXMovementBoneData* movBoneData, float dataVersion);

// A count of frames truncated to a whole one. Lengths from a file may add up
// beyond an int: such a sum holds at the nearest end, and not a number gives 0.
int wholeFrames(double frames);

// The parameters of a frame's custom easing curve, in order.
void setEasingParams(GXFrameData* frameData, const std::vector<float>& params);

// A sheet named by the file: the stem of the name, joined to the file's
// folder, as a property list with its image beside it.
void addSheetOfFile(const std::string& sheet, const _DataInfo* dataInfo);

}  // namespace gx::extension
