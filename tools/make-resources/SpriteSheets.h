#pragma once

#include "Output.h"

namespace resources {

// Sprite sheets of every format (0 to 3) over one image under "sheets/": plain,
// rotated, trimmed and aliased frames, frame names and aliases shared between
// sheets, and the broken sheets that loading must survive.
void writeSpriteSheets(const Output& out);

}  // namespace resources
