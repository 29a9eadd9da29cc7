#pragma once

#include <cstddef>
#include <memory>

namespace gx {

// Decoding is the platform's: each one provides gxDecodeImage and gxDecodeWebP
// with whatever decoders it has (on Linux libpng, libjpeg, libtiff, libwebp).

// What the decoders hand back: RGBA pixels, rows from the top.
// A source with alpha comes premultiplied, as a bitmap drawn into a
// premultiplied RGBA context would; a source without alpha has every alpha
// byte at 255.
struct GXDecodedBitmap {
    unsigned int width = 0;
    unsigned int height = 0;
    bool sourceHasAlpha = false;
    std::unique_ptr<unsigned char[]> pixels;
};

// Recognises PNG, JPEG and TIFF by their leading bytes and decodes them.
// False for anything else, for broken data and for an image wider or taller
// than maxSide.
bool gxDecodeImage(const unsigned char* data, size_t length, unsigned int maxSide, GXDecodedBitmap& bitmap);

// WebP is asked for by name rather than recognised, and comes back straight
// (not premultiplied) even when it has alpha.
bool gxDecodeWebP(const unsigned char* data, size_t length, unsigned int maxSide, GXDecodedBitmap& bitmap);

// Allocates width x height x 4 bytes, or null when that cannot be had.
std::unique_ptr<unsigned char[]> gxAllocateRGBA(unsigned int width, unsigned int height);

// Multiplies each pixel's colour by its alpha, rounding to nearest.
void gxPremultiplyRGBA(unsigned char* pixels, size_t pixelCount);

}  // namespace gx
