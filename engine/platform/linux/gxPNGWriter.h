#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gx {

// Writes RGBA pixels, top row first, as a PNG file. False, with a log line,
// when the file cannot be written.
bool gxWriteRGBAToPNG(const std::string& path, const std::vector<uint8_t>& pixels, int nWidth, int nHeight);

}  // namespace gx
