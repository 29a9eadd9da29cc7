#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/online/NetLink.h"
#include "tests/harness/GXLossyRelay.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Received {
    int peer;
    std::string bytes;
    bool reliable;
};

// Remembers what a link reported.
class Recorder : public NetLink::Listener {
public:
    void linkConnected(NetLink*, int peer) override { connected.push_back(peer); }
    void linkReceived(NetLink*, int peer, const uint8_t* bytes, int length, bool reliable) override
    {
        received.push_back({peer, std::string(reinterpret_cast<const char*>(bytes), length), reliable});
        if (onReceived) {
            onReceived();
        }
    }
    void linkDisconnected(NetLink*, int peer, bool timedOut) override
    {
        disconnected.push_back(peer);
        lastTimedOut = timedOut;
    }

    std::vector<int> connected;
    std::vector<Received> received;
    std::vector<int> disconnected;
    bool lastTimedOut = false;
    // Run inside the call, after each packet, as a game's slow handler is.
    std::function<void()> onReceived;
};

// Services the given links, waiting on their sockets, until done() holds or
// the deadline passes.
bool PumpUntil(std::vector<NetLink*> links, const std::function<bool()>& done,
               std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    const auto end = Clock::now() + deadline;
    while (!done()) {
        if (Clock::now() > end) {
            return false;
        }
        for (NetLink* link : links) {
            link->Service(5);
        }
    }
    return true;
}

// A host on a free port of 127.0.0.1 and a client connected to it.
class NetLinkPair : public ::testing::Test {
protected:
    void SetUp() override
    {
        NetLink::SetPeerTimeoutForTesting(peerTimeoutMs());
        std::string error;
        ASSERT_TRUE(host.Listen("127.0.0.1", 0, 1, &error)) << error;
        ASSERT_NE(0, host.getPort());
        ASSERT_GE(client.Connect("127.0.0.1", host.getPort(), &error), 0) << error;
        ASSERT_TRUE(PumpUntil({&host, &client},
                              [&] { return !hostEvents.connected.empty() && !clientEvents.connected.empty(); }));
        NetLink::SetPeerTimeoutForTesting(0);
    }
    void TearDown() override { NetLink::SetPeerTimeoutForTesting(0); }
    // The time-out the pair connects with; 0 for the game's own.
    virtual uint32_t peerTimeoutMs() const { return 0; }

    Recorder hostEvents;
    Recorder clientEvents;
    NetLink host{&hostEvents};
    NetLink client{&clientEvents};
};

TEST_F(NetLinkPair, PacketsArriveOnTheChannelTheyWereSentOn)
{
    const int toHost = clientEvents.connected[0];
    const int toClient = hostEvents.connected[0];
    EXPECT_EQ(1, host.getConnectedCount());
    EXPECT_EQ(0u, host.getPeerAddress(toClient).rfind("127.0.0.1:", 0));

    std::string error;
    ASSERT_TRUE(client.Send(toHost, "ordered", 7, true, &error)) << error;
    ASSERT_TRUE(client.Send(toHost, "fast", 4, false, &error)) << error;
    ASSERT_TRUE(host.SendToAll("back", 4, true, &error)) << error;
    ASSERT_TRUE(PumpUntil({&host, &client},
                          [&] { return hostEvents.received.size() == 2 && clientEvents.received.size() == 1; }));

    // Unreliable packets may overtake reliable ones: look each up by its bytes.
    for (const Received& packet : hostEvents.received) {
        EXPECT_EQ(toClient, packet.peer);
        EXPECT_EQ(packet.bytes == "ordered", packet.reliable) << packet.bytes;
    }
    EXPECT_EQ("back", clientEvents.received[0].bytes);
    EXPECT_TRUE(clientEvents.received[0].reliable);
}

