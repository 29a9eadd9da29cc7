#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/support/GXRandom.h"
#include "game/app/AppController.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/MagicStone.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TopMessage.h"
#include "game/shell/HC.h"
#include "game/shell/KZClock.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"
#include "tests/harness/GXHeadlessHostTest.h"
#include "tests/harness/GXTempDir.h"

// The real screens, headless, on the virtual clock and a clock of seconds
// that stands still. The session and the user data live for the whole test
// program, as in the game; each test first puts the player back to a known
// state: a balance of 5000, no tutorial, no daily bonus due, every option on.
class ScreensTest : public gx::test::GXHeadlessHostTest {
protected:
    void SetUp() override
    {
        GXHeadlessHostTest::SetUp();
        files()->setResourceRootPath(GX_RESOURCES_DIR);
        files()->setWritablePath(dataFolder());
        KZClock::setNow(kNow);
        gx::gxRandomSeed(7);
        g_language = 0;
        HC::SetSoundLog(&m_sounds);
        drawSmall(true);
        m_pUser = KZUserInfo::sharedInstance();
        ASSERT_NE(m_pUser, nullptr);
        m_pGameInfo = KZGameInfo::sharedInstance();
        // The kept nodes outlive the director each test purges.
        for (gx::GXNode* kept : {static_cast<gx::GXNode*>(g_magicStone), static_cast<gx::GXNode*>(g_topMessage)}) {
            if (kept) {
                kept->setScheduler(m_pDirector->getScheduler());
                kept->setActionManager(m_pDirector->getActionManager());
            }
        }
        resetPlayer();
        m_sounds.clear();
    }
    void TearDown() override
    {
        HC::SetSoundLog(nullptr);
        KZClock::useSystemTime();
        gx::GXDirector::sharedDirector()->getScheduler()->setTimeScale(1);
        GXHeadlessHostTest::TearDown();
    }

    void resetPlayer()
    {
        KZUserInfo::WriteBatch batch(m_pUser);
        g_magicStone->UpdateCoin(5000 - m_pUser->m_nCoin);
        m_pUser->SetTutorialState(-1);
        for (int option = 0; option < 3; ++option) {
            m_pUser->UpdateUserOption(option, 1);
        }
        m_pUser->UpdateUserOption(3, 0);
        m_pUser->UpdateUserOption(4, 0);
        m_pUser->m_nDailyTime = kNow;
        m_pUser->m_bDailyPending = false;
        m_pUser->m_nPurchaseCount = 5;
        m_pGameInfo->m_bMenuEntered = true;
        KZMainLayer::s_nBannerOpenings = 1;
        g_bFirstEntry = false;
    }

