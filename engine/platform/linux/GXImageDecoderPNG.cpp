#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>

#include "engine/platform/linux/GXImageFormats.h"

namespace gx {

namespace {

bool fail(png_image& image, GXDecodedBitmap& bitmap)
{
    bitmap.failure = image.message[0] != '\0' ? image.message : "broken PNG data";
    png_image_free(&image);
    return false;
}

// Every picture the game ships is 8-bit RGB or RGBA, unlaced, in sRGB. Such a
// file's rows are already what the general reader below gives, so they are
// read straight into the bitmap, with no per-row conversion pass. Anything
// else, and any file this reading fails on, goes to the general reader, so a
// broken file is refused with the same reason as ever.
struct MemorySource {
    const unsigned char* data;
    size_t length;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, size_t count)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (count > source->length - source->offset) {
        png_error(png, "truncated PNG data");
    }
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

void stopReading(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// sRGB's encoding gamma, 1/2.2, in the library's fixed point: what an sRGB
// chunk sets, and what the general reader leaves as it is.
constexpr png_fixed_point kSRGBFileGamma = 45455;

bool mayReadDirectly(const unsigned char* data, size_t length)
{
    // The signature, then IHDR's length, name, width, height, depth, colour
    // type, compression, filter and interlace.
    if (length < 33 || png_sig_cmp(data, 0, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        return false;
    }
    const unsigned char depth = data[24];
    const unsigned char colourType = data[25];
    const unsigned char interlace = data[28];
    return depth == 8 && (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGBA) && interlace == 0;
}

// Both readers hold only plain data: a failure comes back through longjmp.
bool readHeader(png_structp png, png_infop info, MemorySource& source)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, &source, readFromMemory);
    png_read_info(png, info);
    png_fixed_point gamma = 0;
    const bool otherGamma = png_get_gAMA_fixed(png, info, &gamma) != 0 && gamma != kSRGBFileGamma;
    if (png_get_bit_depth(png, info) != 8 || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
        png_get_valid(png, info, PNG_INFO_tRNS | PNG_INFO_iCCP) != 0 || otherGamma) {
        return false;
    }
    const png_byte colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_RGB) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    } else if (colourType != PNG_COLOR_TYPE_RGBA) {
        return false;
    }
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<size_t>(png_get_image_width(png, info)) * 4;
}

// Each row is premultiplied as soon as it is read, while it is still in the
// cache, when the source has alpha.
bool readRows(png_structp png, png_infop info, unsigned char* pixels, bool premultiply)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const png_uint_32 height = png_get_image_height(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    for (png_uint_32 row = 0; row < height; ++row) {
        unsigned char* rowPixels = pixels + row * rowBytes;
        png_read_row(png, rowPixels, nullptr);
        if (premultiply) {
            gxPremultiplyRGBA(rowPixels, rowBytes / 4);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

bool decodeDirectly(const unsigned char* data, size_t length, const GXImageLimits& limits, GXDecodedBitmap& bitmap)
{
    if (!mayReadDirectly(data, length)) {
        return false;
    }
    MemorySource source{data, length, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopReading, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool done = false;
    if (info && readHeader(png, info, source)) {
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        std::string failure;
        std::unique_ptr<unsigned char[]> pixels;
        if (gxCheckImageSize(width, height, limits, failure)) {
            pixels = gxAllocateRGBA(width, height, failure);
        }
        // The header's own colour type: the added filler made it RGBA.
        const bool hasAlpha = data[25] == PNG_COLOR_TYPE_RGBA;
        if (pixels && readRows(png, info, pixels.get(), hasAlpha)) {
            bitmap.width = width;
            bitmap.height = height;
            bitmap.sourceHasAlpha = hasAlpha;
            bitmap.pixels = std::move(pixels);
            done = true;
        }
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return done;
}

}  // namespace

bool gxDecodePNG(const unsigned char* data, size_t length, const GXImageLimits& limits, GXDecodedBitmap& bitmap)
{
    if (decodeDirectly(data, length, limits, bitmap)) {
        return true;
    }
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
