#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/SaveInFolder.h"
#include "tests/game/netrun/NetRunFixture.h"

// A game closed as a window is (SIGTERM) around the end of a match: during
// the last seconds of play, on the result, and for a network match also
// with both games closed at once. The closing game goes home as it ends (a
// network game tells its peer and fades to the main menu), so the fade and
// the match it leaves are still there when the program ends.

namespace {

namespace fs = std::filesystem;

class NetRunClosedTest : public NetRunTest {
protected:
    struct Game {
        std::unique_ptr<gx::test::GXChildProcess> run;
        std::string folder;
        bool closed = false;
    };

    Game start(const std::string& options)
    {
        Game game;
        game.run = startGame(options);
        // startGame's data folder for the game it just started.
        game.folder = m_data.path() + "/game" + std::to_string(m_nGames);
        return game;
    }

    // Closes the game the seconds after it said the text (at once when it
    // never says it, having ended); on a thread of its own, so that the
    // moments of several games run side by side.
    static std::thread closeAfter(Game* game, const std::string& text, double seconds)
    {
        game->closed = true;
        return std::thread([game, text, seconds] {
            game->run->waitForOutput(text, kRunSeconds);
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            game->run->signal(SIGTERM);
        });
    }

    // The game ended by itself or by the close, with nothing the sanitizers
    // or the asserts say, and its save reads whole.
    static void expectEndedWhole(Game& game)
    {
        ASSERT_TRUE(game.run->wait(60)) << game.run->output();
        const std::string& output = game.run->output();
        // Closed before the program had its answer to the signal, the
        // signal's own ending is no fault either.
        const bool closedEarly = game.closed && game.run->killedBySignal(SIGTERM);
        ASSERT_TRUE(game.run->exited() || closedEarly) << "ended by a signal\n" << output;
        const int status = game.run->exitStatus();
        // Closed: 143 after the frame; 0 with a result or 3 without one when
        // the run ended by itself first (the peer's close ends it so).
        EXPECT_TRUE(closedEarly || status == 0 || status == 3 || (game.closed && status == 128 + SIGTERM))
            << status << "\n"
            << output;
        for (const char* fault : {"Assert failed", "Sanitizer", "runtime error"}) {
            EXPECT_EQ(output.find(fault), std::string::npos) << fault << "\n" << output;
        }
        bool read = false;
        withSaveIn(game.folder, [&read](KZUserInfo* user) { read = user != nullptr; });
        EXPECT_TRUE(read) << game.folder;
        for (const auto& entry : fs::directory_iterator(game.folder)) {
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
        }
    }
};

struct Moment {
    const char* what;
    // Seconds after "match started": the play begins about three seconds
    // later and a short match's clock runs out some ten seconds after that;
    // the result is told three seconds after the end.
    double seconds;
    bool both;
};

TEST_F(NetRunClosedTest, ANetworkGameClosedAroundTheEndOfItsMatchEndsWhole)
{
    const Moment moments[] = {
        {"one closed in the last seconds of play", 11.0, false},
        {"one closed on the result", 14.5, false},
        {"both closed as the match ends", 12.5, true},
    };
    struct Pair {
        Game games[2];
    };
    std::vector<Pair> pairs(std::size(moments));
    std::vector<std::thread> closing;
    for (size_t i = 0; i < pairs.size(); ++i) {
        // One pair after the other has met: games that all start at once on
        // a busy machine greet too late to meet at all.
        const int port = freePort();
        pairs[i].games[0] = start("--net gamecenter --host-port " + std::to_string(port));
        pairs[i].games[1] = start("--net gamecenter --join 127.0.0.1:" + std::to_string(port));
        if (!pairs[i].games[0].run->waitForOutput("match started", kRunSeconds) ||
            !pairs[i].games[1].run->waitForOutput("match started", 30)) {
            break;
        }
        // The joiner closes; with both, the host at the same moment.
        closing.push_back(closeAfter(&pairs[i].games[1], "match started", moments[i].seconds));
        if (moments[i].both) {
            closing.push_back(closeAfter(&pairs[i].games[0], "match started", moments[i].seconds));
        }
    }
    for (std::thread& thread : closing) {
        thread.join();
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(moments[i].what);
        ASSERT_TRUE(pairs[i].games[0].run) << "not started: an earlier pair never met";
        for (Game& game : pairs[i].games) {
            expectEndedWhole(game);
            EXPECT_EQ(linesAfter(game.run->output(), "match started").size(), 1u) << game.run->output();
        }
    }
}

TEST_F(NetRunClosedTest, ASinglePlayerGameClosedAroundTheEndOfItsMatchEndsWhole)
{
    // The match plays on the virtual clock, as fast as the machine goes:
    // these moments spread from its start to its result.
    const double moments[] = {4.0, 8.0, 12.0};
    std::vector<Game> games;
    for (size_t i = 0; i < std::size(moments); ++i) {
        games.push_back(start("--seed " + std::to_string(i + 1)));
    }
    std::vector<std::thread> closing;
    for (size_t i = 0; i < games.size(); ++i) {
        closing.push_back(closeAfter(&games[i], "", moments[i]));
    }
    for (std::thread& thread : closing) {
        thread.join();
    }
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(moments[i]);
        expectEndedWhole(games[i]);
    }
}

}  // namespace
