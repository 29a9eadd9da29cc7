/*
 * Tests character 13's thunder special. It checks which conditions hold a request at 1, and how a
 * rightward walk sets both the landing x and the arrow's angle for each side. It also checks that
 * a hit stuns an unguarded opponent but bounces off a guarded one, while the arrow's shards fade
 * away. ArrowChar13 gives the arrow whose burst, rotation and position the tests use.
 */
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/SnowArrow.h"
#include "tests/game/skills/SkillFixture.h"

namespace {

// Character 13's thunder needs no touch of the ball.
using ThunderSpecialTest = SkillTest;

TEST_F(ThunderSpecialTest, ARequestStartsWithoutTheBallUnlessTheRallyOrTheOpponentHoldsIt)
{
    KZPlayLayer* match = playAgainstComputer(13, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    SpecialForce* force = match->specialForces[0];
    standStill(own);
    own->specialState = 1;
    // Each blocking condition is set only around one UpdateSkill and cleared right after, so only
    // one of them holds at a time.
    m_pGameInfo->m_bRallyOver = true;
    force->UpdateSkill(kFrame);
    m_pGameInfo->m_bRallyOver = false;
    EXPECT_EQ(own->specialState, 1) << "not while the ball is dead";
    match->monsters[1]->specialState = 2;
    force->UpdateSkill(kFrame);
    match->monsters[1]->specialState = 0;
    EXPECT_EQ(own->specialState, 1) << "not while the opponent's special runs";
    force->ArrowChar13()->MakeBurst();
    force->UpdateSkill(kFrame);
    EXPECT_EQ(own->specialState, 1) << "not while the arrow bursts";
    // The request is withdrawn and 30 ticks pass; after that nothing blocks it, and one update
    // moves it to 2.
    own->specialState = 0;
    tick(30);
    standStill(own);
    own->specialState = 1;
    force->UpdateSkill(kFrame);
    EXPECT_EQ(own->specialState, 2);
}

TEST_F(ThunderSpecialTest, TheWalkPicksTheLandingAndTheArrowsAngleTogether)
{
    const struct {
        bool left;
        float x;
        float angle;
    } cases[] = {{true, 910.0f, -45.0f}, {false, 430.0f, 15.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        KZPlayLayer* match = c.left ? playAgainstComputer(13, 2) : playAgainstComputer(2, 13);
        ASSERT_NE(match, nullptr);
        const int slot = c.left ? 0 : 1;
        KZMonster* caster = match->monsters[slot];
        SpecialForce* force = match->specialForces[slot];
        standStill(caster);
        standStill(match->monsters[1 - slot]);
        caster->specialState = 2;
        tickUntil(
            [&] {
                caster->walkType = KZE_MWALK_RIGHT;
                return caster->specialState == 5;
            },
            3.0f);
        ASSERT_EQ(caster->specialState, 5);
        tickUntil([&] { return match->ballInPlay == 1; }, 0.5f);
        EXPECT_NEAR(force->ArrowChar13()->getRotation(), c.angle, 0.01f);
        tick(3);
        EXPECT_NEAR(force->ArrowChar13()->getPositionX(), c.x, 1.0f) << "the arrow and the ball come down there";
        EXPECT_TRUE(played("CF_5PowerSpikeDown.mp3"));
    }
}

TEST_F(ThunderSpecialTest, AHitKnocksDownAGuardedOneBouncesTheBallInstead)
{
    for (bool guard : {false, true}) {
        SCOPED_TRACE(guard);
        KZPlayLayer* match = playAgainstComputer(13, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* opponent = match->monsters[1];
        SpecialForce* force = match->specialForces[0];
        standStill(opponent);
        opponent->justGuardWindow = guard;
        match->monsters[0]->specialState = 5;
        force->ExecuteSpecialHit(false);
        // The stun exceeds 2 only without a guard; with a guard the JustGuard sound plays instead.
        EXPECT_EQ(opponent->stunTimer > 2.0f, !guard);
        EXPECT_EQ(played("CS_JustGuard.mp3"), guard);
        EXPECT_EQ(match->monsters[0]->specialState, 0);
        EXPECT_TRUE(force->skillSprites[0]->isVisible()) << "the arrow shatters into shards";
        // Two hundred ticks let the shards fade out.
        tick(200);
        EXPECT_FALSE(force->skillSprites[0]->isVisible());
    }
}

}  // namespace
