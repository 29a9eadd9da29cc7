/*
 * Two copies of the same test binary play one network match against each other. The first process
 * opens a `LockstepLink` listener and starts a second copy of itself, filtered to `PeerSide`, with
 * the port in an environment variable. Each process plays its own side frame by frame, trading its
 * point count with the other side after every frame. Once both sides have counted a point and 60
 * more frames have passed, the peer sends its result text back. The first process then compares
 * the scores and the ball position from both sides.
 */
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/game/netplay/LockstepLink.h"
#include "tests/game/netplay/NetMatchFixture.h"
#include "tests/harness/GXChildProcess.h"

namespace {

// Set in the second process: the port of the first.
const char kPeerPortVariable[] = "BRIMVALE_TEST_PEER_PORT";

// The two sides' characters: a left-hand host and a right-hand guest.
const short kLeftCharacter = 0;
const short kRightCharacter = 1;

class InStepTest : public NetMatchTest {
protected:
    // Plays frame by frame until both games have counted a point and a
    // second has passed; the result as "left right ballX ballY", from the
    // left side's point of view.
    std::string play(LockstepLink& link, int position)
    {
        // Each process picks its own and its peer's character from its position, so both agree on
        // which character plays on the left.
        const short own = position == 1 ? kLeftCharacter : kRightCharacter;
        const short peer = position == 1 ? kRightCharacter : kLeftCharacter;
        setNetworkMatch(position, own, peer);
        if (!startMatch()) {
            return "no match";
        }
        // -1 means no point yet on both sides; a positive value counts down the frames left to
        // play.
        int after = -1;
        // The loop is capped at 2400 frames, so a match that never scores still ends.
        for (int frame = 0; frame < 60 * 40 && after != 0; ++frame) {
            tick();
            const uint32_t points = static_cast<uint32_t>(m_pGameInfo->m_nScore[0] + m_pGameInfo->m_nScore[1]);
            uint32_t peerPoints = 0;
            // `exchange` also delivers the peer's packets for this frame, so both games step in
            // lockstep.
            if (!link.exchange(points, &peerPoints)) {
                return "link broke";
            }
            // Both processes see the same pair of counts, mirrored, so both start the countdown on
            // the same frame and leave the loop together. If one side left early, the other would
            // block in `exchange`. For example, if the point lands at frame 300, both sides stop
            // after frame 360.
            if (after < 0 && points > 0 && peerPoints > 0) {
                after = 60;
            } else if (after > 0) {
                --after;
            }
            if (after == 0) {
                break;
            }
        }
        KZPlayLayer* match = g_currentPlayLayer;
        const int left = m_pGameInfo->m_nScore[position == 1 ? 0 : 1];
        const int right = m_pGameInfo->m_nScore[position == 1 ? 1 : 0];
        const b2Vec2 ball = match->ballBody->GetPosition();
        char text[96];
        std::snprintf(text, sizeof text, "%d %d %.3f %.3f", left, right, ball.x, ball.y);
        return text;
    }
};

TEST_F(InStepTest, TwoGamesAgreeOnScoreAndBallAfterARally)
{
    if (std::getenv(kPeerPortVariable)) {
        GTEST_SKIP() << "the peer's process plays the other side";
    }
    LockstepLink link;
    ASSERT_GT(link.port(), 0);
    // `exec env` sets the port variable and reruns this same executable through `/proc/<pid>/exe`.
    // The filter limits that run to `PeerSide`.
    gx::test::GXChildProcess peer(std::string("exec env ") + kPeerPortVariable + "=" + std::to_string(link.port()) +
                                  " /proc/" + std::to_string(getpid()) + "/exe --gtest_filter=InStepTest.PeerSide");
    ASSERT_TRUE(peer.started());
    // This waits up to the link's patience for the child to connect; `play` cannot exchange
    // anything before that.
    ASSERT_TRUE(link.accept());
    const std::string left = play(link, 1);
    std::string right;
    // The peer sends its text only after its own `play` returns, so this read follows the last
    // exchanged frame.
    ASSERT_TRUE(link.receiveText(&right)) << peer.output();
    ASSERT_TRUE(peer.wait()) << peer.output();
    EXPECT_EQ(peer.exitStatus(), 0) << peer.output();

    int scores[2][2];
    float balls[2][2];
    for (int side = 0; side < 2; ++side) {
        std::istringstream in(side == 0 ? left : right);
        ASSERT_TRUE(in >> scores[side][0] >> scores[side][1] >> balls[side][0] >> balls[side][1])
            << (side == 0 ? left : right);
    }
    EXPECT_EQ(scores[0][0], scores[1][0]) << left << " / " << right;
    EXPECT_EQ(scores[0][1], scores[1][1]) << left << " / " << right;
    EXPECT_EQ(scores[0][0] + scores[0][1], 1) << "one rally, one point";
    // The two physics runs are allowed to drift by up to 0.5 units per axis.
    EXPECT_NEAR(balls[0][0], balls[1][0], 0.5f) << left << " / " << right;
    EXPECT_NEAR(balls[0][1], balls[1][1], 0.5f) << left << " / " << right;
    // The left-hand side's bounces and readiness went right; the right-hand
    // side, which lost the point, sent its score.
    EXPECT_GT(link.packetsSent(), 2);
    EXPECT_GT(link.packetsReceived(), 1);
    RecordProperty("left", left);
    RecordProperty("right", right);
}

TEST_F(InStepTest, PeerSide)
{
    const char* port = std::getenv(kPeerPortVariable);
    if (!port) {
        GTEST_SKIP() << "played by the second process of the test above";
    }
    // A failed connect leaves the link unconnected, which the next assertion catches.
    LockstepLink link(std::atoi(port));
    ASSERT_TRUE(link.connected());
    ASSERT_TRUE(link.sendText(play(link, 2)));
}

}  // namespace
