/*
 * Runs real PeerSession pairs against each other on the loopback address, checking connecting,
 * data in both directions, leaving, a silent peer, a third caller, two games calling each other at
 * once and a session that takes no calls. make() retains each session and lists it in m_held, so
 * TearDown can disconnect and release it. It also routes the session's state changes and received
 * data into a SessionEvents. A call only starts a connection, so each test then runs frames
 * through runUntil. The deadline is on the wall clock, until the awaited state or data shows up.
 */
#include "game/online/PeerSession.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/online/NetLink.h"
#include "tests/game/online/NetWait.h"
#include "tests/harness/GXHeadlessHostTest.h"

namespace {

const char kSessionID[] = "L_MAIN_BRV_TAVORI_BTSS";

// The states a session reported and the data it handed over.
struct SessionEvents : PeerSession::Delegate {
    void sessionPeerDidChangeState(PeerSession*, const std::string& peerID, int state) override
    {
        // Kept in arrival order; the peer ID is the "host:port" the session reports.
        states.emplace_back(peerID, state);
    }
    // Scans every report, so it tells whether a state ever came, not whether it is the current
    // one.
    bool has(int state) const
    {
        for (const auto& entry : states) {
            if (entry.second == state) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::pair<std::string, int>> states;
    // Each entry is one delivery, built from pointer and length, so zero bytes inside stay.
    std::vector<std::string> data;
};

class PeerSessionTest : public gx::test::GXHeadlessHostTest {
protected:
    void TearDown() override
    {
        // ASilentPeerIsDisconnected shortens the timeout, so it is reset for the tests after it.
        NetLink::SetPeerTimeoutForTesting(0);
        for (PeerSession* session : m_held) {
            session->disconnectFromAllPeers();
            // This release balances the retain in make().
            session->release();
        }
        GXHeadlessHostTest::TearDown();
    }
    PeerSession* make(SessionEvents* events)
    {
        PeerSession* session = PeerSession::create(kSessionID, "", PeerSession::kSessionModePeer);
        session->retain();
        m_held.push_back(session);
        session->setDelegate(events);
        // The handler copies the bytes at once, since only the pointer and length are handed over.
        session->setDataReceiveHandler([events](const uint8_t* bytes, int length, const std::string&) {
            events->data.emplace_back(reinterpret_cast<const char*>(bytes), length);
        });
        return session;
    }
    bool runUntil(const std::function<bool()>& done)
    {
        return RunFramesUntil([this] { tick(); }, done);
    }

    // An available session and one that called it, both connected.
    void connectPair()
    {
        m_pWaiting = make(&m_waitingEvents);
        m_pWaiting->setAvailable(true);
        ASSERT_TRUE(m_pWaiting->isAvailable());
        // A port of zero would leave the calling session nothing to call.
        ASSERT_NE(0, m_pWaiting->getPort());
        m_pCalling = make(&m_callingEvents);
        std::string error;
        // Success here only means the call started; Connected arrives later while frames run.
        ASSERT_TRUE(m_pCalling->connectToPeer("127.0.0.1", m_pWaiting->getPort(), &error)) << error;
        ASSERT_TRUE(runUntil([&] {
            return m_waitingEvents.has(PeerSession::kPeerStateConnected) &&
                   m_callingEvents.has(PeerSession::kPeerStateConnected);
        }));
    }

    std::vector<PeerSession*> m_held;
    PeerSession* m_pWaiting = nullptr;
    PeerSession* m_pCalling = nullptr;
    SessionEvents m_waitingEvents;
    SessionEvents m_callingEvents;
};

TEST_F(PeerSessionTest, ACallConnectsBothSessionsAndDataFlowsBothWays)
{
    connectPair();
    const std::string called = "127.0.0.1:" + std::to_string(m_pWaiting->getPort());
    // The caller reports exactly Connecting then Connected, both under the address and port it
    // called.
    ASSERT_EQ(2u, m_callingEvents.states.size());
    EXPECT_EQ(std::make_pair(called, int(PeerSession::kPeerStateConnecting)), m_callingEvents.states[0]);
    EXPECT_EQ(std::make_pair(called, int(PeerSession::kPeerStateConnected)), m_callingEvents.states[1]);
    EXPECT_EQ(called, m_pCalling->getConnectedPeerID());
    // The caller's port is not known to the test, so the waiting side is checked against the peer
    // ID it first reported.
    EXPECT_EQ(m_waitingEvents.states[0].first, m_pWaiting->getConnectedPeerID());

    std::string error;
    // One send is reliable and one is not; on loopback both are expected to arrive.
    ASSERT_TRUE(m_pCalling->sendDataToAllPeers("ping", 4, true, &error)) << error;
    ASSERT_TRUE(m_pWaiting->sendDataToAllPeers("pong", 4, false, &error)) << error;
    ASSERT_TRUE(runUntil([&] { return !m_waitingEvents.data.empty() && !m_callingEvents.data.empty(); }));
    EXPECT_EQ("ping", m_waitingEvents.data[0]);
    EXPECT_EQ("pong", m_callingEvents.data[0]);
}

TEST_F(PeerSessionTest, ALeavingPeerIsDisconnectedAndNothingMoreIsSent)
{
    connectPair();
    m_pCalling->disconnectFromAllPeers();
    ASSERT_TRUE(runUntil([&] { return m_waitingEvents.has(PeerSession::kPeerStateDisconnected); }));
    std::string error;
    // Once the peer has left, sending fails on both sides, and the waiting side also fills in the
    // error.
    EXPECT_FALSE(m_pWaiting->sendDataToAllPeers("x", 1, true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(m_pCalling->sendDataToAllPeers("x", 1, true, &error));
}

TEST_F(PeerSessionTest, ASilentPeerIsDisconnected)
{
    NetLink::SetPeerTimeoutForTesting(300);
    connectPair();
    // Taken off the director's unpausable targets, the calling session stops being served and
    // falls silent. The waiting one, still served, must give it up after the shortened timeout.
    gx::GXDirector::sharedDirector()->removeUnpausableTarget(m_pCalling);
    ASSERT_TRUE(runUntil([&] { return m_waitingEvents.has(PeerSession::kPeerStateDisconnected); }));
}

TEST_F(PeerSessionTest, AThirdGameIsSentAwayAndTheFirstPeerStays)
{
    connectPair();
    SessionEvents thirdEvents;
    PeerSession* third = make(&thirdEvents);
    std::string error;
    ASSERT_TRUE(third->connectToPeer("127.0.0.1", m_pWaiting->getPort(), &error)) << error;
    // The third caller is turned away without ever being Connected.
    ASSERT_TRUE(runUntil([&] { return thirdEvents.has(PeerSession::kPeerStateDisconnected); }));
    EXPECT_FALSE(thirdEvents.has(PeerSession::kPeerStateConnected));
    // The waiting session reported Connected only once, for the first caller.
    EXPECT_EQ(1u, std::count_if(m_waitingEvents.states.begin(), m_waitingEvents.states.end(),
                                [](const auto& entry) { return entry.second == PeerSession::kPeerStateConnected; }));
    // The first pair still carries data after the refusal.
    ASSERT_TRUE(m_pCalling->sendDataToAllPeers("still", 5, true, &error)) << error;
    ASSERT_TRUE(runUntil([&] { return !m_waitingEvents.data.empty(); }));
}

// Two players who pick each other at the same moment: one call stands, the
// other side takes it, and the two games meet once.
TEST_F(PeerSessionTest, TwoGamesCallingEachOtherAtOnceMeetOnce)
{
    SessionEvents firstEvents;
    SessionEvents secondEvents;
    PeerSession* first = make(&firstEvents);
    PeerSession* second = make(&secondEvents);
    first->setAvailable(true);
    second->setAvailable(true);
    std::string error;
    ASSERT_TRUE(first->connectToPeer("127.0.0.1", second->getPort(), &error)) << error;
    // Both calls are started before any frame runs, so both are in flight at once.
    ASSERT_TRUE(second->connectToPeer("127.0.0.1", first->getPort(), &error)) << error;
    ASSERT_TRUE(runUntil([&] {
        return firstEvents.has(PeerSession::kPeerStateConnected) && secondEvents.has(PeerSession::kPeerStateConnected);
    }));
    EXPECT_FALSE(firstEvents.has(PeerSession::kPeerStateDisconnected));
    EXPECT_FALSE(secondEvents.has(PeerSession::kPeerStateDisconnected));
    // Each side names the other by its listening port, whichever call stood.
    EXPECT_EQ("127.0.0.1:" + std::to_string(second->getPort()), first->getConnectedPeerID());
    EXPECT_EQ("127.0.0.1:" + std::to_string(first->getPort()), second->getConnectedPeerID());
    ASSERT_TRUE(first->sendDataToAllPeers("ping", 4, true, &error)) << error;
    ASSERT_TRUE(second->sendDataToAllPeers("pong", 4, true, &error)) << error;
    ASSERT_TRUE(runUntil([&] { return !firstEvents.data.empty() && !secondEvents.data.empty(); }));
    EXPECT_EQ("pong", firstEvents.data[0]);
    EXPECT_EQ("ping", secondEvents.data[0]);
    // The dropped call's closing reaches neither side as a change.
    for (int frame = 0; frame < 30; ++frame) {
        tick();
    }
    EXPECT_FALSE(firstEvents.has(PeerSession::kPeerStateDisconnected));
    EXPECT_FALSE(secondEvents.has(PeerSession::kPeerStateDisconnected));
}

TEST_F(PeerSessionTest, AnUnavailableSessionTakesNoCall)
{
    m_pWaiting = make(&m_waitingEvents);
    m_pWaiting->setAvailable(true);
    // Switched on and then off, the session still has a port to call, yet it must take no call.
    m_pWaiting->setAvailable(false);
    m_pCalling = make(&m_callingEvents);
    std::string error;
    ASSERT_TRUE(m_pCalling->connectToPeer("127.0.0.1", m_pWaiting->getPort(), &error)) << error;
    ASSERT_TRUE(runUntil([&] { return m_callingEvents.has(PeerSession::kPeerStateDisconnected); }));
    // The refused call leaves the waiting side with no state change at all.
    EXPECT_TRUE(m_waitingEvents.states.empty());
    // Names under the reserved .invalid domain never resolve, so the call fails at once.
    EXPECT_FALSE(m_pCalling->connectToPeer("no-such-host.invalid", 1, &error));
}

}  // namespace
