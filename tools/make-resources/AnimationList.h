#pragma once

#include "Output.h"

namespace resources {

// "Animations.plist", the animation table in the game's row format, and the
// sprite sheet it names ("CrowdSheet.plist" and "CrowdSheet.png"): eight
// frames of a little figure that walks (frames 0 to 3) and waves (4 to 7).
void writeAnimationList(const Output& out);

}  // namespace resources
