#pragma once

#include "formats/Output.h"

namespace resources {

// The game's TrueType font, "brimvale.ttf": Comfortaa from Debian's
// fonts-comfortaa, round and friendly, as the game's look asks.
void writeFonts(const Output& out);

}  // namespace resources
