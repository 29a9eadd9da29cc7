/*
 * Tests the achievements store against a file in the fixture's folder. Each report or load answers
 * through a completion that this test only reads after one tick(). A new Achievements on the same
 * path shows what the earlier one saved. A damaged file must be logged and kept aside byte for
 * byte, and a blocked folder must give a write error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/online/Achievements.h"
#include "tests/game/online/LocalServicesFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

class AchievementsTest : public LocalServicesTest {
protected:
    std::string path() const { return m_folder.file(Achievements::kFileName); }

    // "identifier:percent" of each achievement as loaded.
    std::vector<std::string> loaded(Achievements& achievements)
    {
        std::vector<std::string> text;
        achievements.loadAchievements(
            [&text](const std::vector<Achievements::Achievement>& list, const std::string& error) {
                EXPECT_EQ(error, "");
                for (const auto& a : list) {
                    text.push_back(a.identifier + ":" + std::to_string(static_cast<int>(a.percentComplete)));
                }
            });
        tick();
        return text;
    }
    // Starts the call with a completion that records its error, then ticks once so the answer can
    // land; "no answer" is returned if the completion never ran.
    std::string done(std::function<void(Achievements::Completion)> call)
    {
        std::string heard = "no answer";
        call([&heard](const std::string& error) { heard = error; });
        tick();
        return heard;
    }
};

TEST_F(AchievementsTest, ReportsAreKeptWithinAHundredAndAResetForgetsThem)
{
    {
        Achievements achievements(path());
        EXPECT_EQ(done([&](auto c) { achievements.reportAchievement("first_win", 50, c); }), "");
        // A percent of 250 is kept as 100, as the later load of "all_stars:100" shows, while an
        // empty identifier is refused outright.
        EXPECT_EQ(done([&](auto c) { achievements.reportAchievement("all_stars", 250, c); }), "");
        EXPECT_EQ(done([&](auto c) { achievements.reportAchievement("", 5, c); }),
                  "an achievement needs an identifier and a percent");
    }
    // A second object on the same path reads only what the first saved before it went out of
    // scope.
    Achievements later(path());
    EXPECT_EQ(loaded(later), (std::vector<std::string>{"all_stars:100", "first_win:50"}));
    EXPECT_EQ(done([&](auto c) { later.resetAchievements(c); }), "");
    EXPECT_TRUE(loaded(later).empty());
    Achievements afterReset(path());
    EXPECT_TRUE(loaded(afterReset).empty());
}

TEST_F(AchievementsTest, ADamagedFileIsKeptAsideAndAnUnwritableFolderIsAnError)
{
    // A percent of 150 is beyond a hundred, so the whole file is treated as damaged: nothing loads
    // and exactly one copy keeps its bytes.
    const std::string bad = "<plist version=\"1.0\"><dict><key>first_win</key><string>150</string></dict></plist>";
    m_folder.write(Achievements::kFileName, bad);
    gx::test::GXLogCapture log;
    Achievements achievements(path());
    EXPECT_TRUE(loaded(achievements).empty());
    EXPECT_TRUE(log.contains("damaged"));
    const std::vector<std::string> copies = damagedCopies(Achievements::kFileName);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(gx::test::readFile(copies[0]), bad);

    // A plain file stands where the folder should be, so nothing can be created beneath it and the
    // report must fail with "cannot write".
    Achievements blocked(m_folder.write("not-a-folder", "x") + "/" + Achievements::kFileName);
    EXPECT_NE(done([&](auto c) { blocked.reportAchievement("first_win", 10, c); }).find("cannot write"),
              std::string::npos);
}

}  // namespace
