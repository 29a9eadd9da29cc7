#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "game/shell/KZClock.h"
#include "game/shell/KZUserInfo.h"
#include "tests/harness/GXLogCapture.h"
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

    static void writeFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The copies of damaged saves kept in the writable area, by name.
    std::vector<std::string> damagedCopies() const
    {
        std::vector<std::string> names;
        DIR* dir = ::opendir(m_data.path().c_str());
        while (const dirent* entry = dir ? ::readdir(dir) : nullptr) {
            const std::string name = entry->d_name;
            if (name.rfind("GameData.plist.damaged-", 0) == 0) {
                names.push_back(name);
            }
        }
        if (dir) {
            ::closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // What the kept copies hold, in the order of their contents.
    std::vector<std::string> damagedCopyContents() const
    {
        std::vector<std::string> kept;
        for (const std::string& name : damagedCopies()) {
            kept.push_back(gx::test::readFile(m_data.file(name)));
        }
        std::sort(kept.begin(), kept.end());
        return kept;
    }
    void removeDamagedCopies() const
    {
        for (const std::string& name : damagedCopies()) {
            ::unlink(m_data.file(name).c_str());
        }
    }
    static mode_t modeOf(const std::string& path)
    {
        struct stat info;
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    // What a file the user makes gets: 0644 less the umask.
    static mode_t normalMode()
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return 0644 & ~mask;
    }
    static int linesContaining(const gx::test::GXLogCapture& log, const std::string& text)
    {
        const auto& lines = log.lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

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
