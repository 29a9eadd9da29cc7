#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/GXDictionary.h"
#include "game/online/PlistStore.h"
#include "tests/game/shell/UserDataFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXPeakAllocation.h"

namespace {

namespace fs = std::filesystem;

// The files of the writable area whose names start so.
std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& start)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(start, 0) == 0) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The current folder for the scope.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : m_previous(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(m_previous); }

private:
    fs::path m_previous;
};

TEST_F(UserDataTest, ARelativeWritableFolderFindsTheSaveItHolds)
{
    const fs::path folder(m_data.path());
    InFolder inParent(folder.parent_path().string());
    files()->setWritablePath(folder.filename().string());
    load()->UpdateCoin(4221);
    m_user.reset();
    EXPECT_EQ(4321, load()->m_nCoin);
    EXPECT_EQ(m_data.path() + "/", files()->getWritablePath());
}

TEST_F(UserDataTest, AHugeSaveIsKeptAsideUnreadWithOneLine)
{
    load()->UpdateCoin(5);
    m_user.reset();
    // Sparse: three gigabytes of nothing that take no room on the disk.
    const off_t huge = 3LL * 1024 * 1024 * 1024;
    ASSERT_EQ(0, ::truncate(savePath().c_str(), huge));
    gx::test::GXLogCapture log;
    size_t peak = 0;
    {
        gx::test::GXPeakAllocation measure;
        ASSERT_NE(nullptr, load());
        peak = measure.peakBytes();
    }
    EXPECT_LT(peak, 50u * 1024 * 1024);
    EXPECT_EQ(100, m_user->m_nCoin);
    EXPECT_EQ(1, linesContaining(log, "[[[ERROR]]]"));
    EXPECT_EQ(1, linesContaining(log, "bytes, far more than any save"));
    const std::vector<std::string> copies = damagedCopies();
    ASSERT_EQ(1u, copies.size());
    struct stat info;
    ASSERT_EQ(0, ::stat(m_data.file(copies[0]).c_str(), &info));
    EXPECT_EQ(huge, info.st_size) << "the copy is the file itself, every byte";
}

TEST_F(UserDataTest, ASaveThatIsALinkStaysOneAndItsTargetHoldsTheNewSave)
{
    const std::string synced = m_data.file("synced");
    ASSERT_TRUE(fs::create_directory(synced));
    const std::string target = synced + "/GameData.plist";
    ASSERT_EQ(0, ::symlink("synced/GameData.plist", savePath().c_str()));

    // A first start writes through the dangling link; later ones change it.
    load()->UpdateCoin(20);
    load()->UpdateCoin(3);
    m_user.reset();
    ASSERT_TRUE(fs::is_symlink(savePath()));
    EXPECT_EQ("synced/GameData.plist", fs::read_symlink(savePath()).string());
    EXPECT_EQ(123, load()->m_nCoin);
    m_user.reset();
    EXPECT_TRUE(filesStartingWith(m_data.path(), "GameData.plist.tmp-").empty());
    EXPECT_TRUE(filesStartingWith(synced, "GameData.plist.tmp-").empty());

    // A damaged target is kept beside itself; the link still points there.
    writeFile(target, "not a save");
    gx::test::GXLogCapture log;
    EXPECT_EQ(100, load()->m_nCoin);
    EXPECT_EQ(1, linesContaining(log, "the old file is kept as " + target + ".damaged-"));
    EXPECT_TRUE(fs::is_symlink(savePath()));
    const std::vector<std::string> copies = filesStartingWith(synced, "GameData.plist.damaged-");
    ASSERT_EQ(1u, copies.size());
    EXPECT_EQ("not a save", gx::test::readFile(synced + "/" + copies[0]));
    m_user.reset();
    EXPECT_EQ(100, load()->m_nCoin) << "the new save is in the target";
}

