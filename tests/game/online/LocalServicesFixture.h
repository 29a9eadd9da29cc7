#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "game/online/LocalPlayer.h"
#include "game/online/MainQueue.h"
#include "tests/harness/GXHeadlessHostTest.h"
#include "tests/harness/GXTempDir.h"

// The local player and the files of the boards in a folder of the test's own,
// under a director on the virtual clock that delivers the services' results.
class LocalServicesTest : public gx::test::GXHeadlessHostTest {
protected:
    void SetUp() override
    {
        GXHeadlessHostTest::SetUp();
        MainQueue::Clear();
        LocalPlayer::localPlayer()->reset();
    }
    void TearDown() override
    {
        MainQueue::Clear();
        LocalPlayer::localPlayer()->reset();
        GXHeadlessHostTest::TearDown();
    }

    // Signs the local player in under that name and lets the sign-in land.
    void signIn(const std::string& name)
    {
        LocalPlayer* player = LocalPlayer::localPlayer();
        player->setName(name);
        player->authenticate(nullptr);
        tick();
        ASSERT_TRUE(player->isAuthenticated);
        ASSERT_EQ(player->playerID, name);
    }

    // The copies a damaged file was moved to.
    std::vector<std::string> damagedCopies(const std::string& name) const
    {
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
            const std::string file = entry.path().filename().string();
            if (file.rfind(name + ".damaged-", 0) == 0) {
                copies.push_back(entry.path().string());
            }
        }
        return copies;
    }

    gx::test::GXTempDir m_folder;
};
