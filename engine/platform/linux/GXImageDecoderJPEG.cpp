#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include "engine/platform/linux/GXImageFormats.h"

namespace gx {

namespace {

struct JPEGErrorManager {
    jpeg_error_mgr manager;
    jmp_buf escape;
};

[[noreturn]] void escapeOnError(j_common_ptr info)
{
    longjmp(reinterpret_cast<JPEGErrorManager*>(info->err)->escape, 1);
}

// libjpeg carries on through a truncated stream, filling what is missing
// with grey; a truncated file is a failed decode here instead.
void escapeOnTruncation(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        escapeOnError(info);
    }
}

// Kept apart from the C++ caller: nothing between setjmp and longjmp may own
// a destructor.
bool decode(const unsigned char* data, size_t length, unsigned int maxSide, unsigned char** pixelsOut,
            unsigned int* widthOut, unsigned int* heightOut)
{
    jpeg_decompress_struct info;
    JPEGErrorManager error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = escapeOnError;
    error.manager.emit_message = escapeOnTruncation;
    unsigned char* volatile pixels = nullptr;
    if (setjmp(error.escape)) {
        delete[] pixels;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > maxSide || info.image_height > maxSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    pixels = gxAllocateRGBA(info.output_width, info.output_height).release();
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    size_t rowBytes = static_cast<size_t>(info.output_width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + info.output_scanline * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *pixelsOut = pixels;
    *widthOut = info.output_width;
    *heightOut = info.output_height;
    return true;
}

}  // namespace

bool gxDecodeJPEG(const unsigned char* data, size_t length, unsigned int maxSide, GXDecodedBitmap& bitmap)
{
    unsigned char* pixels = nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    if (!decode(data, length, maxSide, &pixels, &width, &height)) {
        return false;
    }
    bitmap.width = width;
    bitmap.height = height;
    bitmap.sourceHasAlpha = false;
    bitmap.pixels.reset(pixels);
    return true;
}

}  // namespace gx
