// The room host against crowds of strangers on 127.0.0.x: requests that are
// never finished, players who sign in and do nothing, a reader too slow for
// what it is sent. Real players still get in and are paired each time.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/online/NetLink.h"
#include "game/online/RoomClient.h"
#include "game/online/server/RoomHost.h"
#include "tests/game/online/RoomCrowd.h"
#include "tests/game/online/RoomPlayer.h"
#include "tests/game/online/RoomServerProcess.h"
#include "tests/harness/GXLogCapture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The host's peak, in kB, stays under this.
constexpr long kHostBudgetKilobytes = 64 * 1024;

// A stranger's program that asks for connections and never finishes one:
// it reads nothing, so the host's answers are never acknowledged, and it
// asks again, for a full host's worth, every half second.
class HalfOpener {
public:
    HalfOpener(const std::string& address, uint16_t port)
    {
        ENetAddress bound{};
        enet_address_set_host_ip(&bound, address.c_str());
        m_pHost = enet_host_create(&bound, RoomHost::kMaxPeers, 2, 0, 0);
        if (m_pHost) {
            m_pHost->intercept = [](ENetHost*, ENetEvent*) { return 1; };
        }
        enet_address_set_host_ip(&m_target, "127.0.0.1");
        m_target.port = port;
    }
    ~HalfOpener()
    {
        if (m_pHost) {
            enet_host_destroy(m_pHost);
        }
    }
    bool isOpen() const { return m_pHost != nullptr; }

    // Sends what is due, with fresh requests in place of the last ones once
    // their half second is up.
    void Keep()
    {
        if (Clock::now() - m_renewed >= std::chrono::milliseconds(500)) {
            m_renewed = Clock::now();
            for (size_t i = 0; i < m_pHost->peerCount; ++i) {
                enet_peer_reset(&m_pHost->peers[i]);
            }
            for (size_t i = 0; i < m_pHost->peerCount; ++i) {
                enet_host_connect(m_pHost, &m_target, 2, 0);
            }
            ++renewals;
        }
        ENetEvent event;
        enet_host_service(m_pHost, &event, 0);
    }

    int renewals = 0;

private:
    ENetHost* m_pHost = nullptr;
    ENetAddress m_target{};
    Clock::time_point m_renewed;
};

// 256 unfinished requests from one address every half second: the address
// is held to a few of them, and players from another get in and play.
TEST(RoomHostCrowdsTest, UnfinishedRequestsFromOneAddressLeavePlacesForPlayers)
{
    RoomServerProcess server;
    ASSERT_NE(0, server.port()) << server.process().output();
    ASSERT_TRUE(NetLink::Initialise());
    HalfOpener stranger("127.0.0.2", server.port());
    ASSERT_TRUE(stranger.isOpen());
    const auto flood = [&] { stranger.Keep(); };
    // The first requests have taken what places they could.
    ASSERT_TRUE(Until(flood, [&] { return stranger.renewals >= 3; }));

    RoomPlayer mina;
    RoomPlayer otto;
    RoomPlayer pia;
    RoomPlayer ugo;
    ASSERT_TRUE(SignIn(server.port(), {&mina, &otto, &pia, &ugo}, flood));
    ASSERT_TRUE(QuickMatch(mina, otto, flood));
    ASSERT_TRUE(QuickMatch(pia, ugo, flood));
    EXPECT_LT(StatusKilobytes(server.process().pid(), "VmHWM"), kHostBudgetKilobytes) << "kB at the host's peak";
}

