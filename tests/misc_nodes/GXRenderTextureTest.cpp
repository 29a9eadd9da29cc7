/*
 * Checks that a render texture captures what is drawn between begin and end and shows it upright
 * on screen through its own sprite. The fixture's helpers build a 64 x 64 target filled with the
 * quadrants sprite. Later tests draw that target on screen, read it back with newGXImage, and save
 * and reload it as PNG. Other tests probe the GL state begin and end leave behind, the sizes
 * create refuses, a depth-stencil attachment, and drawing once the sprite is gone. Every pixel
 * check here asks for an exact colour, with y growing upward.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/GXConfiguration.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/misc_nodes/GXRenderTexture.h"
#include "engine/platform/GXImage.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/director/DirectorFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"

namespace gx::test {
namespace {

// A 64 x 64 render texture holding the quadrants picture: red top left,
// green top right, blue bottom left, white bottom right, 32 x 32 each.
class RenderTextureTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        // The expected coordinates below treat scene points as framebuffer pixels, which holds
        // under the 2D projection set here.
        m_pDirector->setProjection(kGXDirectorProjection2D);
    }
    void TearDown() override
    {
        DirectorTest::TearDown();
        // Purging after the director's teardown drops the textures this test loaded from the
        // shared cache.
        GXTextureCache::purgeSharedTextureCache();
    }

    static GXSprite* quadrants(GXPoint position)
    {
        GXSprite* sprite = GXSprite::create(resourcePath("images/quadrants_opaque.png").c_str());
        sprite->setPosition(position);
        // Scaled 8 times and placed at (32, 32), the picture covers the whole 64 x 64 target, as
        // the corner pixels read back in the image test show.
        sprite->setScale(8);
        return sprite;
    }

    static GXRenderTexture* quadrantsTexture()
    {
        GXRenderTexture* target = GXRenderTexture::create(64, 64);
        target->begin();
        // The sprite is drawn directly rather than added to a scene, so it lands only in the
        // texture.
        quadrants(GXPoint(32, 32))->drawSubtree();
        target->end();
        return target;
    }

    static void expectPixels(const GXTestFramebuffer& framebuffer, std::initializer_list<PixelCase> cases)
    {
        for (const PixelCase& c : cases) {
            // A tolerance of 0 asks for the exact colour; the case's label names the probe that
            // failed.
            EXPECT_TRUE(framebuffer.pixelNear(c.x, c.y, c.expected, 0)) << c.what;
        }
    }

    // The pixel at (x, y) of an image, rows counted from its first.
    static GXTestPixel imagePixel(GXImage* image, int x, int y)
    {
        // Four bytes per pixel in rows of getWidth pixels: in a 64-wide image (63, 0) starts at
        // byte 252 and (0, 63) at byte 16128.
        const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
        return GXTestPixel{p[0], p[1], p[2], p[3]};
    }
};

TEST_F(RenderTextureTest, WhatIsDrawnBetweenBeginAndEndShowsUprightThroughItsSprite)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXRenderTexture* target = quadrantsTexture();
    // Its sprite, 64 points square about this position, spans 168 to 232 on both axes.
    target->setPosition(GXPoint(200, 200));
    // Only the render texture's own sprite is drawn with it.
    target->addChild(quadrants(GXPoint(300, 0)));
    GXScene* scene = GXScene::create();
    scene->addChild(target);
    m_pDirector->runWithScene(scene);
    tick();

    // Each probe sits 16 points into a quadrant, and y grows upward, so 216 is in the top half.
    // (240, 200) lies past the right edge at 232. The extra child would be at 200 + 300 = 500 on x
    // if it were drawn.
    expectPixels(framebuffer, {
                                  {"red top left", 184, 216, kRed},
                                  {"green top right", 216, 216, kGreen},
                                  {"blue bottom left", 184, 184, kBlue},
                                  {"white bottom right", 216, 184, kWhite},
                                  {"outside the texture", 240, 200, kBlack},
                                  {"another child of the render texture", 500, 200, kBlack},
                              });

    target->setVisible(false);
    // After hiding, the next frame's clear leaves the texture's area black.
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(184, 216, kBlack, 0)) << "hidden";
}

TEST_F(RenderTextureTest, EndGivesTheScreenBackItsFramebufferAndViewport)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXRenderTexture* target = GXRenderTexture::create(64, 32);
    GLint before = 0;
    // The screen's binding before begin, compared with the binding inside begin and after end.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);

    target->begin();
    GLint inside = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &inside);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_NE(inside, before);
    // Inside begin the viewport is the texture's own 64 x 32, not the screen's.
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 64, 32}));
    // Clearing blue fills the texture. The clear colour then goes back to black so later screen
    // clears stay black, which the probe beside the texture expects.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    target->end();

    GLint after = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(after, before);
    // The screen's full 960 x 640 viewport is back after end.
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 960, 640}));

    // The screen draws normally afterwards, far beyond the texture's size.
    target->setPosition(GXPoint(100, 100));
    GXScene* scene = GXScene::create();
    scene->addChild(target);
    scene->addChild(quadrants(GXPoint(800, 400)));
    m_pDirector->runWithScene(scene);
    tick();

    // Placed at (100, 100), the 64 x 32 texture spans 68 to 132 on x and 84 to 116 on y. So (69,
    // 85) and (130, 114) sit just inside opposite corners, and (100, 120) sits just above. The
    // sprite at (800, 400) spans 768 to 832 by 368 to 432.
    expectPixels(framebuffer, {
                                  {"cleared texture, corner", 69, 85, kBlue},
                                  {"cleared texture, other corner", 130, 114, kBlue},
                                  {"beside the texture", 100, 120, kBlack},
                                  {"sprite far away: red top left", 784, 416, kRed},
                                  {"sprite far away: white bottom right", 816, 384, kWhite},
                              });
}

TEST_F(RenderTextureTest, ImagesComeTopRowFirstWithFlipAndBottomRowFirstWithout)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXRenderTexture* target = quadrantsTexture();

    struct ImageCase {
        bool flip;
        GXTestPixel firstRowLeft, firstRowRight, lastRowLeft, lastRowRight;
    };
    // With flip the first row is the picture's top (red, green); without it the first row is its
    // bottom (blue, white).
    for (const ImageCase& c :
         {ImageCase{true, kRed, kGreen, kBlue, kWhite}, ImageCase{false, kBlue, kWhite, kRed, kGreen}}) {
        GXImage* image = target->newGXImage(c.flip);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->getWidth(), 64);
        ASSERT_EQ(image->getHeight(), 64);
        EXPECT_EQ(imagePixel(image, 0, 0), c.firstRowLeft) << "flip " << c.flip;
        EXPECT_EQ(imagePixel(image, 63, 0), c.firstRowRight) << "flip " << c.flip;
        EXPECT_EQ(imagePixel(image, 0, 63), c.lastRowLeft) << "flip " << c.flip;
        EXPECT_EQ(imagePixel(image, 63, 63), c.lastRowRight) << "flip " << c.flip;
        // The test releases each image it got from newGXImage once it is checked.
        image->release();
    }
}

TEST_F(RenderTextureTest, AScreenshotSavedAsPNGReadsBackWithTheSamePixels)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXImage* shot = quadrantsTexture()->newGXImage(true);
    ASSERT_NE(shot, nullptr);
    // 64 x 64 pixels at 4 bytes each gives 16384 bytes.
    const size_t bytes = static_cast<size_t>(shot->getWidth()) * shot->getHeight() * 4;
    // The copy keeps the pixels usable after the image is released just below.
    const std::vector<uint8_t> pixels(shot->getData(), shot->getData() + bytes);
    const int width = shot->getWidth();
    const int height = shot->getHeight();
    shot->release();

    GXTempDir folder;
    ASSERT_TRUE(gxWriteRGBAToPNG(folder.file("shot.png"), pixels, width, height));
    GXImage* loaded = new GXImage();
    ASSERT_TRUE(loaded->initWithImageFile(folder.file("shot.png").c_str()));
    EXPECT_EQ(loaded->getWidth(), width);
    EXPECT_EQ(loaded->getHeight(), height);
    // After the PNG round trip the whole buffer must match byte for byte.
    EXPECT_EQ(std::memcmp(loaded->getData(), pixels.data(), bytes), 0);
    loaded->release();

    // A folder that cannot exist: its parent is a plain file.
    const std::string blocked = folder.write("plain", "x") + "/shot.png";
    EXPECT_FALSE(gxWriteRGBAToPNG(blocked, pixels, width, height));
}

TEST_F(RenderTextureTest, SizesNoTextureCanHoldGiveNoRenderTexture)
{
    // One past the configuration's largest texture size.
    const int tooWide = GXConfiguration::sharedConfiguration()->getMaxTextureSize() + 1;
    struct SizeCase {
        int w, h;
    };
    for (const SizeCase& c : {SizeCase{0, 64}, SizeCase{64, 0}, SizeCase{-8, 16}, SizeCase{tooWide, 16}}) {
        // Each size gets its own capture, so one case's log line cannot satisfy the next.
        GXLogCapture log;
        EXPECT_EQ(GXRenderTexture::create(c.w, c.h), nullptr) << c.w << " x " << c.h;
        EXPECT_TRUE(log.contains("cannot make")) << c.w << " x " << c.h;
    }
}

TEST_F(RenderTextureTest, ADepthStencilBufferIsAttachedAsDepthAndStencil)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXRenderTexture* target = new GXRenderTexture();
    // Built with new rather than create, so the test releases it itself at the end.
    ASSERT_TRUE(target->initWithWidthAndHeight(32, 16, kGXTexture2DPixelFormat_RGBA8888, GL_DEPTH24_STENCIL8_OES));
    target->begin();
    for (GLenum attachment : {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}) {
        GLint type = GL_NONE;
        // With the depth-stencil format given, both the depth and the stencil attachment points
        // must hold a renderbuffer.
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        EXPECT_EQ(type, GL_RENDERBUFFER) << std::hex << attachment;
    }
    glClearColor(1, 0, 0, 1);
    // Clearing depth and stencil along with colour touches the attached buffers; the GL error
    // check at the end covers this whole sequence.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    target->end();
    GXImage* image = target->newGXImage(true);
    ASSERT_NE(image, nullptr);
    // (31, 15) is the last pixel of the 32 x 16 image.
    EXPECT_EQ(imagePixel(image, 31, 15), kRed);
    image->release();
    target->release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTextureTest, KeepsDrawingIntoItsTextureAfterItsSpriteIsReplaced)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXRenderTexture* target = GXRenderTexture::create(16, 16);
    GXSprite* shown = target->getSprite();
    // The texture's sprite is flipped vertically, which is what shows the texture upright on
    // screen.
    EXPECT_EQ(shown->getScaleY(), -1);
    // The sprite goes for good, and with it its hold on the texture.
    target->removeChild(shown, true);
    // With the child removed and the sprite cleared, drawSubtree below runs with no sprite at all.
    target->setSprite(nullptr);
    target->drawSubtree();

    target->begin();
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    target->end();
    GXImage* image = target->newGXImage(false);
    ASSERT_NE(image, nullptr);
    // (8, 8) is the centre of the 16 x 16 texture.
    EXPECT_EQ(imagePixel(image, 8, 8), kGreen);
    image->release();
}

}  // namespace
}  // namespace gx::test
