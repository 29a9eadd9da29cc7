#pragma once

#include <string>

#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/utils/GXDataReaderHelper.h"

namespace gx::extension {

// What the readers of every armature encoding do alike once a value is decoded.

// Records are kept by name, so one without a name cannot be stored: says so
// in the log and answers false.
bool isNamedRecord(const std::string& name, const char* what, const _DataInfo* dataInfo);

// Files a top-level record with the manager under its name, for the file
// being read, then drops the reader's own reference. A record without a name
// is dropped only.
void registerArmatureData(GXArmatureData* armatureData, const _DataInfo* dataInfo);
void registerAnimationData(GXAnimationData* animationData, const _DataInfo* dataInfo);
void registerTextureData(GXTextureData* textureData, const _DataInfo* dataInfo);

// Shifts earlier key frames by whole turns so that consecutive key frames
// never differ by more than pi and the tween turns the short way.
void unwrapSkews(GXMovementBoneData* movBoneData);

// Frames that carry only their length end with a copy of the last one at the
// end of the movement, which holds the last pose until then.
void appendClosingFrame(GXMovementBoneData* movBoneData, int frameIndex);

// A sheet named by the file: the stem of the name, joined to the file's
// folder, as a property list with its image beside it.
void addSheetOfFile(const std::string& sheet, const _DataInfo* dataInfo);

}  // namespace gx::extension
