#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "engine/textures/GXTextureCache.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/RoomClient.h"
#include "game/online/platform/MPManager.h"
#include "game/online/platform/RoomAutoplay.h"
#include "game/screens/online/OnlineScreens.h"
#include "game/shell/KZGameInfo.h"
#include "tests/harness/GXTempDir.h"

// The room screens and the room manager over an empty screen of the game's
// design size, headless, on a virtual clock, with the bundle and a writable
// area of the test's own. The manager drives a client of the test's, not
// the shared one.
class RoomScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
        files()->setResourceRootPath(GX_RESOURCES_DIR);
        files()->setWritablePath(m_data.path());
        m_pView = gx::EAGLView::viewWithFrame(gx::GXRect(0, 0, 960, 640), gx::GXSurfaceKind::kHeadless,
                                              gx::kEAGLColorFormatRGBA8, GL_DEPTH24_STENCIL8_OES);
        ASSERT_NE(m_pView, nullptr);
        m_pView->retain();
        gx::GXEGLView* glView = gx::GXEGLView::sharedOpenGLView();
        glView->setFrameSize(960, 640);
        m_pDirector = gx::GXDirector::sharedDirector();
        m_pDirector->setClock(&m_clock);
        m_pDirector->setOpenGLView(glView);
        glView->setDesignResolutionSize(960, 640, gx::kResolutionShowAll);
        KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
        gameInfo->m_obWinSize = gx::GXSize(960, 640);
        gameInfo->m_obWinCenter = gx::GXPoint(480, 320);
        gameInfo->m_nNetworkGame = 0;
        gameInfo->m_bNetworkGameLeft = false;
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(nullptr);
        m_pScene = gx::GXScene::create();
        m_pDirector->runWithScene(m_pScene);
        tick();
        // The room manager and the lobby show the game's room screens, as in the program.
        OnlineScreens::PlugIn();
        m_pClient = new RoomClient();
        manager()->setClient(m_pClient);
        manager()->roomToTrack = nullptr;
        manager()->inviteRoom = nullptr;
        m_pClient->setRoomDelegate(manager());
    }
    void TearDown() override
    {
        RoomAutoplay::shared() = RoomAutoplay();
        manager()->roomToTrack = nullptr;
        manager()->inviteRoom = nullptr;
        manager()->lobbyDelegate = nullptr;
        manager()->setClient(nullptr);
        m_pClient->release();
        KZGameInfo::sharedInstance()->m_nNetworkGame = 0;
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(nullptr);
        m_pDirector->purgeDirector();
        gx::GXTextureCache::purgeSharedTextureCache();
        m_pView->release();
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
        files()->setWritablePath("");
    }

    static gx::GXFileUtilsLinux* files()
    {
        return static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    }
    static MPManager* manager() { return MPManager::sharedInstance(); }

    void tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            m_clock.tick();
            m_pDirector->mainLoop();
        }
    }

    // The running scene's child of that tag, as its class.
    template <typename T>
    T* shown(int tag)
    {
        gx::GXScene* scene = m_pDirector->getRunningScene();
        return scene ? dynamic_cast<T*>(scene->getChildByTag(tag)) : nullptr;
    }

    // Draws a frame and writes it as a PNG into $GX_TEST_OUTPUT (else /tmp) for a person to look at.
    std::vector<uint8_t> drawAndKeep(const std::string& name)
    {
        m_pView->setKeepLastFrame(true);
        tick();
        m_pView->setKeepLastFrame(false);
        const std::vector<uint8_t> frame = m_pView->lastFrame();
        const char* output = std::getenv("GX_TEST_OUTPUT");
        const std::string folder = output && *output ? output : "/tmp";
        gx::gxWriteRGBAToPNG(folder + "/" + name, frame, m_pView->lastFrameWidth(), m_pView->lastFrameHeight());
        return frame;
    }
    // A channel of the pixel at (x, y) from the bottom left.
    int pixel(const std::vector<uint8_t>& frame, int x, int y, int channel) const
    {
        const int row = m_pView->lastFrameHeight() - 1 - y;
        return frame[(static_cast<size_t>(row) * m_pView->lastFrameWidth() + x) * 4 + channel];
    }

    gx::test::GXTempDir m_data;
    gx::EAGLView* m_pView = nullptr;
    gx::GXDirector* m_pDirector = nullptr;
    gx::GXVirtualClock m_clock;
    gx::GXScene* m_pScene = nullptr;
    RoomClient* m_pClient = nullptr;
};
