#pragma once

#include <string>
#include <utility>
#include <vector>

#include "formats/Output.h"
#include "formats/PlistWriter.h"

namespace resources {

// The particle lists of the bundle, under "particles/": a gravity-mode fire
// with its texture beside it, a radius-mode swirl with its texture embedded,
// and an additive spark burst.
void writeParticleLists(const Output& out);

// A particle list of numbers, then of texts, in the order given.
Plist particleList(const std::vector<std::pair<std::string, double>>& numbers,
                   const std::vector<std::pair<std::string, std::string>>& texts);

// The embedded form of an image file: base64 of its gzip stream.
std::string embeddedImage(const std::vector<uint8_t>& file);

}  // namespace resources
