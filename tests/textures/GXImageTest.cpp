/*
 * Tests that GXImage decodes PNG, JPEG, TIFF, WebP and raw pixels to 8-bit RGBA, and that it
 * refuses data that cannot be an image. A parameterised suite decodes generated 8 by 8 quadrant
 * pictures and checks their size, their alpha convention and one pixel inside each quadrant.
 * makePNG builds small PNGs in every colour type. Their GXImage output is then compared with
 * libpng's simplified reader, premultiplied wherever the source has alpha. A PNG whose zlib
 * checksum has been spoilt must be refused even though all of its chunk CRCs are correct.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/GXImage.h"
#include "tests/harness/GXResources.h"
#include "tests/textures/TextureTestSupport.h"

using namespace gx;

namespace {

using test::readResource;

using Pixel = std::array<int, 4>;

Pixel pixelAt(GXImage& image, int x, int y)
{
    // Assumes tightly packed 4-byte RGBA rows. For example, (6, 1) in an 8-wide image starts at
    // byte (1 * 8 + 6) * 4 = 56.
    const unsigned char* p = image.getData() + (y * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The generated quadrants picture: top left red, top right green, bottom left
// blue, bottom right white; its translucent version has alphas 128, 255, 0, 64.
struct DecodeCase {
    const char* file;
    GXImage::EImageFormat format;
    // Whether the decoder should report its colours as already multiplied by alpha.
    bool premultiplied;
    Pixel topLeft, topRight, bottomLeft, bottomRight;
    // The largest difference allowed per channel: 12 for lossy JPEG and 1 for TIFF, where
    // premultiplication can round differently.
    int tolerance;
};

class ImageDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ImageDecodeTest, DecodesToRGBAWithTheSourcesAlphaConvention)
{
    const DecodeCase& c = GetParam();
    std::vector<unsigned char> bytes = readResource(c.file);
    // Stops at once if the resource is missing, rather than reporting a decode failure.
    ASSERT_FALSE(bytes.empty()) << c.file;
    GXImage image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), c.format));
    EXPECT_EQ(image.getWidth(), 8);
    EXPECT_EQ(image.getHeight(), 8);
    EXPECT_EQ(image.getBitsPerComponent(), 8);
    // The length counts pixels, not bytes: 8 * 8 = 64.
    EXPECT_EQ(image.getDataLen(), 64);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_EQ(image.isPremultipliedAlpha(), c.premultiplied);
    // Each sampled point lies one pixel inside its 4 by 4 quadrant, so JPEG blurring across
    // quadrant borders does not reach it.
    const std::pair<Pixel, Pixel> checks[] = {
        {pixelAt(image, 1, 1), c.topLeft},
        {pixelAt(image, 6, 1), c.topRight},
        {pixelAt(image, 1, 6), c.bottomLeft},
        {pixelAt(image, 6, 6), c.bottomRight},
    };
    for (const auto& [actual, expected] : checks) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(actual[i], expected[i], c.tolerance) << c.file << " channel " << i;
        }
    }
}

// Premultiplied sources give red at alpha 128 as 128, 0, 0, 128, and blue at alpha 0 as all zeros.
// WebP keeps straight alpha, so it reports 255, 0, 0, 128 and 0, 0, 255, 0 for the same pixels.
INSTANTIATE_TEST_SUITE_P(GeneratedImages, ImageDecodeTest,
                         ::testing::Values(DecodeCase{"images/quadrants_alpha.png",
                                                      GXImage::kFmtPng,
                                                      true,
                                                      {128, 0, 0, 128},
                                                      {0, 255, 0, 255},
                                                      {0, 0, 0, 0},
                                                      {64, 64, 64, 64},
                                                      0},
                                           DecodeCase{"images/quadrants_opaque.png",
                                                      GXImage::kFmtPng,
                                                      false,
                                                      {255, 0, 0, 255},
                                                      {0, 255, 0, 255},
                                                      {0, 0, 255, 255},
                                                      {255, 255, 255, 255},
                                                      0},
                                           DecodeCase{"images/quadrants.jpg",
                                                      GXImage::kFmtJpg,
                                                      false,
                                                      {255, 0, 0, 255},
                                                      {0, 255, 0, 255},
                                                      {0, 0, 255, 255},
                                                      {255, 255, 255, 255},
                                                      12},
                                           DecodeCase{"images/quadrants.tif",
                                                      GXImage::kFmtTiff,
                                                      true,
                                                      {128, 0, 0, 128},
                                                      {0, 255, 0, 255},
                                                      {0, 0, 0, 0},
                                                      {64, 64, 64, 64},
                                                      1},
                                           DecodeCase{"images/quadrants.webp",
                                                      GXImage::kFmtWebp,
                                                      false,
                                                      {255, 0, 0, 128},
                                                      {0, 255, 0, 255},
                                                      {0, 0, 255, 0},
                                                      {255, 255, 255, 64},
                                                      0},
                                           // The decoder goes by the bytes, not by the code it is given.
                                           DecodeCase{"images/quadrants_alpha.png",
                                                      GXImage::kFmtJpg,
                                                      true,
                                                      {128, 0, 0, 128},
                                                      {0, 255, 0, 255},
                                                      {0, 0, 0, 0},
                                                      {64, 64, 64, 64},
                                                      0}));

TEST(ImageTest, RawPixelsAreCopiedAsStraightAlpha)
{
    const unsigned char pixels[2 * 1 * 4] = {1, 2, 3, 4, 5, 6, 7, 8};
    GXImage image;
    // The trailing arguments are the width, the height and 8 bits per component, which raw data
    // needs because it has no header.
    ASSERT_TRUE(image.initWithImageData(pixels, sizeof pixels, GXImage::kFmtRawData, 2, 1, 8));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 1);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_EQ(std::memcmp(image.getData(), pixels, sizeof pixels), 0);
}

TEST(ImageTest, DataLenCountsPixels)
{
    std::vector<unsigned char> pixels(10 * 20 * 4, 7);
    GXImage image;
    ASSERT_TRUE(
        image.initWithImageData(pixels.data(), static_cast<long>(pixels.size()), GXImage::kFmtRawData, 10, 20, 8));
    // 10 * 20 = 200 pixels, although the buffer holds 800 bytes.
    EXPECT_EQ(image.getDataLen(), 200);
}

TEST(ImageTest, RefusesWhatCannotBeAnImage)
{
    std::vector<unsigned char> pixels(16, 0);
    std::vector<unsigned char> png = readResource("images/quadrants_alpha.png");
    // Each truncated file keeps its header, so the failure has to come from the missing body.
    std::vector<unsigned char> truncatedPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<unsigned char> jpeg = readResource("images/quadrants.jpg");
    std::vector<unsigned char> truncatedJpeg(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
    std::vector<unsigned char> webp = readResource("images/quadrants.webp");
    // Cutting only the last 8 bytes leaves most of the WebP data in place.
    std::vector<unsigned char> truncatedWebp(webp.begin(), webp.begin() + static_cast<long>(webp.size() - 8));
    const unsigned char garbage[] = "not an image at all";
    struct Case {
        const char* what;
        const void* data;
        long length;
        GXImage::EImageFormat format;
        int width, height;
    };
    // A raw 2 by 2 image needs 16 bytes, so 15 is one byte short. A width of 65536 is refused by
    // its size even though 16 bytes are supplied.
    const Case cases[] = {
        {"null data", nullptr, 16, GXImage::kFmtPng, 0, 0},
        {"empty data", pixels.data(), 0, GXImage::kFmtPng, 0, 0},
        {"raw with width 0", pixels.data(), 16, GXImage::kFmtRawData, 0, 1},
        {"raw shorter than its size", pixels.data(), 15, GXImage::kFmtRawData, 2, 2},
        {"raw wider than 65535", pixels.data(), 16, GXImage::kFmtRawData, 65536, 1},
        {"unknown bytes", garbage, sizeof garbage, GXImage::kFmtUnKnown, 0, 0},
        {"truncated PNG", truncatedPng.data(), static_cast<long>(truncatedPng.size()), GXImage::kFmtPng, 0, 0},
        {"truncated JPEG", truncatedJpeg.data(), static_cast<long>(truncatedJpeg.size()), GXImage::kFmtJpg, 0, 0},
        {"truncated WebP", truncatedWebp.data(), static_cast<long>(truncatedWebp.size()), GXImage::kFmtWebp, 0, 0},
        {"PNG bytes as WebP", png.data(), static_cast<long>(png.size()), GXImage::kFmtWebp, 0, 0},
    };
    for (const Case& c : cases) {
        GXImage image;
        EXPECT_FALSE(image.initWithImageData(c.data, c.length, c.format, c.width, c.height, 8)) << c.what;
        // A failed init must leave no pixel buffer behind.
        EXPECT_EQ(image.getData(), nullptr) << c.what;
    }
}

// A PNG of 5 by 3 pixels of varied bytes, in the given form, with extra
// chunks before its data; a bad checksum spoils only the one over the
// inflated data (every chunk's own CRC stays right).
std::vector<unsigned char> makePNG(int colourType, int depth,
                                   const std::vector<std::pair<std::string, std::string>>& extra,
                                   bool badChecksum = false)
{
    // Indexed by PNG colour type: grey 1, RGB 3, palette 1, grey and alpha 2, RGBA 4. Types 1 and
    // 5 do not exist, so they get 0.
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const int width = 5;
    const int height = 3;
    // For example, RGB at depth 8 gives 5 * 3 = 15 bytes, and RGBA at depth 16 gives 5 * 4 * 2 =
    // 40.
    const size_t rowBytes = static_cast<size_t>(width) * channels[colourType] * depth / 8;
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter byte. With three rows, y % 5 gives filter types 0, 1 and
        // 2.
        raw += static_cast<char>(y % 5);
        for (size_t x = 0; x < rowBytes; ++x) {
            // Palette indices stay in 0 to 2, within the three entries of the nine-byte PLTE used
            // below.
            raw += static_cast<char>(colourType == PNG_COLOR_TYPE_PALETTE ? (x + y) % 3 : (x * 37 + y * 91 + 11) % 256);
        }
    }
    std::vector<unsigned char> packed(compressBound(raw.size()));
    uLongf packedSize = packed.size();
    // compress writes a zlib stream, which ends with the checksum of the inflated data.
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    if (badChecksum) {
        // Flipping the last byte of the stream spoils that checksum. The IDAT CRC is computed
        // afterwards, so the chunk itself still reads as valid.
        packed[packedSize - 1] ^= 0x5a;
    }
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto put32 = [&png](unsigned long value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<unsigned char>(value >> shift));
        }
    };
    // Each chunk is its big-endian length, then its name and data, then a CRC over the name and
    // data together.
    auto add = [&](const std::string& name, const std::string& data) {
        const std::string both = name + data;
        put32(data.size());
        png.insert(png.end(), both.begin(), both.end());
        put32(crc32(0, reinterpret_cast<const Bytef*>(both.data()), static_cast<uInt>(both.size())));
    };
    // Width 5 and height 3 as big-endian 32-bit values, then depth and colour type. The
    // compression, filter and interlace methods are all 0.
    add("IHDR", std::string("\0\0\0\5\0\0\0\3", 8) + static_cast<char>(depth) + static_cast<char>(colourType) +
                    std::string(3, '\0'));
    for (const auto& [name, data] : extra) {
        add(name, data);
    }
    add("IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    add("IEND", "");
    return png;
}

// The game's own pictures (8-bit RGB and RGBA in sRGB) are read straight from
// their rows; every form must still come out as the library's general reader
// gives it, premultiplied where the source has alpha.
TEST(ImageTest, EveryPNGFormDecodesAsTheLibrarysGeneralReaderGivesIt)
{
    const std::string gammaOne("\0\x01\x86\xa0", 4);
    const std::string gammaSRGB("\0\0\xb1\x8f", 4);
    struct Case {
        const char* what;
        int colourType, depth;
        std::vector<std::pair<std::string, std::string>> extra;
    };
    // The tRNS payload holds three 16-bit samples naming one RGB colour as transparent, which
    // gives an RGB source an alpha channel.
    const Case cases[] = {
        {"RGB", PNG_COLOR_TYPE_RGB, 8, {}},
        {"RGBA in sRGB", PNG_COLOR_TYPE_RGBA, 8, {{"sRGB", std::string(1, '\0')}}},
        {"RGB with sRGB's gamma", PNG_COLOR_TYPE_RGB, 8, {{"gAMA", gammaSRGB}}},
        {"RGB with a linear gamma", PNG_COLOR_TYPE_RGB, 8, {{"gAMA", gammaOne}}},
        {"RGBA with a linear gamma", PNG_COLOR_TYPE_RGBA, 8, {{"gAMA", gammaOne}}},
        {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, {{"tRNS", std::string("\0\x0b\0\x30\0\x55", 6)}}},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, {{"PLTE", "abcdefghi"}}},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, {}},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {}},
        {"16-bit RGBA", PNG_COLOR_TYPE_RGBA, 16, {}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> png = makePNG(c.colourType, c.depth, c.extra);
        png_image reference;
        // The simplified libpng API needs a zeroed struct with its version set before begin_read.
        std::memset(&reference, 0, sizeof reference);
        reference.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&reference, png.data(), png.size())) << c.what;
        // Whether the source has alpha is noted before format is overwritten with RGBA below.
        const bool alpha = (reference.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        reference.format = PNG_FORMAT_RGBA;
        // With RGBA output this comes to 5 * 3 * 4 = 60 bytes.
        std::vector<unsigned char> expected(PNG_IMAGE_SIZE(reference));
        // A stride of 0 asks libpng for packed rows. There is no background colour and no colour
        // map.
        ASSERT_TRUE(png_image_finish_read(&reference, nullptr, expected.data(), 0, nullptr)) << c.what;
        if (alpha) {
            for (size_t i = 0; i < expected.size(); i += 4) {
                for (size_t k = 0; k < 3; ++k) {
                    // Premultiplies with rounding to nearest. For example, 200 at alpha 128 gives
                    // (25600 + 127) / 255 = 100.
                    expected[i + k] = static_cast<unsigned char>((expected[i + k] * expected[i + 3] + 127) / 255);
                }
            }
        }
        GXImage image;
        ASSERT_TRUE(image.initWithImageData(png.data(), static_cast<long>(png.size()), GXImage::kFmtPng)) << c.what;
        EXPECT_EQ(image.getWidth(), 5) << c.what;
        EXPECT_EQ(image.getHeight(), 3) << c.what;
        EXPECT_EQ(image.isPremultipliedAlpha(), alpha) << c.what;
        // Only the first 60 bytes are compared, which is the whole RGBA image.
        EXPECT_EQ(std::vector<unsigned char>(image.getData(), image.getData() + expected.size()), expected) << c.what;
    }
}

}  // namespace

// The game's own form, read the fast way, is still refused when the inflated
// data does not match its checksum.
TEST(ImageTest, APNGWhoseInflatedDataFailsItsChecksumIsRefused)
{
    // The sRGB chunk with intent 0 marks these PNGs as the game's own form, which GXImage reads
    // the fast way.
    const std::vector<std::pair<std::string, std::string>> srgb = {{"sRGB", std::string(1, '\0')}};
    for (int colourType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA}) {
        SCOPED_TRACE(colourType);
        const std::vector<unsigned char> good = makePNG(colourType, 8, srgb);
        const std::vector<unsigned char> bad = makePNG(colourType, 8, srgb, true);
        GXImage fine;
        EXPECT_TRUE(fine.initWithImageData(good.data(), static_cast<long>(good.size()), GXImage::kFmtPng));
        GXImage spoilt;
        // Only the zlib checksum differs from the good file, so this is the only check that can
        // reject it.
        EXPECT_FALSE(spoilt.initWithImageData(bad.data(), static_cast<long>(bad.size()), GXImage::kFmtPng));
    }
}
