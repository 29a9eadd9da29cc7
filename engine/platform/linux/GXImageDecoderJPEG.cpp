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
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void escapeOnError(j_common_ptr info)
{
    auto* error = reinterpret_cast<JPEGErrorManager*>(info->err);
    info->err->format_message(info, error->message);
    longjmp(error->escape, 1);
}

// libjpeg carries on through a scan that ends early, whether the data runs
// out or a marker comes first, filling what is missing with grey; such a
// file is a failed decode here instead.
void escapeOnTruncation(j_common_ptr info, int level)
{
    if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER)) {
        escapeOnError(info);
    }
}

// Kept apart from the C++ caller: nothing between setjmp and longjmp may own
// a destructor, so the failure is handed back as plain text.
bool decode(const unsigned char* data, size_t length, const GXImageLimits& limits, unsigned char** pixelsOut,
            unsigned int* widthOut, unsigned int* heightOut, std::string* failure)
{
    jpeg_decompress_struct info;
    JPEGErrorManager error;
    error.message[0] = '\0';
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = escapeOnError;
    error.manager.emit_message = escapeOnTruncation;
    unsigned char* volatile pixels = nullptr;
    if (setjmp(error.escape)) {
        delete[] pixels;
        jpeg_destroy_decompress(&info);
        *failure = error.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    // Before the decompressor starts: a progressive file already buffers
    // the whole image there.
    if (!gxCheckImageSize(info.image_width, info.image_height, limits, *failure)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    pixels = gxAllocateRGBA(info.output_width, info.output_height, *failure).release();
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

bool gxDecodeJPEG(const unsigned char* data, size_t length, const GXImageLimits& limits, GXDecodedBitmap& bitmap)
{
    unsigned char* pixels = nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    if (!decode(data, length, limits, &pixels, &width, &height, &bitmap.failure)) {
        return false;
    }
    bitmap.width = width;
    bitmap.height = height;
    bitmap.sourceHasAlpha = false;
    bitmap.pixels.reset(pixels);
    return true;
}

}  // namespace gx
