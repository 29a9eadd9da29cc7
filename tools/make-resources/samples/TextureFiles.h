#pragma once

#include "formats/Output.h"

namespace resources {

// An 8 x 8 picture of four coloured quadrants, opaque, that the demo shows:
// "images/quadrants_opaque.png".
void writeTextureFiles(const Output& out);
// The same picture in every other image format the texture tests load, as
// PVR versions 2 and 3, wrapped in GXZ and gzip, and a large gzip file.
void writeTextureFixtures(const Output& out);

}  // namespace resources
