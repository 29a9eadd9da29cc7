// Files that claim much and hold little: each is refused with the reason on
// a log line, before it has taken more than a little memory.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/GXImage.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/harness/GXCompressedFiles.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXPeakAllocation.h"
#include "tests/harness/GXTempDir.h"
#include "tests/textures/TextureTestSupport.h"

namespace gx {
namespace {

using test::Bytes;

constexpr size_t kMegabyte = 1024 * 1024;

void putBigEndian(Bytes& bytes, size_t offset, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
    }
}

void putLittleEndian(Bytes& bytes, size_t offset, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// Where the two-byte marker FF code first appears.
size_t markerAt(const Bytes& jpeg, unsigned char code)
{
    for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code) {
            return i;
        }
    }
    return jpeg.size();
}

// The generated JPEG's header and scan header declaring another size, then
// an end-of-image marker where the scan's data should be.
Bytes jpegDeclaring(uint32_t width, uint32_t height)
{
    Bytes jpeg = test::readResource("images/quadrants.jpg");
    const size_t frame = markerAt(jpeg, 0xC0);
    putBigEndian(jpeg, frame + 5, height, 2);
    putBigEndian(jpeg, frame + 7, width, 2);
    const size_t scan = markerAt(jpeg, 0xDA);
    const size_t scanData = scan + 2 + ((jpeg[scan + 2] << 8) | jpeg[scan + 3]);
    jpeg.resize(scanData);
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// The generated JPEG cut in the middle of its scan, with the end marker put back.
Bytes jpegCutInItsScan()
{
    Bytes jpeg = test::readResource("images/quadrants.jpg");
    const size_t scan = markerAt(jpeg, 0xDA);
    const size_t scanData = scan + 2 + ((jpeg[scan + 2] << 8) | jpeg[scan + 3]);
    jpeg.resize(scanData + (jpeg.size() - 2 - scanData) / 2);
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// The generated PNG with its header chunk saying another size, its checksum
// made right again so that the header itself reads as valid.
Bytes pngDeclaring(uint32_t width, uint32_t height)
{
    Bytes png = test::readResource("images/quadrants_alpha.png");
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    putBigEndian(png, 29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)), 4);
    return png;
}

// The generated lossless WebP with the largest size its header can say.
Bytes webpDeclaringItsLargest()
{
    Bytes webp = test::readResource("images/quadrants.webp");
    const uint32_t fields = webp[21] | webp[22] << 8 | webp[23] << 16 | static_cast<uint32_t>(webp[24]) << 24;
    putLittleEndian(webp, 21, (fields & 0xF0000000u) | 0x0FFFFFFFu, 4);
    return webp;
}

// A little-endian grey LZW TIFF of the given size with a few bytes of strip.
Bytes tiffDeclaring(uint32_t width, uint32_t height)
{
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    const uint32_t stripOffset = 8 + 2 + 9 * 12 + 4;
    const Entry entries[] = {
        {256, 4, width},       {257, 4, height}, {258, 3, 8},      {259, 3, 5},  {262, 3, 1},
        {273, 4, stripOffset}, {277, 3, 1},      {278, 4, height}, {279, 4, 16},
    };
    Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 9, 0};
    for (const Entry& e : entries) {
        Bytes entry(12, 0);
        putLittleEndian(entry, 0, e.tag, 2);
        putLittleEndian(entry, 2, e.type, 2);
        putLittleEndian(entry, 4, 1, 4);
        putLittleEndian(entry, 8, e.value, e.type == 3 ? 2 : 4);
        tiff.insert(tiff.end(), entry.begin(), entry.end());
    }
    tiff.insert(tiff.end(), {0, 0, 0, 0});
    tiff.insert(tiff.end(), 16, 0x80);
    return tiff;
}

// The generated 8 x 8 version 2 PVR followed by bytes its image cannot use.
Bytes pvrWithTrailing(size_t trailing)
{
    Bytes pvr = test::readResource("textures/quadrants_v2.pvr");
    pvr.resize(pvr.size() + trailing, 0);
    return pvr;
}

Bytes pvrHeaderOnly()
{
    Bytes pvr = pvrWithTrailing(0);
    pvr.resize(52);
    return pvr;
}

// A GXZ file whose header says it holds all of the content.
Bytes wrappedInGXZ(const Bytes& content)
{
    return test::gxz("GXZ!", 0, 1, static_cast<unsigned int>(content.size()), test::deflateWith(content, 15, 1));
}

