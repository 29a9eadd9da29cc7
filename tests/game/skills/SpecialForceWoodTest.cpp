/*
 * Tests character 2's wood special. It checks the seed-dependent delay before the first spike and
 * the leading butterfly. It checks the catch that holds a grounded opponent in a tree until its
 * stun falls to half a second, and the zone around the leading butterfly where a catch is
 * possible. It also covers the network rules for ending and for requesting the special, and the
 * fallback for an out-of-range seed. WoodSpecial::start records startFrame once state 4 is
 * reached, so since(startFrame) times every later step from there.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "engine/sprite_nodes/GXSprite.h"
#include "game/online/PacketRecords.h"
#include "tests/game/skills/SkillFixture.h"
#include "tests/game/skills/SkillProbes.h"

namespace {

using skillprobe::at;

// Starts the wood special of the left fighter and ticks until its first step
// has run; the opponent stands on the ground at x.
class WoodSpecial : public SkillDuel {
protected:
    // Returns false if the match cannot open or state 4 is not reached within 0.2 s; on success
    // startFrame is the frame at which state 4 was first seen.
    bool start(short seed, float opponentX)
    {
        if (!open(2)) {
            return false;
        }
        // The tests pass 2000 when no catch is wanted.
        skillprobe::holdOnGround(opponent, opponentX);
        own->specialAttackSeed = seed;
        own->specialState = 2;
        m_recorder.clear();
        // Cleared before ticking, so that played() sees only this special's sounds.
        tickUntil([&] { return own->specialState >= 4; }, 0.2f);
        startFrame = m_frames;
        return own->specialState == 4;
    }
};

TEST_F(WoodSpecial, TheFirstSpikeAndTheLeadingButterflyWaitForTheSeedsDelay)
{
    const struct {
        short seed;
        float spike;
    } cases[] = {{0, 1.5f}, {4, 5.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        ASSERT_TRUE(start(c.seed, 2000.0f));
        gx::GXSprite* spike = at(force->effectList, 0);
        tickUntil([&] { return spike->getOpacity() > 0; }, 6.0f);
        EXPECT_NEAR(since(startFrame), c.spike, 2.5f * kFrame);
        tickUntil([&] { return force->skillSprites[0]->getOpacity() > 0; }, 1.0f);
        EXPECT_NEAR(since(startFrame), c.spike + 0.2f, 2.5f * kFrame) << "the leading butterfly";
        EXPECT_TRUE(played("CF_2PowerSpike.mp3"));
        EXPECT_TRUE(played("CF_2PowerSpikeButterfly.mp3"));
        EXPECT_EQ(own->specialState, 5) << "raised 0.75 s into the special";
        tickUntil([&] { return own->specialState == 0; }, 3.0f);
        EXPECT_EQ(own->specialState, 0) << "the spikes ran out without a catch";
        EXPECT_TRUE(played("CF_2PowerSpikeGo.mp3"));
        EXPECT_FALSE(played("CF_2PowerSpikeLock.mp3"));
        EXPECT_EQ(own->lockBits & 103u, 0u);
    }
}

TEST_F(WoodSpecial, AnOpponentOnTheGroundIsHeldInATreeUntilItsStunIsDownToHalfASecond)
{
    ASSERT_TRUE(start(0, 600.0f));
    tickUntil(
        [&] {
            // The opponent is pinned at 600 only until the catch; after that the hold keeps it in
            // place.
            if (own->specialState != 6) {
                skillprobe::holdOnGround(opponent, 600.0f);
            }
            return own->specialState == 6;
        },
        3.0f);
    ASSERT_EQ(own->specialState, 6) << "caught";
    EXPECT_LT(std::fabs(force->skillSprites[0]->getPositionX() - 600.0f), 80.0f);
    // While caught, the stun is set to 7 minus the opponent's controlFactor.
    EXPECT_NEAR(opponent->stunTimer, 7.0f - opponent->controlFactor, 0.05f) << "held by the special";
    EXPECT_TRUE(played("CF_2PowerSpikeLock.mp3"));
    // effectList2 holds the hold sprite at index 0 and the tree at index 1.
    gx::GXSprite* hold = at(force->effectList2, 0);
    gx::GXSprite* tree = at(force->effectList2, 1);
    EXPECT_TRUE(hold->isVisible());
    EXPECT_FLOAT_EQ(hold->getPositionX(), 600.0f);
    tick(40);
    EXPECT_GT(tree->getOpacity(), 0) << "the tree grows round the opponent";
    EXPECT_GT(pixelsOf(m_pDirector, tree, tree->getPosition() + gx::GXPoint(0.0f, 30.0f),
                       "skills-wood-tree-holds-opponent.png"),
              20)
        << "and is seen";
    float stunAtRelease = -1.0f;
    // Records the stun on each frame before the special ends, so the value left is the last one
    // seen while the opponent was still held.
    tickUntil(
        [&] {
            if (own->specialState == 0) {
                return true;
            }
            stunAtRelease = opponent->stunTimer;
            return false;
        },
        8.0f);
    EXPECT_EQ(own->specialState, 0);
    EXPECT_GT(stunAtRelease, 0.4f) << "released at 0.5 s of stun, not at 0";
    // The release comes at a stun of 0.5 s, give or take one frame.
    EXPECT_LE(stunAtRelease, 0.5f + kFrame);
    EXPECT_TRUE(played("CF_2PowerSpikeUnlock.mp3"));
}

TEST_F(WoodSpecial, TheLeadingButterflyCatchesOnlyWithin70AboveTheStandingHeight)
{
    ASSERT_TRUE(start(0, 2000.0f));
    gx::GXSprite* leader = force->skillSprites[0];
    tickUntil([&] { return leader->getOpacity() > 0; }, 3.0f);
    // x is 70 to the right of the leader; heights are measured from the opponent's standing y.
    const float x = leader->getPositionX() + 70.0f;
    // 71 above the standing height is one past the limit.
    opponent->setPosition(gx::GXPoint(x, opponent->startPosition.y + 71.0f));
    force->UpdateSkill(kFrame);
    EXPECT_EQ(own->specialState, 5) << "too high";
    // 81 to the right, on the ground, is out of sideways reach.
    opponent->setPosition(gx::GXPoint(leader->getPositionX() + 81.0f, opponent->startPosition.y));
    force->UpdateSkill(kFrame);
    EXPECT_EQ(own->specialState, 5) << "too far";
    // 69 above the standing height at the same x is inside the zone, so the catch happens.
    opponent->setPosition(gx::GXPoint(x, opponent->startPosition.y + 69.0f));
    force->UpdateSkill(kFrame);
    EXPECT_EQ(own->specialState, 6) << "caught";
    EXPECT_TRUE(played("CF_2PowerSpikeLock.mp3"));
}

TEST_F(WoodSpecial, OnlyTheDeviceThatPlaysTheOpponentEndsTheSpecial)
{
    ASSERT_TRUE(start(0, 2000.0f));
    // Fifty ticks reach state 5.
    tick(50);
    ASSERT_EQ(own->specialState, 5);
    // Hiding all three spikes means the spikes have run out.
    for (unsigned int i = 0; i < 3; ++i) {
        force->HideSkillSprite(at(force->effectList, i));
    }
    // With false the update runs as a device that does not play the opponent: nothing is sent and
    // the state stays at 5.
    const auto peers = skillprobe::asNetworkMatch(m_pGameInfo, opponent, false, [&] { force->UpdateSkill(kFrame); });
    EXPECT_EQ(own->specialState, 5) << "the peer decides";
    EXPECT_TRUE(peers.empty());
    // With true the update ends the special and sends exactly one packet, of type 20, carrying the
    // ball and move info.
    const auto ours = skillprobe::asNetworkMatch(m_pGameInfo, opponent, true, [&] { force->UpdateSkill(kFrame); });
    EXPECT_EQ(own->specialState, 0);
    ASSERT_THAT(skillprobe::typesOf(ours), testing::ElementsAre(20));
    PT_BallAndMoveInfo record;
    ASSERT_TRUE(ours[0].read(&record));
    EXPECT_EQ(record.move.position.x, own->getPositionX()) << "the own fighter's move goes with it";
}

TEST_F(WoodSpecial, ASeedOutsideTheTableTakesTheFirstDelay)
{
    gx::test::GXLogCapture log;
    ASSERT_TRUE(start(9, 2000.0f));
    // The log names the out-of-range seed, and the timing falls back to seed 0's 1.5 s.
    EXPECT_TRUE(log.contains("Special seed 9 of character 2 is outside 0..4"));
    tickUntil([&] { return at(force->effectList, 0)->getOpacity() > 0; }, 6.0f);
    EXPECT_NEAR(since(startFrame), 1.5f, 2.5f * kFrame);
}

TEST_F(WoodSpecial, ARequestedSpecialStartsWithoutTheBallUnlessTheOpponentsIsUnderWay)
{
    ASSERT_TRUE(open(2));
    // While the opponent's special is at state 3, the request stays at 1.
    opponent->specialState = 3;
    own->specialState = 1;
    force->UpdateSkill(kFrame);
    EXPECT_EQ(own->specialState, 1);
    opponent->specialState = 0;
    const auto asked = skillprobe::asNetworkMatch(m_pGameInfo, opponent, false, [&] { force->UpdateSkill(kFrame); });
    EXPECT_THAT(skillprobe::typesOf(asked), testing::ElementsAre(23)) << "over the network the peer is asked first";
    EXPECT_EQ(own->specialState, 1);
    // With specialRequestState at 2, the next update sends one type 22 packet carrying the seed,
    // moves the special to 2 and resets the request state to 0.
    match->specialRequestState = 2;
    const auto granted = skillprobe::asNetworkMatch(m_pGameInfo, opponent, false, [&] { force->UpdateSkill(kFrame); });
    ASSERT_THAT(skillprobe::typesOf(granted), testing::ElementsAre(22));
    PT_SpecialInfo special;
    ASSERT_TRUE(granted[0].read(&special));
    EXPECT_EQ(special.specialIndex, own->specialAttackSeed) << "the peer plays the same seed";
    EXPECT_EQ(own->specialState, 2);
    EXPECT_EQ(match->specialRequestState, 0);
    // Reset so the special does not run on after the test.
    own->specialState = 0;
}

}  // namespace
