#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio/AUAudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "engine/support/GXRandom.h"
#include "engine/textures/GXTextureCache.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/ScreensAroundMatch.h"
#include "game/screens/TutorialMaster.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "tests/harness/GXTempDir.h"

// One match as the game plays it, without a window: a headless 960 by 640
// view (the design size, so design and view points agree) and a director on
// the virtual clock that moves 1/60 s a frame, both for the whole program
// (the game loads its animation table once, so the caches live as long as
// the program), the generated bundle, and a writable area of the program's
// own. The session and the user data live for the whole program, as in the
// game; each test sets the match it wants before starting it, and the match
// goes with the test.
class MatchTest : public ::testing::Test {
public:
    // Puts the ball in play at a point (pixels) with a velocity (metres per
    // second), as a serve would release it.
    static void putBallInPlay(KZPlayLayer* match, gx::GXPoint at, b2Vec2 velocity)
    {
        match->ballInPlay = 1;
        match->ballSprite->setOpacity(255);
        match->ballSprite->setPosition(at);
        match->ballBody->SetTransform(b2Vec2(at.x / 32.0f, at.y / 32.0f), 0.0f);
        match->ballBody->SetLinearVelocity(velocity);
        match->ballBody->SetAngularVelocity(0.0f);
        match->gameInfo->m_bRallyOver = false;
        match->gameInfo->m_bPlaying = true;
    }

    static void SetUpHost()
    {
        gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
        s_pView = gx::EAGLView::viewWithFrame(gx::GXRect(0, 0, 960, 640), gx::GXSurfaceKind::kHeadless,
                                              gx::kEAGLColorFormatRGBA8, GL_DEPTH24_STENCIL8_OES);
        ASSERT_NE(s_pView, nullptr);
        s_pView->retain();
        gx::GXEGLView* glView = gx::GXEGLView::sharedOpenGLView();
        glView->setFrameSize(960, 640);
        gx::GXDirector* director = gx::GXDirector::sharedDirector();
        director->setClock(&s_clock);
        director->setOpenGLView(glView);
        glView->setDesignResolutionSize(960, 640, gx::kResolutionShowAll);
        files()->setResourceRootPath(GX_RESOURCES_DIR);
        files()->setWritablePath(dataFolder());
        director->runWithScene(gx::GXScene::create());
        s_clock.tick();
        director->mainLoop();
    }
    static void TearDownHost()
    {
        gxaudio::AUAudioEngine::end();
        gx::GXDirector::sharedDirector()->purgeDirector();
        if (s_pView) {
            s_pView->release();
        }
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    }

protected:
    void SetUp() override
    {
        gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
        m_pDirector = gx::GXDirector::sharedDirector();
        gx::gxRandomSeed(51);
        ASSERT_NE(KZUserInfo::sharedInstance(), nullptr);
        // The recorder has tests of its own; matches here do not encode video.
        KZUserInfo::sharedInstance()->m_nRecording = 0;
        m_pGameInfo = KZGameInfo::sharedInstance();
        m_pGameInfo->m_obWinSize = gx::GXSize(960, 640);
        m_pGameInfo->m_obWinCenter = gx::GXPoint(480, 320);
        m_pGameInfo->m_bSkillTime = false;
        // The pause and finish panels, the gauges and banners, as the
        // screens that start a match put them around it.
        ScreensAroundMatch::PlugIn();
        setMatch(0, 1, 0);
    }
    void TearDown() override
    {
        // The match leaves with its scene; the next test starts on an empty court.
        m_pDirector->replaceScene(gx::GXScene::create());
        tick(2);
        m_pDirector->getScheduler()->setTimeScale(1.0f);
        // A picture drawn off screen loads a projection of its own; the next
        // test draws with the director's again.
        m_pDirector->setProjection(m_pDirector->getProjection());
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    }

