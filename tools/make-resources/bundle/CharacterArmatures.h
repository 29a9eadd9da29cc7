#pragma once

#include <string>

#include "formats/Output.h"

namespace resources {

// Every character under art/characters/: its JSON source (joints, colour
// sets, contour) over its SVG drawing and the shared rig and movements of
// art/characters/rig.json become "Char%c_0.ExportJson" and its skin sheet
// "Char%c_00.plist" / ".png".
void writeCharacterArmatures(const Output& out, const std::string& artDir);

// The frame name of a set-level skin: every character just before a '_' in
// the bone's frame name becomes the level's digit ("0bd0_0.png" at level 3 is
// "0bd3_0.png").
std::string setLevelFrameName(const std::string& frameName, int level);

}  // namespace resources
