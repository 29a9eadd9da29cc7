/*
 * Decodes a WebP image with libwebp straight into a buffer from gxAllocateRGBA. The header is read
 * first to learn the size, which is checked against the limits before any pixel memory is taken;
 * only then does the decoder write RGBA rows into that buffer.
 */
#include <webp/decode.h>

#include "engine/platform/GXImageDecoder.h"

namespace gx {

bool gxDecodeWebP(const unsigned char* data, size_t length, const GXImageLimits& limits, GXDecodedBitmap& bitmap)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        bitmap.failure = "the WebP decoder cannot start";
        return false;
    }
    if (WebPGetFeatures(data, length, &config.input) != VP8_STATUS_OK) {
        bitmap.failure = "broken WebP header";
        return false;
    }
    int width = config.input.width;
    int height = config.input.height;
    // Negative sizes are refused before the casts, which would otherwise turn them into huge
    // unsigned values.
    if (width < 0 || height < 0 ||
        !gxCheckImageSize(static_cast<unsigned int>(width), static_cast<unsigned int>(height), limits,
                          bitmap.failure)) {
        return false;
    }
    auto pixels = gxAllocateRGBA(static_cast<unsigned int>(width), static_cast<unsigned int>(height), bitmap.failure);
    if (!pixels) {
        return false;
    }
    config.output.colorspace = MODE_RGBA;
    // External memory makes the decoder fill this buffer rather than allocate its own; the stride
    // is one row of 4-byte pixels, so 640 wide gives 2560.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.get();
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    VP8StatusCode status = WebPDecode(data, length, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        bitmap.failure = "broken WebP data";
        return false;
    }
    bitmap.width = static_cast<unsigned int>(width);
    bitmap.height = static_cast<unsigned int>(height);
    bitmap.sourceHasAlpha = config.input.has_alpha != 0;
    bitmap.pixels = std::move(pixels);
    return true;
}

}  // namespace gx
