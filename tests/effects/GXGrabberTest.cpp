/*
 * Checks that a grabber redirects drawing into a texture between beginGrab and endGrab. During the
 * grab its own framebuffer is bound and complete; afterwards the previous framebuffer binding and
 * clear colour are back and the earlier target is untouched. The texture's pixels are read through
 * a temporary framebuffer.
 */
#include <gtest/gtest.h>

#include "engine/effects/GXGrabber.h"
#include "engine/textures/GXTexture2D.h"
#include "tests/harness/GXTestGL.h"

namespace gx {
namespace {

using GrabberTest = test::GXGLTest;
using test::GXTestPixel;

// A pixel of a texture, read through a frame buffer of its own.
GXTestPixel texturePixel(GXTexture2D* pTexture, int x, int y)
{
    // The caller's binding is saved and restored before returning, so reading a pixel leaves the
    // bound target as it was.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GLuint reader = 0;
    glGenFramebuffers(1, &reader);
    glBindFramebuffer(GL_FRAMEBUFFER, reader);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pTexture->getName(), 0);
    GXTestPixel pixel = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    glDeleteFramebuffers(1, &reader);
    return pixel;
}

TEST_F(GrabberTest, GrabbedDrawingLandsInTheTextureAndTheTargetComesBack)
{
    test::GXTestFramebuffer target(4, 4);
    // Cleared to blue, so any drawing that leaked into it would show.
    target.clear({0, 0, 255, 255});
    GLint before = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    // An unusual clear colour that endGrab must restore.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);

    // A 4x4 RGBA texture takes 64 bytes.
    const unsigned char white[4 * 4 * 4] = {255, 255, 255, 255};
    GXTexture2D* texture = new GXTexture2D();
    ASSERT_TRUE(texture->initWithData(white, kGXTexture2DPixelFormat_RGBA8888, 4, 4, GXSize(4, 4)));
    GXGrabber* grabber = new GXGrabber();
    grabber->beginGrab(texture);
    GLint during = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &during);
    EXPECT_EQ(static_cast<GLuint>(during), grabber->getFrameBuffer());
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // Paint the left half red, as a subtree would draw.
    glEnable(GL_SCISSOR_TEST);
    // The scissor box covers columns 0 and 1 of the 4x4 texture, all rows.
    glScissor(0, 0, 2, 4);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    grabber->endGrab(texture);

    GLint after = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(after, before);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.25f);
    EXPECT_FLOAT_EQ(clear[2], 0.75f);
    EXPECT_TRUE(target.pixelNear(0, 0, {0, 0, 255, 255}, 0)) << "the target is untouched";

    EXPECT_EQ(texturePixel(texture, 0, 0), (GXTestPixel{255, 0, 0, 255})) << "drawn while grabbing";
    // (3,3) lies in the right half, which the scissored clear did not touch.
    EXPECT_EQ(texturePixel(texture, 3, 3), (GXTestPixel{0, 0, 0, 0})) << "cleared to transparent when the grab began";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Both were made with new, so each is released once here.
    grabber->release();
    texture->release();
}

}  // namespace
}  // namespace gx
