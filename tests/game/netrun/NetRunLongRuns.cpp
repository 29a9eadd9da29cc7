#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/netrun/NetRunFixture.h"
#include "tests/harness/GXChildProcess.h"
#include "tests/harness/GXLossyRelay.h"

// Not cases of `make test`: each plays many whole network matches in real
// time, minutes long, and runs only when asked (bench/bad-link-matches and
// bench/fair-sides say how).

namespace {

// A number from the environment, or the default.
int setting(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// How one seeded direct match ended.
struct Outcome {
    int seed = 0;
    bool agreed = false;
    int left = -1;
    int right = -1;
};

class NetRunLongTest : public NetRunTest {
protected:
    void SetUp() override
    {
        if (!std::getenv("BRIMVALE_LONG_RUN")) {
            GTEST_SKIP() << "minutes long: see bench/README.md";
        }
        const char* program = std::getenv("BRIMVALE_LONG_RUN_PROGRAM");
        m_sProgram = program && *program ? program : GX_BRIMVALE_PROGRAM;
    }

    // Plays seeded direct matches, a few side by side, each through a relay
    // of its own with the faults, both games with the options; prints a line
    // for each match (and both games' output for one that did not agree).
    std::vector<Outcome> play(const gx::test::GXLinkFaults& faults, const std::string& options)
    {
        struct Running {
            Outcome outcome;
            std::unique_ptr<gx::test::GXLossyRelay> relay;
            std::unique_ptr<gx::test::GXChildProcess> games[2];
        };
        const int matches = setting("BRIMVALE_LONG_RUN_MATCHES", 10);
        const int together = setting("BRIMVALE_LONG_RUN_TOGETHER", 3);
        const int firstSeed = setting("BRIMVALE_LONG_RUN_FIRST_SEED", 1);
        const int lastSeed = firstSeed + matches - 1;
        std::vector<Outcome> outcomes;
        for (int first = firstSeed; first <= lastSeed; first += together) {
            std::vector<Running> batch;
            for (int seed = first; seed < first + together && seed <= lastSeed; ++seed) {
                Running match;
                match.outcome.seed = seed;
                const int port = freePort();
                const int relayPort = freePort();
                match.relay = std::make_unique<gx::test::GXLossyRelay>(relayPort, port, faults, seed);
                if (!match.relay->started()) {
                    ADD_FAILURE() << "no relay on port " << relayPort;
                    continue;
                }
                match.games[0] = start(seed, options + " --host-port " + std::to_string(port));
                match.games[1] = start(seed, options + " --join 127.0.0.1:" + std::to_string(relayPort));
                batch.push_back(std::move(match));
            }
            for (Running& match : batch) {
                std::string results[2];
                bool finished = true;
                for (int g = 0; g < 2; ++g) {
                    gx::test::GXChildProcess* run = match.games[g].get();
                    const bool ended = run->wait(kRunSeconds);
                    const std::vector<std::string> lines = linesAfter(run->output(), "network result: ");
                    finished = finished && ended && run->exitStatus() == 0 && lines.size() == 1;
                    results[g] = lines.empty() ? "none" : lines[0];
                }
                Outcome& outcome = match.outcome;
                outcome.agreed = finished && results[0] == results[1];
                if (outcome.agreed) {
                    std::sscanf(results[0].c_str(), "left %d right %d", &outcome.left, &outcome.right);
                }
                std::printf("seed %d: %s; host %s, joiner %s; %d datagrams passed, %d lost\n", outcome.seed,
                            outcome.agreed ? "finished and agreed"
                            : finished     ? "finished, NOT agreed"
                                           : "NOT finished",
                            results[0].c_str(), results[1].c_str(), match.relay->passed(), match.relay->dropped());
                if (!outcome.agreed) {
                    std::printf("--- host ---\n%s--- joiner ---\n%s", match.games[0]->output().c_str(),
                                match.games[1]->output().c_str());
                }
                std::fflush(stdout);
                outcomes.push_back(outcome);
            }
        }
        return outcomes;
    }

    std::unique_ptr<gx::test::GXChildProcess> start(int seed, const std::string& options)
    {
        const std::string folder = m_data.path() + "/long-run-" + std::to_string(++m_nGames);
        return std::make_unique<gx::test::GXChildProcess>(
            "exec '" + m_sProgram + "' --headless --autoplay --quiet --seed " + std::to_string(seed) + " --data-dir '" +
            folder + "' --net gamecenter " + options);
    }

    std::string m_sProgram;
};

// Seeded direct matches through a bad home link: a fifth of the datagrams
// lost, the rest held a quarter of a second each way with 100 ms of jitter,
// a tenth of them overtaking. Every match finishes with both games
// agreeing. BRIMVALE_LONG_RUN_DROP_PERCENT and BRIMVALE_LONG_RUN_DELAY_MS
// make the link worse (or better); past a fifth lost, eight of ten do.
TEST_F(NetRunLongTest, SeededMatchesThroughABadHomeLinkFinishAndAgree)
{
    gx::test::GXLinkFaults faults;
    faults.drop = setting("BRIMVALE_LONG_RUN_DROP_PERCENT", 20) / 100.0;
    faults.delayMilliseconds = setting("BRIMVALE_LONG_RUN_DELAY_MS", 250);
    faults.jitterMilliseconds = 100;
    faults.reorder = 0.1;
    const std::vector<Outcome> outcomes = play(faults, "");
    int agreed = 0;
    for (const Outcome& outcome : outcomes) {
        agreed += outcome.agreed ? 1 : 0;
    }
    std::printf("bad link (%.0f %% lost, %d ms): %d of %zu matches finished with both games agreeing\n",
                faults.drop * 100, faults.delayMilliseconds, agreed, outcomes.size());
    RecordProperty("agreed", agreed);
    const int tenths = faults.drop > 0.2 ? 8 : 10;
    EXPECT_GE(agreed * 10, static_cast<int>(outcomes.size()) * tenths);
}

// Seeded direct matches between two identical fighters over a clean link:
// neither side wins much more often than the other.
TEST_F(NetRunLongTest, SeededMatchesBetweenEqualsFavourNeitherSide)
{
    const char* character = std::getenv("BRIMVALE_LONG_RUN_CHARACTER");
    const std::vector<Outcome> outcomes =
        play(gx::test::GXLinkFaults{}, std::string("--character ") + (character ? character : "1"));
    int wins[2] = {};
    int played = 0;
    for (const Outcome& outcome : outcomes) {
        if (outcome.agreed && outcome.left != outcome.right) {
            ++played;
            ++wins[outcome.left > outcome.right ? 0 : 1];
        }
    }
    std::printf("equals: of %d matches with a winner, the left-hand side won %d and the right-hand side %d\n", played,
                wins[0], wins[1]);
    EXPECT_EQ(played, static_cast<int>(outcomes.size()));
    EXPECT_LE(wins[0] * 4, played * 3);
    EXPECT_LE(wins[1] * 4, played * 3);
}

}  // namespace
