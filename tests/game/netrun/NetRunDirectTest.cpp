#include <signal.h>

#include <chrono>
#include <memory>

#include "tests/game/netrun/NetRunFixture.h"
#include "tests/harness/GXLossyRelay.h"

namespace {

// The joiner is told of the host's address as an accepted invitation; both
// start with the same seed, so only the handshake's own draw tells them apart.
TEST_F(NetRunTest, ADirectMatchByAddressIsPlayedToOneResult)
{
    const int port = freePort();
    auto host = startGame("--seed 5 --net gamecenter --host-port " + std::to_string(port));
    auto joiner = startGame("--seed 5 --net gamecenter --join 127.0.0.1:" + std::to_string(port));
    expectOneMatchAgreed(host.get(), joiner.get());
    EXPECT_FALSE(linesAfter(joiner->output(), "top message 1").empty()) << "the invitation's banner";
}

// The match as players have it, 90 s on its clock: a run of two minutes and
// more, kept out of `make test` (CTest label full-length) and run by hand.
TEST_F(NetRunTest, AFullLengthDirectMatchIsPlayedToOneResult)
{
    m_nMatchSeconds = 0;
    const int port = freePort();
    auto host = startGame("--net gamecenter --host-port " + std::to_string(port));
    auto joiner = startGame("--net gamecenter --join 127.0.0.1:" + std::to_string(port));
    expectOneMatchAgreed(host.get(), joiner.get());
}

TEST_F(NetRunTest, ADirectMatchThroughALossyLinkStillAgrees)
{
    const int port = freePort();
    const int relayPort = freePort();
    gx::test::GXLossyRelay relay(relayPort, port, 0.1, 150, 7);
    ASSERT_TRUE(relay.started());
    auto host = startGame("--net gamecenter --host-port " + std::to_string(port));
    auto joiner = startGame("--net gamecenter --join 127.0.0.1:" + std::to_string(relayPort));
    expectOneMatchAgreed(host.get(), joiner.get());
    EXPECT_GT(relay.dropped(), 0);
}

// The peer's game ends mid-match: closed as a window is (SIGTERM), it says
// goodbye and the other game tells its player at once that the friend has
// gone away (message 8); killed outright, it falls silent and the link gives
// it up within about ten seconds: the connection was closed (message 7).
// Either way the other game goes home without a result.
TEST_F(NetRunTest, APeerKilledMidMatchSendsTheOtherHomeWithoutAResult)
{
    // A whole match's length, so that the peer leaves while it is played
    // however slowly the two games reach it; the run ends with the peer anyway.
    m_nMatchSeconds = 0;
    const struct {
        int signal;
        const char* message;
        int seconds;
    } cases[] = {
        {SIGTERM, "top message 8", 5},
        {SIGKILL, "top message 7", 12},
    };
    // Both pairs play at once.
    std::unique_ptr<gx::test::GXChildProcess> games[2][2];
    for (int i = 0; i < 2; ++i) {
        const int port = freePort();
        games[i][0] = startGame("--net gamecenter --host-port " + std::to_string(port));
        games[i][1] = startGame("--net gamecenter --join 127.0.0.1:" + std::to_string(port));
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].message);
        gx::test::GXChildProcess* host = games[i][0].get();
        gx::test::GXChildProcess* joiner = games[i][1].get();
        ASSERT_TRUE(joiner->waitForOutput("match started", kRunSeconds)) << joiner->output();
        ASSERT_TRUE(host->waitForOutput("match started", 30)) << host->output();
        joiner->signal(cases[i].signal);
        const auto ended = std::chrono::steady_clock::now();
        ASSERT_TRUE(host->waitForOutput(cases[i].message, 30)) << host->output();
        EXPECT_LE(std::chrono::steady_clock::now() - ended, std::chrono::seconds(cases[i].seconds));
        ASSERT_TRUE(host->wait(30)) << host->output();
        EXPECT_EQ(host->exitStatus(), 3) << host->output();
        EXPECT_TRUE(linesAfter(host->output(), "network result: ").empty());
        ASSERT_TRUE(joiner->wait(30));
    }
}

// Each game plays the character it was told to, whichever side it lands on.
TEST_F(NetRunTest, TwoCharactersPlayOneNetworkMatch)
{
    const int port = freePort();
    auto host = startGame("--net gamecenter --character 3 --host-port " + std::to_string(port));
    auto joiner = startGame("--net gamecenter --character B --join 127.0.0.1:" + std::to_string(port));
    expectOneMatchAgreed(host.get(), joiner.get());
    const std::vector<std::string> fighters = linesAfter(host->output(), "network fighters: ");
    ASSERT_EQ(fighters.size(), 1u) << host->output();
    EXPECT_EQ(linesAfter(joiner->output(), "network fighters: "), fighters) << "one line on both games";
    const bool hostLeft = linesAfter(host->output(), "network side: ").at(0) == "left";
    EXPECT_EQ(fighters[0], hostLeft ? "left 3 right 11" : "left 11 right 3");
}

TEST_F(NetRunTest, NobodyAtTheAddressEndsTheRunWithoutAResult)
{
    auto joiner = startGame("--net gamecenter --join 127.0.0.1:" + std::to_string(freePort()));
    // The link gives the silent address up within its time-out, once the game has started.
    ASSERT_TRUE(joiner->wait(40)) << joiner->output();
    EXPECT_EQ(joiner->exitStatus(), 3) << joiner->output();
    EXPECT_EQ(linesAfter(joiner->output(), "brimvale: ").size(), 1u) << joiner->output();
}

}  // namespace
