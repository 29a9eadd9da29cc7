#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/Bitmap.h"
#include "formats/Output.h"

namespace resources {

// Image files through the same libraries that decode them.
std::vector<uint8_t> encodePNG(const Bitmap& bitmap, bool withAlpha);
void writePNG(const Output& out, const std::string& name, const Bitmap& bitmap, bool withAlpha);
// JPEG has no alpha: the bitmap's alpha bytes are dropped.
void writeJPEG(const Output& out, const std::string& name, const Bitmap& bitmap, int quality);
// RGBA with unassociated (straight) alpha.
void writeTIFF(const Output& out, const std::string& name, const Bitmap& bitmap);
// Lossless, so that every pixel reads back as written.
void writeWebP(const Output& out, const std::string& name, const Bitmap& bitmap);

}  // namespace resources
