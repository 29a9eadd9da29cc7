#pragma once

#include "formats/Output.h"

namespace resources {

// The demo's bitmap font, cut from the game's rounded TrueType font: white
// glyphs with a dark rim, a page, its description with the font's kerning,
// and a character map of the digits in even cells.
void writeRoundedFont(const Output& out);

}  // namespace resources
