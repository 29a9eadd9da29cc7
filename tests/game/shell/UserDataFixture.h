#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "game/shell/KZClock.h"
#include "game/shell/KZUserInfo.h"
#include "tests/harness/GXTempDir.h"

// A writable area of its own for each test, the generated bundle for the
// save template, and a clock that stands still.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files()->setResourceRootPath(GX_RESOURCES_DIR);
        files()->setWritablePath(m_data.path());
        KZClock::setNow(kNow);
    }
    void TearDown() override
    {
        m_user.reset();
        files()->setWritablePath("");
        KZClock::useSystemTime();
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    }

    static gx::GXFileUtilsLinux* files()
    {
        return static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    }
    std::string savePath() const { return m_data.file("GameData.plist"); }
    std::string saveBytes() const { return gx::test::readFile(savePath()); }

    // Loads the save as a new start of the game would.
    KZUserInfo* load()
    {
        m_user.reset(KZUserInfo::create());
        return m_user.get();
    }

    struct Release {
        void operator()(KZUserInfo* user) const { user->release(); }
    };
    static constexpr int64_t kNow = 1800000000;
    gx::test::GXTempDir m_data;
    std::unique_ptr<KZUserInfo, Release> m_user;
};
