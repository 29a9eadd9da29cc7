#pragma once

#include <gtest/gtest.h>

#include "engine/GXDirector.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/textures/GXTextureCache.h"

namespace gx::test {

// The host as a program has it, without a window: a headless 1024 by 768
// view showing a design of the same size, under a director on a virtual
// clock, so that keyboard and touch input go the whole way from the view.
class GXHeadlessHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GXAutoreleasePoolManager::sharedManager()->pushPool();
        m_pView = EAGLView::viewWithFrame(GXRect(0, 0, 1024, 768), GXSurfaceKind::kHeadless, kEAGLColorFormatRGBA8,
                                          GL_DEPTH24_STENCIL8_OES);
        ASSERT_NE(m_pView, nullptr);
        m_pView->retain();
        GXEGLView* glView = GXEGLView::sharedOpenGLView();
        glView->setFrameSize(1024, 768);
        m_pDirector = GXDirector::sharedDirector();
        m_pDirector->setClock(&m_clock);
        // The design resolution tells the director, which must have its view by then.
        m_pDirector->setOpenGLView(glView);
        glView->setDesignResolutionSize(1024, 768, kResolutionShowAll);
    }
    void TearDown() override
    {
        m_pDirector->purgeDirector();
        GXTextureCache::purgeSharedTextureCache();
        m_pView->release();
        GXAutoreleasePoolManager::sharedManager()->popPool();
    }
    void tick()
    {
        m_clock.tick();
        m_pDirector->mainLoop();
    }
    // One frame that took `seconds`, as a window's frames vary.
    void tick(double seconds)
    {
        m_clock.advance(seconds);
        m_pDirector->mainLoop();
    }

    EAGLView* m_pView = nullptr;
    GXDirector* m_pDirector = nullptr;
    GXVirtualClock m_clock;
};

}  // namespace gx::test
