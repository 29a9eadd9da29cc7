/*
 * Tests character 15's special in the three kinds chosen by specialAttackSeed: seed 0 raises a
 * bone under the opponent, seed 1 is a short guard, and seed 2 is a long pull. Each case starts a
 * match against the computer, sets the seed and specialState directly, and advances frames with
 * tickUntil until a condition holds or the time limit passes. Timings are measured with since()
 * from a recorded frame count and allowed a few frames either way.
 */
#include <algorithm>

#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/skills/SkillFixture.h"

namespace {

// Character 15's special, in its three kinds by seed.
using BoneSpecialTest = SkillTest;

// The walk type and the opponent's x are set again inside the condition on every frame, so
// movement cannot change them. Standing still gives scale 2.5, a hit after 0.78 s and a shrunk
// opponent; walking right gives scale 2.0, a hit after 0.2 s and no shrink.
TEST_F(BoneSpecialTest, TheBoneRisesUnderTheOpponentAndSeizesOrThrowsItByTheBossesWalk)
{
    const struct {
        KZE_MWALK_TYPE walk;
        float scale;
        float hitAfter;
        bool small;
    } cases[] = {{KZE_MWALK_STOP, 2.5f, 0.78f, true}, {KZE_MWALK_RIGHT, 2.0f, 0.2f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        KZPlayLayer* match = playAgainstComputer(15, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* own = match->monsters[0];
        KZMonster* opponent = match->monsters[1];
        SpecialForce* force = match->specialForces[0];
        standStill(own);
        standStill(opponent);
        own->specialAttackSeed = 0;
        own->specialState = 1;
        gx::GXSprite* bone = force->effectSprites[0];
        const int started = m_frames;
        tickUntil(
            [&] {
                own->walkType = c.walk;
                opponent->setPositionX(700.0f);
                return bone->isVisible();
            },
            2.0f);
        // The bone shows once the one-second charge is over, within 3.5 frames.
        EXPECT_NEAR(since(started), 1.0f, 3.5f * kFrame) << "after the one-second charge";
        EXPECT_EQ(match->ballInPlay, 0) << "the ball is held out of play";
        EXPECT_FLOAT_EQ(bone->getPositionX(), 700.0f);
        EXPECT_FLOAT_EQ(bone->getPositionY(), 50.0f);
        EXPECT_FLOAT_EQ(bone->getScaleX(), c.scale);
        const int rose = m_frames;
        tickUntil([&] { return opponent->stunTimer > 0.0f; }, 1.5f);
        EXPECT_NEAR(since(rose), c.hitAfter, 2.5f * kFrame);
        EXPECT_EQ(opponent->small, c.small);
        tickUntil([&] { return own->specialState == 0; }, 3.0f);
        EXPECT_EQ(match->ballInPlay, 1) << "the ball falls back into play";
        if (c.small) {
            tick();
            // (103 | 16) & ~3 is 119 & ~3, which is 116: bit 16 is added and bits 1 and 2 are
            // cleared.
            EXPECT_EQ(opponent->lockBits, (103u | 16u) & ~3u) << "the shrunk opponent stays held, slowed";
        }
    }
}

// Seed 1 with state 2 raises skillFlagA 0.25 s after the first tick and drops it at 0.63 s. Damage
// taken while the flag is up leaves stunTimer at 0, and once the flag is down damage stuns again.
TEST_F(BoneSpecialTest, TheRedGuardRefusesDamageForItsMoment)
{
    KZPlayLayer* match = playAgainstComputer(15, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    standStill(own);
    own->specialAttackSeed = 1;
    own->specialState = 2;
    tick();
    // Counted from the frame before, so the tick just run belongs to the measured time.
    const int started = m_frames - 1;
    tickUntil([&] { return own->skillFlagA; }, 1.0f);
    EXPECT_NEAR(since(started), 0.25f, 2.5f * kFrame);
    own->specialState = 0;
    own->HealthDamage(0, false);
    EXPECT_EQ(own->stunTimer, 0.0f) << "guarded";
    tickUntil([&] { return !own->skillFlagA; }, 1.0f);
    EXPECT_NEAR(since(started), 0.63f, 2.5f * kFrame);
    EXPECT_EQ(own->specialState, 0);
    standStill(own);
    own->HealthDamage(0, false);
    EXPECT_GT(own->stunTimer, 0.0f) << "open again";
}

// Seed 2 clears specialState on its first tick but keeps skillFlagB, begins pulling at 0.4 s and
// ends at 4.5 s with one end sound. If m_bRallyOver is set for one frame, the flag clears on the
// next frame, and no end sound plays in the 300 frames after.
TEST_F(BoneSpecialTest, TheLongGuardPullsForFourAndAHalfSecondsUnlessAPointEndsIt)
{
    for (bool pointEnds : {false, true}) {
        SCOPED_TRACE(pointEnds);
        KZPlayLayer* match = playAgainstComputer(15, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* own = match->monsters[0];
        standStill(own);
        own->specialAttackSeed = 2;
        own->specialState = 2;
        tick();
        const int started = m_frames - 1;
        EXPECT_EQ(own->specialState, 0) << "the stages end at once";
        EXPECT_TRUE(own->skillFlagB);
        tickUntil(
            [&] {
                match->ballInPlay = 0;
                return own->attractStrength > 0.0f;
            },
            1.0f);
        EXPECT_NEAR(since(started), 0.4f, 2.5f * kFrame) << "the pull";
        if (pointEnds) {
            m_pGameInfo->m_bRallyOver = true;
            tick();
            m_pGameInfo->m_bRallyOver = false;
            EXPECT_FALSE(own->skillFlagB) << "a point ends it on the next frame";
            m_recorder.clear();
            tick(300);
            EXPECT_FALSE(played("CF_15NewSkill2End.mp3")) << "no sound outlives it";
            continue;
        }
        // The ball stays in play through this kind: held up, no point ends it.
        tickUntil(
            [&] {
                match->ballInPlay = 0;
                return !own->skillFlagB;
            },
            5.0f);
        EXPECT_NEAR(since(started), 4.5f, 2.5f * kFrame);
        EXPECT_EQ(own->attractStrength, 0.0f);
        const auto effects = m_recorder.effects();
        EXPECT_EQ(std::count(effects.begin(), effects.end(), std::string("CF_15NewSkill2End.mp3")), 1)
            << "the end sound plays once";
    }
}

}  // namespace
