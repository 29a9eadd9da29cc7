#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/gxCreate.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "tests/harness/GXHeadlessHostTest.h"
#include "tests/harness/GXTempDir.h"

// A running scene at the game's 960 by 640 design on the virtual clock, with
// the bundle and a writable area of its own, for the nodes that sit over a
// match: they are added to `m_pLayer` and time is moved on by hand.
class MatchOverlayTest : public gx::test::GXHeadlessHostTest {
protected:
    void SetUp() override
    {
        GXHeadlessHostTest::SetUp();
        gx::GXEGLView* glView = gx::GXEGLView::sharedOpenGLView();
        glView->setFrameSize(960, 640);
        glView->setDesignResolutionSize(960, 640, gx::kResolutionShowAll);
        files()->setResourceRootPath(GX_RESOURCES_DIR);
        files()->setWritablePath(m_data.path());
        // A player past the tutorial: the tutorial keeps the banners for its lessons.
        KZUserInfo::sharedInstance()->m_nCoin = 5000;
        m_pGameInfo = KZGameInfo::sharedInstance();
        m_pGameInfo->ResetGameInformation(true);
        m_pScene = gx::GXScene::create();
        m_pLayer = gx::gxCreate<gx::GXLayer>([](gx::GXLayer* layer) { return layer->init(); });
        m_pScene->addChild(m_pLayer);
        m_pDirector->runWithScene(m_pScene);
        tick();
    }
    void TearDown() override
    {
        m_pDirector->getScheduler()->setTimeScale(1.0f);
        files()->setWritablePath("");
        GXHeadlessHostTest::TearDown();
    }
    static gx::GXFileUtilsLinux* files()
    {
        return static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    }
    // Moves the clock on by whole frames of 1/60 s.
    void advance(float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            tick();
        }
    }
    // Frames until the condition holds, at most `limit` seconds' worth; -1 when it never does.
    template <typename Condition>
    int framesUntil(Condition condition, float limit)
    {
        const int frames = static_cast<int>(limit * 60.0f);
        for (int i = 1; i <= frames; ++i) {
            tick();
            if (condition()) {
                return i;
            }
        }
        return -1;
    }
    // Draws one frame and answers the pixel a person sees at (x, y), from the bottom left.
    std::vector<uint8_t> drawFrame()
    {
        m_pView->setKeepLastFrame(true);
        tick();
        m_pView->setKeepLastFrame(false);
        return m_pView->lastFrame();
    }
    int pixel(const std::vector<uint8_t>& frame, int x, int y, int channel) const
    {
        const int width = m_pView->lastFrameWidth();
        const int row = m_pView->lastFrameHeight() - 1 - y;
        return frame[(static_cast<size_t>(row) * width + x) * 4 + channel];
    }
    // Keeps the picture in the tests' output folder, for a person to look at.
    void keepPicture(const std::vector<uint8_t>& frame, const std::string& name) const
    {
        const char* output = std::getenv("GX_TEST_OUTPUT");
        const std::string folder = output && *output ? output : "/tmp";
        gx::gxWriteRGBAToPNG(folder + "/" + name, frame, m_pView->lastFrameWidth(), m_pView->lastFrameHeight());
    }

    gx::test::GXTempDir m_data;
    KZGameInfo* m_pGameInfo = nullptr;
    gx::GXScene* m_pScene = nullptr;
    gx::GXLayer* m_pLayer = nullptr;
};
