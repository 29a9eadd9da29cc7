#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/linux/GXImageFormats.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "RGBA words are read as bytes in memory order");

namespace gx {

namespace {

// A TIFF file read from memory through libtiff's client callbacks.
struct MemoryFile {
    const unsigned char* data;
    toff_t length;
    toff_t offset;
};

tmsize_t readMemory(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    if (size <= 0 || file->offset >= file->length) {
        return 0;
    }
    toff_t count = std::min<toff_t>(static_cast<toff_t>(size), file->length - file->offset);
    std::memcpy(buffer, file->data + file->offset, count);
    file->offset += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t seekMemory(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    toff_t base = whence == SEEK_CUR ? file->offset : whence == SEEK_END ? file->length : 0;
    file->offset = base + offset;
    return file->offset;
}

int closeNothing(thandle_t)
{
    return 0;
}

toff_t memorySize(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->length;
}

int mapNothing(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmapNothing(thandle_t, void*, toff_t) {}

// libtiff reports through process-wide handlers; decoding runs on the main
// thread only, so the last complaint is kept here for the caller's message.
std::string& lastComplaint()
{
    static std::string complaint;
    return complaint;
}

void keepComplaint(const char*, const char* format, va_list arguments)
{
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    lastComplaint() = text;
}

void ignoreWarning(const char*, const char*, va_list) {}

bool fail(GXDecodedBitmap& bitmap, const char* fallback)
{
    bitmap.failure = lastComplaint().empty() ? fallback : lastComplaint();
    return false;
}

bool sourceHasAlpha(TIFF* tiff)
{
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes)) {
        return false;
    }
    return std::any_of(extraTypes, extraTypes + extraCount,
                       [](uint16_t type) { return type == EXTRASAMPLE_ASSOCALPHA || type == EXTRASAMPLE_UNASSALPHA; });
}

}  // namespace

bool gxDecodeTIFF(const unsigned char* data, size_t length, const GXImageLimits& limits, GXDecodedBitmap& bitmap)
{
    // libtiff prints its complaints to stderr unless told otherwise.
    TIFFSetErrorHandler(keepComplaint);
    TIFFSetWarningHandler(ignoreWarning);
    lastComplaint().clear();
    MemoryFile file{data, static_cast<toff_t>(length), 0};
    TIFF* tiff = TIFFClientOpen("memory", "rm", &file, readMemory, writeNothing, seekMemory, closeNothing, memorySize,
                                mapNothing, unmapNothing);
    if (!tiff) {
        return fail(bitmap, "broken TIFF data");
    }
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (!gxCheckImageSize(width, height, limits, bitmap.failure)) {
        TIFFClose(tiff);
        return false;
    }
    char message[1024];
    if (!TIFFRGBAImageOK(tiff, message)) {
        TIFFClose(tiff);
        bitmap.failure = message;
        return false;
    }
    auto pixels = gxAllocateRGBA(width, height, bitmap.failure);
    if (!pixels) {
        TIFFClose(tiff);
        return false;
    }
    // The RGBA reader hands back each pixel as a word with red in its lowest
    // byte, which on this little-endian host is R, G, B, A in memory, and
    // with colours multiplied by alpha whether the file stored them so or not.
    bool decoded = TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t*>(pixels.get()),
                                             ORIENTATION_TOPLEFT, 1);
    bool hasAlpha = decoded && sourceHasAlpha(tiff);
    TIFFClose(tiff);
    if (!decoded) {
        return fail(bitmap, "broken TIFF data");
    }
    bitmap.width = width;
    bitmap.height = height;
    bitmap.sourceHasAlpha = hasAlpha;
    bitmap.pixels = std::move(pixels);
    return true;
}

}  // namespace gx
