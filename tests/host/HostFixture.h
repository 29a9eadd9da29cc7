#pragma once

#include <gtest/gtest.h>

#include "engine/GXDirector.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/linux/EAGLView.h"

namespace gx::test {

// A headless 960 by 640 surface shared by the program's tests (the GL view
// takes its size once, on first use), and a fresh director on a virtual
// clock for each test, purged afterwards.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!s_pSurface) {
            s_pSurface = EAGLView::viewWithFrame(GXRect(0, 0, 960, 640), GXSurfaceKind::kHeadless,
                                                 kEAGLColorFormatRGBA8, GL_DEPTH24_STENCIL8_OES);
            ASSERT_NE(s_pSurface, nullptr);
            s_pSurface->retain();
        }
        s_pSurface->makeCurrent();
        m_pDirector = GXDirector::sharedDirector();
        m_pDirector->setClock(&m_clock);
    }
    void TearDown() override { m_pDirector->purgeDirector(); }

    static EAGLView* s_pSurface;
    GXVirtualClock m_clock;
    GXDirector* m_pDirector = nullptr;
};

}  // namespace gx::test
