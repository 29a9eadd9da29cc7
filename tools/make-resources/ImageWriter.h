#pragma once

#include <string>

#include "Bitmap.h"
#include "Output.h"

namespace resources {

// Image files through the same libraries that decode them.
void writePNG(const Output& out, const std::string& name, const Bitmap& bitmap, bool withAlpha);
// JPEG has no alpha: the bitmap's alpha bytes are dropped.
void writeJPEG(const Output& out, const std::string& name, const Bitmap& bitmap, int quality);
// RGBA with unassociated (straight) alpha.
void writeTIFF(const Output& out, const std::string& name, const Bitmap& bitmap);
// Lossless, so that every pixel reads back as written.
void writeWebP(const Output& out, const std::string& name, const Bitmap& bitmap);

}  // namespace resources
