#include <png.h>

#include <cstring>

#include "engine/platform/linux/GXImageFormats.h"

namespace gx {

bool gxDecodePNG(const unsigned char* data, size_t length, unsigned int maxSide, GXDecodedBitmap& bitmap)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, length)) {
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > maxSide || image.height > maxSide) {
        png_image_free(&image);
        return false;
    }
    // Colour type with an alpha channel, or a transparency chunk.
    bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    auto pixels = gxAllocateRGBA(image.width, image.height);
    if (!pixels) {
        png_image_free(&image);
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr)) {
        png_image_free(&image);
        return false;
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
