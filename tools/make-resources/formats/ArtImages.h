#pragma once

#include <string>

#include "formats/Output.h"

namespace resources {

// The bundle's plain images: every line of art/images.txt names an output,
// the SVG element it is drawn from and its size in pixels.
void writeArtImages(const Output& out, const std::string& artDir);

}  // namespace resources
