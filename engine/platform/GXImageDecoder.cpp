/*
 * Holds the shared helpers the platform decoders rely on: a size check that runs against the
 * limits before anything is allocated, an RGBA allocation that reports failure instead of
 * throwing, and in-place alpha premultiplication.
 */
#include "engine/platform/GXImageDecoder.h"

#include <new>
#include <string>

namespace gx {

bool gxCheckImageSize(unsigned long long width, unsigned long long height, const GXImageLimits& limits,
                      std::string& failure)
{
    if (width == 0 || height == 0) {
        failure = "the image is empty";
        return false;
    }
    if (width > limits.maxSide || height > limits.maxSide) {
        failure = "the image declares " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels, larger than " + std::to_string(limits.maxSide) + " a side";
        return false;
    }
    // Both sides are at most 2^32-1 here, so the product cannot overflow 64 bits. For example,
    // 5000 x 4000 = 20,000,000 exceeds the default budget of 16,777,216.
    if (width * height > limits.maxPixels) {
        failure = "the image declares " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels, more than the budget of " + std::to_string(limits.maxPixels);
        return false;
    }
    return true;
}

std::unique_ptr<unsigned char[]> gxAllocateRGBA(unsigned int width, unsigned int height, std::string& failure)
{
    size_t bytes = static_cast<size_t>(width) * height * 4;
    // With nothrow, a failed allocation gives null instead of an exception, so the caller learns
    // why.
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[bytes]);
    if (!pixels) {
        failure = "out of memory for " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    }
    return pixels;
}

void gxPremultiplyRGBA(unsigned char* pixels, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount; ++i) {
        unsigned char* p = pixels + i * 4;
        unsigned int alpha = p[3];
        // Most of a sheet is wholly clear or wholly opaque, where the sum
        // below gives 0 or leaves the colour as it is.
        if (alpha == 255) {
            continue;
        }
        if (alpha == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Adding 127 rounds to nearest: colour 100 at alpha 128 gives (12800+127)/255 = 50.
            p[c] = static_cast<unsigned char>((p[c] * alpha + 127) / 255);
        }
    }
}

}  // namespace gx
