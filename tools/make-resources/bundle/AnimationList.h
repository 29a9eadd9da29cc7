#pragma once

#include "formats/Output.h"

namespace resources {

// "Animations.plist", the table of the shared effect animations, with its
// sheet "CommonEffects"; and the crowd's sheet ("CrowdSheet.plist" and
// "CrowdSheet.png"): eight frames of a little figure that walks (frames 0 to
// 3) and waves (4 to 7).
void writeAnimationList(const Output& out);

}  // namespace resources
