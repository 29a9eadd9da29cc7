#include <algorithm>
#include <vector>

#include "tests/game/netplay/NetMatchFixture.h"

namespace {

// The left-hand device's clock ends a network match. A point the right-hand
// device gave away carries its clock, which may already read zero: taken on
// the left, it stopped that clock without passing through the end, and both
// games played on for ever. The right-hand device takes the left-hand clock.
class NetClockTest : public NetMatchTest {
protected:
    // The peer gave the last rally's point away, its clock reading `clock`,
    // the ball on its half (right of the net unless the peer plays left).
    static PT_ScoreInfo pointGivenAway(short peerScore, short ownScore, float clock, bool peerLeft = false)
    {
        auto packet = record<PT_ScoreInfo>(32);
        packet.ownScore = peerScore;
        packet.otherScore = ownScore;
        packet.remainTime = clock;
        packet.position = b2Vec2((peerLeft ? 260.0f : 700.0f) / 32.0f, 3);
        packet.gravityScale = 1;
        return packet;
    }
};

TEST_F(NetClockTest, ThePeersClockNeverStopsTheLeftHandClockShortOfTheEnd)
{
    KZPlayLayer* match = playingNetworkMatch(1);
    ASSERT_NE(match, nullptr);
    m_pGameInfo->m_fRemainTime = 1.0f;
    m_pGameInfo->m_nScore[0] = 2;
    m_pGameInfo->m_nScore[1] = 2;
    deliver(pointGivenAway(2, 3, 0.0f));
    EXPECT_EQ(m_pGameInfo->m_nScore[0], 3) << "the point counts";
    EXPECT_GT(m_pGameInfo->m_fRemainTime, 0.5f) << "this side's clock runs on";
    const int frames = framesUntil(
        [&] {
            // The peer is ready for each rally.
            m_pGameInfo->m_bReady[1] = true;
            return match->isFinishStarted();
        },
        10);
    EXPECT_GT(frames, 0) << "the left-hand clock ends the match";
    std::vector<int> types = sentTypes();
    EXPECT_NE(std::find(types.begin(), types.end(), 44), types.end()) << "and tells the peer";
}

// With the point it gives this side, and by the two clocks' drift at most:
// a peer that could set the clock anywhere, or as often as it liked, could
// end the match when it pleased.
TEST_F(NetClockTest, TheRightHandDeviceFollowsTheLeftHandClockWithEachPointItWins)
{
    const struct {
        int given;
        float peer;
        float after;
    } cases[] = {{1, 32.5f, 32.5f}, {1, 57.5f, 57.5f}, {1, 5.0f, 15.0f}, {1, 75.0f, 65.0f}, {0, 32.5f, 40.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peer);
        KZPlayLayer* match = playingNetworkMatch(2);
        ASSERT_NE(match, nullptr);
        m_pGameInfo->m_fRemainTime = 40.0f;
        deliver(pointGivenAway(0, static_cast<short>(c.given), c.peer, true));
        EXPECT_EQ(m_pGameInfo->m_nScore[0], c.given);
        EXPECT_FLOAT_EQ(m_pGameInfo->m_fRemainTime, c.after);
    }
}

}  // namespace
