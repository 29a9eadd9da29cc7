#pragma once

#include "Output.h"

namespace resources {

// The images and texture files that the engine's texture tests and the tour
// load: an 8 x 8 picture of four coloured quadrants in every image format,
// as PVR versions 2 and 3, wrapped in GXZ and gzip, and a large gzip file.
void writeTextureFiles(const Output& out);

}  // namespace resources
