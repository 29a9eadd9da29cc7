#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/GXDictionary.h"
#include "game/online/PlistStore.h"
#include "game/shell/SaveNotices.h"
#include "tests/game/shell/UserDataFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXPeakAllocation.h"

namespace {

namespace fs = std::filesystem;

// A save whose coin text fails its test: damaged, but a save of the game's.
const char kDamagedSave[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Coin</key>"
    "<string>damaged</string></dict></plist>\n";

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
    EXPECT_EQ(1, linesContaining(log, "bytes, far more than any such file"));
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

    // A damaged save as the target is kept beside itself; the link still
    // points there.
    writeFile(target, kDamagedSave);
    gx::test::GXLogCapture log;
    EXPECT_EQ(100, load()->m_nCoin);
    EXPECT_EQ(1, linesContaining(log, "the old file is kept as " + target + ".damaged-"));
    EXPECT_TRUE(fs::is_symlink(savePath()));
    const std::vector<std::string> copies = filesStartingWith(synced, "GameData.plist.damaged-");
    ASSERT_EQ(1u, copies.size());
    EXPECT_EQ(kDamagedSave, gx::test::readFile(synced + "/" + copies[0]));
    m_user.reset();
    EXPECT_EQ(100, load()->m_nCoin) << "the new save is in the target";
}

// The notices the save asks the screen in front for, while it lives.
class ShownNotices : public SaveNotices {
public:
    ShownNotices() { SaveNotices::Plug(this); }
    ~ShownNotices() override { SaveNotices::Plug(nullptr); }
    void showSaveNotice(const char* key, const std::string&) override { keys.emplace_back(key); }
    std::vector<std::string> keys;
};

// A save linked to a file that is no save of the game's (the player's own
// files, or the system's) never has that file moved or replaced.
TEST_F(UserDataTest, ASaveLinkedToAFileThatIsNoSaveLeavesItUntouchedAndIsNotSaved)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"a text file", "export PATH=$HOME/bin:$PATH\n"},
        {"a property list of something else",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Name</key>"
         "<string>notes</string></dict></plist>\n"},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = m_data.file("profile");
        writeFile(target, c.bytes);
        ASSERT_EQ(0, ::symlink("profile", savePath().c_str()));
        ShownNotices notices;
        gx::test::GXLogCapture log;
        KZUserInfo* user = load();
        ASSERT_NE(nullptr, user);
        EXPECT_EQ(100, user->m_nCoin) << "the game plays on a new save";
        user->UpdateCoin(5);
        EXPECT_FALSE(user->WriteUserData());
        m_user.reset();
        EXPECT_EQ(c.bytes, gx::test::readFile(target));
        EXPECT_TRUE(fs::is_symlink(savePath()));
        EXPECT_TRUE(filesStartingWith(m_data.path(), "profile.").empty()) << "nothing kept aside, nothing beside";
        EXPECT_EQ(1, linesContaining(log, "[[[ERROR]]]"));
        EXPECT_EQ(1, linesContaining(log, "is a link to " + target + ", which is not a save"));
        EXPECT_EQ(std::vector<std::string>{SaveNotices::kNotSaved}, notices.keys);
        fs::remove(savePath());
        fs::remove(target);
    }
}

TEST_F(UserDataTest, ASaveThatLinksToItselfIsLeftAsItIsAndNotSaved)
{
    ASSERT_EQ(0, ::symlink("GameData.plist", savePath().c_str()));
    gx::test::GXLogCapture log;
    KZUserInfo* user = load();
    ASSERT_NE(nullptr, user);
    user->UpdateCoin(5);
    EXPECT_FALSE(user->WriteUserData());
    m_user.reset();
    EXPECT_TRUE(fs::is_symlink(savePath()));
    EXPECT_EQ("GameData.plist", fs::read_symlink(savePath()).string());
    EXPECT_EQ(1, linesContaining(log, "[[[ERROR]]]"));
    EXPECT_EQ(1, linesContaining(log, "cannot be opened"));
    EXPECT_TRUE(filesStartingWith(m_data.path(), "GameData.plist.tmp-").empty());
    EXPECT_TRUE(damagedCopies().empty());
}