// A game that leaves may take along a packet the peer has not acknowledged
// yet: the link says so until the acknowledgement comes, and its own pings,
// always on their way, do not count.
TEST(NetLinkDelivery, APacketIsOnItsWayUntilThePeerAcknowledgesIt)
{
    Recorder hostEvents;
    Recorder clientEvents;
    NetLink host(&hostEvents);
    NetLink client(&clientEvents);
    std::string error;
    ASSERT_TRUE(host.Listen("127.0.0.1", 0, 1, &error)) << error;
    // A quarter of a second each way, so the acknowledgement takes a while.
    gx::test::GXLinkFaults faults;
    faults.delayMilliseconds = 250;
    NetLink::Datagram spare;
    ASSERT_TRUE(spare.Open(0, &error)) << error;
    const int relayPort = spare.getPort();
    spare.Close();
    gx::test::GXLossyRelay relay(relayPort, host.getPort(), faults, 3);
    ASSERT_TRUE(relay.started());
    const int peer = client.Connect("127.0.0.1", static_cast<uint16_t>(relayPort), &error);
    ASSERT_GE(peer, 0) << error;
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !clientEvents.connected.empty(); }));
    // Pings go out every quarter of a second and wait half a second each.
    const auto settled = Clock::now() + std::chrono::milliseconds(600);
    PumpUntil({&host, &client}, [&] { return Clock::now() > settled; });
    EXPECT_FALSE(client.isDelivering(peer)) << "pings alone";
    EXPECT_GE(client.getRoundTripMs(peer), 250u) << "the link measures the slow round trip";

    ASSERT_TRUE(client.Send(peer, "end", 3, true, &error)) << error;
    EXPECT_TRUE(client.isDelivering(peer));
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !client.isDelivering(peer); }));
    ASSERT_EQ(hostEvents.received.size(), 1u);
    EXPECT_EQ(hostEvents.received[0].bytes, "end");

    ASSERT_TRUE(client.Send(peer, "move", 4, false, &error)) << error;
    EXPECT_FALSE(client.isDelivering(peer)) << "an unreliable packet is never waited for";
    EXPECT_FALSE(client.isDelivering(peer + 1)) << "an empty slot";
}

// A peer that sends faster than the game handles its packets must not hold
// the game in one call: what waits is shared out over the calls, none hands
// over more than the bound, so the frame and its timers run, and every
// packet comes. The whole flood is sent from this thread before the first
// call, so what waits does not depend on when another thread runs.
using NetLinkFlood = NetLinkPair;

TEST_F(NetLinkFlood, APeerSendingWithoutPauseCannotHoldOneService)
{
    constexpr size_t kFlood = 2 * NetLink::kEventsPerService + 7;
    const int toHost = clientEvents.connected[0];
    for (size_t i = 0; i < kFlood; ++i) {
        ASSERT_TRUE(client.Send(toHost, "pause", 5, true, nullptr));
    }
    std::vector<size_t> handedOver;
    ASSERT_TRUE(PumpUntil({&client}, [&] {
        const size_t before = hostEvents.received.size();
        host.Service();
        handedOver.push_back(hostEvents.received.size() - before);
        return hostEvents.received.size() >= kFlood;
    }));
    EXPECT_EQ(kFlood, hostEvents.received.size());
    EXPECT_LE(*std::max_element(handedOver.begin(), handedOver.end()), static_cast<size_t>(NetLink::kEventsPerService))
        << "one call handed over more than a frame takes";
}

