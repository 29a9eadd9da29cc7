/*
 * Tests the local leaderboards store, which keeps each board as an array of ID/SCORE string pairs
 * in a property list under the fixture's folder. A report or load answers through a completion
 * that runs only on the next tick(); the report helper checks this. Scores are reported under the
 * name set by signIn. Each test then checks one of three things: the order and cap of a board, a
 * reload by a new Leaderboards on the same path, or the file on disk. Unreadable, unopenable, huge
 * or unwritable files are checked for their log line, their error, and whether the file was moved
 * or left alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXFileUtils.h"
#include "game/online/Achievements.h"
#include "game/online/Leaderboards.h"
#include "tests/game/online/LocalServicesFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXPeakAllocation.h"

namespace {

// Two of the board identifiers that BoardID lists at the end of this file.
const char kTour[] = "BRV_LEADER_ITEM_TOURWINS";
const char kArcade[] = "BRV_LEADER_ITEM_ARCWINS";

class LeaderboardsTest : public LocalServicesTest {
protected:
    // Every test here reads and writes this one path, so each Leaderboards built on it sees what
    // the last one saved.
    std::string path() const { return m_folder.file(Leaderboards::kFileName); }

    // Reports and lets the completion land; the error it heard.
    std::string report(Leaderboards& boards, const std::string& board, long long value)
    {
        std::string heard = "no answer";
        boards.reportScore(board, value, [&heard](const std::string& error) { heard = error; });
        // The completion must not run inside reportScore itself; only the tick after it delivers
        // the error.
        EXPECT_EQ(heard, "no answer") << "the answer waits for the next frame";
        tick();
        return heard;
    }

    // "name:score" of each row, best first.
    static std::vector<std::string> rows(const std::vector<Leaderboards::Score>& scores)
    {
        std::vector<std::string> text;
        for (const auto& score : scores) {
            text.push_back(score.playerID + ":" + std::to_string(score.value));
        }
        return text;
    }

    // A file of the boards written by hand: each board its "ID", "SCORE" pairs.
    void writeFile(const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& boards)
    {
        // Builds the file as plain strings, scores included, so a test can write orders,
        // duplicates or limits that reportScore would never produce.
        gx::GXDictionary* file = gx::GXDictionary::create();
        for (const auto& board : boards) {
            gx::GXArray* entries = gx::GXArray::create();
            for (const auto& entry : board.second) {
                gx::GXDictionary* record = gx::GXDictionary::create();
                record->setObject(gx::GXString::create(entry.first), "ID");
                record->setObject(gx::GXString::create(entry.second), "SCORE");
                entries->addObject(record);
            }
            file->setObject(entries, board.first);
        }
        ASSERT_TRUE(gx::GXFileUtils::sharedFileUtils()->writeToFile(file, path()));
    }
};

TEST_F(LeaderboardsTest, ScoresAreKeptInThePropertyListAndReadBackInALaterRun)
{
    {
        Leaderboards boards(path());
        signIn("ann");
        EXPECT_EQ(report(boards, kTour, 12345), "");
        EXPECT_EQ(report(boards, kArcade, 7), "");
    }
    // The file as another program would read it.
    gx::GXDictionary* file = gx::GXFileUtils::sharedFileUtils()->createGXDictionaryWithContentsOfFile(path());
    ASSERT_NE(file, nullptr);
    auto* tour = dynamic_cast<gx::GXArray*>(file->objectForKey(kTour));
    ASSERT_NE(tour, nullptr);
    ASSERT_EQ(tour->count(), 1u);
    auto* entry = dynamic_cast<gx::GXDictionary*>(tour->objectAtIndex(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->stringForKey("ID")->getCString(), "ann");
    // The score is stored as the decimal string of the value.
    EXPECT_STREQ(entry->stringForKey("SCORE")->getCString(), "12345");
    file->release();

    // A new object on the same path shows both boards survived the first one going out of scope;
    // an unreported board reads back empty.
    Leaderboards later(path());
    EXPECT_EQ(rows(later.scoresOf(kTour)), std::vector<std::string>{"ann:12345"});
    EXPECT_EQ(rows(later.scoresOf(kArcade)), std::vector<std::string>{"ann:7"});
    EXPECT_TRUE(later.scoresOf("BRV_LEADER_ITEM_MULPWINS").empty());
}

TEST_F(LeaderboardsTest, EachNameKeepsItsBestAndTheBestComeFirst)
{
    Leaderboards boards(path());
    struct Report {
        const char* name;
        long long value;
    };
    // The five reports give bob 60 (his 50 is bettered), ann 30 (her later 20 is not better, so it
    // is dropped) and cat 30.
    for (const Report& r : std::vector<Report>{{"ann", 30}, {"bob", 50}, {"ann", 20}, {"cat", 30}, {"bob", 60}}) {
        signIn(r.name);
        EXPECT_EQ(report(boards, kTour, r.value), "");
    }
    // ann reached 30 before cat: the earlier keeps the higher place.
    EXPECT_EQ(rows(boards.scoresOf(kTour)), (std::vector<std::string>{"bob:60", "ann:30", "cat:30"}));
    // A reload gives the same order, so the tie order is saved, not just worked out in memory.
    EXPECT_EQ(rows(Leaderboards(path()).scoresOf(kTour)), rows(boards.scoresOf(kTour)));

    std::vector<std::string> heard;
    Leaderboards::Score own;
    std::string error = "no answer";
    // Asks for up to five rows starting at rank 2. Only ranks 2 and 3 exist, so ann and cat come
    // back, and the local entry is bob at rank 1 with 60.
    boards.loadScores(
        kTour, 2, 5,
        [&](const std::vector<Leaderboards::Score>& scores, const Leaderboards::Score& local, const std::string& e) {
            heard = rows(scores);
            own = local;
            error = e;
        });
    tick();
    EXPECT_EQ(error, "");
    EXPECT_EQ(heard, (std::vector<std::string>{"ann:30", "cat:30"}));
    EXPECT_EQ(own.playerID, "bob");
    EXPECT_EQ(own.rank, 1);
    EXPECT_EQ(own.value, 60);

    signIn("dan");
    boards.loadScores(kTour, 1, 10,
                      [&](const std::vector<Leaderboards::Score>&, const Leaderboards::Score& local,
                          const std::string&) { own = local; });
    tick();
    // The local entry for a signed-in player with no row has rank 0.
    EXPECT_EQ(own.rank, 0) << "a player without a score has no rank";
}

TEST_F(LeaderboardsTest, ABoardHoldsAtMostAHundredScores)
{
    std::vector<std::pair<std::string, std::string>> hundred;
    // Fills the board to kMaxScores rows p0..p99 with scores 1000 down to 901, so p99 holds 901.
    for (int i = 0; i < Leaderboards::kMaxScores; ++i) {
        hundred.emplace_back("p" + std::to_string(i), std::to_string(1000 - i));
    }
    writeFile({{kTour, hundred}});
    Leaderboards boards(path());
    signIn("low");
    // 901 ties p99. Ties rank by arrival, so the new row would be 101st and is cut: the board
    // stays at 100 and ends with p99.
    EXPECT_EQ(report(boards, kTour, 901), "");
    EXPECT_EQ(boards.scoresOf(kTour).size(), 100u);
    EXPECT_EQ(boards.scoresOf(kTour).back().playerID, "p99") << "901 ties the last place and comes after it";

    signIn("high");
    // 5000 takes rank 1 and pushes p99 out, leaving p98 at rank 100; the reload shows the cut
    // board was saved.
    EXPECT_EQ(report(boards, kTour, 5000), "");
    const std::vector<Leaderboards::Score> board = Leaderboards(path()).scoresOf(kTour);
    ASSERT_EQ(board.size(), 100u);
    EXPECT_EQ(board.front().playerID, "high");
    EXPECT_EQ(board.front().rank, 1);
    EXPECT_EQ(board.back().playerID, "p98");
    EXPECT_EQ(board.back().rank, 100);
}

TEST_F(LeaderboardsTest, AFileOutOfOrderOrWithANameTwiceIsReadAsEachNamesBest)
{
    // ann appears twice and out of order. Only her better 7 is kept and bob's 9 comes first, and
    // the file is not treated as damaged.
    writeFile({{kTour, {{"ann", "5"}, {"bob", "9"}, {"ann", "7"}}}});
    Leaderboards boards(path());
    EXPECT_EQ(rows(boards.scoresOf(kTour)), (std::vector<std::string>{"bob:9", "ann:7"}));
    EXPECT_TRUE(damagedCopies(Leaderboards::kFileName).empty());
}

TEST_F(LeaderboardsTest, ADamagedFileIsKeptAsideWholeAndANewOneStarted)
{
    const std::string good =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>BRV_LEADER_ITEM_TOURWINS</key>"
        "<array><dict><key>ID</key><string>ann</string><key>SCORE</key><string>%s</string></dict></array></dict>"
        "</plist>\n";
    auto withScore = [&good](const std::string& score) {
        std::string text = good;
        text.replace(text.find("%s"), 2, score);
        return text;
    };
    struct Case {
        const char* what;
        std::string contents;
    };
    // Each case breaks the file in a different way: wrong format, truncation, empty, a bad or
    // overflowing score, wrong top type, a board that is not an array, and an entry missing its
    // ID.
    const std::vector<Case> cases = {
        {"not a property list", "scores: ann 12345\n"},
        {"cut short", withScore("12345").substr(0, 120)},
        {"an empty file", ""},
        {"a score that is not a whole number", withScore("12x")},
        {"a score beyond 64 bits", withScore("99999999999999999999")},
        {"an array at the top", "<plist version=\"1.0\"><array><string>ann</string></array></plist>"},
        {"a board that is not an array",
         "<plist version=\"1.0\"><dict><key>BRV_LEADER_ITEM_TOURWINS</key><string>ann</string></dict></plist>"},
        {"an entry without an ID",
         "<plist version=\"1.0\"><dict><key>BRV_LEADER_ITEM_TOURWINS</key><array><dict><key>SCORE</key>"
         "<string>5</string></dict></array></dict></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes the bytes straight to the path, so cases the GX writer would never produce can be
        // placed there.
        gx::test::GXTempDir::writeAt(path(), c.contents);
        gx::test::GXLogCapture log;
        Leaderboards boards(path());
        EXPECT_TRUE(boards.scoresOf(kTour).empty());
        EXPECT_TRUE(log.contains("damaged")) << "a clear log line";
        const std::vector<std::string> copies = damagedCopies(Leaderboards::kFileName);
        ASSERT_EQ(copies.size(), 1u);
        // The set-aside copy must hold the exact original bytes, whatever they were.
        EXPECT_EQ(gx::test::readFile(copies[0]), c.contents) << "every byte is kept";

        signIn("bob");
        // After the damaged file is moved aside, a report starts a fresh file holding only the new
        // score, and the copy stays unchanged.
        EXPECT_EQ(report(boards, kTour, 3), "");
        EXPECT_EQ(rows(Leaderboards(path()).scoresOf(kTour)), std::vector<std::string>{"bob:3"});
        EXPECT_EQ(gx::test::readFile(copies[0]), c.contents) << "the new file went beside the old";
        // Removing the copy keeps the next case's count of copies at exactly one.
        std::filesystem::remove(copies[0]);
    }
}

// Whole, perhaps, behind a permission the player can mend: such a file is
// neither moved nor replaced, and the run plays on without boards.
TEST_F(LeaderboardsTest, AFileThatCannotBeOpenedIsLeftUntouchedAndTheRunPlaysWithoutIt)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a folder in its place",
         [this] {
             // A directory at the file's path, with a file inside that must survive the run.
             std::filesystem::create_directories(path());
             m_folder.write(std::string(Leaderboards::kFileName) + "/inside", "kept");
         },
         "it is a folder"},
        {"a file the player may not read",
         [this] {
             writeFile({{kTour, {{"ann", "50"}}}});
             // Removing all permissions makes opening fail with EACCES for anyone but root.
             std::filesystem::permissions(path(), std::filesystem::perms::none);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // Root ignores file permissions, so this case cannot fail for it and is skipped after its
        // file is removed.
        if (::geteuid() == 0 && std::string(c.reason) == "Permission denied") {
            // Root opens it all the same; the case means nothing for it.
            std::filesystem::remove(path());
            continue;
        }
        gx::test::GXLogCapture log;
        Leaderboards boards(path());
        signIn("bob");
        // The unopenable file is not replaced, so the save fails and the error names the path.
        const std::string error = report(boards, kTour, 4);
        EXPECT_NE(error.find("cannot write " + path()), std::string::npos) << error;
        // The score still counts in memory for the run.
        EXPECT_EQ(rows(boards.scoresOf(kTour)), std::vector<std::string>{"bob:4"}) << "the score counts for the run";
        EXPECT_TRUE(log.contains(path() + " cannot be opened (" + c.reason + "): it is left untouched"));
        EXPECT_TRUE(damagedCopies(Leaderboards::kFileName).empty());
        // Permissions are restored first so the checks and remove_all below can read and delete
        // the path.
        std::filesystem::permissions(path(), std::filesystem::perms::owner_all);
        if (std::filesystem::is_directory(path())) {
            EXPECT_EQ(gx::test::readFile(path() + "/inside"), "kept");
        } else {
            // The unreadable file still holds ann's 50 once it can be read again, so it was
            // neither moved nor overwritten.
            EXPECT_EQ(rows(Leaderboards(path()).scoresOf(kTour)), std::vector<std::string>{"ann:50"});
        }
        std::filesystem::remove_all(path());
    }
}

// Capped as the save is: a file of gigabytes, the boards' or the
// achievements', is never read, and is left as it is.
TEST_F(LeaderboardsTest, AHugeBoardsOrAchievementsFileIsRefusedUnreadAndLeftUntouched)
{
    // 3 × 1024³ = 3221225472 bytes, the number the log line must quote.
    const off_t huge = 3LL * 1024 * 1024 * 1024;
    const struct {
        const char* name;
        std::function<std::string(const std::string& path)> report;
    } files[] = {
        {Leaderboards::kFileName,
         [this](const std::string& path) {
             Leaderboards boards(path);
             signIn("bob");
             return report(boards, kTour, 4);
         }},
        {Achievements::kFileName,
         [this](const std::string& path) {
             Achievements achievements(path);
             std::string heard = "no answer";
             achievements.reportAchievement("first_win", 50, [&heard](const std::string& error) { heard = error; });
             tick();
             return heard;
         }},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // The file starts as an unfinished property list, and truncate extends it with zeros, so
        // its content is never valid either.
        const std::string path = m_folder.write(f.name, "<plist version=\"1.0\"><dict>");
        // Sparse: three gigabytes of nothing that take no room on the disk.
        ASSERT_EQ(0, ::truncate(path.c_str(), huge));
        gx::test::GXLogCapture log;
        size_t peak = 0;
        std::string error;
        {
            gx::test::GXPeakAllocation measure;
            error = f.report(path);
            peak = measure.peakBytes();
        }
        // A peak under 50 MiB while reporting shows the 3 GiB file was refused by its size and
        // never loaded into memory.
        EXPECT_LT(peak, 50u * 1024 * 1024);
        EXPECT_NE(error.find("cannot write " + path), std::string::npos) << error;
        EXPECT_TRUE(log.contains(path + " cannot be opened (it is 3221225472 bytes, far more than any such file): it "
                                        "is left untouched"));
        struct stat info;
        ASSERT_EQ(0, ::stat(path.c_str(), &info));
        // The size is unchanged, so the file was neither shortened nor replaced, and no damaged
        // copy was made.
        EXPECT_EQ(huge, info.st_size);
        EXPECT_TRUE(damagedCopies(f.name).empty());
        std::filesystem::remove(path);
    }
}

TEST_F(LeaderboardsTest, AFolderThatCannotBeWrittenIsAClearErrorAndTheScoreStillCountsForTheRun)
{
    // A plain file where the folder should be: no user, not even root, can
    // write beneath it.
    const std::string blocked = m_folder.write("not-a-folder", "x") + "/" + Leaderboards::kFileName;
    // Unlike the permission case, this path cannot be written whatever the user, so the test needs
    // no root check.
    Leaderboards boards(blocked);
    signIn("ann");
    gx::test::GXLogCapture log;
    const std::string error = report(boards, kTour, 12);
    EXPECT_NE(error.find("cannot write " + blocked), std::string::npos) << error;
    EXPECT_TRUE(log.contains("cannot write"));
    // The failed save still leaves ann's 12 on the board in memory.
    EXPECT_EQ(rows(boards.scoresOf(kTour)), std::vector<std::string>{"ann:12"});
}

TEST_F(LeaderboardsTest, ReportsAndLoadsThatCannotBeMetAreRefusedWithAReason)
{
    Leaderboards boards(path());
    // Without a signed-in player the report is refused and no file is created.
    EXPECT_EQ(report(boards, kTour, 5), "the local player is not signed in");
    EXPECT_FALSE(std::filesystem::exists(path())) << "nothing to write";
    signIn("ann");
    EXPECT_EQ(report(boards, "", 5), "no leaderboard identifier");

    struct Case {
        const char* identifier;
        int first;
        int count;
    };
    // An empty identifier, a first rank of 0 or below, or a count of 0 is each refused with a
    // non-empty error, so ranks start at 1.
    for (const Case& c : std::vector<Case>{{"", 1, 10}, {kTour, 0, 10}, {kTour, 1, 0}, {kTour, -3, 2}}) {
        std::string error;
        boards.loadScores(c.identifier, c.first, c.count,
                          [&error](const std::vector<Leaderboards::Score>&, const Leaderboards::Score&,
                                   const std::string& e) { error = e; });
        tick();
        EXPECT_FALSE(error.empty()) << c.identifier << " " << c.first << " " << c.count;
    }
}

TEST_F(LeaderboardsTest, TheSevenBoardsAreTheGamesIdentifiersInTypeOrder)
{
    const std::vector<std::string> expected = {
        "BRV_LEADER_ITEM_ARCWINS", "BRV_LEADER_ITEM_MULPWINS", "BRV_LEADER_ITEM_SURVWINS",  "BRV_LEADER_ITEM_DEFWINS",
        "BRV_LEADER_ITEM_OFFWINS", "BRV_LEADER_ITEM_TOURWINS", "BRV_LEADER_ITEM_ARENAWINS",
    };
    // Index i gives the i-th identifier in the game's board order, 0 to 6.
    for (int board = 0; board < Leaderboards::kBoardCount; ++board) {
        EXPECT_EQ(Leaderboards::BoardID(board), expected[board]);
    }
    // Indexes outside 0..6, on either side, give nullptr.
    EXPECT_EQ(Leaderboards::BoardID(-1), nullptr);
    EXPECT_EQ(Leaderboards::BoardID(7), nullptr);
}

}  // namespace