// Holds the data folder as another game on it would, by its lock file only
// (as a game that locks nothing else does).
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

// Another game, in a process of its own, holding the data folder through the
// real save code until it is destroyed.
class GameInOtherProcess {
public:
    GameInOtherProcess()
    {
        int ready[2];
        EXPECT_EQ(0, ::pipe(ready));
        EXPECT_EQ(0, ::pipe(m_end));
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(m_end[1]);
            KZUserInfo* user = KZUserInfo::create();
            const char held = user && user->WriteUserData() ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            char done = 0;
            (void)!::read(m_end[0], &done, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_end[0]);
        char held = 0;
        EXPECT_EQ(1, ::read(ready[0], &held, 1));
        EXPECT_EQ('y', held) << "the first game holds the folder and saves";
        ::close(ready[0]);
    }
    ~GameInOtherProcess()
    {
        ::close(m_end[1]);
        ::waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = -1;
    int m_end[2] = {-1, -1};
};

// A lock that cannot be taken may hide another game as well as a lock held:
// the game plays on without saving and says so, on the terminal and in the
// window, and touches neither the save nor what the lock file points to.
TEST_F(UserDataTest, ALockThatCannotBeTakenIsAFolderInUse)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& lock)> make;
        // The first game runs beside, in a process of its own.
        bool firstGameRuns;
    };
    const std::string elsewhere = m_data.file("elsewhere.txt");
    const Case cases[] = {
        {"a folder in the lock's place", [](const std::string& lock) { fs::create_directory(lock); }, false},
        {"a link in the lock's place",
         [&elsewhere](const std::string& lock) {
             writeFile(elsewhere, "the player's");
             ASSERT_EQ(0, ::symlink(elsewhere.c_str(), lock.c_str()));
         },
         false},
        {"a pipe in the lock's place", [](const std::string& lock) { ASSERT_EQ(0, ::mkfifo(lock.c_str(), 0644)); },
         false},
        {"the lock deleted while the first game runs", [](const std::string& lock) { fs::remove(lock); }, true},
        {"the lock replaced while the first game runs",
         [](const std::string& lock) {
             fs::remove(lock);
             writeFile(lock, "");
         },
         true},
    };
    load()->UpdateCoin(400);
    m_user.reset();
    const std::string saved = saveBytes();
    const std::string lock = m_data.file(KZUserInfo::kLockFileName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(lock);
        std::unique_ptr<GameInOtherProcess> first;
        if (c.firstGameRuns) {
            first = std::make_unique<GameInOtherProcess>();
        }
        const std::string firstSaved = saveBytes();
        c.make(lock);
        ShownNotices notices;
        gx::test::GXLogCapture log;
        KZUserInfo* second = load();
        ASSERT_NE(nullptr, second);
        EXPECT_EQ(500, second->m_nCoin) << "the progress is read";
        second->UpdateCoin(50);
        EXPECT_FALSE(second->WriteUserData());
        m_user.reset();
        EXPECT_EQ(firstSaved, saveBytes());
        EXPECT_EQ(1, linesContaining(log, "[[[ERROR]]]"));
        EXPECT_EQ(1, linesContaining(log, "this game plays on without saving"));
        EXPECT_EQ(std::vector<std::string>{SaveNotices::kFolderInUse}, notices.keys);
        PlistStore boards(m_data.file("leaderboards.plist"));
        EXPECT_NE("", boards.write(gx::GXDictionary::create()));
        first.reset();
        if (fs::is_symlink(lock)) {
            EXPECT_EQ("the player's", gx::test::readFile(elsewhere));
        }
        fs::remove_all(lock);
    }
    // With nothing in its way the lock is taken again, and the game saves.
    load()->UpdateCoin(1);
    m_user.reset();
    EXPECT_EQ(501, load()->m_nCoin);
}

