/*
 * Starts real game processes for the network tests and reads what they print. freePort picks the
 * port a host or relay listens on; startGame launches a headless, autoplayed game in a data folder
 * numbered by m_nGames, with the match length set in m_nMatchSeconds at the moment of the call;
 * linesAfter pulls tagged lines out of a game's output; and expectOneMatchAgreed waits for a pair
 * of games and checks their side and result lines against each other.
 */
#include "tests/game/netrun/NetRunFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

#include "tests/harness/GXLoopback.h"
#include "tests/harness/GXTestMatchLength.h"

int NetRunTest::freePort()
{
    // Binding to port 0 lets the system choose an unused UDP port, which getsockname reads back;
    // if any step fails the result is 0. The socket is closed before returning, so the port is
    // free but not held.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = gx::test::gxLoopback(0);
    socklen_t length = sizeof(address);
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        // sin_port is in network byte order.
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        close(fd);
    }
    return port;
}

std::unique_ptr<gx::test::GXChildProcess> NetRunTest::startGame(const std::string& options)
{
    // The count is raised first, so the first game gets "game1" and the second "game2", and no two
    // games of a case share saved data.
    const std::string folder = m_data.path() + "/game" + std::to_string(++m_nGames);
    // A length of 0 adds no prefix, and the game plays its own full length.
    const std::string length = m_nMatchSeconds > 0 ? gx::test::gxTestMatchSecondsPrefix(m_nMatchSeconds) : "";
    return std::make_unique<gx::test::GXChildProcess>(
        length + "exec '" GX_BRIMVALE_PROGRAM "' --headless --autoplay --quiet --data-dir '" + folder + "' " + options);
}

std::vector<std::string> NetRunTest::linesAfter(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> found;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // rfind at position 0 only tests the start of the line: prefix "network side: " on
        // "network side: left" yields "left". An empty prefix matches every line.
        if (line.rfind(prefix, 0) == 0) {
            found.push_back(line.substr(prefix.size()));
        }
    }
    return found;
}

void NetRunTest::expectOneMatchAgreed(gx::test::GXChildProcess* first, gx::test::GXChildProcess* second)
{
    // A game that does not end is told with both games' output: what the
    // other was doing meanwhile is most of the story.
    const bool firstEnded = first->wait(kRunSeconds);
    // When the first game has not ended, the second gets one more second rather than another 400,
    // so the failure is reported soon with both outputs.
    const bool secondEnded = second->wait(firstEnded ? kRunSeconds : 1);
    ASSERT_TRUE(firstEnded && secondEnded) << "first game:\n"
                                           << first->output() << "second game:\n"
                                           << second->output();
    EXPECT_EQ(first->exitStatus(), 0) << first->output();
    EXPECT_EQ(second->exitStatus(), 0) << second->output();
    // at(0) throws when a game printed no side line, and the case fails on that exception.
    const std::vector<std::string> sides = {linesAfter(first->output(), "network side: ").at(0),
                                            linesAfter(second->output(), "network side: ").at(0)};
    EXPECT_NE(sides[0], sides[1]) << "one left, one right";
    for (const std::string& side : sides) {
        EXPECT_TRUE(side == "left" || side == "right") << side;
    }
    const std::vector<std::string> results = linesAfter(first->output(), "network result: ");
    const std::vector<std::string> others = linesAfter(second->output(), "network result: ");
    ASSERT_EQ(results.size(), 1u) << first->output();
    ASSERT_EQ(others.size(), 1u) << second->output();
    EXPECT_EQ(results[0], others[0]);
    int left = -1;
    int right = -1;
    // Both numbers must be read: "left 2 right 1" gives 2 and 1; a tie then fails the next check.
    ASSERT_EQ(std::sscanf(results[0].c_str(), "left %d right %d", &left, &right), 2) << results[0];
    EXPECT_NE(left, right) << "a winner";
    // Exactly one start line per game, so neither game began a second match.
    for (gx::test::GXChildProcess* game : {first, second}) {
        EXPECT_EQ(linesAfter(game->output(), "match started").size(), 1u) << game->output();
    }
}