TEST_F(NetLinkPair, ABadSendIsRefusedAndSaysWhy)
{
    const int toHost = clientEvents.connected[0];
    const std::vector<uint8_t> huge(NetLink::kMaxPacketLength + 1, 7);
    struct Case {
        const char* name;
        int peer;
        const void* bytes;
        int length;
    } cases[] = {
        {"no such peer", 5, "x", 1},
        {"negative peer", -1, "x", 1},
        {"no bytes", toHost, nullptr, 4},
        {"empty", toHost, "x", 0},
        {"too long", toHost, huge.data(), static_cast<int>(huge.size())},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(client.Send(c.peer, c.bytes, c.length, true, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    NetLink closed{&clientEvents};
    std::string error;
    EXPECT_FALSE(closed.SendToAll("x", 1, true, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(NetLinkPair, AGoodbyeIsNotATimeOut)
{
    client.DisconnectAll();
    ASSERT_TRUE(PumpUntil({&host}, [&] { return !hostEvents.disconnected.empty(); }));
    EXPECT_FALSE(hostEvents.lastTimedOut);
    EXPECT_EQ(0, host.getConnectedCount());
    EXPECT_TRUE(clientEvents.disconnected.empty());
}

// The pair again, connected while the test's short time-out holds.
class NetLinkTimeOut : public NetLinkPair {
protected:
    uint32_t peerTimeoutMs() const override { return 300; }
};

TEST_F(NetLinkTimeOut, ASilentPeerIsNoticedWithTheTestTimeOut)
{
    // The client stops answering, as a frozen or killed game would.
    ASSERT_TRUE(PumpUntil({&host}, [&] { return !hostEvents.disconnected.empty(); }));
    EXPECT_TRUE(hostEvents.lastTimedOut);
}

// Both games load a match at once, each in one long frame that does not
// serve the link; on a busy machine that frame outlasted the time-out, and
// the first game back gave up the other, still loading, though neither had
// done wrong. The time a game did not listen is not counted as the peer's
// silence. The link's clock is the wall clock, so the frame is held for real;
// the pair's time-out of two seconds is one that a pump held up on a busy
// machine stays well within.
class NetLinkHeldFrame : public NetLinkPair {
protected:
    uint32_t peerTimeoutMs() const override { return 2000; }
    // Serves both for 3 s more: each keeps the other and has all it was sent.
    void expectBothKept(size_t hostReceives, size_t clientReceives)
    {
        const auto served = Clock::now();
        PumpUntil({&client, &host}, [&] { return Clock::now() - served > std::chrono::seconds(3); });
        EXPECT_TRUE(hostEvents.disconnected.empty()) << "the host gave the client up";
        EXPECT_TRUE(clientEvents.disconnected.empty()) << "the client gave the host up";
        EXPECT_EQ(hostEvents.received.size(), hostReceives);
        EXPECT_EQ(clientEvents.received.size(), clientReceives);
    }
};

TEST_F(NetLinkHeldFrame, TwoGamesHeldLongerThanTheTimeOutKeepEachOther)
{
    std::string error;
    // Something of each side's waits for its acknowledgement through the frame.
    ASSERT_TRUE(host.Send(hostEvents.connected[0], "serve", 5, true, &error)) << error;
    ASSERT_TRUE(client.Send(clientEvents.connected[0], "ready", 5, true, &error)) << error;
    std::this_thread::sleep_for(std::chrono::seconds(5));
    expectBothKept(1, 1);
}

// The host opens its selection from the handler of the packet that asks
// for it, and on a busy machine that held the call for seconds: the host,
// back from the handler, gave the client up in the same call, as if the
// time had been the client's silence.
TEST_F(NetLinkHeldFrame, AListenerHeldLongerThanTheTimeOutKeepsThePeer)
{
    std::string error;
    ASSERT_TRUE(host.Send(hostEvents.connected[0], "serve", 5, true, &error)) << error;
    ASSERT_TRUE(client.Send(clientEvents.connected[0], "open", 4, true, &error)) << error;
    ASSERT_TRUE(client.Send(clientEvents.connected[0], "more", 4, true, &error)) << error;
    // The first packet's handler holds the call; the client, not served
    // meanwhile, is held as long.
    bool held = false;
    hostEvents.onReceived = [&held] {
        if (!std::exchange(held, true)) {
            std::this_thread::sleep_for(std::chrono::seconds(5));
        }
    };
    ASSERT_TRUE(PumpUntil({&host}, [&] { return held; }));
    expectBothKept(2, 1);
}

// The game's own time-out, on the wall clock: a lost peer is given up no
// sooner than 8 s (a bad link's loss and delay must not look like one) and
// within about 10 s of going silent.
TEST_F(NetLinkPair, TheGamesTimeOutIsEightToTenSeconds)
{
    const auto silent = Clock::now();
    ASSERT_TRUE(PumpUntil(
        {&host}, [&] { return !hostEvents.disconnected.empty(); }, std::chrono::seconds(15)));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - silent).count();
    EXPECT_TRUE(hostEvents.lastTimedOut);
    EXPECT_GE(waited, 8000);
    EXPECT_LE(waited, 10000);
}

// Both games load a match at once in one frame held far longer than on any
// machine seen: up to the excuse and the time-out together they keep each
// other, and beyond that the hold is silence like any other. The frame
// moves the links' clock on rather than sleeping.
TEST_F(NetLinkPair, ALoadHeldUpToTheExcuseAndTheTimeOutIsForgivenAndNoLonger)
{
    struct Case {
        uint32_t heldMs;
        bool kept;
    };
    const Case cases[] = {
        {NetLink::kMaxExcusedMs + NetLink::kTimeoutMinimumMs - 1000, true},
        {NetLink::kMaxExcusedMs + NetLink::kTimeoutMaximumMs + 1000, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.heldMs);
        std::string error;
        ASSERT_TRUE(host.Send(hostEvents.connected.back(), "serve", 5, true, &error)) << error;
        ASSERT_TRUE(client.Send(clientEvents.connected.back(), "ready", 5, true, &error)) << error;
        const auto before = Clock::now();
        NetLink::AdvanceClockForTesting(test.heldMs);
        PumpUntil({&host, &client}, [&] { return Clock::now() - before > std::chrono::seconds(1); });
        // The first back decides: the other hears its last words.
        EXPECT_EQ(test.kept, hostEvents.disconnected.empty()) << "the host kept the client";
        if (test.kept) {
            EXPECT_TRUE(clientEvents.disconnected.empty()) << "the client gave the host up";
        }
    }
}

// A link calling a port with no game: a bound socket that never answers.
struct CallToNoOne {
    void Start()
    {
        std::string error;
        ASSERT_TRUE(taken.Open(0, &error)) << error;
        ASSERT_EQ(0, caller.Connect("127.0.0.1", taken.getPort(), &error)) << error;
    }

    Recorder events;
    NetLink caller{&events};
    NetLink::Datagram taken;
};

// A game on a machine so slow or so busy that every frame takes a second or
// more: each frame is time the link did not listen. It is excused for a live
// peer, heard again at once, but only up to a bound for one that vanished,
// which was kept for as long as the game ran. A frame moves the links' clock
// on instead of sleeping; its time is jittered up to a fifth longer, as
// frames are.
class NetLinkSlowFrames : public NetLinkPair, public ::testing::WithParamInterface<uint32_t> {
protected:
    uint32_t longestFrameMs() const { return GetParam() + GetParam() / 5; }
    // One frame that does not serve the link; its length.
    uint32_t HoldFrame()
    {
        const uint32_t ms = std::uniform_int_distribution<uint32_t>(GetParam(), longestFrameMs())(m_jitter);
        NetLink::AdvanceClockForTesting(ms);
        return ms;
    }

private:
    std::mt19937 m_jitter{7};
};

TEST_P(NetLinkSlowFrames, AVanishedPeerIsGivenUpWithinTheBound)
{
    // The client is never served again, as a game killed or frozen. What it
    // sent last is read only after the first frame, and the silence is
    // seen to run out only after the frame in which it did.
    const uint32_t boundMs = NetLink::kMaxExcusedMs + NetLink::kTimeoutMaximumMs + 2 * longestFrameMs();
    uint32_t elapsedMs = 0;
    while (hostEvents.disconnected.empty() && elapsedMs <= 2 * boundMs) {
        elapsedMs += HoldFrame();
        host.Service(0);
    }
    ASSERT_FALSE(hostEvents.disconnected.empty()) << "still kept after " << elapsedMs << " ms";
    EXPECT_TRUE(hostEvents.lastTimedOut);
    EXPECT_GE(elapsedMs, NetLink::kTimeoutMinimumMs);
    EXPECT_LE(elapsedMs, boundMs);
}

TEST_P(NetLinkSlowFrames, ACallThatNoOneAnswersEndsWithinTheBound)
{
    CallToNoOne call;
    ASSERT_NO_FATAL_FAILURE(call.Start());
    call.caller.Service(0);
    const uint32_t boundMs = NetLink::kMaxExcusedMs + NetLink::kCallTimeoutMs + longestFrameMs();
    uint32_t elapsedMs = 0;
    while (call.events.disconnected.empty() && elapsedMs <= 2 * boundMs) {
        elapsedMs += HoldFrame();
        call.caller.Service(0);
    }
    ASSERT_FALSE(call.events.disconnected.empty()) << "still calling after " << elapsedMs << " ms";
    EXPECT_TRUE(call.events.connected.empty());
    EXPECT_TRUE(call.events.lastTimedOut);
    EXPECT_LE(elapsedMs, boundMs);
}

// Both games as slow, for a minute of their clock: each hears the other
// after every frame, so neither runs out its excuse, and what each sends
// arrives.
TEST_P(NetLinkSlowFrames, ALivePeerAsSlowIsKept)
{
    std::string error;
    size_t sent = 0;
    for (uint32_t elapsedMs = 0; elapsedMs < 60000; ++sent) {
        elapsedMs += HoldFrame();
        ASSERT_TRUE(host.Send(hostEvents.connected[0], "serve", 5, true, &error)) << error;
        ASSERT_TRUE(client.Send(clientEvents.connected[0], "hit", 3, true, &error)) << error;
        host.Service(0);
        client.Service(0);
    }
    ASSERT_TRUE(PumpUntil({&host, &client},
                          [&] { return hostEvents.received.size() == sent && clientEvents.received.size() == sent; }));
    EXPECT_TRUE(hostEvents.disconnected.empty()) << "the host gave the client up";
    EXPECT_TRUE(clientEvents.disconnected.empty()) << "the client gave the host up";
}

INSTANTIATE_TEST_SUITE_P(NetLink, NetLinkSlowFrames, ::testing::Values(1000u, 1200u, 1500u, 3000u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "FramesOf" + std::to_string(info.param) + "Ms";
                         });

// Two games behind a bad home link (a phone's hotspot: a fifth of the
// datagrams lost, a quarter of a second each way with as much again of
// jitter, some overtaking others), each sending as a match does: a reliable
// record now and then, an unreliable one every frame. Neither gives the
// other up, every reliable record arrives in order and none is held back
// for the seconds of ENet's doubling resends, and the unreliable ones are
// not thinned out by the sender.
TEST(NetLinkBadLink, TwoGamesBehindABadHomeLinkKeepEachOtherAndHearEverything)
{
    Recorder hostEvents;
    Recorder clientEvents;
    NetLink host{&hostEvents};
    NetLink client{&clientEvents};
    std::string error;
    ASSERT_TRUE(host.Listen("127.0.0.1", 0, 1, &error)) << error;
    NetLink::Datagram spare;
    ASSERT_TRUE(spare.Open(0, &error)) << error;
    const int relayPort = spare.getPort();
    spare.Close();
    gx::test::GXLinkFaults faults;
    faults.drop = 0.2;
    faults.delayMilliseconds = 250;
    faults.jitterMilliseconds = 100;
    faults.reorder = 0.1;
    gx::test::GXLossyRelay relay(relayPort, host.getPort(), faults, 11);
    ASSERT_TRUE(relay.started());
    ASSERT_GE(client.Connect("127.0.0.1", static_cast<uint16_t>(relayPort), &error), 0) << error;
    ASSERT_TRUE(PumpUntil(
        {&host, &client}, [&] { return !hostEvents.connected.empty() && !clientEvents.connected.empty(); },
        std::chrono::seconds(30)));

    struct Side {
        NetLink* link;
        int peer;
        Recorder* heard;
        int reliableSent = 0;
        int unreliableSent = 0;
    };
    Side sides[2] = {{&host, hostEvents.connected[0], &clientEvents},
                     {&client, clientEvents.connected[0], &hostEvents}};
    std::vector<Clock::time_point> sentAt[2];
    // The longest a reliable record took, for each way.
    Clock::duration slowest[2] = {};
    size_t looked[2] = {};
    const auto lookAtArrivals = [&] {
        for (int s = 0; s < 2; ++s) {
            const std::vector<Received>& received = sides[s].heard->received;
            for (; looked[s] < received.size(); ++looked[s]) {
                const Received& packet = received[looked[s]];
                const size_t number = packet.reliable ? std::stoul(packet.bytes.substr(1)) : sentAt[s].size();
                if (number < sentAt[s].size()) {
                    slowest[s] = std::max(slowest[s], Clock::now() - sentAt[s][number]);
                }
            }
        }
    };
    const auto start = Clock::now();
    auto nextFrame = start;
    while (Clock::now() - start < std::chrono::seconds(15)) {
        nextFrame += std::chrono::milliseconds(16);
        for (int s = 0; s < 2; ++s) {
            Side& side = sides[s];
            if (side.unreliableSent % 12 == 0) {
                const std::string text = "r" + std::to_string(side.reliableSent++);
                sentAt[s].push_back(Clock::now());
                ASSERT_TRUE(side.link->Send(side.peer, text.data(), static_cast<int>(text.size()), true, &error))
                    << error;
            }
            ++side.unreliableSent;
            ASSERT_TRUE(side.link->Send(side.peer, "u", 1, false, &error)) << error;
        }
        while (Clock::now() < nextFrame) {
            host.Service(1);
            client.Service(1);
        }
        lookAtArrivals();
    }
    const auto reliableCount = [](const Recorder& heard) {
        return std::count_if(heard.received.begin(), heard.received.end(),
                             [](const Received& packet) { return packet.reliable; });
    };
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] {
        lookAtArrivals();
        return reliableCount(clientEvents) == sides[0].reliableSent &&
               reliableCount(hostEvents) == sides[1].reliableSent;
    })) << "every reliable record arrives";
    EXPECT_TRUE(hostEvents.disconnected.empty());
    EXPECT_TRUE(clientEvents.disconnected.empty());
    for (const Side& side : sides) {
        int expected = 0;
        int unreliable = 0;
        for (const Received& packet : side.heard->received) {
            if (!packet.reliable) {
                ++unreliable;
                continue;
            }
            EXPECT_EQ(packet.bytes, "r" + std::to_string(expected)) << "in order";
            ++expected;
        }
        // A fifth is lost on the way; the sender holds none back.
        EXPECT_GT(unreliable, side.unreliableSent * 6 / 10);
    }
    for (const Clock::duration& took : slowest) {
        // A record lost four times over took sixteen seconds when each try
        // waited twice as long as the one before; the bound leaves room for
        // a machine busy with other work, which slows the pumping here.
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 10000);
    }
    EXPECT_GT(relay.dropped(), 0);
    EXPECT_GT(relay.reordered(), 0);
}

// The bad link of the tests does what it is told: a copy of every datagram
// when duplicating, none at all through a blackout, and all again after it.
TEST(NetLinkBadLink, TheRelayDuplicatesAndBlacksOut)
{
    NetLink::Datagram game;
    NetLink::Datagram peer;
    NetLink::Datagram spare;
    std::string error;
    ASSERT_TRUE(game.Open(0, &error)) << error;
    ASSERT_TRUE(peer.Open(0, &error)) << error;
    ASSERT_TRUE(spare.Open(0, &error)) << error;
    const int relayPort = spare.getPort();
    spare.Close();
    gx::test::GXLinkFaults faults;
    faults.duplicate = 1.0;
    gx::test::GXLossyRelay relay(relayPort, peer.getPort(), faults, 3);
    ASSERT_TRUE(relay.started());
    // Sends five datagrams and counts what arrives within the time.
    const auto throughRelay = [&](std::chrono::milliseconds wait) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(game.SendTo("127.0.0.1", static_cast<uint16_t>(relayPort), "x", 1));
        }
        int arrived = 0;
        uint8_t buffer[8];
        std::string from;
        uint16_t fromPort = 0;
        const auto end = Clock::now() + wait;
        while (Clock::now() < end) {
            arrived += peer.Receive(buffer, sizeof(buffer), &from, &fromPort) > 0 ? 1 : 0;
        }
        return arrived;
    };
    EXPECT_EQ(throughRelay(std::chrono::milliseconds(500)), 10) << "each one twice";
    EXPECT_EQ(relay.duplicated(), 5);
    relay.blackout(std::chrono::milliseconds(300));
    EXPECT_EQ(throughRelay(std::chrono::milliseconds(200)), 0) << "nothing through the blackout";
    EXPECT_EQ(relay.dropped(), 5);
    // Once it is over they pass again, waited for within a generous limit.
    int after = 0;
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (after < 10 && Clock::now() < limit) {
        after = throughRelay(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(after, 10) << "all again after it";
}

TEST(NetLinkConnect, NoOneListeningEndsInATimedOutConnection)
{
    NetLink::SetPeerTimeoutForTesting(300);
    CallToNoOne call;
    ASSERT_NO_FATAL_FAILURE(call.Start());
    NetLink::SetPeerTimeoutForTesting(0);
    ASSERT_TRUE(PumpUntil({&call.caller}, [&] { return !call.events.disconnected.empty(); }));
    EXPECT_TRUE(call.events.connected.empty());
    EXPECT_TRUE(call.events.lastTimedOut);
}

// A call over a slow link (300 ms each way) to a game that starts listening
// only as the call's time nearly runs out, as a joining game's call over a
// bad link can be answered: the connection the late answer makes is kept,
// though its first packets wait longer than the link's first guess of a
// round trip before they are acknowledged.
TEST(NetLinkConnect, ACallAnsweredLateOverASlowLinkKeepsItsConnection)
{
    constexpr int kCallMs = 4000;
    NetLink::SetPeerTimeoutForTesting(kCallMs);
    Recorder hostEvents;
    Recorder clientEvents;
    NetLink host{&hostEvents};
    NetLink client{&clientEvents};
    std::string error;
    NetLink::Datagram spare;
    ASSERT_TRUE(spare.Open(0, &error)) << error;
    const uint16_t hostPort = spare.getPort();
    spare.Close();
    ASSERT_TRUE(spare.Open(0, &error)) << error;
    const int relayPort = spare.getPort();
    spare.Close();
    gx::test::GXLinkFaults faults;
    faults.delayMilliseconds = 300;
    gx::test::GXLossyRelay relay(relayPort, hostPort, faults, 5);
    ASSERT_TRUE(relay.started());
    const auto called = Clock::now();
    ASSERT_GE(client.Connect("127.0.0.1", static_cast<uint16_t>(relayPort), &error), 0) << error;
    // The call is tried about once a second; the game listens in time for
    // the last try but one.
    PumpUntil({&client}, [&] { return Clock::now() - called > std::chrono::milliseconds(kCallMs - 700); });
    ASSERT_TRUE(clientEvents.disconnected.empty()) << "the call still waits";
    ASSERT_TRUE(host.Listen("127.0.0.1", hostPort, 1, &error)) << error;
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] {
        return (!hostEvents.connected.empty() && !clientEvents.connected.empty()) || !clientEvents.disconnected.empty();
    }));
    ASSERT_EQ(clientEvents.connected.size(), 1u) << "the late answer connects";
    const auto connected = Clock::now();
    PumpUntil({&host, &client}, [&] { return Clock::now() - connected > std::chrono::seconds(2); });
    NetLink::SetPeerTimeoutForTesting(0);
    EXPECT_TRUE(clientEvents.disconnected.empty()) << "the new connection is not given up for the call's wait";
    EXPECT_TRUE(hostEvents.disconnected.empty());
}

