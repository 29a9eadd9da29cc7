#include <memory>
#include <string>
#include <vector>

#include "tests/game/netrun/NetRunFixture.h"

namespace {

// One match over each way to the peer, all at once: the direct match over
// ENet, the peer session found on the local network, and a room on the room
// host. Each pair plays to one result, and both of its games name the one
// transport the bridge handed the match's packets to (a test's transport
// carries the lockstep matches of the netplay tests the same way).
TEST_F(NetRunTest, EachTransportCarriesOneMatchThroughTheSameInterface)
{
    const int serverPort = freePort();
    gx::test::GXChildProcess server("exec '" GX_BRIMVALE_SERVER "' --bind 127.0.0.1 --port " +
                                    std::to_string(serverPort));
    ASSERT_TRUE(server.started());
    const std::string direct = std::to_string(freePort());
    const std::string lan = "--net peer --lan-broadcast 127.0.0.1 --lan-port " + std::to_string(freePort());
    const std::string room = "--net room --server 127.0.0.1:" + std::to_string(serverPort);
    const struct {
        const char* transport;
        std::string first;
        std::string second;
    } cases[] = {
        {"direct match", "--net gamecenter --host-port " + direct, "--net gamecenter --join 127.0.0.1:" + direct},
        {"peer session", lan, lan},
        {"games-service room", room, room},
    };
    std::unique_ptr<gx::test::GXChildProcess> games[3][2];
    for (int i = 0; i < 3; ++i) {
        games[i][0] = startGame(cases[i].first);
        games[i][1] = startGame(cases[i].second);
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].transport);
        expectOneMatchAgreed(games[i][0].get(), games[i][1].get());
        for (const auto& game : games[i]) {
            EXPECT_EQ(linesAfter(game->output(), "network transport: "), std::vector<std::string>{cases[i].transport})
                << game->output();
        }
    }
}

}  // namespace
