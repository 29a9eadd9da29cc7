#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "game/shell/KZUserInfo.h"
#include "tests/app/SaveInFolder.h"
#include "tests/harness/GXRunCommand.h"
#include "tests/harness/GXTempDir.h"

namespace {

namespace fs = std::filesystem;

// The game started from a folder of the test's choosing, without a display or
// a sound card, and never waiting longer than a minute: a run that hangs ends
// with the status of the time-out.
gx::test::GXRunResult runGameIn(const std::string& folder, const std::string& arguments)
{
    return gx::test::gxRunCommand("cd '" + folder +
                                  "' && env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null timeout -s KILL 60 '" +
                                  GX_BRIMVALE_PROGRAM + "' " + arguments + " 2>&1");
}

int linesOf(const std::string& output)
{
    return static_cast<int>(std::count(output.begin(), output.end(), '\n'));
}

class BrimvaleSaveSafetyTest : public ::testing::Test {
protected:
    std::string dataFolder() const { return m_folder.file("data"); }
    std::string savePath() const { return dataFolder() + "/GameData.plist"; }

    // A save with that many stones, made as the game makes one.
    void makeSave(int stones) const
    {
        withSaveIn(dataFolder(), [stones](KZUserInfo* user) {
            ASSERT_NE(user, nullptr);
            user->UpdateCoin(stones - user->m_nCoin);
            ASSERT_EQ(user->m_nCoin, stones);
        });
    }
    int savedStones() const
    {
        int stones = -1;
        withSaveIn(dataFolder(), [&stones](KZUserInfo* user) { stones = user ? user->m_nCoin : -1; });
        return stones;
    }

    gx::test::GXTempDir m_folder;
};

TEST_F(BrimvaleSaveSafetyTest, ARelativeDataFolderKeepsTheSaveItHolds)
{
    makeSave(4321);
    const std::string up = "../" + fs::path(m_folder.path()).filename().string() + "/data";
    for (const std::string& relative : {std::string("data"), std::string("./data/"), up}) {
        SCOPED_TRACE(relative);
        const gx::test::GXRunResult run =
            runGameIn(m_folder.path(), "--headless --frames 20 --screenshot shot.png --data-dir " + relative);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("damaged"), std::string::npos) << run.output;
        EXPECT_EQ(savedStones(), 4321);
    }
}

