#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/game/shell/UserDataFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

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
        EXPECT_TRUE(damagedCopies().empty());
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
    EXPECT_EQ((std::vector<std::string>{"damaged 2", "damaged 3", "damaged 4"}), damagedCopyContents());
}

}  // namespace
