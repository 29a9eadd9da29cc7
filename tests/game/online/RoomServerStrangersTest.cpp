// The room host program against strangers on 127.0.0.1.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/online/NetLink.h"
#include "game/online/RoomClient.h"
#include "tests/game/online/RoomPlayer.h"
#include "tests/game/online/RoomServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs every() until done() holds; false when the deadline passes first.
bool Until(const std::function<void()>& every, const std::function<bool()>& done, int seconds = 30)
{
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (Clock::now() > end) {
            return false;
        }
        every();
    }
    return true;
}

// Services the players, the last one waiting a millisecond for the host.
void Serve(const std::vector<RoomPlayer*>& players)
{
    for (size_t i = 0; i < players.size(); ++i) {
        players[i]->client->Service(i + 1 == players.size() ? 1 : 0);
    }
}

bool SignIn(RoomServerProcess& server, const std::vector<RoomPlayer*>& players)
{
    for (RoomPlayer* player : players) {
        if (!player->client->signIn("127.0.0.1", server.port(), "Player")) {
            return false;
        }
    }
    return Until([&] { Serve(players); },
                 [&] {
                     return std::all_of(players.begin(), players.end(),
                                        [](RoomPlayer* player) { return player->client->isSignedIn(); });
                 });
}

bool QuickMatch(
    RoomPlayer& a, RoomPlayer& b, const std::function<void()>& also = [] {})
{
    a.client->startQuickMatch(1, 1);
    b.client->startQuickMatch(1, 1);
    return Until(
        [&] {
            Serve({&a, &b});
            also();
        },
        [&] { return a.active() && b.active(); });
}

// A figure of /proc/PID/status, in kB; -1 when unreadable.
long StatusKilobytes(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::atol(line.c_str() + field.size() + 1);
        }
    }
    return -1;
}

// ENet gathers a message's fragments before the host sees it: one larger
// than any the game sends is refused at its first fragment, so the host
// never holds it, and goes on pairing players.
TEST(RoomServerStrangersTest, AThirtyMegabyteMessageIsRefusedAtTheTransport)
{
    RoomServerProcess server;
    ASSERT_NE(0, server.port()) << server.process().output();
    const long before = StatusKilobytes(server.process().pid(), "VmHWM");
    ASSERT_GT(before, 0);

    ASSERT_TRUE(NetLink::Initialise());
    ENetHost* stranger = enet_host_create(nullptr, 1, 2, 0, 0);
    ASSERT_NE(nullptr, stranger);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = server.port();
    ENetPeer* peer = enet_host_connect(stranger, &address, 2, 0);
    ASSERT_NE(nullptr, peer);
    ENetEvent event;
    ASSERT_TRUE(Until([&] { enet_host_service(stranger, &event, 5); },
                      [&] { return peer->state == ENET_PEER_STATE_CONNECTED; }));
    ENetPacket* huge = enet_packet_create(nullptr, 30u << 20, ENET_PACKET_FLAG_RELIABLE);
    ASSERT_NE(nullptr, huge);
    std::memset(huge->data, 'x', huge->dataLength);
    ASSERT_EQ(0, enet_peer_send(peer, 0, huge));
    // Its fragments are never acknowledged: the stranger sends them again.
    ASSERT_TRUE(Until([&] { enet_host_service(stranger, &event, 5); }, [&] { return peer->packetsLost > 0; }));

    RoomPlayer mina;
    RoomPlayer otto;
    ASSERT_TRUE(SignIn(server, {&mina, &otto}));
    ASSERT_TRUE(QuickMatch(mina, otto, [&] { enet_host_service(stranger, &event, 0); }));
    const long after = StatusKilobytes(server.process().pid(), "VmHWM");
    EXPECT_LT(after - before, 16 * 1024) << "the host's peak grew from " << before << " kB to " << after << " kB";
    enet_host_destroy(stranger);

    server.process().signal(SIGTERM);
    ASSERT_TRUE(server.process().wait(30));
    EXPECT_EQ(std::string::npos, server.process().output().find("dropped a packet of"))
        << "the message was never put together";
}

}  // namespace
