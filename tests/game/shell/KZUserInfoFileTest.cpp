#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/GXDictionary.h"
#include "game/shell/KZScrambler.h"
#include "tests/game/shell/UserDataFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

using gx::GXDictionary;

// Runs its scope as an ordinary user: root reads any file whatever its mode,
// and the game is never run as root.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() : m_root(::geteuid() == 0)
    {
        if (m_root) {
            EXPECT_EQ(0, ::seteuid(kNobody));
        }
    }
    ~AsOrdinaryUser()
    {
        if (m_root) {
            EXPECT_EQ(0, ::seteuid(0));
        }
    }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_root;
};

mode_t modeOf(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> damagedCopies(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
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

int linesContaining(const gx::test::GXLogCapture& log, const std::string& text)
{
    const auto lines = log.lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&text](const std::string& line) { return line.find(text) != std::string::npos; }));
}

mode_t normalMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0644 & ~mask;
}

TEST_F(UserDataTest, ASaveThatCannotBeOpenedIsNeverReplaced)
{
    load()->UpdateCoin(455);
    m_user.reset();
    const std::string saved = saveBytes();
    ASSERT_EQ(0, ::chmod(m_data.path().c_str(), 0777));
    ASSERT_EQ(0, ::chmod(savePath().c_str(), 0));

    for (int start = 0; start < 10; ++start) {
        gx::test::GXLogCapture log;
        {
            AsOrdinaryUser user;
            KZUserInfo* info = load();
            ASSERT_NE(nullptr, info);
            // The game plays on from a fresh profile that is never written.
            EXPECT_EQ(100, info->m_nCoin);
            info->UpdateCoin(7);
            EXPECT_FALSE(info->WriteUserData());
            m_user.reset();
        }
        EXPECT_EQ(1, linesContaining(log, "[[[ERROR]]]")) << "start " << start;
        EXPECT_EQ(1, linesContaining(log, "The save file " + savePath() + " cannot be opened (Permission denied)"))
            << "start " << start;
        EXPECT_EQ(0u, modeOf(savePath()));
        EXPECT_EQ(saved, saveBytes());
        EXPECT_TRUE(damagedCopies(m_data.path()).empty());
    }
    ASSERT_EQ(0, ::chmod(savePath().c_str(), 0644));
    EXPECT_EQ(555, load()->m_nCoin);
}

TEST_F(UserDataTest, AFolderNamedLikeTheSaveIsLeftAndNothingIsSaved)
{
    ASSERT_EQ(0, ::mkdir(savePath().c_str(), 0755));
    gx::test::GXLogCapture log;
    KZUserInfo* user = load();
    ASSERT_NE(nullptr, user);
    user->UpdateCoin(5);
    EXPECT_EQ(105, user->m_nCoin);
    // One line says so; no write is tried, so none fails.
    EXPECT_EQ(1, linesContaining(log, "[[[ERROR]]]"));
    EXPECT_EQ(1, linesContaining(log, "The save file " + savePath() + " cannot be opened (it is a folder)"));
    EXPECT_EQ(0, linesContaining(log, "cannot write"));
    struct stat info;
    ASSERT_EQ(0, ::stat(savePath().c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(UserDataTest, ADamagedSaveIsKeptBesideItsReplacement)
{
    load()->UpdateCoin(455);
    m_user.reset();
    const std::string saved = saveBytes();
    // One changed character of the scrambled coin text fails the tamper test.
    GXDictionary* dictionary = GXDictionary::newWithContentsOfFile(savePath().c_str());
    std::string coin = dictionary->stringForKey("Coin")->m_sString;
    coin[0] = static_cast<char>(coin[0] + 1);
    dictionary->setObject(gx::GXString::create(coin), "Coin");
    ASSERT_TRUE(dictionary->writeToFile(savePath().c_str()));
    dictionary->release();
    const std::string tampered = saveBytes();

    struct Case {
        const char* what;
        std::string bytes;
        const char* failure;
    };
    const Case cases[] = {
        {"garbage", std::string("\x01\x02garbage\xff", 11), "it cannot be read as a dictionary"},
        {"empty", "", "it cannot be read as a dictionary"},
        {"cut in half", saved.substr(0, saved.size() / 2), "it cannot be read as a dictionary"},
        {"one coin character", tampered, "the coin text fails its test"},
    };
    for (const Case& c : cases) {
        m_user.reset();
        for (const std::string& name : damagedCopies(m_data.path())) {
            ::unlink(m_data.file(name).c_str());
        }
        writeFile(savePath(), c.bytes);
        ASSERT_EQ(0, ::chmod(savePath().c_str(), 0600));
        gx::test::GXLogCapture log;
        EXPECT_EQ(100, load()->m_nCoin) << c.what;
        const std::vector<std::string> copies = damagedCopies(m_data.path());
        ASSERT_EQ(1u, copies.size()) << c.what;
        EXPECT_EQ(c.bytes, gx::test::readFile(m_data.file(copies[0]))) << c.what;
        EXPECT_EQ(0600u, modeOf(m_data.file(copies[0]))) << c.what;
        EXPECT_EQ(normalMode(), modeOf(savePath())) << c.what;
        EXPECT_EQ(1, linesContaining(log, "The save file " + savePath() + " is damaged (" + c.failure +
                                              "): a new save replaces it, the old file is kept as " +
                                              m_data.file(copies[0])))
            << c.what;
    }
}

TEST_F(UserDataTest, TheLastThreeDamagedCopiesAreKept)
{
    std::vector<std::string> written;
    for (int start = 0; start < 5; ++start) {
        m_user.reset();
        written.push_back("damaged " + std::to_string(start));
        writeFile(savePath(), written.back());
        // Two starts within one second, then a second later.
        KZClock::setNow(kNow + start / 2);
        load();
    }
    const std::vector<std::string> copies = damagedCopies(m_data.path());
    ASSERT_EQ(3u, copies.size());
    std::vector<std::string> kept;
    for (const std::string& name : copies) {
        kept.push_back(gx::test::readFile(m_data.file(name)));
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ((std::vector<std::string>{"damaged 2", "damaged 3", "damaged 4"}), kept);
}

}  // namespace
