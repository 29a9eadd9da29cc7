/*
 * Checks two promises of the test GL harness. readPixel counts rows from the bottom of the
 * framebuffer, and a failed pixelNear check writes the framebuffer as a PNG whose path appears in
 * the failure message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/harness/GXTestGL.h"

namespace gx {
namespace {

class TestHarnessTest : public test::GXGLTest {};

TEST_F(TestHarnessTest, ReadsPixelsWithTheOriginAtTheBottomLeft)
{
    test::GXTestFramebuffer framebuffer(8, 4);
    framebuffer.clear({0, 0, 255, 255});
    glEnable(GL_SCISSOR_TEST);
    // The scissor limits the red clear to one row, so (0, 0) reads red only if row 0 is the bottom
    // one.
    glScissor(0, 0, 8, 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    EXPECT_EQ(framebuffer.readPixel(0, 0), (test::GXTestPixel{255, 0, 0, 255}));
    EXPECT_EQ(framebuffer.readPixel(7, 3), (test::GXTestPixel{0, 0, 255, 255}));
}

TEST_F(TestHarnessTest, AFailedPixelCheckWritesTheFramebufferAsPNG)
{
    test::GXTestFramebuffer framebuffer(4, 4);
    framebuffer.clear({0, 255, 0, 255});
    ::testing::AssertionResult result = framebuffer.pixelNear(1, 1, {255, 0, 0, 255});
    ASSERT_FALSE(result);

    const char* folder = std::getenv("GX_TEST_OUTPUT");
    // The file goes to GX_TEST_OUTPUT when that is set and not empty, otherwise to /tmp. It is
    // named after the suite and the test.
    std::filesystem::path path = std::filesystem::path(folder && *folder ? folder : "/tmp") /
                                 "TestHarnessTest.AFailedPixelCheckWritesTheFramebufferAsPNG.png";
    EXPECT_NE(std::string(result.message()).find(path.string()), std::string::npos) << result.message();
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof(signature));
    // A PNG file's eight-byte signature holds the letters PNG at bytes 1 to 3.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace gx
