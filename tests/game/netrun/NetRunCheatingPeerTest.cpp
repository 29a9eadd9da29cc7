#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/match/KZPeerPauseWatch.h"
#include "game/online/PacketRecords.h"
#include "game/shell/KZGameInfo.h"
#include "tests/game/netrun/NetRunFixture.h"
#include "tests/game/netrun/NetRunPacketRelay.h"

// Two games of a direct match meet through a relay that plays the cheating
// peer to each once the match runs: the packets that once froze a game for
// minutes. Whatever comes, each game reaches a result or a clear end within
// the peer's bound (the short match's share of a full match's 60 s) and the
// time it takes to say so.

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> gameStatus(short status)
{
    PT_GameStatus packet;
    std::memset(&packet, 0, sizeof(packet));
    packet.header.type = 51;
    packet.status = status;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&packet);
    return {bytes, bytes + sizeof(packet)};
}

std::vector<uint8_t> header(short type)
{
    PT_Header packet;
    std::memset(&packet, 0, sizeof(packet));
    packet.type = type;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&packet);
    return {bytes, bytes + sizeof(packet)};
}

class NetRunCheatingPeerTest : public NetRunTest {
protected:
    // The peer's pauses of a short match may hold it this long in all.
    static constexpr double kBound = KZPeerPauseWatch::kLimit * kShortMatchSeconds / KZGameInfo::kMatchSeconds;
    // What follows the bound: the banner's two seconds and the fade home,
    // the peer's goodbye and the same on the other game, on a busy machine
    // (six games under the sanitizers beside the rest of the tests). Kept
    // under what the cycles would hold a watch that restarts at each pause
    // (six of 70 % of the bound and more), so the test still tells.
    static constexpr double kEnding = 20.0;
    static_assert(kBound + kEnding < 6 * (kBound * 0.7 + 0.3), "the cycles must outlast the allowance");

    struct Match {
        std::unique_ptr<NetRunPacketRelay> relay;
        std::unique_ptr<gx::test::GXChildProcess> games[2];
    };

    // A host and a joiner that meet through a relay.
    Match startThroughRelay()
    {
        Match match;
        const int port = freePort();
        const int relayPort = freePort();
        match.relay = std::make_unique<NetRunPacketRelay>(relayPort, port);
        match.games[NetRunPacketRelay::kHost] = startGame("--net gamecenter --host-port " + std::to_string(port));
        match.games[NetRunPacketRelay::kJoiner] =
            startGame("--net gamecenter --join 127.0.0.1:" + std::to_string(relayPort));
        return match;
    }

    static void sendToBoth(Match& match, const std::vector<uint8_t>& packet, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            for (NetRunPacketRelay::Side side : {NetRunPacketRelay::kHost, NetRunPacketRelay::kJoiner}) {
                match.relay->send(side, packet.data(), static_cast<int>(packet.size()));
            }
        }
    }

    // Each game ended within the seconds after the attack began, with a
    // result or with a clear end: status 3 and one line that says why.
    static void expectEndedWithin(Match& match, Clock::time_point attacked, double seconds)
    {
        for (auto& game : match.games) {
            const double left = seconds - std::chrono::duration<double>(Clock::now() - attacked).count();
            ASSERT_TRUE(game->wait(left > 0 ? static_cast<int>(left) + 1 : 1))
                << "still running " << seconds << " s after the attack\n"
                << game->output();
            const int status = game->exitStatus();
            const size_t results = linesAfter(game->output(), "network result: ").size();
            EXPECT_TRUE((status == 0 && results == 1) ||
                        (status == 3 && results == 0 && linesAfter(game->output(), "brimvale: ").size() == 1))
                << status << "\n"
                << game->output();
        }
    }
};

// Once both play, each hears only the cheat: its pauses, all of them from
// the start of the match; the matches stand still under them.
TEST_F(NetRunCheatingPeerTest, APeersPausesEndTheMatchWithinOneBound)
{
    enum Attack { kCycles, kFlood };
    const struct {
        const char* what;
        Attack attack;
        int pauses;
    } cases[] = {
        // Each pause is resumed just before the bound and taken again.
        {"pause, resume, pause again", kCycles, 0},
        {"a flood of 50 pauses", kFlood, 50},
        {"a flood of 2,000 pauses", kFlood, 2000},
    };
    std::vector<Match> matches;
    for (size_t i = 0; i < std::size(cases); ++i) {
        matches.push_back(startThroughRelay());
    }
    std::vector<Clock::time_point> attacked(matches.size());
    std::atomic<bool> over{false};
    // Waits the seconds, or less once the case is over.
    const auto hold = [&over](double seconds) {
        const Clock::time_point until =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (!over && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    // Stopped and joined however the test ends: a failed assertion returns
    // early, and a cheat still running then would abort the whole program.
    struct Cheats {
        std::atomic<bool>& over;
        std::vector<std::thread> threads;
        ~Cheats()
        {
            over = true;
            for (std::thread& cheat : threads) {
                cheat.join();
            }
        }
    } cheats{over, {}};
    for (size_t i = 0; i < matches.size(); ++i) {
        Match& match = matches[i];
        ASSERT_TRUE(match.relay->started());
        ASSERT_TRUE(match.games[0]->waitForOutput("match started", kRunSeconds)) << match.games[0]->output();
        ASSERT_TRUE(match.games[1]->waitForOutput("match started", 30)) << match.games[1]->output();
        match.relay->cutOff(NetRunPacketRelay::kHost);
        match.relay->cutOff(NetRunPacketRelay::kJoiner);
        attacked[i] = Clock::now();
        if (cases[i].attack == kFlood) {
            sendToBoth(match, gameStatus(1), cases[i].pauses);
            continue;
        }
        cheats.threads.emplace_back([&match, &over, &hold] {
            // Resumed at 70 % of the bound, six times over: restarted at each
            // pause, the watch would first end the match after the sixth.
            for (int cycle = 0; cycle < 6 && !over; ++cycle) {
                sendToBoth(match, gameStatus(1));
                hold(kBound * 0.7);
                sendToBoth(match, gameStatus(3));
                hold(0.3);
            }
            sendToBoth(match, gameStatus(1));
        });
    }
    for (size_t i = 0; i < matches.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        expectEndedWithin(matches[i], attacked[i], kBound + kEnding);
    }
}

// A match start (type 1) in the running match: a game starts once, so
// neither game opens a new selection (whose banner is message 2) and the
// match plays on to one result, however long its sudden death runs.
TEST_F(NetRunCheatingPeerTest, AMatchStartInTheRunningMatchIsDropped)
{
    Match match = startThroughRelay();
    ASSERT_TRUE(match.relay->started());
    ASSERT_TRUE(match.games[0]->waitForOutput("match started", kRunSeconds)) << match.games[0]->output();
    ASSERT_TRUE(match.games[1]->waitForOutput("match started", 30)) << match.games[1]->output();
    const auto starts = [&match](int game) { return linesAfter(match.games[game]->output(), "top message 2").size(); };
    const size_t before[2] = {starts(0), starts(1)};
    const std::vector<uint8_t> start = header(1);
    match.relay->send(NetRunPacketRelay::kJoiner, start.data(), static_cast<int>(start.size()));
    // A few seconds for a new selection to show, were it opened.
    for (auto& game : match.games) {
        game->waitForOutput("network result: ", 3);
    }
    for (int game = 0; game < 2; ++game) {
        ASSERT_EQ(starts(game), before[game]) << "a new selection\n" << match.games[game]->output();
    }
    expectOneMatchAgreed(match.games[0].get(), match.games[1].get());
}

}  // namespace
