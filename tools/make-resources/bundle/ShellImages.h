#pragma once

#include "formats/Output.h"

namespace resources {

// The game's title screen "ma_bg_title.png" (960 x 640) and the default
// share picture "share_default.png" (480 x 320): the same bright court, a
// sky over green grass, the net in the middle and the ball in the air.
void writeShellImages(const Output& out);

}  // namespace resources