// Left by a run as another user: a lock file the player cannot open.
TEST_F(UserDataTest, ALockFileOfAnotherUserIsAFolderInUse)
{
    load()->UpdateCoin(400);
    m_user.reset();
    const std::string saved = saveBytes();
    const std::string lock = m_data.file(KZUserInfo::kLockFileName);
    writeFile(lock, "");
    ASSERT_EQ(0, ::chmod(lock.c_str(), 0));
    // The game as a user the file is not for: root opens any file, so as
    // root it runs as "nobody" in a process of its own.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(0, ::chmod(m_data.path().c_str(), 0777));
        ASSERT_EQ(0, ::chmod(savePath().c_str(), 0666));
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (asRoot && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        gx::test::GXLogCapture log;
        KZUserInfo* user = KZUserInfo::create();
        const bool saved = user && (user->UpdateCoin(50), user->WriteUserData());
        const bool said = linesContaining(log, KZUserInfo::kLockFileName + std::string(": Permission denied")) == 1 &&
                          linesContaining(log, "this game plays on without saving") == 1;
        ::_exit(saved ? 1 : said ? 0 : 2);
    }
    int status = -1;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: it saved; 2: it did not say why; 3: no other user";
    EXPECT_EQ(saved, saveBytes());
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
    const std::string futureUnnamed = prefix + "m4n5o6";
    const std::string freshUnnamed = prefix + "p7q8r9";
    for (const std::string& name : {ofGone, own, ofLive, oldUnnamed, futureUnnamed, freshUnnamed}) {
        writeFile(m_data.file(name), "half a save");
    }
    // Unnamed by pid: one left before this process began, one dated a day
    // ahead of the clock (left before the clock was set back), and one
    // written just now, which a writer of the older form may still hold.
    const struct timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, m_data.file(oldUnnamed).c_str(), longAgo, 0));
    const time_t tomorrow = ::time(nullptr) + 86400;
    const struct timespec ahead[2] = {{tomorrow, 0}, {tomorrow, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, m_data.file(futureUnnamed).c_str(), ahead, 0));

    const std::vector<std::string> live = {ofLive, freshUnnamed};
    load();
    EXPECT_EQ(live, filesStartingWith(m_data.path(), prefix));
    m_user->UpdateCoin(1);
    EXPECT_EQ(live, filesStartingWith(m_data.path(), prefix)) << "a write leaves the live writer's temporary alone too";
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
                                 "cannot be written now: this game's progress is not saved; every later change, "
                                 "and the game's end, tries again"));
    EXPECT_EQ(335, user->m_nCoin);

    user->SetTutorialState(user->GetTutorialState());
    EXPECT_EQ(1, linesContaining(log, "is now saved"));
    m_user.reset();
    KZUserInfo* reloaded = load();
    EXPECT_EQ(335, reloaded->m_nCoin);
    EXPECT_EQ(1, reloaded->m_nWin);
}

// The disk fills during a match and nothing changes after it: the game's end
// tries the save once more, and says whether this run's progress is saved.
TEST_F(UserDataTest, TheGamesEndTriesAFailedSaveAgain)
{
    KZUserInfo* user = load();
    user->UpdateCoin(200);
    EXPECT_TRUE(user->SaveAtEnd()) << "nothing waits to be saved";
    const std::string before = saveBytes();
    ShownNotices notices;
    {
        FileSizeLimit full(64);
        user->UpdateCoin(35);
        user->AddMatchResult(true);
        EXPECT_FALSE(user->SaveAtEnd()) << "the disk is still full";
    }
    EXPECT_EQ(before, saveBytes());
    EXPECT_EQ(std::vector<std::string>{SaveNotices::kNotSaved}, notices.keys) << "said in the window, once";
    EXPECT_TRUE(user->SaveAtEnd());
    m_user.reset();
    KZUserInfo* reloaded = load();
    EXPECT_EQ(335, reloaded->m_nCoin);
    EXPECT_EQ(1, reloaded->m_nWin);
}

}  // namespace
