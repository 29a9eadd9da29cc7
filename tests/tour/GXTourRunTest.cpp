#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/GXImage.h"
#include "tests/harness/GXTestImageFile.h"

namespace gx {
namespace {

struct GXRunResult {
    int status = -1;
    std::string output;
};

// Runs the demo as `make run` does on a machine without a display.
GXRunResult runTourWithoutDisplay(const std::string& arguments, const std::string& tmpdir)
{
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR='" + tmpdir + "' '" GX_TOUR_PROGRAM "' " + arguments + " 2>&1";
    GXRunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe)) {
        result.output += buffer;
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class GXTourRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* output = std::getenv("GX_TEST_OUTPUT");
        m_folder = std::filesystem::path(output && *output ? output : "/tmp") / "gx-tour-run";
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }

    std::filesystem::path m_folder;
};

struct GXRGB {
    int r, g, b;
};

::testing::AssertionResult pixelNear(GXImage* image, int x, int y, GXRGB expected)
{
    const unsigned char* pixel = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    // The surface has 16-bit colour: 5 or 6 bits a channel.
    const int tolerance = 8;
    if (std::abs(pixel[0] - expected.r) <= tolerance && std::abs(pixel[1] - expected.g) <= tolerance &&
        std::abs(pixel[2] - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") from the top left is (" << int(pixel[0])
                                         << ", " << int(pixel[1]) << ", " << int(pixel[2]) << "), expected ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

TEST_F(GXTourRunTest, WithoutADisplayItRunsHeadlessAndItsScreenshotShowsTheNodeScene)
{
    const std::string screenshot = (m_folder / "tour.png").string();
    const GXRunResult run = runTourWithoutDisplay("--frames 30 --screenshot '" + screenshot + "'", m_folder.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("running headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(screenshot), std::string::npos) << "says where the screenshot is:\n" << run.output;

    GXImage* image = test::gxTestLoadImageFile(screenshot);
    ASSERT_NE(image, nullptr) << screenshot;
    EXPECT_EQ(image->getWidth(), 960);
    EXPECT_EQ(image->getHeight(), 640);
    // Design coordinates have y upwards; the picture's rows run downwards.
    const struct {
        const char* what;
        int x, y;
        GXRGB colour;
    } spots[] = {
        {"background", 50, 640 - 50, {20, 30, 70}},
        {"background right of the parent", 700, 640 - 320, {20, 30, 70}},
        {"parent's lower half", 480, 640 - 250, {240, 200, 40}},
        {"half-size child", 400, 640 - 400, {200, 40, 40}},
        {"parent beside the child at full size would be", 430, 640 - 400, {240, 200, 40}},
        {"spinner's centre", 530, 640 - 390, {40, 170, 80}},
    };
    for (const auto& spot : spots) {
        EXPECT_TRUE(pixelNear(image, spot.x, spot.y, spot.colour)) << spot.what;
    }
    image->release();
}

TEST_F(GXTourRunTest, AHeadlessRunWithoutOptionsWritesItsScreenshotToTheTemporaryFolder)
{
    const GXRunResult run = runTourWithoutDisplay("--headless --frames 2", m_folder.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string screenshot = (m_folder / "gx-tour-last-frame.png").string();
    EXPECT_TRUE(std::filesystem::exists(screenshot)) << run.output;
    EXPECT_NE(run.output.find(screenshot), std::string::npos) << run.output;
}

TEST_F(GXTourRunTest, BadOptionsStopItWithTheUsage)
{
    for (const char* arguments : {"--frames many", "--colour red"}) {
        const GXRunResult run = runTourWithoutDisplay(arguments, m_folder.string());
        EXPECT_EQ(run.status, 2) << arguments << "\n" << run.output;
        EXPECT_NE(run.output.find("usage: gx-tour"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace gx
