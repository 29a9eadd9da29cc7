#include <signal.h>

#include <chrono>

#include "tests/game/netrun/NetRunFixture.h"

namespace {

class NetRunRoomTest : public NetRunTest {
protected:
    void SetUp() override
    {
        m_nServerPort = freePort();
        m_pServer = std::make_unique<gx::test::GXChildProcess>(
            "exec '" GX_BRIMVALE_SERVER "' --bind 127.0.0.1 --port " + std::to_string(m_nServerPort));
        ASSERT_TRUE(m_pServer->started());
    }
    std::string room() const { return "--net room --server 127.0.0.1:" + std::to_string(m_nServerPort); }

    int m_nServerPort = 0;
    std::unique_ptr<gx::test::GXChildProcess> m_pServer;
};

TEST_F(NetRunRoomTest, AQuickMatchPairsTwoGamesThatPlayToOneResult)
{
    auto first = startGame(room());
    auto second = startGame(room());
    expectOneMatchAgreed(first.get(), second.get());
}

TEST_F(NetRunRoomTest, AFriendJoinsByTheRoomsCodeAndTheyPlayToOneResult)
{
    auto inviter = startGame(room() + " --invite");
    ASSERT_TRUE(inviter->waitForOutput("room code: ", 60)) << inviter->output();
    ASSERT_TRUE(inviter->waitForOutput("\n", 10));
    const std::vector<std::string> codes = linesAfter(inviter->output(), "room code: ");
    ASSERT_EQ(codes.size(), 1u) << inviter->output();
    auto friendGame = startGame(room() + " --room-code " + codes[0]);
    expectOneMatchAgreed(inviter.get(), friendGame.get());
}

TEST_F(NetRunRoomTest, APeerKilledInARoomSendsTheOtherHomeWithoutAResult)
{
    // Left while the match is played, as in the direct match's case.
    m_nMatchSeconds = 0;
    auto first = startGame(room());
    auto second = startGame(room());
    ASSERT_TRUE(second->waitForOutput("match started", kRunSeconds)) << second->output();
    ASSERT_TRUE(first->waitForOutput("match started", 30)) << first->output();
    second->signal(SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(first->wait(30)) << first->output();
    EXPECT_LE(std::chrono::steady_clock::now() - killed, std::chrono::seconds(12));
    EXPECT_EQ(first->exitStatus(), 3) << first->output();
    EXPECT_TRUE(linesAfter(first->output(), "network result: ").empty());
}

}  // namespace

// A room host that is not there: the game says so in one line and gives up.
TEST_F(NetRunTest, NoRoomHostThereEndsTheRunWithoutAResult)
{
    auto game = startGame("--net room --server 127.0.0.1:" + std::to_string(freePort()));
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(game->wait(40)) << game->output();
    // The sign-in gives up 10 s after it starts; the sanitized game takes a
    // while to start and reach the menu first.
    EXPECT_LE(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(game->exitStatus(), 3) << game->output();
    EXPECT_EQ(linesAfter(game->output(), "brimvale: ").size(), 1u) << game->output();
}
