#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace gx {

// Decoding is the platform's: each one provides gxDecodeImage and gxDecodeWebP
// with whatever decoders it has (on Linux libpng, libjpeg, libtiff, libwebp).

// What the decoders hand back: RGBA pixels, rows from the top.
// A source with alpha comes premultiplied, as a bitmap drawn into a
// premultiplied RGBA context would; a source without alpha has every alpha
// byte at 255. On failure, why.
struct GXDecodedBitmap {
    unsigned int width = 0;
    unsigned int height = 0;
    bool sourceHasAlpha = false;
    std::unique_ptr<unsigned char[]> pixels;
    std::string failure;
};

// The largest image a decoder may produce. A header is checked against it
// before any pixel is allocated, so that a few bytes claiming a huge picture
// cost nothing.
struct GXImageLimits {
    unsigned int maxSide;
    unsigned long long maxPixels;
};

// Recognises PNG, JPEG and TIFF by their leading bytes and decodes them.
// False, with the reason in bitmap.failure, for anything else, for broken
// data and for an image beyond the limits.
bool gxDecodeImage(const unsigned char* data, size_t length, const GXImageLimits& limits, GXDecodedBitmap& bitmap);

// WebP is asked for by name rather than recognised, and comes back straight
// (not premultiplied) even when it has alpha.
bool gxDecodeWebP(const unsigned char* data, size_t length, const GXImageLimits& limits, GXDecodedBitmap& bitmap);

// False, with the reason in failure, for an empty size or one beyond the limits.
bool gxCheckImageSize(unsigned long long width, unsigned long long height, const GXImageLimits& limits,
                      std::string& failure);

// Allocates width x height x 4 bytes, or null with the reason in failure
// when that cannot be had.
std::unique_ptr<unsigned char[]> gxAllocateRGBA(unsigned int width, unsigned int height, std::string& failure);

// Multiplies each pixel's colour by its alpha, rounding to nearest.
void gxPremultiplyRGBA(unsigned char* pixels, size_t pixelCount);

}  // namespace gx
