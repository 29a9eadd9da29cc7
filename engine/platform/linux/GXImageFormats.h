#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include "engine/platform/GXImageDecoder.h"

namespace gx {

// One decoder per format that gxDecodeImage recognises, each over its
// library; the same contract as gxDecodeImage.
bool gxDecodePNG(const unsigned char* data, size_t length, const GXImageLimits& limits, GXDecodedBitmap& bitmap);
bool gxDecodeJPEG(const unsigned char* data, size_t length, const GXImageLimits& limits, GXDecodedBitmap& bitmap);
bool gxDecodeTIFF(const unsigned char* data, size_t length, const GXImageLimits& limits, GXDecodedBitmap& bitmap);

}  // namespace gx
