// The room host program against strangers on 127.0.0.1, its limits lowered
// through its options so that each test takes seconds.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/online/NetLink.h"
#include "game/online/RoomClient.h"
#include "game/online/server/RoomHost.h"
#include "tests/game/online/RoomCrowd.h"
#include "tests/game/online/RoomPlayer.h"
#include "tests/game/online/RoomServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(RoomServerStrangersTest, SilentConnectionsGiveTheirPlacesBackToRealPlayers)
{
    RoomServerProcess server("--per-address 256 --sign-in-seconds 2");
    ASSERT_NE(0, server.port()) << server.process().output();
    RoomCrowd crowd(300, server.port());
    ASSERT_TRUE(crowd.calling);
    // Every place of the host taken, and then some waiting for one.
    ASSERT_TRUE(Until([&] { crowd.link.Service(1); }, [&] { return crowd.connected() >= RoomHost::kMaxPeers; }))
        << crowd.connected();

    // Mina and Otto connect only after every place is taken, so they can sign in only once the
    // host ends silent connections.
    RoomPlayer mina;
    RoomPlayer otto;
    ASSERT_TRUE(mina.client->signIn("127.0.0.1", server.port(), "Mina"));
    ASSERT_TRUE(otto.client->signIn("127.0.0.1", server.port(), "Otto"));
    const auto serveAll = [&] {
        crowd.link.Service();
        Serve({&mina, &otto});
    };
    ASSERT_TRUE(Until(serveAll, [&] { return mina.client->isSignedIn() && otto.client->isSignedIn(); }))
        << "sign-in errors: " << mina.signInErrors.size() + otto.signInErrors.size();
    // The extra step keeps the crowd's link serviced while the two are matched, so the crowd's
    // connections go on being answered.
    ASSERT_TRUE(QuickMatch(mina, otto, [&] { crowd.link.Service(); }));
    // The logged time is the --sign-in-seconds value shown with one decimal, as 2.0.
    EXPECT_TRUE(server.process().waitForOutput("did not sign in within 2.0 s; dropped", 10));
    // All but two of the places the crowd held must have been ended by the host itself.
    EXPECT_GE(crowd.sentAway, RoomHost::kMaxPeers - 2) << "the silent were sent away, not left to time out";
}

TEST(RoomServerStrangersTest, OneAddressHoldsAFewConnections)
{
    // A sign-in time of 60 seconds keeps silence from ending any crowd connection during the test,
    // so only the limit of 3 per address acts. Of 5 connections, 3 stay and 2 are refused.
    RoomServerProcess server("--per-address 3 --sign-in-seconds 60");
    ASSERT_NE(0, server.port()) << server.process().output();
    RoomCrowd crowd(5, server.port());
    ASSERT_TRUE(crowd.calling);
    // The refused two first connect at the transport and are then ended, so connected() reaches 5
    // while sentAway reaches 2.
    ASSERT_TRUE(Until([&] { crowd.link.Service(1); }, [&] { return crowd.connected() == 5 && crowd.sentAway == 2; }));
    EXPECT_EQ(3u, crowd.alive.size());
    EXPECT_TRUE(server.process().waitForOutput("127.0.0.1 already holds 3 connections; one more refused", 10));

    // One of the three goes: a player from the address gets its place.
    crowd.link.Disconnect(crowd.alive[0]);
    RoomPlayer mina;
    ASSERT_TRUE(SignIn(server.port(), {&mina}));
}

