#include "game/online/DirectMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/online/NetFrames.h"
#include "game/online/NetLink.h"
#include "tests/game/online/NetWait.h"
#include "tests/harness/GXHeadlessHostTest.h"
#include "tests/harness/GXLossyRelay.h"

namespace {

// What a match told its delegate, in order.
class MatchEvents : public DirectMatch::Delegate {
public:
    void matchDidReceiveData(DirectMatch*, const uint8_t* bytes, int length, const std::string& playerID) override
    {
        data.emplace_back(reinterpret_cast<const char*>(bytes), length);
        from = playerID;
    }
    void matchPlayerDidChangeState(DirectMatch* match, const std::string& playerID, int state) override
    {
        states.push_back(state);
        from = playerID;
        expectedWhenConnected = match->expectedPlayerCount();
    }
    void matchConnectionWithPlayerFailed(DirectMatch*, const std::string&, const std::string& error) override
    {
        failures.push_back(error);
    }
    void matchDidFailWithError(DirectMatch*, const std::string& error) override { failures.push_back(error); }

    std::vector<std::string> data;
    std::vector<int> states;
    std::vector<std::string> failures;
    std::string from;
    int expectedWhenConnected = -1;
};

class DirectMatchTest : public gx::test::GXHeadlessHostTest {
protected:
    void TearDown() override
    {
        NetLink::SetPeerTimeoutForTesting(0);
        for (DirectMatch* match : m_held) {
            match->disconnect();
            match->release();
        }
        GXHeadlessHostTest::TearDown();
    }
    DirectMatch* hold(DirectMatch* match)
    {
        if (match) {
            match->retain();
            m_held.push_back(match);
        }
        return match;
    }
    bool runUntil(const std::function<bool()>& done)
    {
        return RunFramesUntil([this] { tick(); }, done);
    }

    // A hosted match on a free port and a match that joined it, both past
    // their greetings.
    void connectPair()
    {
        std::string error;
        m_pHost = hold(DirectMatch::host(0, &error));
        ASSERT_NE(m_pHost, nullptr) << error;
        m_pHost->setDelegate(&m_hostEvents);
        ASSERT_NE(0, m_pHost->getPort());
        m_pGuest = hold(DirectMatch::join("127.0.0.1", m_pHost->getPort(), &error));
        ASSERT_NE(m_pGuest, nullptr) << error;
        m_pGuest->setDelegate(&m_guestEvents);
        EXPECT_EQ(1, m_pHost->expectedPlayerCount());
        EXPECT_EQ(1, m_pGuest->expectedPlayerCount());
        ASSERT_TRUE(runUntil([&] { return !m_hostEvents.states.empty() && !m_guestEvents.states.empty(); }));
    }

    // A match joining a link of the test's that listens on a free port, in
    // place of the host's game.
    void joinRawHost(NetLink& host)
    {
        std::string error;
        ASSERT_TRUE(host.Listen("127.0.0.1", 0, 1, &error)) << error;
        m_pGuest = hold(DirectMatch::join("127.0.0.1", host.getPort(), &error));
        ASSERT_NE(m_pGuest, nullptr) << error;
        m_pGuest->setDelegate(&m_guestEvents);
    }

