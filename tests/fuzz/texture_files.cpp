// Feeds arbitrary bytes to every loader of texture files: the image decoders
// (the platform's, which goes by the bytes, and WebP), both PVR header
// parsers, the GXZ reader, the in-memory inflate and the gzip file reader.
// Whatever the bytes say, a level the PVR parser accepts lies inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "engine/platform/GXImage.h"
#include "engine/support/zip_support/ZipUtils.h"
#include "engine/textures/GXTexturePVR.h"

// A header may announce an image of any size up to 65535 by 65535: such an
// allocation fails here, as it may on any machine, and the decoder must cope.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=256";
}

namespace {

class PVRLevels : public gx::GXTexturePVR {
public:
    void checkInside(const uint8_t* data, size_t size) const
    {
        for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i) {
            const unsigned char* begin = m_asMipmaps[i].address;
            if (begin < data || begin + m_asMipmaps[i].len > data + size) {
                std::abort();
            }
        }
    }
};

void decodeImage(const uint8_t* data, size_t size, gx::GXImage::EImageFormat format)
{
    gx::GXImage image;
    if (image.initWithImageData(data, static_cast<long>(size), format) &&
        (image.getWidth() == 0 || image.getHeight() == 0 || !image.getData())) {
        std::abort();
    }
}

void parsePVR(const uint8_t* data, size_t size)
{
    for (bool version3 : {false, true}) {
        PVRLevels pvr;
        bool parsed = version3 ? pvr.unpackPVRv3Data(data, static_cast<unsigned int>(size))
                               : pvr.unpackPVRv2Data(data, static_cast<unsigned int>(size));
        if (parsed) {
            pvr.checkInside(data, size);
        }
    }
}

void inflate(const uint8_t* data, size_t size)
{
    unsigned char* out = nullptr;
    int length = gx::ZipUtils::gxInflateGXZData(data, size, &out);
    if ((length < 0) != (out == nullptr)) {
        std::abort();
    }
    std::free(out);
    out = nullptr;
    length = gx::ZipUtils::gxInflateMemoryWithHint(data, static_cast<unsigned int>(size), &out, 64);
    if ((length == 0) != (out == nullptr)) {
        std::abort();
    }
    std::free(out);
}

// Each read starts with a 512 KB buffer: only bytes that begin like gzip
// are worth the time.
void readGzipFile(const uint8_t* data, size_t size)
{
    if (size < 2 || data[0] != 0x1F || data[1] != 0x8B) {
        return;
    }
    static const int fd = memfd_create("gzip", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    unsigned char* out = nullptr;
    if (gx::ZipUtils::gxInflateGZipFile(path.c_str(), &out) >= 0) {
        std::free(out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    decodeImage(data, size, gx::GXImage::kFmtPng);
    decodeImage(data, size, gx::GXImage::kFmtWebp);
    parsePVR(data, size);
    inflate(data, size);
    readGzipFile(data, size);
    return 0;
}
