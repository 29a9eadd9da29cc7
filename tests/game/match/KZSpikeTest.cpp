/*
 * Checks how ApplySpikeForce turns a fighter's attack into the ball's motion: direction and
 * strength, power charge, drop-shot gravity, spin and the hit bookkeeping on the fighter. Each
 * test resets the fighter with readyToSpike, applies the spike and reads the result as momentum
 * through impulseOf. That momentum is compared straight with the expected force, so the spike must
 * replace the ball's earlier (3, -7) velocity rather than add to it.
 */
#include <algorithm>
#include <cmath>

#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

using KZSpikeTest = MatchTest;

// A fighter in a spike with the ball before it, nothing else going on.
void readyToSpike(KZPlayLayer* match, KZMonster* fighter, KZE_MHIT_TYPE attack, bool power)
{
    // Clears running actions and every state the spike reads, so one case's charge, boost or hit
    // kind cannot leak into the next.
    fighter->stopAllActions();
    fighter->attackType = attack;
    fighter->specialState = 0;
    fighter->powerFull = power;
    fighter->boost = 0.0f;
    fighter->boostLocked = false;
    fighter->lastHitKind = 0;
    const gx::GXPoint at = fighter->getPosition();
    MatchTest::putBallInPlay(match, gx::GXPoint(at.x, at.y + 120.0f), b2Vec2(3, -7));
    match->DropBall(false, nullptr);
}

b2Vec2 impulseOf(KZPlayLayer* match)
{
    return match->ballBody->GetMass() * match->ballBody->GetLinearVelocity();
}

TEST_F(KZSpikeTest, TheComputerSpikesWithTheTableForceMirroredOnTheRightAndSpinsAHardBall)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        KZMonster* fighter = match->monsters[slot];
        // Both slots are spiked with side 2; each fighter's own side is restored at the end of its
        // pass.
        const short side = fighter->side;
        fighter->side = 2;
        readyToSpike(match, fighter, KZE_MHIT_3, false);
        b2Vec2 expected = fighter->GetSpikeForce(false);
        ASSERT_NE(expected.x, 0.0f);
        if (slot == 1) {
            expected.x = -expected.x;
        }
        match->ApplySpikeForce(fighter);
        const b2Vec2 impulse = impulseOf(match);
        EXPECT_NEAR(impulse.x, expected.x, 1e-2);
        EXPECT_NEAR(impulse.y, expected.y, 1e-2);
        const float speed = match->ballBody->GetLinearVelocity().Length();
        // Expected angular momentum: none at speed 20 or below, otherwise 3.7 times the speed
        // capped at 400, positive for slot 0 and negative for slot 1; speed 50 gives 185, speed
        // 150 gives 555 and is capped to 400.
        const float spin = speed > 20.0f ? std::min(speed * 3.7f, 400.0f) * (slot == 0 ? 1.0f : -1.0f) : 0.0f;
        EXPECT_NEAR(match->ballBody->GetAngularVelocity() * match->ballBody->GetInertia(), spin, 1e-2);
        EXPECT_EQ(fighter->lastHitKind, 1);
        EXPECT_EQ(fighter->framesSinceBallTouch, 0);
        fighter->side = side;
    }
}

TEST_F(KZSpikeTest, TheOwnSpikeFollowsTheDragAndAFullPowerChargeHitsHarderAndFillsTheGauge)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    const struct {
        bool power;
        float factor;
        float boost;
        int hitKind;
    } cases[] = {{false, 1.0f, 0.0f, 1}, {true, 1.3f, 10.0f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        readyToSpike(match, own, KZE_MHIT_3, c.power);
        // The drag (100, 300) to (130, 260) is (30, -40), length 50, so its unit direction is
        // (0.6, -0.8) and the impulse is that times the strength.
        match->aimStart = b2Vec2(100, 300);
        match->aimEnd = b2Vec2(130, 260);
        // A full power charge multiplies the strength by 1.3, adds 10 to the boost and marks hit
        // kind 2 instead of 1.
        const float strength = own->GetSpikeForce(true).x * c.factor;
        match->ApplySpikeForce(own);
        const b2Vec2 impulse = impulseOf(match);
        EXPECT_NEAR(impulse.x, 0.6f * strength, 1e-2);
        EXPECT_NEAR(impulse.y, -0.8f * strength, 1e-2);
        EXPECT_FLOAT_EQ(own->boost, c.boost);
        EXPECT_EQ(own->lastHitKind, c.hitKind);
        EXPECT_EQ(match->ballForecast.spikeState, KZE_MHIT_3);
    }
}

TEST_F(KZSpikeTest, ADropShotLobsTheBallAndMakesItFallFaster)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    readyToSpike(match, own, KZE_MHIT_2, true);
    match->aimStart = b2Vec2(300, 300);
    match->aimEnd = b2Vec2(200, 200);
    match->ApplySpikeForce(own);
    const b2Vec2 impulse = impulseOf(match);
    // The drop shot's impulse is (97, 127) for this drag, and its gravity scale of 1.5 is set on
    // the prediction ball as well; DropBall puts it back to 1.
    EXPECT_NEAR(impulse.x, 97.0f, 1e-2);
    EXPECT_NEAR(impulse.y, 127.0f, 1e-2);
    EXPECT_FLOAT_EQ(match->ballBody->GetGravityScale(), 1.5f);
    EXPECT_FLOAT_EQ(match->predictionBallBody->GetGravityScale(), 1.5f);
    EXPECT_EQ(own->lastHitKind, 3);
    EXPECT_FALSE(own->powerFull) << "a drop shot spends no power charge";
    match->DropBall(false, nullptr);
    EXPECT_FLOAT_EQ(match->ballBody->GetGravityScale(), 1.0f);
}

TEST_F(KZSpikeTest, ASpikeWithoutAnAttackIsRefusedAndLeavesTheBallAlone)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* computer = match->monsters[1];
    readyToSpike(match, computer, KZE_MHIT_NONE, false);
    gx::test::GXLogCapture log;
    match->ApplySpikeForce(computer);
    // An attack of KZE_MHIT_NONE is only logged, and the ball keeps the (3, -7) velocity
    // readyToSpike gave it.
    EXPECT_TRUE(log.contains("SPIKE FORCE IS NIL"));
    EXPECT_NEAR(match->ballBody->GetLinearVelocity().x, 3.0f, 1e-4);
    EXPECT_NEAR(match->ballBody->GetLinearVelocity().y, -7.0f, 1e-4);
}

}  // namespace
