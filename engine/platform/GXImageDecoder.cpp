#include "engine/platform/GXImageDecoder.h"

#include <new>

namespace gx {

std::unique_ptr<unsigned char[]> gxAllocateRGBA(unsigned int width, unsigned int height)
{
    size_t bytes = static_cast<size_t>(width) * height * 4;
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[bytes]);
}

void gxPremultiplyRGBA(unsigned char* pixels, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount; ++i) {
        unsigned char* p = pixels + i * 4;
        unsigned int alpha = p[3];
        for (int c = 0; c < 3; ++c) {
            p[c] = static_cast<unsigned char>((p[c] * alpha + 127) / 255);
        }
    }
}

}  // namespace gx