class HostileFilesTest : public test::TextureGLTest {
protected:
    void TearDown() override
    {
        GXTextureCache::purgeSharedTextureCache();
        test::TextureGLTest::TearDown();
    }
    test::GXTempDir m_dir;
};

struct HostileCase {
    const char* name;
    Bytes (*make)();
    const char* reason;
};

// Each ends in null through the texture cache, with the reason logged once
// on a line that names the file, after taking under 100 MB at its peak.
TEST_F(HostileFilesTest, RefusedWithTheReasonBeforeTakingMemory)
{
    const HostileCase cases[] = {
        {"huge.jpg", [] { return jpegDeclaring(65500, 65500); }, "65500 x 65500"},
        {"large.jpg", [] { return jpegDeclaring(16000, 16000); }, "more than the budget"},
        {"cut.jpg", jpegCutInItsScan, "Corrupt JPEG data"},
        {"huge.png", [] { return pngDeclaring(20000, 20000); }, "20000 x 20000"},
        {"huge.tif", [] { return tiffDeclaring(65535, 65535); }, "65535 x 65535"},
        {"huge.webp", webpDeclaringItsLargest, "16384 x 16384"},
        {"empty.png", [] { return Bytes(); }, "the file is empty"},
        {"garbage.png", [] { return Bytes(100, 'x'); }, "not a PNG, JPEG, TIFF or WebP image"},
        {"header.pvr", pvrHeaderOnly, "holds no image data"},
        {"bomb.pvr.gz", [] { return test::deflateWith(pvrWithTrailing(16 * kMegabyte), 31, 1); },
         "more than its contents can need"},
        {"bomb.pvr.gxz", [] { return wrappedInGXZ(pvrWithTrailing(8 * kMegabyte)); },
         "more than the contents can need"},
    };
    for (const HostileCase& c : cases) {
        const Bytes bytes = c.make();
        const std::string path = m_dir.write(c.name, std::string(bytes.begin(), bytes.end()));
        test::GXLogCapture log;
        GXTexture2D* texture = nullptr;
        size_t peak = 0;
        {
            test::GXPeakAllocation measure;
            texture = GXTextureCache::sharedTextureCache()->addImage(path.c_str());
            peak = measure.peakBytes();
        }
        EXPECT_EQ(texture, nullptr) << c.name;
        EXPECT_LT(peak, 100 * kMegabyte) << c.name;
        const auto& lines = log.lines();
        const auto reasonLines =
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(c.reason) != l.npos; });
        EXPECT_EQ(reasonLines, 1) << c.name;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(path) != l.npos;
        })) << c.name;
    }
}

TEST_F(HostileFilesTest, AVersion3PVRWithoutLevelsIsRefused)
{
    Bytes v3 = test::readResource("textures/quadrants_v3.pvr");
    putLittleEndian(v3, 44, 0, 4);
    const std::string path = m_dir.write("nolevels.pvr", std::string(v3.begin(), v3.end()));
    test::GXLogCapture log;
    EXPECT_EQ(GXTextureCache::sharedTextureCache()->addImage(path.c_str()), nullptr);
    EXPECT_TRUE(log.contains("gx: TexturePVR: " + path + " holds no image data"));
}

// A caller that keeps memory low narrows the budget; what fits still decodes.
TEST_F(HostileFilesTest, TheCallersPixelBudgetBindsEveryDecoder)
{
    const std::pair<const char*, GXImage::EImageFormat> files[] = {
        {"images/quadrants.jpg", GXImage::kFmtJpg},
        {"images/quadrants_alpha.png", GXImage::kFmtPng},
        {"images/quadrants.tif", GXImage::kFmtTiff},
        {"images/quadrants.webp", GXImage::kFmtWebp},
    };
    for (const auto& [file, format] : files) {
        const Bytes bytes = test::readResource(file);
        GXImage narrow;
        narrow.setDecodeLimits(GXImage::kMaxImageSide, 63);
        EXPECT_FALSE(narrow.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), format)) << file;
        EXPECT_NE(narrow.getFailureReason().find("more than the budget of 63"), std::string::npos) << file;
        GXImage exact;
        exact.setDecodeLimits(8, 64);
        test::GXPeakAllocation measure;
        EXPECT_TRUE(exact.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), format)) << file;
        if (test::GXPeakAllocation::counts()) {
            EXPECT_GE(measure.peakBytes(), 8u * 8u * 4u) << file << ": the measure sees the pixels";
        }
        GXImage narrower;
        narrower.setDecodeLimits(7, 64);
        EXPECT_FALSE(narrower.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), format)) << file;
    }
}

}  // namespace
}  // namespace gx