TEST_F(BrimvaleSaveSafetyTest, ASecondGameOnTheDataFolderPlaysWithoutSavingAndSaysSoOnce)
{
    makeSave(700);
    const std::string saved = gx::test::readFile(savePath());
    // The first game holds the folder for the whole of its run.
    const int lock =
        ::open((dataFolder() + "/" + KZUserInfo::kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(0, ::flock(lock, LOCK_EX | LOCK_NB));
    const gx::test::GXRunResult run =
        runGameIn(m_folder.path(), "--autoplay --headless --seed 3 --data-dir '" + dataFolder() + "'");
    ::close(lock);
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string line =
        "Another game is using the data folder " + dataFolder() + "/: this game plays on without saving";
    const size_t at = run.output.find(line);
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(line, at + 1), std::string::npos) << "said once";
    EXPECT_EQ(run.output.find("cannot write"), std::string::npos) << run.output;
    EXPECT_EQ(gx::test::readFile(savePath()), saved) << "the first game's save is as it left it";
}

// "./a/../b" where a is a link means, to the shell and the system, the b
// beside the link's target, not the b beside the link.
TEST_F(BrimvaleSaveSafetyTest, ADataFolderPastALinkIsTheOneTheSystemMeans)
{
    const std::string target = m_folder.file("deep/x");
    fs::create_directories(target);
    ASSERT_EQ(0, ::symlink("deep/x", m_folder.file("a").c_str()));
    const std::string meant = m_folder.file("deep/b");
    withSaveIn(meant, [](KZUserInfo* user) {
        ASSERT_NE(user, nullptr);
        user->UpdateCoin(4321 - user->m_nCoin);
    });
    const std::string lock = meant + "/" + KZUserInfo::kLockFileName;
    fs::remove(lock);
    const gx::test::GXRunResult run =
        runGameIn(m_folder.path(), "--headless --frames 20 --screenshot shot.png --data-dir ./a/../b");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(fs::exists(m_folder.file("b"))) << "no new, empty profile beside the link";
    EXPECT_TRUE(fs::exists(lock)) << "the game held the folder the player meant";
    int stones = -1;
    withSaveIn(meant, [&stones](KZUserInfo* user) { stones = user ? user->m_nCoin : -1; });
    EXPECT_EQ(stones, 4321);
}

// A lock that cannot be taken, or a first game whose lock file was deleted
// under it: the program plays on without saving and says so on the terminal
// and in the window.
TEST_F(BrimvaleSaveSafetyTest, AFolderInUseIsSaidInTheWindowAndNothingIsSaved)
{
    makeSave(700);
    const std::string saved = gx::test::readFile(savePath());
    const std::string lock = dataFolder() + "/" + KZUserInfo::kLockFileName;
    const std::string elsewhere = m_folder.write("elsewhere", "the player's");
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a folder in the lock's place", [&lock] { fs::create_directory(lock); }},
        {"a link in the lock's place", [&lock, &elsewhere] { fs::create_symlink(elsewhere, lock); }},
    };
    // A match's worth of writes where the first game runs; a glance at the
    // title where a lock is all that stands in the way.
    const auto runSecondGame = [this, &saved](const std::string& play) {
        const gx::test::GXRunResult run =
            runGameIn(m_folder.path(), play + " --headless --seed 3 --verbose --data-dir '" + dataFolder() + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("this game plays on without saving"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Notice folderinuse"), std::string::npos) << "shown in the window";
        EXPECT_EQ(gx::test::readFile(savePath()), saved);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(lock);
        c.make();
        runSecondGame("--frames 20 --screenshot shot.png");
        EXPECT_EQ(gx::test::readFile(elsewhere), "the player's");
    }
    SCOPED_TRACE("the lock deleted while the first game runs");
    fs::remove_all(lock);
    withSaveIn(dataFolder(), [&lock, &runSecondGame](KZUserInfo* first) {
        ASSERT_NE(first, nullptr);
        fs::remove(lock);
        runSecondGame("--autoplay");
    });
}

// A save that cannot be read is kept aside whole, the player starts again
// from a new save, and both the terminal (in one line) and the window say
// where the old file is.
TEST_F(BrimvaleSaveSafetyTest, ASaveThatCannotBeReadIsKeptAsideAndSaidInOneLineAndInTheWindow)
{
    makeSave(700);
    const std::string whole = gx::test::readFile(savePath());
    const struct {
        const char* what;
        std::string contents;
    } cases[] = {
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"empty", ""},
        {"all zero bytes", std::string(whole.size(), '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dataFolder())) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                fs::remove(entry.path());
            }
        }
        gx::test::GXTempDir::writeAt(savePath(), c.contents);
        const std::string play = "--headless --frames 20 --screenshot shot.png --data-dir '" + dataFolder() + "'";
        const gx::test::GXRunResult run = runGameIn(m_folder.path(), play);
        ASSERT_EQ(run.status, 0) << run.output;
        // The run's own line about its picture aside, the fault is said in one line.
        std::string said = run.output;
        const std::string picture = "brimvale: last frame written to shot.png\n";
        if (const size_t line = said.find(picture); line != std::string::npos) {
            said.erase(line, picture.size());
        }
        EXPECT_EQ(linesOf(said), 1) << run.output;
        EXPECT_NE(said.find("The save file " + savePath() + " is damaged ("), std::string::npos) << run.output;
        const std::string keptAsSaid = "the old file is kept as ";
        const size_t at = run.output.find(keptAsSaid + savePath() + ".damaged-");
        ASSERT_NE(at, std::string::npos) << run.output;
        const size_t from = at + keptAsSaid.size();
        const std::string keptAs = run.output.substr(from, run.output.find('\n', from) - from);
        EXPECT_EQ(gx::test::readFile(keptAs), c.contents) << "every byte kept where the line says";
        EXPECT_EQ(savedStones(), 100) << "a new save";

        // Put back, the same fault is shown in the window, with the same place.
        ASSERT_EQ(0, ::rename(keptAs.c_str(), savePath().c_str()));
        const gx::test::GXRunResult shown = runGameIn(m_folder.path(), play + " --verbose");
        ASSERT_EQ(shown.status, 0) << shown.output;
        EXPECT_NE(shown.output.find("Notice setaside " + savePath() + ".damaged-"), std::string::npos) << shown.output;
    }
}

// A small filesystem of the test's own, mounted while it lives; where none
// can be mounted (no privilege), the writes are made to fail at their size
// instead, as a full disk fails them.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& where) : m_where(where)
    {
        fs::create_directories(where);
        m_mounted = ::geteuid() == 0 &&
                    gx::test::gxRunCommand("mount -t tmpfs -o size=512k tmpfs '" + where + "' 2>&1").status == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted) {
            gx::test::gxRunCommand("umount '" + m_where + "' 2>&1");
        }
    }
    bool mounted() const { return m_mounted; }
    // Fills what is left of it.
    void fill() const
    {
        std::ofstream filler(m_where + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

private:
    std::string m_where;
    bool m_mounted = false;
};

TEST_F(BrimvaleSaveSafetyTest, ADiskThatFillsSaysTheRunsProgressWasNotSavedAndFails)
{
    SmallDisk disk(m_folder.file("disk"));
    const std::string folder = m_folder.file("disk/data");
    withSaveIn(folder, [](KZUserInfo* user) {
        ASSERT_NE(user, nullptr);
        user->UpdateCoin(700 - user->m_nCoin);
    });
    const std::string save = folder + "/GameData.plist";
    const std::string saved = gx::test::readFile(save);
    // Without a disk of its own, every write of the program past a few
    // hundred bytes fails as on a full disk.
    std::string limit = "trap '' XFSZ; ulimit -f 1; ";
    if (disk.mounted()) {
        disk.fill();
        limit.clear();
    }
    const gx::test::GXRunResult run = gx::test::gxRunCommand(
        limit + "cd '" + m_folder.path() +
        "' && env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null timeout -s KILL 60 '" + GX_BRIMVALE_PROGRAM +
        "' --autoplay --headless --seed 3 --data-dir '" + folder + "' 2>&1");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.status, -1) << run.output;
    EXPECT_NE(run.output.find("brimvale: this run's progress was not saved: " + save + " cannot be written"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("written with the next save"), std::string::npos) << "nothing promises otherwise";
    EXPECT_EQ(gx::test::readFile(save), saved) << "the save before the run stands whole";
}

TEST_F(BrimvaleSaveSafetyTest, AScreenshotThatIsNoFileIsRefusedAtOnceInOneLine)
{
    const std::string fifo = m_folder.file("pipe.png");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0644));
    const std::string longName = m_folder.path() + "/" + std::string(5000, 'x') + ".png";
    const struct {
        const char* what;
        std::string target;
        std::string said;
    } cases[] = {
        {"a pipe", fifo, "brimvale: --screenshot " + fifo + " is not a regular file"},
        {"a folder", m_folder.path(), "brimvale: --screenshot " + m_folder.path() + " is not a regular file"},
        {"a device", "/dev/null", "brimvale: --screenshot /dev/null is not a regular file"},
        {"a name too long", longName, "brimvale: --screenshot " + longName.substr(0, 200) + "...: File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const gx::test::GXRunResult run =
            runGameIn(m_folder.path(), "--headless --frames 5 --screenshot '" + c.target + "' --data-dir data");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output.rfind(c.said, 0), 0u) << run.output;
        EXPECT_EQ(linesOf(run.output), 1) << run.output;
        EXPECT_EQ(run.output.find("filesystem error"), std::string::npos);
    }
    struct stat info;
    ASSERT_EQ(0, ::stat(fifo.c_str(), &info));
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "left as it was";

    // The picture a headless run writes by itself, where a pipe stands now.
    ASSERT_EQ(0, ::rename(fifo.c_str(), m_folder.file("brimvale-last-frame.png").c_str()));
    const gx::test::GXRunResult run = gx::test::gxRunCommand(
        "cd '" + m_folder.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null XDG_RUNTIME_DIR='" +
        m_folder.path() + "' timeout -s KILL 60 '" + GX_BRIMVALE_PROGRAM +
        "' --headless --frames 5 --data-dir data 2>&1");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write the screenshot to " + m_folder.file("brimvale-last-frame.png")),
              std::string::npos)
        << run.output;
}

