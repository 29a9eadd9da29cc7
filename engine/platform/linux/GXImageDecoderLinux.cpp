/*
 * Chooses the decoder for encoded image bytes by matching their first bytes against each format's
 * signature, passing the size limits and the bitmap through unchanged.
 */
#include "engine/platform/linux/GXImageFormats.h"

#include <cstring>

namespace gx {

bool gxDecodeImage(const unsigned char* data, size_t length, const GXImageLimits& limits, GXDecodedBitmap& bitmap)
{
    static const unsigned char kPNGSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const unsigned char kJPEGSignature[] = {0xFF, 0xD8, 0xFF};
    static const unsigned char kTIFFLittleEndian[] = {'I', 'I', 42, 0};
    static const unsigned char kTIFFBigEndian[] = {'M', 'M', 0, 42};

    // Data shorter than a signature, or empty, never matches, because the length is checked before
    // any byte is compared.
    auto startsWith = [&](const unsigned char* signature, size_t signatureLength) {
        return length >= signatureLength && std::memcmp(data, signature, signatureLength) == 0;
    };
    if (startsWith(kPNGSignature, sizeof kPNGSignature)) {
        return gxDecodePNG(data, length, limits, bitmap);
    }
    if (startsWith(kJPEGSignature, sizeof kJPEGSignature)) {
        return gxDecodeJPEG(data, length, limits, bitmap);
    }
    if (startsWith(kTIFFLittleEndian, sizeof kTIFFLittleEndian) || startsWith(kTIFFBigEndian, sizeof kTIFFBigEndian)) {
        return gxDecodeTIFF(data, length, limits, bitmap);
    }
    // Bytes that match no signature leave a reason in bitmap.failure for the caller to report.
    bitmap.failure = "not a PNG, JPEG, TIFF or WebP image";
    return false;
}

}  // namespace gx
