/*
 * Routes encoded image bytes to a format decoder by their leading bytes, and supplies two pixel
 * helpers: an allocator for a packed 4-byte-per-pixel buffer and an in-place premultiplication of
 * colour by alpha.
 */
#include "engine/platform/linux/GXImageDecoder.h"

#include <cstring>
#include <new>

namespace gx {

bool gxDecodeImage(const unsigned char* data, size_t length, unsigned int maxSide, GXDecodedBitmap& bitmap)
{
    static const unsigned char kPNGSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const unsigned char kJPEGSignature[] = {0xFF, 0xD8, 0xFF};
    static const unsigned char kTIFFLittleEndian[] = {'I', 'I', 42, 0};
    static const unsigned char kTIFFBigEndian[] = {'M', 'M', 0, 42};

    // The length test comes first, so data shorter than a signature, empty data included, is never
    // read past its end and simply does not match.
    auto startsWith = [&](const unsigned char* signature, size_t signatureLength) {
        return length >= signatureLength && std::memcmp(data, signature, signatureLength) == 0;
    };
    if (startsWith(kPNGSignature, sizeof kPNGSignature)) {
        return gxDecodePNG(data, length, maxSide, bitmap);
    }
    if (startsWith(kJPEGSignature, sizeof kJPEGSignature)) {
        return gxDecodeJPEG(data, length, maxSide, bitmap);
    }
    if (startsWith(kTIFFLittleEndian, sizeof kTIFFLittleEndian) || startsWith(kTIFFBigEndian, sizeof kTIFFBigEndian)) {
        return gxDecodeTIFF(data, length, maxSide, bitmap);
    }
    return false;
}

std::unique_ptr<unsigned char[]> gxAllocateRGBA(unsigned int width, unsigned int height)
{
    // Widened to size_t before multiplying: 100 by 50 gives 20000 bytes; the nothrow form yields
    // null instead of throwing, so callers must check.
    size_t bytes = static_cast<size_t>(width) * height * 4;
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[bytes]);
}

void gxPremultiplyRGBA(unsigned char* pixels, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount; ++i) {
        unsigned char* p = pixels + i * 4;
        unsigned int alpha = p[3];
        for (int c = 0; c < 3; ++c) {
            // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100; alpha 255
            // keeps the channel, alpha 0 makes it 0.
            p[c] = static_cast<unsigned char>((p[c] * alpha + 127) / 255);
        }
    }
}

}  // namespace gx