// A bundle without its animation table: a whole match asks for every missing
// animation again and again, and the log says each once.
TEST_F(BrimvaleSaveSafetyTest, AMissingAnimationTableIsSaidOnceNotAtEveryMove)
{
    // The program finds its bundle beside itself: a link to it in a folder
    // of the test's, beside a bundle that lacks the table.
    const fs::path program(GX_BRIMVALE_PROGRAM);
    const fs::path copy = fs::path(m_folder.path()) / "game" / "brimvale";
    fs::create_directories(copy.parent_path() / "resources");
    std::error_code error;
    fs::create_hard_link(program, copy, error);
    if (error) {
        GTEST_SKIP() << "the program cannot be linked beside a bundle of the test's: " << error.message();
    }
    for (const auto& entry : fs::directory_iterator(program.parent_path() / "resources")) {
        if (entry.path().filename() != "Animations.plist") {
            fs::create_symlink(entry.path(), copy.parent_path() / "resources" / entry.path().filename());
        }
    }
    const gx::test::GXRunResult run = gx::test::gxRunCommand(
        "cd '" + m_folder.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null timeout -s KILL 300 '" +
        copy.string() + "' --autoplay --headless --seed 2 --data-dir data 2>&1");
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find("Animations.plist could not be read"), std::string::npos);
    std::map<std::string, int> seen;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        ++seen[line];
    }
    for (const auto& said : seen) {
        // The same words may name a few different missing things, never a flood.
        EXPECT_LE(said.second, 15) << said.first;
    }
}

}  // namespace
