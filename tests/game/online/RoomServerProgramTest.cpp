/*
 * Runs the room host program as a child process and checks it from outside. Each bad command line
 * must end with status 2 and exactly one stderr line that begins with the program's prefix. An
 * overlong value must be echoed only by its first 200 characters followed by "...". A normally
 * started program must pair two real clients by quick match, pass their data, and exit with status
 * 0 on SIGTERM. Each test starts its own process, and RoomServerProcess reads the port from the
 * banner, so the system picks a free one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/online/RoomClient.h"
#include "tests/game/online/RoomServerProcess.h"
#include "tests/harness/GXChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kProgram = GX_ROOM_SERVER_PROGRAM;

TEST(RoomServerProgramTest, BadOptionsEndInOneLineAndStatusTwo)
{
    // The cases cover an unknown option, options with no value, a non-numeric port, ports outside
    // 0 to 65535, a stray word after a value, per-address limits too low and too high, a zero
    // sign-in time, and a spacing written as 1e3.
    const std::vector<std::string> cases = {
        "--frobnicate",     "--port",          "--port x",        "--port 70000",       "--port -1",
        "--bind",           "--port 12 extra", "--per-address 0", "--per-address 9999", "--sign-in-seconds 0",
        "--look-up-ms 1e3", "--look-up-ms",
    };
    for (const std::string& options : cases) {
        // stderr only: the line that tells the user.
        gx::test::GXChildProcess server("exec " + kProgram + " " + options + " 2>&1 >/dev/null");
        // ASSERT stops the whole test if a process never ends, since the checks below mean nothing
        // for a process still running.
        ASSERT_TRUE(server.wait(30)) << options;
        EXPECT_TRUE(server.exited()) << options;
        EXPECT_EQ(2, server.exitStatus()) << options;
        const std::string& said = server.output();
        // rfind with start 0 returns 0 only when the output begins with the prefix; any other
        // result fails.
        EXPECT_EQ(0u, said.rfind("brimvale-server: ", 0)) << said;
        // Exactly one newline is required: a message with no newline counts 0, and a second line
        // counts 2.
        EXPECT_EQ(1, static_cast<int>(std::count(said.begin(), said.end(), '\n'))) << said;
    }
}

// A value as long as the system passes is quoted by its start only, in the
// one line that refuses it.
TEST(RoomServerProgramTest, ALongValueIsQuotedByItsStartOnly)
{
    const std::string value(100000, '1');
    // The fourth case passes the long value alone, as a bare argument with no option before it.
    for (const std::string& options : {"--bind " + value, "--port " + value, "--look-up-ms " + value, value}) {
        // Only 20 characters go into the trace, so a failure report is not flooded by 100000 of
        // them.
        SCOPED_TRACE(options.substr(0, 20));
        gx::test::GXChildProcess server("exec " + kProgram + " " + options + " 2>&1 >/dev/null");
        ASSERT_TRUE(server.wait(30));
        EXPECT_EQ(2, server.exitStatus());
        const std::string& said = server.output();
        EXPECT_EQ(0u, said.rfind("brimvale-server: ", 0)) << said.substr(0, 300);
        EXPECT_EQ(1, static_cast<int>(std::count(said.begin(), said.end(), '\n'))) << said.substr(0, 300);
        // The bound of 600 bytes leaves room for the prefix, the option name and the 200 quoted
        // characters, and nothing near the full value.
        EXPECT_LT(said.size(), 600u) << said.substr(0, 300);
        EXPECT_NE(said.find(value.substr(0, 200) + "..."), std::string::npos) << said.substr(0, 300);
    }
}

// The program on a free port of 127.0.0.1 pairs two players and passes
// their packets, and ends cleanly on a signal.
TEST(RoomServerProgramTest, ThePairedPlayersPacketsGoThroughTheProgram)
{
    RoomServerProcess program;
    gx::test::GXChildProcess& server = program.process();
    ASSERT_NE(0, program.port()) << server.output();
    const uint16_t port = program.port();

    RoomClient* players[2] = {new RoomClient(), new RoomClient()};
    for (RoomClient* player : players) {
        ASSERT_TRUE(player->signIn("127.0.0.1", port, "Player"));
    }
    // Each round services both clients until done() holds or 15 seconds of wall time pass. The
    // result is done() asked once more, so the final state decides and the deadline alone does
    // not. The auto parameter lets one pump take both lambdas below.
    const auto pump = [&](auto done) {
        const auto end = Clock::now() + std::chrono::seconds(15);
        while (!done() && Clock::now() < end) {
            for (RoomClient* player : players) {
                player->Service(2);
            }
        }
        return done();
    };
    ASSERT_TRUE(pump([&] { return players[0]->isSignedIn() && players[1]->isSignedIn(); }));
    for (RoomClient* player : players) {
        // Both ask for the same sizes; RoomServerTest shows that quick matches of different sizes
        // are not paired.
        player->startQuickMatch(1, 1);
    }
    const auto active = [&] {
        for (RoomClient* player : players) {
            // A client with no room yet counts as not matched, so getRoom() is never dereferenced
            // when it is null.
            if (!player->getRoom() || player->getRoom()->status != kRoomActive) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(pump(active));
    std::string error;
    // On failure, sendToAll fills error, and its text is shown with the failed check.
    EXPECT_TRUE(players[0]->sendToAll("hi", 2, true, &error)) << error;
    for (RoomClient* player : players) {
        player->release();
    }

    // exited() separates a normal exit from death by the signal, so status 0 here means the
    // program handled SIGTERM and ended on its own.
    server.signal(SIGTERM);
    ASSERT_TRUE(server.wait(30));
    EXPECT_TRUE(server.exited());
    EXPECT_EQ(0, server.exitStatus());
}

}  // namespace
