#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "engine/platform/GXGL.h"

namespace gx::test {

// Every test that draws, draws for real: Mesa's GL ES 2 through EGL, without a
// window, into a framebuffer object of the size the test asks for.

// Makes the test program's GL context current, creating it on the first call
// (a surfaceless EGL display where Mesa offers one, else the default display
// with a small pbuffer). Returns false, with the reason in pszWhy, when EGL
// cannot give a GL ES 2 context.
bool gxTestMakeGLContextCurrent(std::string* pszWhy = nullptr);

struct GXTestPixel {
    uint8_t r, g, b, a;
    bool operator==(const GXTestPixel& other) const;
};
std::ostream& operator<<(std::ostream& out, const GXTestPixel& pixel);

constexpr GXTestPixel kBlack{0, 0, 0, 255};
constexpr GXTestPixel kRed{255, 0, 0, 255};
constexpr GXTestPixel kGreen{0, 255, 0, 255};
constexpr GXTestPixel kBlue{0, 0, 255, 255};
constexpr GXTestPixel kWhite{255, 255, 255, 255};

// One row of a pixel table: what a person should see at (x, y).
struct PixelCase {
    const char* what;
    int x, y;
    GXTestPixel expected;
};

// A colour renderbuffer (RGBA 8888, with a packed depth-stencil buffer where the
// driver offers one) bound as the draw target for as long as the object lives,
// with the viewport covering it. Pixel coordinates follow GL: (0, 0) is the
// bottom-left pixel, y grows upwards, as in the engine's design coordinates.
class GXTestFramebuffer {
public:
    GXTestFramebuffer(int width, int height);
    ~GXTestFramebuffer();
    GXTestFramebuffer(const GXTestFramebuffer&) = delete;
    GXTestFramebuffer& operator=(const GXTestFramebuffer&) = delete;

    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }

    void clear(GXTestPixel colour = {0, 0, 0, 0});
    // Runs drawFrame n times, each into a cleared framebuffer, and waits for GL to finish.
    void drawFrames(int n, const std::function<void()>& drawFrame);
    GXTestPixel readPixel(int x, int y) const;
    // Passes when every channel of the pixel is within tolerance of the
    // expected one. A failure writes the framebuffer as a PNG into
    // $GX_TEST_OUTPUT (or /tmp), named after the test, and says where.
    ::testing::AssertionResult pixelNear(int x, int y, GXTestPixel expected, int tolerance = 2) const;
    // Writes the framebuffer, top row first as people look at it.
    bool writePNG(const std::string& path) const;

private:
    int m_nWidth;
    int m_nHeight;
    GLuint m_uFramebuffer = 0;
    GLuint m_uColorBuffer = 0;
    GLuint m_uDepthStencilBuffer = 0;
    // What was bound before, given back when the picture is done, so a
    // host drawing into a framebuffer of its own goes on drawing there.
    GLint m_nPreviousFramebuffer = 0;
    GLint m_aPreviousViewport[4] = {0, 0, 0, 0};
    GLfloat m_aPreviousClearColor[4] = {0, 0, 0, 0};
};

// Loads a projection that maps the pixel coordinates of a framebuffer of
// that size, (0, 0) at the bottom left, and an identity model-view.
void gxTestLoadPixelProjection(int width, int height);

// Fixture for tests that draw: fails the test at once when there is no context.
class GXGLTest : public ::testing::Test {
protected:
    void SetUp() override;
};

}  // namespace gx::test