TEST(RoomServerStrangersTest, CodeGuessesWaitTheirTurnAndTheRightCodeStillJoins)
{
    const long spacingMs = 20;
    RoomServerProcess server("--look-up-ms " + std::to_string(spacingMs));
    ASSERT_NE(0, server.port()) << server.process().output();
    RoomPlayer mina;
    RoomPlayer guesser;
    ASSERT_TRUE(SignIn(server.port(), {&mina, &guesser}));
    mina.client->createInvitationRoom(2, 2);
    ASSERT_TRUE(Until([&] { Serve({&mina, &guesser}); }, [&] { return mina.client->getRoom() != nullptr; }));
    const std::string code = mina.client->getRoom()->code;

    // A thousand wrong codes as fast as the guesser can send them.
    const auto start = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        // The guess is "ZZ" followed by the digits of i in base 26, lowest first, padded with 'A'
        // once n reaches 0. For a code length of six, i = 27 gives ZZBBAA. Because 1000 is less
        // than 26^4, all the guesses differ.
        std::string guess = "ZZ";
        for (int n = i; guess.size() < RoomMessage::kCodeLength; n /= 26) {
            guess += static_cast<char>('A' + n % 26);
        }
        // A guess that happens to match the real code is swapped out, so every look-up in the loop
        // is meant to be wrong.
        guesser.client->lookUpCode(guess == code ? "YYYYYY" : guess);
    }
    ASSERT_TRUE(Until([&] { Serve({&mina, &guesser}); }, [&] { return guesser.failures.size() >= 1000; }));
    const long elapsedMs =
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    const long checked = std::count_if(guesser.failures.begin(), guesser.failures.end(), [](const std::string& e) {
        return e.rfind("No game waits with the code", 0) == 0;
    });
    const long refused = std::count_if(guesser.failures.begin(), guesser.failures.end(),
                                       [](const std::string& e) { return e.rfind("Too many codes tried", 0) == 0; });
    // Each answer is either a code checked and missed, or a refusal for pace; no third kind of
    // answer may appear.
    EXPECT_EQ(1000, checked + refused);
    // One look-up may pass at the start and at most one per spacing after that. For example, 2000
    // ms at 20 ms allows at most 101 checked codes.
    EXPECT_LE(checked, 1 + elapsedMs / spacingMs) << "no more codes tried than the pace lets through";
    EXPECT_GE(checked, 1);
    EXPECT_TRUE(server.process().waitForOutput("tries codes too fast", 10));

    // The right code, asked again after each refusal, is heard once the wait is over.
    guesser.failures.clear();
    guesser.client->lookUpCode(code);
    ASSERT_TRUE(Until(
        [&] {
            Serve({&mina, &guesser});
            if (!guesser.failures.empty()) {
                // The code is right, so any failure here must be a refusal for pace, never a code
                // the host checked and did not find.
                EXPECT_EQ(0u, guesser.failures.back().rfind("Too many codes tried", 0)) << guesser.failures.back();
                guesser.failures.clear();
                guesser.client->lookUpCode(code);
            }
        },
        [&] { return !guesser.invitations.empty(); }));
    guesser.client->acceptInvitation(guesser.invitations[0]);
    ASSERT_TRUE(Until([&] { Serve({&mina, &guesser}); }, [&] { return mina.active() && guesser.active(); }));
}

// The address's look-up pace is off: all these players share 127.0.0.1.
TEST(RoomServerStrangersTest, StrangersLookingUpACodeLeaveTheFriendAbleToJoin)
{
    // A spacing of 0 turns the look-up pace off. The 15 strangers plus Mina and Otto make 17
    // connections from one address, within the limit of 20.
    RoomServerProcess server("--per-address 20 --look-up-ms 0");
    ASSERT_NE(0, server.port()) << server.process().output();
    RoomPlayer mina;
    RoomPlayer otto;
    std::vector<std::unique_ptr<RoomPlayer>> strangers;
    std::vector<RoomPlayer*> everyone = {&mina, &otto};
    for (int i = 0; i < 15; ++i) {
        strangers.push_back(std::make_unique<RoomPlayer>());
        everyone.push_back(strangers.back().get());
    }
    ASSERT_TRUE(SignIn(server.port(), everyone));
    mina.client->createInvitationRoom(2, 2);
    ASSERT_TRUE(Until([&] { Serve(everyone); }, [&] { return mina.client->getRoom() != nullptr; }));
    const std::string code = mina.client->getRoom()->code;
    for (auto& stranger : strangers) {
        stranger->client->lookUpCode(code);
    }
    // Every stranger gets an invitation, which shows that a look-up does not use up the room.
    ASSERT_TRUE(Until([&] { Serve(everyone); },
                      [&] {
                          return std::all_of(strangers.begin(), strangers.end(),
                                             [](const auto& stranger) { return !stranger->invitations.empty(); });
                      }));

    otto.client->lookUpCode(code);
    // Waiting for either outcome means a refusal is reported with its text instead of as a
    // timeout.
    ASSERT_TRUE(Until([&] { Serve(everyone); }, [&] { return !otto.invitations.empty() || !otto.failures.empty(); }));
    ASSERT_FALSE(otto.invitations.empty()) << otto.failures[0];
    otto.client->acceptInvitation(otto.invitations[0]);
    ASSERT_TRUE(Until([&] { Serve(everyone); }, [&] { return mina.active() && otto.active(); }));
}