    std::vector<DirectMatch*> m_held;
    DirectMatch* m_pHost = nullptr;
    DirectMatch* m_pGuest = nullptr;
    MatchEvents m_hostEvents;
    MatchEvents m_guestEvents;
};

TEST_F(DirectMatchTest, TwoGamesGreetThenExchangeDataBothWays)
{
    connectPair();
    EXPECT_EQ(std::vector<int>{DirectMatch::kPlayerStateConnected}, m_hostEvents.states);
    EXPECT_EQ(std::vector<int>{DirectMatch::kPlayerStateConnected}, m_guestEvents.states);
    EXPECT_EQ(0, m_hostEvents.expectedWhenConnected) << "the player counts as joined when the delegate hears of it";
    EXPECT_EQ(0u, m_guestEvents.from.rfind("127.0.0.1:", 0)) << m_guestEvents.from;
    EXPECT_EQ(std::vector<std::string>{m_guestEvents.from}, m_pGuest->playerIDs());
    EXPECT_EQ(std::vector<std::string>{"127.0.0.1:" + std::to_string(m_pHost->getPort())}, m_pGuest->playerIDs());

    std::string error;
    ASSERT_TRUE(m_pGuest->sendDataToAllPlayers("reliable", 8, true, &error)) << error;
    ASSERT_TRUE(m_pGuest->sendDataToAllPlayers("quick", 5, false, &error)) << error;
    ASSERT_TRUE(m_pHost->sendDataToAllPlayers("back", 4, true, &error)) << error;
    ASSERT_TRUE(runUntil([&] { return m_hostEvents.data.size() == 2 && m_guestEvents.data.size() == 1; }));
    std::sort(m_hostEvents.data.begin(), m_hostEvents.data.end());
    EXPECT_EQ((std::vector<std::string>{"quick", "reliable"}), m_hostEvents.data);
    EXPECT_EQ("back", m_guestEvents.data[0]);
    EXPECT_EQ(m_pHost->playerIDs()[0], m_hostEvents.from);
}

// A paused game (its window lost the focus) goes on serving its match, or
// the peer would give it up.
TEST_F(DirectMatchTest, APausedGameStillHearsItsPeer)
{
    connectPair();
    m_pDirector->pause();
    std::string error;
    ASSERT_TRUE(m_pHost->sendDataToAllPlayers("still here", 10, true, &error)) << error;
    EXPECT_TRUE(runUntil([&] { return !m_guestEvents.data.empty(); }));
    m_pDirector->resume();
}

TEST_F(DirectMatchTest, NothingIsSentBeforeThePlayerJoinsOrWhenItIsTooLong)
{
    std::string error;
    DirectMatch* match = hold(DirectMatch::host(0, &error));
    ASSERT_NE(match, nullptr) << error;
    EXPECT_FALSE(match->sendDataToAllPlayers("x", 1, true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(match->playerIDs().empty());

    connectPair();
    const std::vector<uint8_t> huge(NetLink::kMaxPacketLength, 1);
    error.clear();
    EXPECT_FALSE(m_pHost->sendDataToAllPlayers(huge.data(), static_cast<int>(huge.size()), true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(m_pHost->sendDataToAllPlayers(nullptr, 3, true, &error));
}

TEST_F(DirectMatchTest, ALeavingPlayerIsReportedDisconnectedOnce)
{
    connectPair();
    m_pGuest->disconnect();
    ASSERT_TRUE(runUntil([&] { return m_hostEvents.states.size() == 2; }));
    EXPECT_EQ(DirectMatch::kPlayerStateDisconnected, m_hostEvents.states[1]);
    EXPECT_EQ(1u, m_guestEvents.states.size()) << "the one who left hears nothing more";
    EXPECT_FALSE(m_pGuest->sendDataToAllPlayers("x", 1, true, nullptr));
}

TEST_F(DirectMatchTest, ASilentPlayerIsReportedDisconnected)
{
    NetLink::SetPeerTimeoutForTesting(300);
    connectPair();
    // The guest's game freezes: its match is no longer polled.
    gx::GXDirector::sharedDirector()->removeUnpausableTarget(m_pGuest);
    ASSERT_TRUE(runUntil([&] { return m_hostEvents.states.size() == 2; }));
    EXPECT_EQ(DirectMatch::kPlayerStateDisconnected, m_hostEvents.states[1]);
}

TEST_F(DirectMatchTest, JoiningWhereNoGameAnswersFailsTheConnection)
{
    NetLink::SetPeerTimeoutForTesting(300);
    NetLink::Datagram silent;
    std::string error;
    ASSERT_TRUE(silent.Open(0, &error)) << error;
    DirectMatch* match = hold(DirectMatch::join("127.0.0.1", silent.getPort(), &error));
    ASSERT_NE(match, nullptr) << error;
    match->setDelegate(&m_guestEvents);
    ASSERT_TRUE(runUntil([&] { return !m_guestEvents.failures.empty(); }));
    EXPECT_NE(std::string::npos, m_guestEvents.failures[0].find(std::to_string(silent.getPort())));
    EXPECT_TRUE(m_guestEvents.states.empty());
}

TEST_F(DirectMatchTest, ATakenPortOrAnUnknownHostIsRefusedAtOnce)
{
    std::string error;
    DirectMatch* first = hold(DirectMatch::host(0, &error));
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(nullptr, DirectMatch::host(first->getPort(), &error));
    EXPECT_NE(std::string::npos, error.find(std::to_string(first->getPort())));
    EXPECT_EQ(nullptr, DirectMatch::join("no-such-host.invalid", 4000, &error));
}

// A program that speaks ENet but not the game's greeting is sent away; the
// host goes on waiting for a real player.
TEST_F(DirectMatchTest, AStrangerIsSentAwayAndTheHostKeepsWaiting)
{
    std::string error;
    m_pHost = hold(DirectMatch::host(0, &error));
    ASSERT_NE(m_pHost, nullptr) << error;
    m_pHost->setDelegate(&m_hostEvents);

    struct Stranger : NetLink::Listener {
        void linkConnected(NetLink* link, int peer) override { link->Send(peer, "GHELLO", 6, true, nullptr); }
        void linkReceived(NetLink*, int, const uint8_t*, int, bool) override {}
        void linkDisconnected(NetLink*, int, bool timedOut) override { left = !timedOut; }
        bool left = false;
    } stranger;
    NetLink strangerLink(&stranger);
    ASSERT_GE(strangerLink.Connect("127.0.0.1", m_pHost->getPort(), &error), 0) << error;
    ASSERT_TRUE(runUntil([&] {
        strangerLink.Service();
        return stranger.left;
    }));
    EXPECT_TRUE(m_hostEvents.states.empty());
    EXPECT_EQ(1, m_pHost->expectedPlayerCount());

    m_pGuest = hold(DirectMatch::join("127.0.0.1", m_pHost->getPort(), &error));
    ASSERT_NE(m_pGuest, nullptr) << error;
    ASSERT_TRUE(runUntil([&] { return !m_hostEvents.states.empty(); }));
    EXPECT_EQ(0, m_pHost->expectedPlayerCount());
}

// Connects and says nothing, or listens and says nothing: what a stranger
// who knows the port can do.
struct SilentStranger : NetLink::Listener {
    void linkConnected(NetLink*, int) override { ++connected; }
    void linkReceived(NetLink*, int, const uint8_t*, int, bool) override { ++heard; }
    void linkDisconnected(NetLink*, int, bool timedOut) override { sentAway += timedOut ? 0 : 1; }
    NetLink link{this};
    int connected = 0;
    int heard = 0;
    int sentAway = 0;
};

TEST_F(DirectMatchTest, ASilentConnectionGivesTheOnePlaceBackToTheRealJoiner)
{
    std::string error;
    m_pHost = hold(DirectMatch::host(0, &error));
    ASSERT_NE(m_pHost, nullptr) << error;
    m_pHost->setDelegate(&m_hostEvents);
    SilentStranger stranger;
    ASSERT_GE(stranger.link.Connect("127.0.0.1", m_pHost->getPort(), &error), 0) << error;
    ASSERT_TRUE(runUntil([&] {
        stranger.link.Service();
        return stranger.connected == 1;
    }));
    // The real game calls while the place is taken; it is let in once the
    // stranger's time to greet has run out.
    m_pGuest = hold(DirectMatch::join("127.0.0.1", m_pHost->getPort(), &error));
    ASSERT_NE(m_pGuest, nullptr) << error;
    m_pGuest->setDelegate(&m_guestEvents);
    ASSERT_TRUE(runUntil([&] {
        stranger.link.Service();
        return !m_hostEvents.states.empty() && !m_guestEvents.states.empty();
    }));
    EXPECT_EQ(1, stranger.sentAway);
    EXPECT_EQ(0, stranger.heard) << "a host greets only the game it takes";
    EXPECT_TRUE(m_guestEvents.failures.empty());
    EXPECT_EQ(0, m_pHost->expectedPlayerCount());
}

TEST_F(DirectMatchTest, AJoinerGivesUpOnAHostThatNeverGreetsBack)
{
    SilentStranger host;
    ASSERT_NO_FATAL_FAILURE(joinRawHost(host.link));
    ASSERT_TRUE(runUntil([&] {
        host.link.Service();
        return !m_guestEvents.failures.empty();
    }));
    EXPECT_EQ(1, host.heard) << "the joiner greeted";
    EXPECT_EQ("the game there never greeted back", m_guestEvents.failures[0]);
    EXPECT_TRUE(m_guestEvents.states.empty());
    EXPECT_EQ(0, m_pGuest->expectedPlayerCount());
}

// Over a bad link the host's side of the connection is made late (the
// acknowledgement of its answer to the call is lost a few times), and its
// game hears nothing until then: the joining game's greeting waits there,
// not yet acknowledged. The joiner's wait for the host's greeting starts
// once its own has arrived.
TEST_F(DirectMatchTest, AJoinerWaitsForTheHostsGreetingOnceItsOwnHasArrived)
{
    SilentStranger host;
    ASSERT_NO_FATAL_FAILURE(joinRawHost(host.link));
    // The call leaves, and the host answers it once; then its link is not
    // served for eight seconds of the games' time, longer than a joiner
    // waits with no round trip measured (twelve of ENet's first guess, half
    // a second): the acknowledgement of its answer and the joiner's
    // greeting wait unread.
    tick();
    host.link.Service(200);
    for (int i = 0; i < 8 * 60; ++i) {
        tick();
    }
    EXPECT_TRUE(m_guestEvents.failures.empty()) << "the joiner's greeting has not arrived: nothing is late";
    ASSERT_TRUE(runUntil([&] {
        host.link.Service();
        return host.heard > 0;
    }));
    NetFrames::SendGreeting(host.link, 0, DirectMatch::kGreeting);
    ASSERT_TRUE(runUntil([&] {
        host.link.Service();
        return !m_guestEvents.states.empty() || !m_guestEvents.failures.empty();
    }));
    EXPECT_TRUE(m_guestEvents.failures.empty()) << m_guestEvents.failures[0];
    EXPECT_EQ(0, m_pGuest->expectedPlayerCount()) << "the host's greeting let the joiner in";
}

// Over a link whose round trip alone is longer than the few seconds a clean
// one gives a greeting, the joining game still waits for the host's, and
// the host for the joiner's: the wait grows with the round trip.
TEST_F(DirectMatchTest, AGreetingOverASlowLinkIsWaitedFor)
{
    std::string error;
    m_pHost = hold(DirectMatch::host(0, &error));
    ASSERT_NE(m_pHost, nullptr) << error;
    m_pHost->setDelegate(&m_hostEvents);
    NetLink::Datagram spare;
    ASSERT_TRUE(spare.Open(0, &error)) << error;
    const int relayPort = spare.getPort();
    spare.Close();
    // Each greeting and its answer take 3.2 s on the way.
    gx::test::GXLinkFaults faults;
    faults.delayMilliseconds = 1600;
    gx::test::GXLossyRelay relay(relayPort, m_pHost->getPort(), faults, 5);
    ASSERT_TRUE(relay.started());
    m_pGuest = hold(DirectMatch::join("127.0.0.1", static_cast<uint16_t>(relayPort), &error));
    ASSERT_NE(m_pGuest, nullptr) << error;
    m_pGuest->setDelegate(&m_guestEvents);
    // The games' time runs with the wall clock here, as the link's does.
    auto last = std::chrono::steady_clock::now();
    const bool joined = RunFramesUntil(
        [&] {
            const auto now = std::chrono::steady_clock::now();
            m_clock.setFrameInterval(std::max(std::chrono::duration<double>(now - last).count(), 0.001));
            last = now;
            tick();
        },
        [&] {
            return (!m_hostEvents.states.empty() && !m_guestEvents.states.empty()) || !m_guestEvents.failures.empty();
        },
        std::chrono::seconds(20));
    m_clock.setFrameInterval(1.0 / 60.0);
    ASSERT_TRUE(joined);
    EXPECT_TRUE(m_guestEvents.failures.empty()) << m_guestEvents.failures[0];
    EXPECT_EQ(0, m_pHost->expectedPlayerCount());
    EXPECT_EQ(0, m_pGuest->expectedPlayerCount());
}

TEST(NetFramesTest, GreetingsAndDataAreReadWithTheirLengthsChecked)
{
    const std::string name = DirectMatch::kGreeting;
    const std::vector<uint8_t> greeting = NetFrames::EncodeGreeting(name);
    const int size = static_cast<int>(greeting.size());
    EXPECT_TRUE(NetFrames::IsGreeting(name, greeting.data(), size));
    EXPECT_FALSE(NetFrames::IsGreeting(name, greeting.data(), size - 1));
    EXPECT_FALSE(NetFrames::IsGreeting("BRIMVALE-MATCH-2", greeting.data(), size));
    std::vector<uint8_t> longer = greeting;
    longer.push_back('X');
    EXPECT_FALSE(NetFrames::IsGreeting(name, longer.data(), size + 1));
    EXPECT_FALSE(NetFrames::IsGreeting(name, nullptr, 0));

    const std::vector<uint8_t> message = NetFrames::EncodeData("abc", 3);
    int length = 0;
    const uint8_t* data = NetFrames::ReadData(message.data(), static_cast<int>(message.size()), &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ("abc", std::string(reinterpret_cast<const char*>(data), length));
    const uint8_t empty[] = {'D'};
    EXPECT_EQ(nullptr, NetFrames::ReadData(empty, 1, &length));
    EXPECT_EQ(nullptr, NetFrames::ReadData(greeting.data(), size, &length));
    EXPECT_EQ(nullptr, NetFrames::ReadData(nullptr, 5, &length));
}

}  // namespace
