#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/game/netplay/LockstepLink.h"
#include "tests/game/netplay/NetMatchFixture.h"
#include "tests/harness/GXChildProcess.h"

namespace {

// Set in the second process: the port of the first.
const char kPeerPortVariable[] = "BRIMVALE_TEST_HANDSHAKE_PEER_PORT";

// The numbers the sides were elected by (the left-hand side's is the larger),
// and the ones each side holds when the late handshakes go out: each copy
// would turn the other side around if it were taken for an election.
const int kElectedNumber[2] = {7000, 3000};
const int kLateNumber[2] = {1000, 8000};
const int kLateFrame = 60;

// Two games, each in a process of its own, play one network match frame by
// frame; a second into it each sends the other a copy of its handshake whose
// number would elect the sides the other way round. Both answer it, both
// play on where they were, and the match goes on to one agreed point.
class HandshakeInStepTest : public NetMatchTest {
protected:
    void TearDown() override
    {
        m_pGameInfo->m_bSidesElected = false;
        NetMatchTest::TearDown();
    }

    // "position left right stage" after both games counted a point, from
    // this side's view; stage is 1 when the stage chosen changed meanwhile.
    std::string play(LockstepLink& link, int position)
    {
        const int me = position - 1;
        setNetworkMatch(position, 0, 0);
        m_pGameInfo->m_nHandshakeNumber = kElectedNumber[me];
        m_pGameInfo->m_bSidesElected = true;
        if (!startMatch()) {
            return "no match";
        }
        const int stage = m_pGameInfo->m_nBackground * 10 + m_pGameInfo->m_nBallIndex;
        int after = -1;
        for (int frame = 0; frame < 60 * 40 && after != 0; ++frame) {
            if (frame == kLateFrame) {
                m_pGameInfo->m_nHandshakeNumber = kLateNumber[me];
                SendHandshake();
            }
            tick();
            const uint32_t points = static_cast<uint32_t>(m_pGameInfo->m_nScore[0] + m_pGameInfo->m_nScore[1]);
            uint32_t peerPoints = 0;
            if (!link.exchange(points, &peerPoints)) {
                return "link broke";
            }
            if (after < 0 && frame > kLateFrame && points > 0 && peerPoints > 0) {
                after = 60;
            } else if (after > 0) {
                --after;
            }
        }
        const int changed = m_pGameInfo->m_nBackground * 10 + m_pGameInfo->m_nBallIndex != stage ? 1 : 0;
        const int left = m_pGameInfo->m_nScore[position == 1 ? 0 : 1];
        const int right = m_pGameInfo->m_nScore[position == 1 ? 1 : 0];
        char text[64];
        std::snprintf(text, sizeof text, "%d %d %d %d", m_pGameInfo->m_nPosition, left, right, changed);
        return text;
    }
};

TEST_F(HandshakeInStepTest, ALateHandshakeLeavesBothSidesWhereTheyWere)
{
    if (std::getenv(kPeerPortVariable)) {
        GTEST_SKIP() << "the peer's process plays the other side";
    }
    LockstepLink link;
    ASSERT_GT(link.port(), 0);
    gx::test::GXChildProcess peer(std::string("exec env ") + kPeerPortVariable + "=" + std::to_string(link.port()) +
                                  " /proc/" + std::to_string(getpid()) +
                                  "/exe --gtest_filter=HandshakeInStepTest.PeerSide");
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(link.accept());
    const std::string left = play(link, 1);
    std::string right;
    ASSERT_TRUE(link.receiveText(&right)) << peer.output();
    ASSERT_TRUE(peer.wait()) << peer.output();
    EXPECT_EQ(peer.exitStatus(), 0) << peer.output();

    int values[2][4];
    for (int side = 0; side < 2; ++side) {
        std::istringstream in(side == 0 ? left : right);
        ASSERT_TRUE(in >> values[side][0] >> values[side][1] >> values[side][2] >> values[side][3])
            << (side == 0 ? left : right);
    }
    EXPECT_EQ(values[0][0], 1) << "the left-hand side stayed left";
    EXPECT_EQ(values[1][0], 2) << "the right-hand side stayed right";
    EXPECT_EQ(values[0][1], values[1][1]) << left << " / " << right;
    EXPECT_EQ(values[0][2], values[1][2]) << left << " / " << right;
    EXPECT_GE(values[0][1] + values[0][2], 1) << "the match played on to a point";
    EXPECT_EQ(values[0][3], 0) << "no stage chosen again";
    EXPECT_EQ(values[1][3], 0);
}

TEST_F(HandshakeInStepTest, PeerSide)
{
    const char* port = std::getenv(kPeerPortVariable);
    if (!port) {
        GTEST_SKIP() << "played by the second process of the test above";
    }
    LockstepLink link(std::atoi(port));
    ASSERT_TRUE(link.connected());
    ASSERT_TRUE(link.sendText(play(link, 2)));
}

}  // namespace
