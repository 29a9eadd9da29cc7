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
#include "tests/harness/GXPeakAllocation.h"

// Nothing these loaders do with 4 KB of input needs a quarter of a gigabyte:
// an allocation that large is a finding, not a failure to cope with.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=256";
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

// Decodes are held to a small budget so that each input is quick; what a
// decode takes at its peak must stay within a few times the pixels it hands
// back, or, when it fails, within a few times the budget: a header's promise
// is checked before its memory is taken.
constexpr unsigned int kMaxSide = 1024;
constexpr unsigned long long kMaxPixels = 256 * 1024;
constexpr size_t kPeakMultiple = 4;
constexpr size_t kPeakSlack = 2 * 1024 * 1024;

void decodeImage(const uint8_t* data, size_t size, gx::GXImage::EImageFormat format)
{
    gx::GXImage image;
    image.setDecodeLimits(kMaxSide, kMaxPixels);
    gx::test::GXPeakAllocation measure;
    const bool decoded = image.initWithImageData(data, static_cast<long>(size), format);
    const size_t peak = measure.peakBytes();
    if (decoded && (image.getWidth() == 0 || image.getHeight() == 0 || !image.getData())) {
        std::abort();
    }
    const size_t pixels = decoded ? static_cast<size_t>(image.getDataLen()) : kMaxPixels;
    if (peak > kPeakMultiple * pixels * 4 + kPeakSlack) {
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
