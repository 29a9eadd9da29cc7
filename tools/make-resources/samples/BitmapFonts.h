#pragma once

#include "formats/Output.h"

namespace resources {

// A bitmap font: the control file "fonts/blocks.fnt" and its page
// "fonts/blocks.png", every glyph a flat coloured block in its own cell.
void writeBitmapFonts(const Output& out);

}  // namespace resources
