/*
 * Tests how GXTexture2D builds GL textures from raw data, decoded images and PVR files, and how it
 * refuses input it cannot load. Each test runs on a GL context from the TextureGLTest fixture. A
 * GLUploadRecorder made before a texture's init records that texture's uploads, so tests can check
 * unpack alignment, GL format, GL type and the converted pixel bytes. The drawing tests render a
 * texture over a 64 by 64 framebuffer with drawFullScreen, then sample one pixel per quadrant with
 * expectQuadrants. The default alpha pixel format and the PVR premultiplied flag are static, so
 * tests set them just before the loads that depend on them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GXConfiguration.h"
#include "engine/platform/GXImage.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/textures/GXTexture2D.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"
#include "tests/textures/GLUploadRecorder.h"
#include "tests/textures/TextureTestSupport.h"

namespace gx {
namespace {

using test::GLUploadRecorder;

class Texture2DTest : public test::TextureGLTest {};

// Wraps the pixels as a raw image with 8 bits per component and the given width and height; the
// caller owns the result and must release it. It uses EXPECT rather than ASSERT because gtest's
// ASSERT macros can only be used in functions that return void.
GXImage* rawImage(const std::vector<unsigned char>& pixels, int width, int height)
{
    auto* image = new GXImage();
    EXPECT_TRUE(image->initWithImageData(pixels.data(), static_cast<long>(pixels.size()), GXImage::kFmtRawData, width,
                                         height, 8));
    return image;
}

// GL accepts only 1, 2, 4 and 8 as the unpack alignment, so the expected value is the largest of
// these that divides the row's byte count. For example, an RGB565 row 3 pixels wide takes 6 bytes,
// which 2 divides but 4 and 8 do not.
TEST_F(Texture2DTest, UnpackAlignmentIsTheLargestThatDividesARow)
{
    struct Case {
        GXTexture2DPixelFormat format;
        unsigned int width, height;
        GLint alignment;
    };
    const Case cases[] = {
        {kGXTexture2DPixelFormat_RGB888, 3, 3, 1},    // 9 bytes a row
        {kGXTexture2DPixelFormat_RGBA8888, 2, 2, 8},  // 8 bytes
        {kGXTexture2DPixelFormat_RGB565, 3, 1, 2},    // 6 bytes
        {kGXTexture2DPixelFormat_A8, 4, 1, 4},        // 4 bytes
    };
    // 64 bytes is more than the largest case needs; RGB888 at 3 by 3 takes 27 bytes.
    std::vector<unsigned char> pixels(64, 0x7F);
    for (const Case& c : cases) {
        GLUploadRecorder recorder;
        auto* texture = new GXTexture2D();
        EXPECT_TRUE(texture->initWithData(pixels.data(), c.format, c.width, c.height,
                                          GXSize(static_cast<float>(c.width), static_cast<float>(c.height))));
        // Exactly one upload is expected, meaning raw data gets no mipmap levels.
        ASSERT_EQ(recorder.uploads().size(), 1u);
        EXPECT_EQ(recorder.uploads()[0].unpackAlignment, c.alignment) << c.format;
        EXPECT_NE(texture->getName(), 0u);
        texture->release();
    }
    // Checked once after every case, so a GL error left by any of the uploads fails the test.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Each case turns two RGBA pixels into one format, and the expected values follow from dropping
// low bits. In RGBA4444, the pixel (255,0,0,128) becomes F,0,0,8, which is 0xF008. In RGB5A1, an
// alpha of 127 gives a clear alpha bit, and 8 shifted right by 3 gives 1 in each colour field. In
// RGB565, a green of 4 shifted right by 2 gives 1 at bit 5. RGB888 drops the alpha bytes, and A8
// keeps only them.
TEST_F(Texture2DTest, ImagesAreConvertedToTheDefaultAlphaFormat)
{
    struct Case {
        GXTexture2DPixelFormat format;
        std::vector<unsigned char> pixels;  // two RGBA pixels
        GLenum glFormat, glType;
        std::vector<uint16_t> shorts;      // for the 16-bit formats
        std::vector<unsigned char> bytes;  // for the others
    };
    const Case cases[] = {
        {kGXTexture2DPixelFormat_RGBA4444,
         {255, 255, 255, 255, 255, 0, 0, 128},
         GL_RGBA,
         GL_UNSIGNED_SHORT_4_4_4_4,
         {0xFFFF, 0xF008},
         {}},
        {kGXTexture2DPixelFormat_RGB5A1,
         {255, 255, 255, 127, 8, 8, 8, 255},
         GL_RGBA,
         GL_UNSIGNED_SHORT_5_5_5_1,
         {0xFFFE, (1 << 11) | (1 << 6) | (1 << 1) | 1},
         {}},
        {kGXTexture2DPixelFormat_RGB565,
         {255, 255, 255, 255, 0, 4, 0, 255},
         GL_RGB,
         GL_UNSIGNED_SHORT_5_6_5,
         {0xFFFF, 1 << 5},
         {}},
        {kGXTexture2DPixelFormat_RGBA8888,
         {1, 2, 3, 4, 5, 6, 7, 8},
         GL_RGBA,
         GL_UNSIGNED_BYTE,
         {},
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {kGXTexture2DPixelFormat_RGB888, {1, 2, 3, 4, 5, 6, 7, 8}, GL_RGB, GL_UNSIGNED_BYTE, {}, {1, 2, 3, 5, 6, 7}},
        {kGXTexture2DPixelFormat_A8, {1, 2, 3, 4, 5, 6, 7, 8}, GL_ALPHA, GL_UNSIGNED_BYTE, {}, {4, 8}},
    };
    for (const Case& c : cases) {
        // The default alpha format decides what format an image is converted to, so it must be set
        // before initWithImage.
        GXTexture2D::setDefaultAlphaPixelFormat(c.format);
        GXImage* image = rawImage(c.pixels, 2, 1);
        GLUploadRecorder recorder;
        auto* texture = new GXTexture2D();
        ASSERT_TRUE(texture->initWithImage(image));
        ASSERT_EQ(recorder.uploads().size(), 1u);
        const test::GXTexUpload& upload = recorder.uploads()[0];
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        EXPECT_EQ(upload.format, c.glFormat) << c.format;
        EXPECT_EQ(upload.type, c.glType) << c.format;
        // The 16-bit formats are compared as shorts read from the upload; the byte formats are
        // compared byte for byte.
        if (!c.shorts.empty()) {
            EXPECT_EQ(upload.shortAt(0), c.shorts[0]) << c.format;
            EXPECT_EQ(upload.shortAt(1), c.shorts[1]) << c.format;
        } else {
            EXPECT_EQ(upload.bytes, c.bytes) << c.format;
        }
        texture->release();
        image->release();
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Texture2DTest, OneByteAndTwoByteLuminanceFormatsAreRefusedAsDefault)
{
    // A known accepted format is set first, so the test can tell that a refused setter left this
    // value in place.
    GXTexture2D::setDefaultAlphaPixelFormat(kGXTexture2DPixelFormat_RGBA4444);
    for (GXTexture2DPixelFormat refused : {kGXTexture2DPixelFormat_I8, kGXTexture2DPixelFormat_AI88}) {
        test::GXLogCapture log;
        GXTexture2D::setDefaultAlphaPixelFormat(refused);
        EXPECT_EQ(GXTexture2D::defaultAlphaPixelFormat(), kGXTexture2DPixelFormat_RGBA4444);
        // Each refusal must also write at least one log line.
        EXPECT_FALSE(log.lines().empty());
    }
}

// A 100 by 60 image keeps its exact size, and maxS and maxT of 1 mean the texture coordinates span
// the whole image. A raw image is not premultiplied and gets no mipmaps, and the texture starts
// with the shared PositionTexture program.
TEST_F(Texture2DTest, KeepsTheImageSizeAndItsPremultipliedFlag)
{
    GXImage* image = rawImage(std::vector<unsigned char>(100 * 60 * 4, 200), 100, 60);
    auto* texture = new GXTexture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_EQ(texture->getPixelsWide(), 100u);
    EXPECT_EQ(texture->getPixelsHigh(), 60u);
    EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
    EXPECT_FLOAT_EQ(texture->getMaxT(), 1.0f);
    EXPECT_TRUE(texture->getContentSizeInPixels().equals(GXSize(100, 60)));
    EXPECT_TRUE(texture->getContentSize().equals(GXSize(100, 60)));
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_FALSE(texture->hasMipmaps());
    EXPECT_EQ(texture->getShaderProgram(),
              GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionTexture));
    texture->release();
    image->release();

    // A PNG with alpha, by contrast, produces a premultiplied texture.
    GXImage png;
    test::Bytes bytes = test::readResource("images/quadrants_alpha.png");
    ASSERT_TRUE(png.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), GXImage::kFmtPng));
    GXTexture2D fromPng;
    ASSERT_TRUE(fromPng.initWithImage(&png));
    EXPECT_TRUE(fromPng.hasPremultipliedAlpha());
}

// The same texture object goes through three failing inits in a row. After each one it must report
// the failure in the log, and after the first its GL name must still be 0.
TEST_F(Texture2DTest, ImagesTheGPUCannotHoldAndNullImagesFail)
{
    int maxSize = GXConfiguration::sharedConfiguration()->getMaxTextureSize();
    ASSERT_GT(maxSize, 0);
    // The cast to size_t happens before the multiplication by 4, so the byte count is computed in
    // size_t rather than in int.
    GXImage* wide = rawImage(std::vector<unsigned char>(static_cast<size_t>(maxSize + 1) * 4, 0), maxSize + 1, 1);
    test::GXLogCapture log;
    auto* texture = new GXTexture2D();
    EXPECT_FALSE(texture->initWithImage(wide));
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_TRUE(log.contains("is bigger than the supported"));
    EXPECT_FALSE(texture->initWithImage(nullptr));
    EXPECT_TRUE(log.contains("gx: GXTexture2D. Can't create Texture. UIImage is nil"));
    EXPECT_FALSE(texture->initWithETCFile(test::resourcePath("images/quadrants.pkm").c_str()));
    EXPECT_TRUE(log.contains("gx: Couldn't load ETC image"));
    texture->release();
    wide->release();
}

// Draws the texture over the whole of a 64 by 64 framebuffer, v = 0 at the top.
void drawFullScreen(test::GXTestFramebuffer& framebuffer, GXTexture2D* texture)
{
    // Sets a projection in pixel units, so the positions below are 0 to 64 on both axes.
    test::gxTestLoadPixelProjection(64, 64);
    const GLfloat positions[] = {0, 0, 64, 0, 0, 64, 64, 64};
    // v is 1 at y = 0, which is the bottom in GL, and 0 at y = 64, so the texture's first row is
    // drawn at the top.
    const GLfloat texCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
    GXGLProgram* program = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionTexture);
    framebuffer.drawFrames(1, [&] {
        program->use();
        program->setUniformsForBuiltins();
        // ONE, ZERO replaces each framebuffer pixel with the texel, so neither alpha nor earlier
        // contents change the sampled colours.
        gxGLBlendFunc(GL_ONE, GL_ZERO);
        gxGLBindTexture2D(texture->getName());
        gxGLEnableVertexAttribs(kGXVertexAttribFlag_Position | kGXVertexAttribFlag_TexCoords);
        // These attribute pointers refer to client-side arrays in this function; they are used
        // while drawFrames runs the lambda, before the function returns.
        glVertexAttribPointer(kGXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(kGXVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    });
}

// The generated quadrants: red top left, green top right, blue bottom left,
// white bottom right; in GL's pixel coordinates y grows upwards.
void expectQuadrants(const test::GXTestFramebuffer& framebuffer)
{
    // Each sample is at the centre of a 32 by 32 quadrant; y = 48 is in the top half, and each
    // channel may differ by up to 4.
    EXPECT_TRUE(framebuffer.pixelNear(16, 48, {255, 0, 0, 255}, 4));
    EXPECT_TRUE(framebuffer.pixelNear(48, 48, {0, 255, 0, 255}, 4));
    EXPECT_TRUE(framebuffer.pixelNear(16, 16, {0, 0, 255, 255}, 4));
    EXPECT_TRUE(framebuffer.pixelNear(48, 16, {255, 255, 255, 255}, 4));
}

// All four files hold the same 8 by 8 RGBA8888 picture with four mipmap levels, as plain version
// 2, plain version 3 and two compressed containers. The premultiplied flag is set before every
// load, and the texture reports it back.
TEST_F(Texture2DTest, APVRTextureDrawnOnAQuadShowsItsPixels)
{
    for (const char* file : {"textures/quadrants_v2.pvr", "textures/quadrants_v3.pvr", "textures/quadrants.pvr.gxz",
                             "textures/quadrants.pvr.gz"}) {
        SCOPED_TRACE(file);
        GXTexture2D::setPVRImagesHavePremultipliedAlpha(true);
        auto* texture = new GXTexture2D();
        ASSERT_TRUE(texture->initWithPVRFile(test::resourcePath(file).c_str()));
        EXPECT_EQ(texture->getPixelsWide(), 8u);
        EXPECT_EQ(texture->getPixelsHigh(), 8u);
        EXPECT_EQ(texture->getPixelFormat(), kGXTexture2DPixelFormat_RGBA8888);
        EXPECT_TRUE(texture->hasMipmaps());
        EXPECT_TRUE(texture->hasPremultipliedAlpha());
        EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
        test::GXTestFramebuffer framebuffer(64, 64);
        texture->setNearestFilter();
        drawFullScreen(framebuffer, texture);
        expectQuadrants(framebuffer);
        texture->release();
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Same drawing check as above, with the texture decoded from an opaque PNG.
TEST_F(Texture2DTest, AnImageTextureDrawnOnAQuadShowsItsPixels)
{
    GXImage image;
    test::Bytes bytes = test::readResource("images/quadrants_opaque.png");
    ASSERT_TRUE(image.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), GXImage::kFmtPng));
    GXTexture2D texture;
    ASSERT_TRUE(texture.initWithImage(&image));
    texture.setNearestFilter();
    test::GXTestFramebuffer framebuffer(64, 64);
    drawFullScreen(framebuffer, &texture);
    expectQuadrants(framebuffer);
}

// A path that does not exist makes init fail, logs the path, and leaves the GL name at 0; the
// caller still releases the object.
TEST_F(Texture2DTest, AMissingPVRFileFails)
{
    test::GXLogCapture log;
    auto* texture = new GXTexture2D();
    EXPECT_FALSE(texture->initWithPVRFile("/nonexistent/missing.pvr"));
    EXPECT_TRUE(log.contains("gx: Couldn't load PVR image /nonexistent/missing.pvr"));
    EXPECT_EQ(texture->getName(), 0u);
    texture->release();
}

}  // namespace
}  // namespace gx