// A thousand clients from 125 addresses sign in and do nothing more: they
// fill the host, and it sends them away once their idle time is up, so the
// players who come next get in. The host runs in this process with its idle
// time shortened from a minute to four seconds; the calls that found no
// place give up, as they have long done when the host's minute is up.
TEST(RoomHostCrowdsTest, SignedInIdlersGiveTheirPlacesBackToPlayers)
{
    gx::test::GXLogCapture log;
    RoomServer::Limits limits;
    limits.idleMs = 4000;
    RoomHost host(7, limits);
    std::string error;
    ASSERT_TRUE(host.Open("127.0.0.1", 0, &error)) << error;
    std::vector<std::unique_ptr<RoomCrowd>> idlers;
    for (int i = 0; i < 125; ++i) {
        idlers.push_back(std::make_unique<RoomCrowd>(8, host.getPort(), "127.0.0." + std::to_string(2 + i), true));
        ASSERT_TRUE(idlers.back()->calling) << i;
    }
    const auto serveAll = [&] {
        host.Service();
        for (auto& crowd : idlers) {
            crowd->link.Service();
        }
    };
    const auto count = [&](int RoomCrowd::*figure) {
        int total = 0;
        for (const auto& crowd : idlers) {
            total += (*crowd).*figure;
        }
        return total;
    };
    ASSERT_TRUE(Until(serveAll, [&] { return count(&RoomCrowd::welcomed) >= RoomHost::kMaxPeers; }))
        << count(&RoomCrowd::welcomed) << " signed in";
    EXPECT_EQ(static_cast<size_t>(RoomHost::kMaxPeers), host.getServer().getPeerCount()) << "the host is full";
    for (auto& crowd : idlers) {
        crowd->GiveUpCalls();
    }

    RoomPlayer mina;
    RoomPlayer otto;
    RoomPlayer pia;
    ASSERT_TRUE(SignIn(host.getPort(), {&mina, &otto, &pia}, serveAll));
    ASSERT_TRUE(QuickMatch(mina, otto, serveAll));
    EXPECT_TRUE(Until(
        serveAll, [&] { return count(&RoomCrowd::sentAway) >= RoomHost::kMaxPeers; }, 10))
        << count(&RoomCrowd::sentAway) << " of the idle were sent away";
    EXPECT_TRUE(log.contains("joined no room and looked no code up for 4.0 s; dropped"));
}

// A player in a room reads its messages once a second while the other
// sends a kilobyte after another: the host drops the slow reader with a
// line before what waits for it grows, and pairs the next players.
TEST(RoomHostCrowdsTest, ASlowReaderIsDroppedBeforeTheHostGrows)
{
    RoomServerProcess server;
    ASSERT_NE(0, server.port()) << server.process().output();
    RoomPlayer mina;
    RoomPlayer otto;
    ASSERT_TRUE(SignIn(server.port(), {&mina, &otto}));
    ASSERT_TRUE(QuickMatch(mina, otto));
    const long before = StatusKilobytes(server.process().pid(), "VmHWM");

    const std::string kilobyte(1024, 'k');
    Clock::time_point read = Clock::now();
    const auto ottoLeft = [&] {
        return std::any_of(mina.participants.begin(), mina.participants.end(),
                           [](const RoomPlayer::Change& change) { return change.status == kParticipantLeft; });
    };
    ASSERT_TRUE(Until(
        [&] {
            std::string error;
            for (int i = 0; i < 8; ++i) {
                mina.client->sendToAll(kilobyte.data(), static_cast<int>(kilobyte.size()), true, &error);
            }
            mina.client->Service(1);
            if (Clock::now() - read >= std::chrono::seconds(1)) {
                read = Clock::now();
                otto.client->Service();
            }
        },
        ottoLeft));
    EXPECT_TRUE(server.process().waitForOutput("reads too slowly", 10));
    const long after = StatusKilobytes(server.process().pid(), "VmHWM");
    EXPECT_LT(after - before, 8 * 1024) << "the host's peak grew from " << before << " kB to " << after << " kB";
    EXPECT_LT(after, kHostBudgetKilobytes) << "kB at the host's peak";

    RoomPlayer pia;
    ASSERT_TRUE(SignIn(server.port(), {&pia}, [&] { mina.client->Service(); }));
    ASSERT_TRUE(QuickMatch(mina, pia));
}

}  // namespace
