#include "engine/platform/linux/gxPNGWriter.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/platform/GXCommon.h"

namespace gx {

bool gxWriteRGBAToPNG(const std::string& path, const std::vector<uint8_t>& pixels, int nWidth, int nHeight)
{
    const size_t rowBytes = static_cast<size_t>(nWidth) * 4;
    if (nWidth <= 0 || nHeight <= 0 || pixels.size() < rowBytes * static_cast<size_t>(nHeight)) {
        gxLog("gx: no picture to write to %s", path.c_str());
        return false;
    }
    // Only a regular file is replaced: a pipe put in its place would hold
    // the program until a reader came, and a device is no picture.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat target;
    if (fd >= 0 && (::fstat(fd, &target) != 0 || !S_ISREG(target.st_mode))) {
        ::close(fd);
        gxLog("gx: cannot write %s: it is not a regular file", path.c_str());
        return false;
    }
    if (fd >= 0 && (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0)) {
        ::close(fd);
        gxLog("gx: cannot write %s", path.c_str());
        return false;
    }
    if (fd < 0) {
        // A pipe without a reader ends here too, at once.
        gxLog("gx: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(::fdopen(fd, "wb"), std::fclose);
    if (!file) {
        ::close(fd);
        gxLog("gx: cannot write %s", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        gxLog("gx: cannot write %s", path.c_str());
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(nWidth), static_cast<png_uint_32>(nHeight), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The game's frames are flat colours and soft gradients, which deflate
    // well unfiltered. The library's default tries every row filter on every
    // row and deflates harder: a 960 by 640 frame took 70 ms that way against
    // 8 ms this way, for a file a tenth to a half larger. The screenshot of a
    // headless run is written on every start, so that time was the start's.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int row = 0; row < nHeight; ++row) {
        png_write_row(png, pixels.data() + static_cast<size_t>(row) * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A full disk shows only when the buffered rows reach it.
    if (std::fflush(file.get()) != 0) {
        gxLog("gx: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace gx
