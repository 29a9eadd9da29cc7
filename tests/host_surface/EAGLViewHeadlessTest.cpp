/*
 * Checks the headless EAGLView. It tests that the view is made with the colour, depth and stencil
 * formats asked for, that pixel format names convert to GL formats, and that the last frame is
 * read back top row first only when asked. It also tests that a multisampled frame is resolved
 * when presented and that view points scale to surface pixels. Each test runs inside its own
 * autorelease pool, pushed in SetUp and popped in TearDown, so objects autoreleased during a test
 * go when that test ends.
 */
#include <gtest/gtest.h>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXESRenderer.h"

namespace gx {
namespace {

// Each test makes its own headless surface inside an autorelease pool of its own.
class EAGLViewHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { GXAutoreleasePoolManager::sharedManager()->pushPool(); }
    void TearDown() override { GXAutoreleasePoolManager::sharedManager()->popPool(); }

    // Reads one GL integer for the bound framebuffer. Starting at 0 means a query that writes
    // nothing reads as 0.
    static GLint framebufferBits(GLenum name)
    {
        GLint bits = 0;
        glGetIntegerv(name, &bits);
        return bits;
    }
};

TEST_F(EAGLViewHeadlessTest, TheSurfaceHasTheFormatsItWasAskedFor)
{
    // RGB565 gives 5 and 6 bits and no alpha. A depth format of 0 gives neither depth nor stencil.
    // DEPTH_COMPONENT16 gives 16 depth bits and no stencil.
    const struct {
        const char* pixelFormat;
        GLenum depthFormat;
        GLint red, green, alpha, depth, stencil;
    } cases[] = {
        {kEAGLColorFormatRGB565, GL_DEPTH24_STENCIL8_OES, 5, 6, 0, 24, 8},
        {kEAGLColorFormatRGBA8, 0, 8, 8, 8, 0, 0},
        {kEAGLColorFormatRGBA8, GL_DEPTH_COMPONENT16, 8, 8, 8, 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pixelFormat << " depth 0x" << std::hex << c.depthFormat);
        EAGLView* view =
            EAGLView::viewWithFrame(GXRect(0, 0, 320, 200), GXSurfaceKind::kHeadless, c.pixelFormat, c.depthFormat);
        ASSERT_NE(view, nullptr);
        // Each new view becomes the shared view.
        EXPECT_EQ(EAGLView::sharedEGLView(), view);
        EXPECT_EQ(view->getWidth(), 320);
        EXPECT_EQ(view->getHeight(), 200);
        EXPECT_EQ(view->surfaceSize().width, 320);
        EXPECT_EQ(view->surfaceSize().height, 200);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(framebufferBits(GL_RED_BITS), c.red);
        EXPECT_EQ(framebufferBits(GL_GREEN_BITS), c.green);
        EXPECT_EQ(framebufferBits(GL_ALPHA_BITS), c.alpha);
        EXPECT_EQ(framebufferBits(GL_DEPTH_BITS), c.depth);
        EXPECT_EQ(framebufferBits(GL_STENCIL_BITS), c.stencil);
        // The renderer has a depth buffer exactly when a depth format was given.
        EXPECT_EQ(view->renderer()->depthBuffer() != 0, c.depthFormat != 0) << "a depth buffer only when asked for";
    }
}

TEST_F(EAGLViewHeadlessTest, PixelFormatNamesConvertToGLFormats)
{
    EXPECT_EQ(EAGLView::convertPixelFormat("EAGLColorFormat565"), GLenum(GL_RGB565));
    EXPECT_EQ(EAGLView::convertPixelFormat("EAGLColorFormatRGBA8"), GLenum(GL_RGBA8_OES));
    // Any name it does not know falls back to RGBA8.
    EXPECT_EQ(EAGLView::convertPixelFormat("anything else"), GLenum(GL_RGBA8_OES));
}

TEST_F(EAGLViewHeadlessTest, TheKeptFrameIsWhatWasDrawnTopRowFirst)
{
    EAGLView* view = EAGLView::viewWithFrame(GXRect(0, 0, 64, 32), GXSurfaceKind::kHeadless, kEAGLColorFormatRGBA8,
                                             GL_DEPTH24_STENCIL8_OES);
    ASSERT_NE(view, nullptr);
    // Before setKeepLastFrame, presenting a frame keeps no pixels.
    view->swapBuffers();
    EXPECT_TRUE(view->lastFrame().empty()) << "frames are read back only when asked";

    view->setKeepLastFrame(true);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The bottom rows of the surface (GL's first rows) are red.
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows up from the bottom, so this clears the bottom eight rows of the 32.
    glScissor(0, 0, 64, 8);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    view->swapBuffers();

    ASSERT_EQ(view->lastFrameWidth(), 64);
    ASSERT_EQ(view->lastFrameHeight(), 32);
    const auto& pixels = view->lastFrame();
    ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
    // The kept frame is packed RGBA, 4 bytes per pixel, with row 0 at the top. pixelAt(10, 31) is
    // therefore byte (31 * 64 + 10) * 4, in the bottom row that GL cleared red.
    auto pixelAt = [&](int x, int row) { return &pixels[(static_cast<size_t>(row) * 64 + x) * 4]; };
    EXPECT_EQ(pixelAt(10, 0)[2], 255) << "top row blue";
    EXPECT_EQ(pixelAt(10, 0)[0], 0);
    EXPECT_EQ(pixelAt(10, 31)[0], 255) << "bottom row red";
    EXPECT_EQ(pixelAt(10, 31)[2], 0);
}

TEST_F(EAGLViewHeadlessTest, MultisamplingUsesAtMostTheDevicesSamplesAndResolvesAtPresent)
{
    // Asks for 1024 samples, more than a device offers, so the renderer must fall back to the
    // device's maximum.
    EAGLView* view = EAGLView::viewWithFrame(GXRect(0, 0, 32, 32), GXSurfaceKind::kHeadless, kEAGLColorFormatRGBA8,
                                             GL_DEPTH24_STENCIL8_OES, false, true, 1024);
    ASSERT_NE(view, nullptr);
    if (!view->multiSampling()) {
        GTEST_SKIP() << "this driver has no multisampled renderbuffers";
    }
    GLint maxSamples = 0;
    glGetIntegerv(0x8D57 /* GL_MAX_SAMPLES */, &maxSamples);
    EXPECT_EQ(view->renderer()->samplesToUse(), static_cast<unsigned>(maxSamples));
    EXPECT_NE(view->renderer()->msaaFrameBuffer(), 0u);

    view->setKeepLastFrame(true);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    view->swapBuffers();
    ASSERT_FALSE(view->lastFrame().empty());
    // Byte 1 is the green channel of the first pixel, read after the multisampled buffer was
    // resolved.
    EXPECT_EQ(view->lastFrame()[1], 255) << "the resolved frame is green";
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // After presenting, the multisampled framebuffer is bound again, so the next frame draws into
    // it.
    EXPECT_EQ(static_cast<GLuint>(bound), view->renderer()->msaaFrameBuffer()) << "the next frame draws multisampled";
}

TEST_F(EAGLViewHeadlessTest, ViewPointsMapOntoSurfacePixels)
{
    EAGLView* view = EAGLView::viewWithFrame(GXRect(0, 0, 568, 320), GXSurfaceKind::kHeadless);
    ASSERT_NE(view, nullptr);
    // A scale of 2 doubles everything: 568 by 320 points become 1136 by 640 pixels, the point (10,
    // 20) becomes (20, 40), and a 100 by 50 rect becomes 200 by 100.
    view->setContentScaleFactor(2.0f);
    EXPECT_EQ(view->getWidth(), 1136);
    EXPECT_EQ(view->getHeight(), 640);
    EXPECT_EQ(view->surfaceSize().width, 1136);
    const GXPoint point = view->convertPointFromViewToSurface(GXPoint(10, 20));
    EXPECT_FLOAT_EQ(point.x, 20);
    EXPECT_FLOAT_EQ(point.y, 40);
    const GXRect rect = view->convertRectFromViewToSurface(GXRect(10, 20, 100, 50));
    EXPECT_FLOAT_EQ(rect.size.width, 200);
    EXPECT_FLOAT_EQ(rect.size.height, 100);
}

}  // namespace
}  // namespace gx
