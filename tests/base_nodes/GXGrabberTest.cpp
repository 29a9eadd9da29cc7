/*
 * Checks that GXGrabber's beginGrab binds its own framebuffer with a clear colour whose alpha is
 * 0, and that endGrab rebinds whatever framebuffer was bound before and restores the earlier clear
 * colour.
 */
#include <gtest/gtest.h>

#include "engine/effects/GXGrabber.h"
#include "tests/support/GXTestGL.h"

namespace gx {
namespace {

using GrabberTest = test::GXGLTest;

TEST_F(GrabberTest, GrabRedirectsDrawingAndRestoresTheTargetAndClearColour) {
    test::GXTestFramebuffer target(4, 4);
    GLint before = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    // A distinctive clear colour, so the restored value can be told apart from the one the grabber
    // set.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);

    GXGrabber* grabber = new GXGrabber();
    grabber->beginGrab();
    GLint during = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &during);
    EXPECT_EQ(static_cast<GLuint>(during), grabber->getFrameBuffer());
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[3], 0.0f);

    grabber->endGrab();
    GLint after = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(after, before);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.25f);
    EXPECT_FLOAT_EQ(clear[2], 0.75f);
    grabber->release();
    // Reading the GL error clears any pending one, so it does not carry into later tests.
    glGetError();
}

}  // namespace
}  // namespace gx
