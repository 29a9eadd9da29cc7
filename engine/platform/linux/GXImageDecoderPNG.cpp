#include <png.h>

#include <cstring>

#include "engine/platform/linux/GXImageFormats.h"

namespace gx {

namespace {

bool fail(png_image& image, GXDecodedBitmap& bitmap)
{
    bitmap.failure = image.message[0] != '\0' ? image.message : "broken PNG data";
    png_image_free(&image);
    return false;
}

}  // namespace

bool gxDecodePNG(const unsigned char* data, size_t length, const GXImageLimits& limits, GXDecodedBitmap& bitmap)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, length)) {
        return fail(image, bitmap);
    }
    if (!gxCheckImageSize(image.width, image.height, limits, bitmap.failure)) {
        png_image_free(&image);
        return false;
    }
    // Colour type with an alpha channel, or a transparency chunk.
    bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    auto pixels = gxAllocateRGBA(image.width, image.height, bitmap.failure);
    if (!pixels) {
        png_image_free(&image);
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr)) {
        return fail(image, bitmap);
    }
    if (hasAlpha) {
        gxPremultiplyRGBA(pixels.get(), static_cast<size_t>(image.width) * image.height);
    }
    bitmap.width = image.width;
    bitmap.height = image.height;
    bitmap.sourceHasAlpha = hasAlpha;
    bitmap.pixels = std::move(pixels);
    return true;
}

}  // namespace gx