TEST(NetLinkConnect, AnUnknownHostOrATakenPortIsAnError)
{
    Recorder events;
    NetLink link{&events};
    std::string error;
    EXPECT_EQ(-1, link.Connect("no-such-host.invalid", 4000, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(link.Listen("not an address", 0, 1, &error));

    NetLink first{&events};
    ASSERT_TRUE(first.Listen("127.0.0.1", 0, 1, &error)) << error;
    NetLink second{&events};
    EXPECT_FALSE(second.Listen("127.0.0.1", first.getPort(), 1, &error));
    EXPECT_NE(std::string::npos, error.find(std::to_string(first.getPort())));
}

TEST(NetLinkDatagram, DatagramsGoBetweenTwoSocketsAndAPortIsNeverShared)
{
    NetLink::Datagram a;
    NetLink::Datagram b;
    std::string error;
    ASSERT_TRUE(a.Open(0, &error)) << error;
    ASSERT_TRUE(b.Open(0, &error)) << error;
    NetLink::Datagram same;
    EXPECT_FALSE(same.Open(a.getPort(), &error));

    ASSERT_TRUE(b.SendTo("127.0.0.1", a.getPort(), "hello", 5));
    uint8_t buffer[16];
    std::string from;
    uint16_t fromPort = 0;
    int length = 0;
    const auto end = Clock::now() + std::chrono::seconds(10);
    while ((length = a.Receive(buffer, sizeof(buffer), &from, &fromPort)) == 0 && Clock::now() < end) {
    }
    ASSERT_EQ(5, length);
    EXPECT_EQ("hello", std::string(reinterpret_cast<char*>(buffer), 5));
    EXPECT_EQ("127.0.0.1", from);
    EXPECT_EQ(b.getPort(), fromPort);
    EXPECT_EQ(0, a.Receive(buffer, sizeof(buffer), &from, &fromPort));
    EXPECT_FALSE(a.SendTo("not an address", b.getPort(), "x", 1));
}

TEST(NetLinkAddress, HostAndPortAreReadOrRefused)
{
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"127.0.0.1:4000", true, "127.0.0.1", 4000},
        {"localhost:1", true, "localhost", 1},
        {"h:65535", true, "h", 65535},
        {"h:65536", false, "", 0},
        {"h:0", false, "", 0},
        {"h:", false, "", 0},
        {":4000", false, "", 0},
        {"h4000", false, "", 0},
        {"h:40x0", false, "", 0},
        {"h:-1", false, "", 0},
        {"h:0000001", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        uint16_t port = 0;
        EXPECT_EQ(c.ok, NetLink::ParseHostPort(c.text, &host, &port)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.host, host) << c.text;
            EXPECT_EQ(c.port, port) << c.text;
        }
    }
}

}  // namespace
