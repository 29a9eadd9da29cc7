#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "game/online/NetLink.h"
#include "tests/game/online/NetWait.h"
#include "tests/game/screens/ScreensFixture.h"

// The network pop-ups on a bare screen of the real game, headless. The
// network runs on the wall clock while the frames tick on the virtual one.
class NetPopupTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        m_pScreen = new gx::GXLayer();
        m_pScreen->init();
        m_pScreen->autorelease();
        gx::GXScene* scene = gx::GXScene::create();
        scene->addChild(m_pScreen);
        m_pDirector->runWithScene(scene);
        tick();
    }
    void TearDown() override
    {
        NetLink::SetPeerTimeoutForTesting(0);
        ScreensTest::TearDown();
    }
    bool runUntil(const std::function<bool()>& done)
    {
        return RunFramesUntil([this] { tick(); }, done);
    }

    // A port no one uses at this moment.
    static uint16_t freePort()
    {
        NetLink::Datagram probe;
        std::string error;
        return probe.Open(0, &error) ? probe.getPort() : 0;
    }

    // Draws a whole frame and writes it as NAME.png into $GX_NET_PNG_DIR,
    // when that names a folder, for people to look at.
    void drawAndKeep(const std::string& name)
    {
        drawFrame();
        const char* folder = std::getenv("GX_NET_PNG_DIR");
        if (!folder || !*folder || m_pView->lastFrame().empty()) {
            return;
        }
        std::filesystem::create_directories(folder);
        gx::gxWriteRGBAToPNG(std::string(folder) + "/" + name + ".png", m_pView->lastFrame(), m_pView->lastFrameWidth(),
                             m_pView->lastFrameHeight());
    }

    gx::GXLayer* m_pScreen = nullptr;
};