    static gx::GXFileUtilsLinux* files()
    {
        return static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    }
    static std::string dataFolder()
    {
        static const std::string folder = gx::test::programDataFolder("game-match-data");
        return folder;
    }

    // An arcade match on one device: own character on the left against a
    // computer opponent, on the given stage.
    void setMatch(short own, short opponent, int stage)
    {
        m_pGameInfo->m_nGameMode = 0;
        m_pGameInfo->m_nSubMode = -1;
        m_pGameInfo->m_nNetworkGame = 0;
        m_pGameInfo->m_nPosition = 1;
        m_pGameInfo->m_nBackground = stage;
        m_pGameInfo->m_nBallIndex = 0;
        m_pGameInfo->m_aMonsterInfo[0].ResetMonsterInfo(own);
        m_pGameInfo->m_aMonsterInfo[1].GenerateAIMonsterInfo(opponent, 0, 78);
    }

    // Creates the match scene, runs it and draws its first frame.
    KZPlayLayer* startMatch()
    {
        gx::GXScene* scene = KZPlayLayer::scene();
        if (!scene) {
            return nullptr;
        }
        // A new save would meet the guide over its match; these matches are
        // no lessons, so the guide leaves before its first step.
        if (TutorialMaster* tutorial = g_currentPlayLayer->tutorial) {
            tutorial->removeFromParentAndCleanup(true);
            g_currentPlayLayer->tutorial = nullptr;
        }
        m_pDirector->replaceScene(scene);
        tick();
        return g_currentPlayLayer;
    }

    // Frames on the virtual clock draw the whole scene into a corner of a few
    // pixels: software GL under the sanitizers spends most of a frame filling
    // pixels, and only a test that looks at them needs them. Such a test
    // draws a whole frame with drawFrame.
    void tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            gx::GXEGLView::sharedOpenGLView()->setViewPortInPoints(0, 0, 16, 12);
            s_clock.tick();
            m_pDirector->mainLoop();
        }
    }

    // Draws one whole frame and keeps it, top row first.
    std::vector<uint8_t> drawFrame()
    {
        s_pView->setKeepLastFrame(true);
        m_pDirector->setViewport();
        s_clock.tick();
        m_pDirector->mainLoop();
        s_pView->setKeepLastFrame(false);
        return s_pView->lastFrame();
    }
    // A channel of the pixel a person sees at (x, y), from the bottom left.
    int pixel(const std::vector<uint8_t>& frame, int x, int y, int channel) const
    {
        const int width = s_pView->lastFrameWidth();
        const int row = s_pView->lastFrameHeight() - 1 - y;
        return frame[(static_cast<size_t>(row) * width + x) * 4 + channel];
    }
    // Pixels of a box that differ by more than a little between two frames.
    int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                int delta = 0;
                for (int c = 0; c < 3; ++c) {
                    delta += std::abs(pixel(a, x, y, c) - pixel(b, x, y, c));
                }
                count += delta > 24 ? 1 : 0;
            }
        }
        return count;
    }
    // Keeps the picture in the tests' output folder, for a person to look at.
    void keepPicture(const std::vector<uint8_t>& frame, const std::string& name) const
    {
        const char* output = std::getenv("GX_TEST_OUTPUT");
        const std::string folder = output && *output ? output : "/tmp";
        gx::gxWriteRGBAToPNG(folder + "/" + name, frame, s_pView->lastFrameWidth(), s_pView->lastFrameHeight());
    }

    inline static gx::EAGLView* s_pView = nullptr;
    inline static gx::GXVirtualClock s_clock{1.0 / 60.0};
    gx::GXDirector* m_pDirector = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
};

class MatchHost : public ::testing::Environment {
public:
    void SetUp() override { MatchTest::SetUpHost(); }
    void TearDown() override { MatchTest::TearDownHost(); }
};

inline ::testing::Environment* const g_matchHost = ::testing::AddGlobalTestEnvironment(new MatchHost);
