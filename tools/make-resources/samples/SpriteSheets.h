#pragma once

#include "formats/Output.h"

namespace resources {

// The sheets the demo shows, formats 2 and 3 over one image under "sheets/":
// plain, rotated, trimmed and aliased frames.
void writeSpriteSheets(const Output& out);
// The sheets only the tests load: formats 0 and 1, names and aliases shared
// between sheets, sheets that find their image by their own name, and the
// broken sheets that loading must survive.
void writeSpriteSheetFixtures(const Output& out);

}  // namespace resources