// Holds the data folder as another game on it would.
class OtherGame {
public:
    explicit OtherGame(const std::string& folder)
        : m_fd(::open((folder + "/" + KZUserInfo::kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        EXPECT_EQ(0, ::flock(m_fd, LOCK_EX | LOCK_NB));
    }
    ~OtherGame() { ::close(m_fd); }

private:
    int m_fd;
};

TEST_F(UserDataTest, ASecondGameOnTheFolderPlaysWithoutSavingAndSaysSo)
{
    load()->UpdateCoin(400);
    m_user.reset();
    const std::string saved = saveBytes();
    {
        OtherGame other(m_data.path());
        gx::test::GXLogCapture log;
        KZUserInfo* second = load();
        ASSERT_NE(nullptr, second);
        EXPECT_EQ(500, second->m_nCoin) << "the progress is read";
        second->UpdateCoin(50);
        second->AddMatchResult(true);
        EXPECT_FALSE(second->WriteUserData());
        m_user.reset();
        EXPECT_EQ(1, linesContaining(log, "[[[ERROR]]]"));
        EXPECT_EQ(1, linesContaining(log, "Another game is using the data folder " + m_data.path() +
                                              "/: this game plays on without saving"));
        EXPECT_EQ(saved, saveBytes());
        // Nor are the boards and achievements kept beside the save written.
        PlistStore boards(m_data.file("leaderboards.plist"));
        EXPECT_NE("", boards.write(gx::GXDictionary::create()));
        EXPECT_FALSE(fs::exists(m_data.file("leaderboards.plist")));
    }
    // The same game reading its save back is no second game.
    KZUserInfo* first = load();
    first->UpdateCoin(1);
    gx::test::GXLogCapture log;
    KZUserInfo* readBack = KZUserInfo::create();
    EXPECT_EQ(501, readBack->m_nCoin);
    readBack->release();
    EXPECT_EQ(0, linesContaining(log, "Another game"));
    first->UpdateCoin(1);
    m_user.reset();
    EXPECT_EQ(502, load()->m_nCoin);
}

TEST_F(UserDataTest, AStartRemovesOnlyTheTemporariesOfWritersThatAreGone)
{
    load();
    m_user.reset();
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ASSERT_GT(gone, 0);
    ASSERT_EQ(gone, ::waitpid(gone, nullptr, 0));
    const std::string prefix = "GameData.plist.tmp-";
    const std::string ofGone = prefix + std::to_string(gone) + "-a1b2c3";
    const std::string own = prefix + std::to_string(::getpid()) + "-d4e5f6";
    // The parent of this test lives on, as another game's writer would.
    const std::string ofLive = prefix + std::to_string(::getppid()) + "-g7h8i9";
    const std::string oldUnnamed = prefix + "j1k2l3";
    for (const std::string& name : {ofGone, own, ofLive, oldUnnamed}) {
        writeFile(m_data.file(name), "half a save");
    }
    // Unnamed by pid, and left before this process began.
    const struct timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, m_data.file(oldUnnamed).c_str(), longAgo, 0));

    load();
    EXPECT_EQ(std::vector<std::string>{ofLive}, filesStartingWith(m_data.path(), prefix));
    m_user->UpdateCoin(1);
    EXPECT_EQ(std::vector<std::string>{ofLive}, filesStartingWith(m_data.path(), prefix))
        << "a write leaves the live writer's temporary alone too";
}

TEST_F(UserDataTest, ACopyJustKeptIsNeverPrunedWhateverTheNamesOfTheOthersSay)
{
    // Three copies stamped long after the clock: a clock set back since.
    for (const char* stamp : {"20991231-000001", "20991231-000002", "20991231-000003"}) {
        writeFile(savePath() + ".damaged-" + stamp, std::string("old ") + stamp);
    }
    writeFile(savePath(), "damaged now");
    gx::test::GXLogCapture log;
    load();
    EXPECT_EQ((std::vector<std::string>{"damaged now", "old 20991231-000002", "old 20991231-000003"}),
              damagedCopyContents());
    for (const std::string& name : damagedCopies()) {
        if (gx::test::readFile(m_data.file(name)) == "damaged now") {
            EXPECT_EQ(1, linesContaining(log, "the old file is kept as " + m_data.file(name)));
        }
    }
}

// A disk that fills: writes past the file size limit fail as they would on a
// full disk, without one.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limited = {bytes, m_previous.rlim_max};
        EXPECT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limited));
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    struct rlimit m_previous = {};
    void (*m_previousHandler)(int) = nullptr;
};

TEST_F(UserDataTest, ARewardEarnedOnAFullDiskIsWrittenByTheNextSaveThatSucceeds)
{
    KZUserInfo* user = load();
    user->UpdateCoin(200);
    const std::string before = saveBytes();
    gx::test::GXLogCapture log;
    {
        FileSizeLimit full(64);
        user->UpdateCoin(35);
        user->AddMatchResult(true);
    }
    EXPECT_EQ(before, saveBytes()) << "the old save stands whole";
    EXPECT_EQ(1, linesContaining(log, "[[[ERROR]]]"));
    EXPECT_EQ(1, linesContaining(log,
                                 "cannot be written now: this game's progress is kept and written with the next "
                                 "save that succeeds"));
    EXPECT_EQ(335, user->m_nCoin);

    user->SetTutorialState(user->GetTutorialState());
    EXPECT_EQ(1, linesContaining(log, "is now saved"));
    m_user.reset();
    KZUserInfo* reloaded = load();
    EXPECT_EQ(335, reloaded->m_nCoin);
    EXPECT_EQ(1, reloaded->m_nWin);
}

}  // namespace
