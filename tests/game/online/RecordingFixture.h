#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/GXDirector.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/textures/GXTextureCache.h"
#include "game/online/VideoRecorder.h"
#include "game/screens/online/OnlineScreens.h"
#include "tests/harness/GXTempDir.h"

// A headless view of the test's size under a director on a virtual clock,
// showing four quadrants whose colours change with every frame, and a
// writable area of its own.
class RecordingTest : public ::testing::Test {
protected:
    void openView(int width, int height)
    {
        gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
        files()->setWritablePath(m_data.path());
        // The recorder's notices go to the game's message box, as in the program.
        OnlineScreens::PlugIn();
        m_pView = gx::EAGLView::viewWithFrame(gx::GXRect(0, 0, width, height), gx::GXSurfaceKind::kHeadless,
                                              gx::kEAGLColorFormatRGBA8, GL_DEPTH24_STENCIL8_OES);
        ASSERT_NE(m_pView, nullptr);
        m_pView->retain();
        m_pView->setKeepLastFrame(true);
        gx::GXEGLView* glView = gx::GXEGLView::sharedOpenGLView();
        glView->setFrameSize(width, height);
        m_pDirector = gx::GXDirector::sharedDirector();
        m_pDirector->setClock(&m_clock);
        m_pDirector->setOpenGLView(glView);
        glView->setDesignResolutionSize(width, height, gx::kResolutionExactFit);
        gx::GXScene* scene = gx::GXScene::create();
        for (size_t i = 0; i < m_quadrants.size(); ++i) {
            m_quadrants[i] = gx::GXLayerColor::create();
            m_quadrants[i]->initWithColor(gx::_gxColor4B{0, 0, 0, 255}, width / 2.0f, height / 2.0f);
            m_quadrants[i]->setPosition(gx::GXPoint(i % 2 ? width / 2.0f : 0.0f, i < 2 ? height / 2.0f : 0.0f));
            scene->addChild(m_quadrants[i]);
        }
        m_pDirector->runWithScene(scene);
        m_bOpen = true;
    }
    void TearDown() override
    {
        VideoRecorder::sharedRecorder()->stopRecording();
        if (m_bOpen) {
            m_pDirector->purgeDirector();
            gx::GXTextureCache::purgeSharedTextureCache();
            m_pView->release();
            gx::GXAutoreleasePoolManager::sharedManager()->popPool();
        }
        files()->setWritablePath("");
    }
    static gx::GXFileUtilsLinux* files()
    {
        return static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    }

    // The colour of a quadrant (0 top left, 1 top right, 2 bottom left,
    // 3 bottom right) at a frame: each its own hue, brighter frame by frame.
    static gx::_gxColor3B quadrantColour(int quadrant, int frame)
    {
        const auto v = static_cast<uint8_t>(60 + (frame * 7) % 180);
        const gx::_gxColor3B colours[] = {{v, 0, 0}, {0, v, 0}, {0, 0, v}, {v, v, v}};
        return colours[quadrant];
    }
    // Draws one frame with the frame's colours.
    void drawFrame(int frame)
    {
        for (size_t i = 0; i < m_quadrants.size(); ++i) {
            m_quadrants[i]->setColor(quadrantColour(static_cast<int>(i), frame));
        }
        m_clock.tick();
        m_pDirector->mainLoop();
    }

    gx::test::GXTempDir m_data;
    gx::EAGLView* m_pView = nullptr;
    gx::GXDirector* m_pDirector = nullptr;
    gx::GXVirtualClock m_clock;
    std::array<gx::GXLayerColor*, 4> m_quadrants{};
    bool m_bOpen = false;
};