    // Runs a new main menu and lets its entrance settle.
    KZMainLayer* runMenu(bool settle = true)
    {
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(KZMainLayer::scene());
        } else {
            m_pDirector->runWithScene(KZMainLayer::scene());
        }
        tick();
        if (settle) {
            tickFor(1.0f);
        }
        return menu();
    }
    KZMainLayer* menu() const
    {
        gx::GXScene* scene = m_pDirector->getRunningScene();
        if (!scene || !scene->getChildren() || scene->getChildren()->count() == 0) {
            return nullptr;
        }
        return dynamic_cast<KZMainLayer*>(static_cast<gx::GXNode*>(scene->getChildren()->objectAtIndex(0)));
    }
    // The running scene's layer, when it is a T.
    template <typename T>
    T* runningLayer() const
    {
        gx::GXScene* scene = m_pDirector->getRunningScene();
        if (!scene || !scene->getChildren() || scene->getChildren()->count() == 0) {
            return nullptr;
        }
        return dynamic_cast<T*>(static_cast<gx::GXNode*>(scene->getChildren()->objectAtIndex(0)));
    }
    template <typename T>
    T* childOf(gx::GXNode* parent) const
    {
        gx::GXArray* children = parent ? parent->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            if (auto* found = dynamic_cast<T*>(static_cast<gx::GXObject*>(children->objectAtIndex(i)))) {
                return found;
            }
        }
        return nullptr;
    }

    // Frames on the virtual clock draw into a corner of a few pixels
    // (software GL under the sanitizers is slow); a test that looks at
    // pixels draws one whole frame with drawFrame.
    static void drawSmall(bool small)
    {
        gx::GXEGLView::sharedOpenGLView()->setViewPortInPoints(0, 0, small ? 16.0f : 1024.0f, small ? 12.0f : 768.0f);
    }
    void drawFrame()
    {
        m_pView->setKeepLastFrame(true);
        drawSmall(false);
        tick();
        drawSmall(true);
        m_pView->setKeepLastFrame(false);
    }

    void tickFor(float seconds)
    {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            tick();
        }
    }

    // Touches in design points, as a finger on the window would make them.
    static void send(void (gx::GXEGLView::*entry)(int, int[], float[], float[]), float x, float y, int id = 1)
    {
        int ids[] = {id};
        float xs[] = {x * 1024.0f / 960.0f};
        float ys[] = {768.0f - y * 768.0f / 640.0f};
        (gx::GXEGLView::sharedOpenGLView()->*entry)(1, ids, xs, ys);
    }
    static void touchBegin(float x, float y) { send(&gx::GXEGLView::handleTouchesBegin, x, y); }
    static void touchMove(float x, float y) { send(&gx::GXEGLView::handleTouchesMove, x, y); }
    static void touchEnd(float x, float y) { send(&gx::GXEGLView::handleTouchesEnd, x, y); }
    void tap(float x, float y)
    {
        touchBegin(x, y);
        tick();
        touchEnd(x, y);
        tick();
    }

    // The centre of a node in design points.
    static gx::GXPoint centreOf(gx::GXNode* node)
    {
        const gx::GXSize size = node->getContentSize();
        const gx::GXPoint world = node->convertToWorldSpace(gx::GXPoint(size.width / 2, size.height / 2));
        return gx::GXPoint(world.x * 960.0f / 1024.0f, world.y * 640.0f / 768.0f);
    }
    void tapNode(gx::GXNode* node)
    {
        const gx::GXPoint point = centreOf(node);
        tap(point.x, point.y);
    }
    template <typename T>
    int countOf(gx::GXNode* parent) const
    {
        int count = 0;
        gx::GXArray* children = parent ? parent->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            count += dynamic_cast<T*>(static_cast<gx::GXObject*>(children->objectAtIndex(i))) != nullptr;
        }
        return count;
    }

    bool heard(const std::string& sound) const
    {
        return std::find(m_sounds.begin(), m_sounds.end(), sound) != m_sounds.end();
    }

    // The pixel a person sees at a design point of the last frame.
    struct Rgb {
        int r, g, b;
    };
    Rgb pixelAt(float x, float y) const
    {
        const auto& frame = m_pView->lastFrame();
        const int width = m_pView->lastFrameWidth();
        const int height = m_pView->lastFrameHeight();
        const int px = std::clamp(static_cast<int>(x * width / 960.0f), 0, width - 1);
        const int py = std::clamp(static_cast<int>((640.0f - y) * height / 640.0f), 0, height - 1);
        const size_t at = (static_cast<size_t>(py) * width + px) * 4;
        return {frame[at], frame[at + 1], frame[at + 2]};
    }
    // Draws a frame and writes it for the closing note when
    // $GX_SCREENS_PNG_DIR names a folder.
    void keepFrame(const std::string& name);

    static gx::GXFileUtilsLinux* files()
    {
        return static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    }
    static std::string dataFolder()
    {
        static const std::string folder = gx::test::programDataFolder("game-screens-data");
        return folder;
    }

    static constexpr int64_t kNow = 1800000000;
    KZUserInfo* m_pUser = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
    std::vector<std::string> m_sounds;
    AppController m_controller;
};
