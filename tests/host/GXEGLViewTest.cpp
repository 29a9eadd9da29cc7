/*
 * Tests the process-wide GL view over the fixture's shared surface: its ready state and 960 by 640
 * frame, how the IME keyboard flag decides whether the surface takes text itself, that a
 * content-scale change draws a frame at once, and that ending the view unschedules the display
 * link and takes the surface off screen.
 */
#include <gtest/gtest.h>

#include "engine/platform/linux/GXDirectorCaller.h"
#include "engine/platform/linux/GXDisplayLink.h"
#include "engine/platform/linux/GXEGLView.h"
#include "tests/host/HostFixture.h"

namespace gx {
namespace {

using GXEGLViewTest = test::HostTest;

TEST_F(GXEGLViewTest, TheViewStandsOnTheSharedSurface)
{
    GXEGLView* view = GXEGLView::sharedOpenGLView();
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_FLOAT_EQ(view->getFrameSize().width, 960);
    EXPECT_FLOAT_EQ(view->getFrameSize().height, 640);
    EXPECT_EQ(view->getResolutionPolicy(), kResolutionUnKnown) << "no design resolution until one is set";

    // Showing the keyboard switches the surface out of text-field mode, and hiding it switches
    // that back on.
    view->setIMEKeyboardState(true);
    EXPECT_FALSE(s_pSurface->isUseUITextField()) << "the surface takes the text itself";
    view->setIMEKeyboardState(false);
    EXPECT_TRUE(s_pSurface->isUseUITextField());
}

TEST_F(GXEGLViewTest, AContentScaleFactorLaysTheSurfaceOutAndDrawsAFrameAtOnce)
{
    GXEGLView* view = GXEGLView::sharedOpenGLView();
    m_pDirector->setOpenGLView(view);
    // Taken before the change, so the frame drawn inside setContentScaleFactor can be counted.
    const unsigned int frames = m_pDirector->getTotalFrames();
    EXPECT_TRUE(view->setContentScaleFactor(1.0f));
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1.0f);
    EXPECT_EQ(m_pDirector->getTotalFrames(), frames + 1) << "the new size never shows an empty frame";
}

TEST_F(GXEGLViewTest, EndingTheViewStopsTheDisplayLinkAndTakesTheSurfaceOffScreen)
{
    // Starting the main loop schedules a link, so the check after end() has something to lose.
    GXDirectorCaller::sharedDirectorCaller()->startMainLoop();
    ASSERT_TRUE(GXDisplayLink::hasScheduledLinks());
    GXEGLView::sharedOpenGLView()->end();
    EXPECT_FALSE(GXDisplayLink::hasScheduledLinks());
    EXPECT_FALSE(s_pSurface->isInSuperview());
}

}  // namespace
}  // namespace gx
