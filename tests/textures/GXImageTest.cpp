#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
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
    const unsigned char* p = image.getData() + (y * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The generated quadrants picture: top left red, top right green, bottom left
// blue, bottom right white; its translucent version has alphas 128, 255, 0, 64.
struct DecodeCase {
    const char* file;
    GXImage::EImageFormat format;
    bool premultiplied;
    Pixel topLeft, topRight, bottomLeft, bottomRight;
    int tolerance;
};

class ImageDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ImageDecodeTest, DecodesToRGBAWithTheSourcesAlphaConvention)
{
    const DecodeCase& c = GetParam();
    std::vector<unsigned char> bytes = readResource(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    GXImage image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), c.format));
    EXPECT_EQ(image.getWidth(), 8);
    EXPECT_EQ(image.getHeight(), 8);
    EXPECT_EQ(image.getBitsPerComponent(), 8);
    EXPECT_EQ(image.getDataLen(), 64);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_EQ(image.isPremultipliedAlpha(), c.premultiplied);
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
    EXPECT_EQ(image.getDataLen(), 200);
}

TEST(ImageTest, RefusesWhatCannotBeAnImage)
{
    std::vector<unsigned char> pixels(16, 0);
    std::vector<unsigned char> png = readResource("images/quadrants_alpha.png");
    std::vector<unsigned char> truncatedPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<unsigned char> jpeg = readResource("images/quadrants.jpg");
    std::vector<unsigned char> truncatedJpeg(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
    std::vector<unsigned char> webp = readResource("images/quadrants.webp");
    std::vector<unsigned char> truncatedWebp(webp.begin(), webp.begin() + static_cast<long>(webp.size() - 8));
    const unsigned char garbage[] = "not an image at all";
    struct Case {
        const char* what;
        const void* data;
        long length;
        GXImage::EImageFormat format;
        int width, height;
    };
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
        EXPECT_EQ(image.getData(), nullptr) << c.what;
    }
}

}  // namespace
