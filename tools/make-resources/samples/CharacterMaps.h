#pragma once

#include "formats/Output.h"

namespace resources {

// The character maps that character-map labels load: "fonts/digits_charmap.png",
// a 32 x 32 grid of 8 x 8 cells, four to a row, each cell one flat colour so
// that a drawn glyph shows which cell it came from.
void writeCharacterMaps(const Output& out);

}  // namespace resources
