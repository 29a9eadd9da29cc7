#pragma once

#include <cstdint>
#include <vector>

#include "formats/Bitmap.h"

namespace resources {

using Bytes = std::vector<uint8_t>;

// The RGBA8888 mipmap chain of a bitmap, level 0 first, down to 1 x 1: each
// level halves the one before (at least 1 pixel) by averaging 2 x 2 blocks.
std::vector<Bytes> mipmapChainRGBA8888(const Bitmap& bitmap);

// Version 2 file: 52-byte header ("PVR!" tag), then the levels back to back.
// pixelFormatCode is the version 2 code, e.g. 0x12 for RGBA8888.
Bytes makePVRv2(unsigned int width, unsigned int height, uint32_t pixelFormatCode, uint32_t bitsPerPixel, bool hasAlpha,
                const std::vector<Bytes>& levels);

// Version 3 file: 52-byte header, no metadata, then the levels. pixelFormat
// holds channel letters in its low four bytes and bits per channel in its
// high four, e.g. "rgba" with 8, 8, 8, 8.
Bytes makePVRv3(unsigned int width, unsigned int height, uint64_t pixelFormat, bool premultiplied,
                const std::vector<Bytes>& levels);

uint64_t pvrv3Format(const char* channels, const uint8_t bits[4]);

}  // namespace resources
