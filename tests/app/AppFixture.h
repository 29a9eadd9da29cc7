#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/AUAudioEngine.h"
#include "audio/AULoopback.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/GXLifeCycle.h"
#include "game/app/AppController.h"
#include "game/app/AppDelegate.h"
#include "game/shell/KZClock.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"
#include "tests/harness/GXHeadlessHostTest.h"

// The game as the host starts it, without a window: the application ran
// its launch (the main menu shows), the controller hears the host's life
// cycle, sound mixes into memory, and the clock stands still. The session
// and the user data live for the whole process, as in the game, so every
// test shares one writable folder.
class AppTest : public gx::test::GXHeadlessHostTest {
protected:
    void SetUp() override
    {
        gxaudio::AULoopback::setEnabled(true);
        GXHeadlessHostTest::SetUp();
        files()->setResourceRootPath(GX_RESOURCES_DIR);
        files()->setWritablePath(dataFolder());
        KZClock::setNow(kNow);
        g_language = 0;
        m_pLifeCycle->reset();
        m_pLifeCycle->setDelegate(&m_controller);
        ASSERT_TRUE(m_application.applicationDidFinishLaunching());
        m_pLifeCycle->didFinishLaunching();
        tick();
        ASSERT_NE(KZUserInfo::sharedInstance(), nullptr);
    }
    void TearDown() override
    {
        m_pLifeCycle->setDelegate(nullptr);
        m_pLifeCycle->reset();
        gxaudio::AUAudioEngine::end();
        KZClock::useSystemTime();
        GXHeadlessHostTest::TearDown();
        gxaudio::AULoopback::setEnabled(false);
    }

    static gx::GXFileUtilsLinux* files()
    {
        return static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    }
    static std::string dataFolder()
    {
        static const std::string folder = [] {
            const char* output = std::getenv("GX_TEST_OUTPUT");
            const auto path = std::filesystem::path(output && *output ? output : "/tmp") / "game-app-data";
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
            return path.string();
        }();
        return folder;
    }
    static std::string bundleFile(const std::string& name) { return std::string(GX_RESOURCES_DIR) + "/" + name; }

    // How loud the mix is from here on: the root mean square of both
    // channels over the later half of 4096 frames, once changes have settled.
    static double loudness()
    {
        const std::vector<float> samples = gxaudio::AULoopback::render(4096);
        double sum = 0;
        size_t count = 0;
        for (size_t i = samples.size() / 2; i < samples.size(); ++i, ++count) {
            sum += samples[i] * samples[i];
        }
        return count ? std::sqrt(sum / count) : 0.0;
    }

    static constexpr int64_t kNow = 1800000000;
    gx::GXLifeCycle* m_pLifeCycle = gx::GXLifeCycle::sharedLifeCycle();
    AppDelegate m_application;
    AppController m_controller;
};
