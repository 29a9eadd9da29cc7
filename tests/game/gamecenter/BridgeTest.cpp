/*
 * Checks how the bridge's send and close calls reach one of two transports. The room transport
 * hands packets to the room manager, and the platform transport refuses them when no network game
 * is set up. SetUp gives the room manager a tracked room with status 2, whose per-packet log line
 * tells the room route apart from the platform's refusal; TearDown drops it. PickTransport chooses
 * the route. A KZTestTransport alive in scope receives the packets in place of either route.
 */
#include <memory>

#include "game/online/KZLeaderBoard.h"
#include "game/online/KZTransport.h"
#include "game/online/RoomMessage.h"
#include "game/online/platform/MPManager.h"
#include "tests/game/gamecenter/GameCenterFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

class BridgeTest : public GameCenterTest {
protected:
    void SetUp() override
    {
        GameCenterTest::SetUp();
        // A room that is not active yet: the room manager says so for every packet.
        auto room = std::make_shared<RoomInfo>();
        room->status = 2;
        MPManager::sharedInstance()->roomToTrack = room;
    }
    void TearDown() override
    {
        MPManager::sharedInstance()->roomToTrack.reset();
        GameCenterTest::TearDown();
    }
    // Sends one fixed packet, unreliably, through the bridge singleton; the tests tell which route
    // took it by the log line it leaves.
    static void send()
    {
        const uint8_t packet[8] = {1, 0, 0, 0, 24, 0, 0, 0};
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->SendData(packet, sizeof(packet), false);
    }
};

TEST_F(BridgeTest, APacketTakesTheRoomOrThePlatformSideNeverBoth)
{
    {
        gx::test::GXLogCapture log;
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(IOS_TO_CPP::KZLeaderBoard::RoomTransport());
        send();
        EXPECT_TRUE(log.contains("stat : : : : : [2]")) << "the room manager had it";
        EXPECT_FALSE(log.contains("Network status is not allowed"));
    }
    {
        gx::test::GXLogCapture log;
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(nullptr);
        send();
        EXPECT_FALSE(log.contains("stat : : : : : [2]"));
        EXPECT_TRUE(log.contains("Network status is not allowed")) << "the platform side had it";
    }
}

TEST_F(BridgeTest, AnUnconnectedSendIsRefusedAndCancelsNothing)
{
    gx::test::GXLogCapture log;
    m_pLeaderBoard->networkType = 1;
    m_pLeaderBoard->hostType = 1;
    const uint8_t packet[8] = {};
    // Network and host type alone make no connection. With the session's network game still 0 the
    // send returns false, and state 4 and both types stay as they were.
    EXPECT_FALSE(m_pLeaderBoard->sendData(packet, sizeof(packet)));
    EXPECT_TRUE(log.contains("Network status is not allowed"));
    EXPECT_EQ(connection(), (Connection{0, 4, 1, 1}));
}

TEST_F(BridgeTest, ClosingTheConnectionOfARoomIsLeftToTheRoom)
{
    m_pGameInfo->m_nNetworkGame = 1;
    m_pGameInfo->m_nConnectionState = 5;
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(IOS_TO_CPP::KZLeaderBoard::RoomTransport());
    // With the room picked, closing leaves network game and state untouched but zeroes the two
    // platform values.
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->CloseConnection();
    EXPECT_EQ(connection(), (Connection{1, 5, 0, 0}));
    // With the platform route, the same close also resets the session to network game 0 and state
    // 4.
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(nullptr);
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->CloseConnection();
    EXPECT_EQ(connection(), (Connection{0, 4, 0, 0}));
}

TEST_F(BridgeTest, APluggedTransportTakesEveryPacketWhateverTheRoute)
{
    // The test transport is created after PickTransport in each iteration, and it alone receives
    // the packet on both routes.
    for (const bool gamesService : {true, false}) {
        gx::test::GXLogCapture log;
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(
            gamesService ? IOS_TO_CPP::KZLeaderBoard::RoomTransport() : nullptr);
        gx::test::KZTestTransport transport;
        send();
        EXPECT_EQ(transport.packets.size(), 1u);
        EXPECT_FALSE(log.contains("stat : : : : : [2]"));
        EXPECT_FALSE(log.contains("Network status is not allowed"));
    }
}

TEST_F(BridgeTest, EachRouteIsOneTransportBehindTheSameInterface)
{
    auto* bridge = IOS_TO_CPP::KZLeaderBoard::sharedInstance();
    const uint8_t packet[8] = {1, 0, 0, 0, 24, 0, 0, 0};
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(IOS_TO_CPP::KZLeaderBoard::RoomTransport());
    // Each route is its own transport object, reachable directly and callable without the bridge's
    // SendData.
    KZTransport* room = bridge->CurrentTransport();
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(nullptr);
    KZTransport* platform = bridge->CurrentTransport();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(platform, nullptr);
    EXPECT_NE(room, platform);
    {
        gx::test::GXLogCapture log;
        room->SendData(packet, sizeof(packet), false);
        EXPECT_TRUE(log.contains("stat : : : : : [2]")) << "the room manager had it";
        EXPECT_FALSE(log.contains("Network status is not allowed"));
    }
    {
        gx::test::GXLogCapture log;
        platform->SendData(packet, sizeof(packet), true);
        EXPECT_FALSE(log.contains("stat : : : : : [2]"));
        EXPECT_TRUE(log.contains("Network status is not allowed")) << "the platform side had it";
    }
    // Creating a test transport plugs it in, so CurrentTransport answers with it rather than
    // either route while it lives.
    gx::test::KZTestTransport plugged;
    EXPECT_EQ(bridge->CurrentTransport(), &plugged);
}

}  // namespace