// ENet gathers a message's fragments before the host sees it: one larger
// than any the game sends is refused at its first fragment, so the host
// never holds it, and goes on pairing players. The refusal is logged once,
// however often the fragments come again.
TEST(RoomServerStrangersTest, AThirtyMegabyteMessageIsRefusedAtTheTransport)
{
    RoomServerProcess server;
    ASSERT_NE(0, server.port()) << server.process().output();
    // VmHWM is the Linux peak resident memory of the process, in kilobytes, so before and after
    // compare the host's peak.
    const long before = StatusKilobytes(server.process().pid(), "VmHWM");
    ASSERT_GT(before, 0);

    ASSERT_TRUE(NetLink::Initialise());
    // A client host with no bound address, room for one peer, two channels and no bandwidth
    // limits.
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
    // 30u << 20 is 31457280 bytes. Being reliable, it is split into fragments, and any fragment
    // not acknowledged is sent again.
    ENetPacket* huge = enet_packet_create(nullptr, 30u << 20, ENET_PACKET_FLAG_RELIABLE);
    ASSERT_NE(nullptr, huge);
    std::memset(huge->data, 'x', huge->dataLength);
    ASSERT_EQ(0, enet_peer_send(peer, 0, huge));
    // Its fragments are never acknowledged: the stranger sends them again.
    ASSERT_TRUE(Until([&] { enet_host_service(stranger, &event, 5); }, [&] { return peer->packetsLost > 0; }));

    RoomPlayer mina;
    RoomPlayer otto;
    ASSERT_TRUE(SignIn(server.port(), {&mina, &otto}));
    // A timeout of 0 lets the stranger keep resending fragments during the match without slowing
    // the loop.
    ASSERT_TRUE(QuickMatch(mina, otto, [&] { enet_host_service(stranger, &event, 0); }));
    const long after = StatusKilobytes(server.process().pid(), "VmHWM");
    // The peak may grow by less than 16 MiB, about half the message, and must stay under 64 MiB in
    // all.
    EXPECT_LT(after - before, 16 * 1024) << "the host's peak grew from " << before << " kB to " << after << " kB";
    EXPECT_LT(after, 64 * 1024) << "kB at the host's peak";
    enet_host_destroy(stranger);

    server.process().signal(SIGTERM);
    ASSERT_TRUE(server.process().wait(30));
    const std::string& log = server.process().output();
    // That line would appear only if the whole message had been put together and then thrown away.
    EXPECT_EQ(std::string::npos, log.find("dropped a packet of")) << "the message was never put together";
    const std::string refusal = "refused a message of " + std::to_string(30u << 20) + " bytes from peer";
    const size_t told = log.find(refusal);
    EXPECT_NE(std::string::npos, told) << log;
    // A second search, started just past the first match, must find nothing.
    EXPECT_EQ(std::string::npos, log.find(refusal, told + 1)) << "told once";
}

}  // namespace
