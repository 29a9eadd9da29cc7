#include <signal.h>

#include <chrono>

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

TEST_F(NetRunTest, APeerKilledMidMatchSendsTheOtherHomeWithoutAResult)
{
    // A whole match's length, so that the peer leaves while it is played
    // however slowly the two games reach it; the run ends with the peer anyway.
    m_nMatchSeconds = 0;
    const int port = freePort();
    auto host = startGame("--net gamecenter --host-port " + std::to_string(port));
    auto joiner = startGame("--net gamecenter --join 127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(joiner->waitForOutput("match started", kRunSeconds)) << joiner->output();
    ASSERT_TRUE(host->waitForOutput("match started", 30)) << host->output();
    joiner->signal(SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(host->wait(30)) << host->output();
    EXPECT_LE(std::chrono::steady_clock::now() - killed, std::chrono::seconds(12));
    EXPECT_EQ(host->exitStatus(), 3) << host->output();
    EXPECT_FALSE(linesAfter(host->output(), "top message 7").empty()) << host->output();
    EXPECT_TRUE(linesAfter(host->output(), "network result: ").empty());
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
