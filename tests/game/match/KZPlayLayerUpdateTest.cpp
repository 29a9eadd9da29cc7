/*
 * Checks the layer's per-frame work: world stepping, fighter walking and the boundaries that stop
 * it, the ball's stretch and trail, how the ball body and its sprite track each other, the ball's
 * heading, the just-guard frame window, skills starting, and the shot test. Each test starts a
 * match through MatchTest, puts fighters or the ball into a known state, and then calls update or
 * one of its parts directly. Pixel and metre values convert at 32 px a metre.
 */
#include <cmath>

#include "engine/sprite_nodes/GXSprite.h"
#include "game/skills/SpecialForce.h"
#include "tests/game/match/MatchFixture.h"

namespace {

using KZPlayLayerUpdateTest = MatchTest;

// A fighter standing still on its ground line, free to walk.
void standStill(KZMonster* fighter, float x)
{
    // Clears the fighter to a neutral walkable state: no actions or locks, bodyState 1, zero walk
    // speed, and no AI arrival. Every case then starts from that state alone.
    fighter->stopAllActions();
    fighter->setPosition(gx::GXPoint(x, fighter->startPosition.y));
    fighter->bodyState = 1;
    fighter->lockBits = 0;
    fighter->specialState = 0;
    fighter->walkSpeed = 0.0f;
    fighter->aiArrived = false;
}

TEST_F(KZPlayLayerUpdateTest, ALongFrameStepsTheWorldWholeButWalksTheFightersAFiftiethOfASecond)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    putBallInPlay(match, gx::GXPoint(240, 400), b2Vec2(0, 0));
    KZMonster* own = match->monsters[0];
    standStill(own, 200.0f);
    own->walkSpeed = 100.0f;
    // One long 0.2 s frame: physics takes the whole of it, but walking and playTime advance only
    // 0.05 s.
    match->update(0.2f);
    // Gravity 33 over 0.2 s gives a downward velocity of 33 × 0.2 = 6.6.
    EXPECT_NEAR(match->ballBody->GetLinearVelocity().y, -6.6f, 1e-3) << "gravity 33 for the whole 0.2 s";
    // 100 px a second for 0.05 s moves the fighter 5 px, from 200 to 205.
    EXPECT_NEAR(own->getPositionX(), 205.0f, 1e-3) << "100 px/s for 0.05 s";
    EXPECT_NEAR(match->playTime, 0.05f, 1e-6);
}

TEST_F(KZPlayLayerUpdateTest, TheBallStretchesWithItsSpeedAndTrailsFromSevenPerCentOn)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    putBallInPlay(match, gx::GXPoint(480, 400), b2Vec2(0, 0));
    // The stretch is speed / 35, with no stretch at 35 or below and a cap of 1.17 (60 / 35 would
    // be 1.71). The trail shows from a stretch of 1.07, reached at 37.45 = 35 × 1.07, while 37
    // (about 1.057) still has none.
    const struct {
        float speed, stretch;
        bool trail;
    } cases[] = {{0.0f, 1.0f, false},   {35.0f, 1.0f, false},         {37.0f, 37.0f / 35.0f, false},
                 {37.45f, 1.07f, true}, {40.0f, 40.0f / 35.0f, true}, {60.0f, 1.17f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // ballMotion[0] is the speed that UpdateBallTrail reads.
        match->ballForecast.ballMotion[0] = c.speed;
        match->UpdateBallTrail();
        EXPECT_NEAR(match->ballSprite->getScaleX(), c.stretch, 1e-5);
        // The ball keeps its area roughly the same: scale y is 2 minus scale x, so 1.07 wide gives
        // 0.93 tall.
        EXPECT_NEAR(match->ballSprite->getScaleY(), 2.0f - c.stretch, 1e-5);
        EXPECT_EQ(match->trailSprites[0]->isVisible(), c.trail);
    }
    // Out of play, the ball goes back to round and the trail hides.
    match->ballInPlay = 0;
    match->UpdateBallTrail();
    EXPECT_EQ(match->ballSprite->getScaleX(), 1.0f) << "a ball held for the serve keeps its shape";
    EXPECT_FALSE(match->trailSprites[2]->isVisible());
}

TEST_F(KZPlayLayerUpdateTest, TheBallFollowsItsSpriteUntilItIsInPlayThenTheSpriteFollowsTheBall)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // Out of play, the body is moved to the sprite: (320, 500) px becomes (10, 15.625) m.
    match->ballInPlay = 0;
    match->ballSprite->setPosition(gx::GXPoint(320, 500));
    match->UpdateBodies(1.0f / 60.0f);
    EXPECT_NEAR(match->ballBody->GetPosition().x, 10.0f, 1e-5);
    EXPECT_NEAR(match->ballBody->GetPosition().y, 500.0f / 32.0f, 1e-5);
    // In play it goes the other way: body (20, 12) m puts the sprite at (640, 384) px.
    match->ballInPlay = 1;
    match->ballBody->SetTransform(b2Vec2(20, 12), 0.5f);
    match->UpdateBodies(1.0f / 60.0f);
    EXPECT_NEAR(match->ballSprite->getPositionX(), 640.0f, 1e-3);
    EXPECT_NEAR(match->ballSprite->getPositionY(), 384.0f, 1e-3);
    // The sprite's rotation is the body's angle in degrees with the sign reversed: 0.5 rad gives
    // -28.65 degrees.
    EXPECT_NEAR(match->ballSprite->getRotation(), -0.5f * 57.29578f, 1e-3);
}

TEST_F(KZPlayLayerUpdateTest, TheComputerStopsOnThePredictedLandingOrTwoHundredShortUnderItsLock)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* computer = match->monsters[1];
    // With no lock, the computer stops on the predicted landing x of 700. With lock bit 2, it
    // stops 200 px further right, at 900.
    const struct {
        const char* what;
        unsigned int lock;
        float target;
    } cases[] = {{"on the landing", 0, 700.0f}, {"short of it", 2, 900.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        standStill(computer, 600.0f);
        // lockBits is set after standStill, which clears it.
        computer->lockBits = c.lock;
        computer->walkSpeed = 200.0f;
        match->ballForecast.predictedLanding = gx::GXPoint(700.0f, 60.0f);
        // The walk speed is set again each frame in case an update changes it, for up to 120
        // frames (2 s) or until arrival.
        for (int frame = 0; frame < 120 && !computer->aiArrived; ++frame) {
            computer->walkSpeed = 200.0f;
            match->UpdateBodies(1.0f / 60.0f);
        }
        EXPECT_TRUE(computer->aiArrived);
        // It stops exactly on the target, not one step past it.
        EXPECT_FLOAT_EQ(computer->getPositionX(), c.target) << "not a pixel past it";
        const b2Vec2 body = computer->body->GetPosition();
        // The body's x in pixels is the fighter's x minus half its width, so the body is updated
        // in the same frame.
        EXPECT_NEAR(body.x * 32.0f, c.target - computer->getContentSize().width / 2.0f, 1e-3)
            << "the body keeps up with the fighter";
    }
}

TEST_F(KZPlayLayerUpdateTest, FightersStayOnTheirHalfAndStandWhileSlidingOrGuarding)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* left = match->monsters[0];
    KZMonster* right = match->monsters[1];
    // The margin is half the fighter's width for a big character and a third otherwise.
    const float w = left->getContentSize().width / (left->IsBigChar() ? 2.0f : 3.0f);
    const float rw = right->getContentSize().width / (right->IsBigChar() ? 2.0f : 3.0f);
    // The left fighter is blocked moving right within this margin of the divider at 480, and
    // moving left near its back wall. The right fighter has its own divider and back-wall limits
    // near 970. Sliding (3), guarding (4) or lock bit 1 blocks any step. A zero step is allowed
    // even right on the divider.
    const struct {
        const char* what;
        KZMonster* fighter;
        float x;
        int bodyState;
        unsigned int lock;
        float step;
        bool allowed;
    } cases[] = {
        {"left, walking right in the open", left, 200.0f, 1, 0, 3.0f, true},
        {"left, against the divider", left, 480.0f - w + 4.0f, 1, 0, 3.0f, false},
        {"left, walking away from the divider", left, 480.0f - w + 4.0f, 1, 0, -3.0f, true},
        {"left, against its back wall", left, w / 3.0f - 9.0f, 1, 0, -3.0f, false},
        {"right, against the divider", right, 480.0f + rw / 1.26f - 2.0f, 1, 0, -3.0f, false},
        {"right, against its back wall", right, 970.0f - rw / 3.0f, 1, 0, 3.0f, false},
        {"sliding", left, 200.0f, 3, 0, 3.0f, false},
        {"guarding", left, 200.0f, 4, 0, 3.0f, false},
        {"walk-locked", left, 200.0f, 1, 1, 3.0f, false},
        {"no step against the divider", left, 480.0f, 1, 0, 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        standStill(c.fighter, c.x);
        c.fighter->bodyState = c.bodyState;
        c.fighter->lockBits = c.lock;
        // The fighter's side selects which fighter CanMonsterMove tests.
        EXPECT_EQ(match->CanMonsterMove(c.fighter->side, c.step), c.allowed);
    }
}

TEST_F(KZPlayLayerUpdateTest, TheHeadingIsClockwiseFromUpWithinAHalfTurnEitherWay)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // The heading is measured clockwise from straight up, in degrees: right is 90, left -90, and
    // straight down 180. It stays in the range greater than -180 and up to 180.
    const struct {
        float dx, dy, heading;
    } cases[] = {{0, 10, 0}, {10, 0, 90}, {-10, 0, -90}, {0, -10, 180}, {10, 10, 45}, {-10, -10, -135}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // The heading comes from the move between the stored ballPosition and the sprite's current
        // position, not from the body's velocity.
        match->ballPosition = gx::GXPoint(400, 300);
        match->ballSprite->setPosition(gx::GXPoint(400 + c.dx, 300 + c.dy));
        match->ballBody->SetLinearVelocity(b2Vec2(3, 4));
        match->UpdateBallSpeedEffect();
        const float* motion = match->ballForecast.ballMotion;
        // motion[2] holds the sprite's x, and motion[4] and [5] hold the velocity components.
        EXPECT_NEAR(motion[1], c.heading, 1e-3);
        EXPECT_GT(motion[1], -180.0f);
        EXPECT_LE(motion[1], 180.0f);
        // The speed is the length of velocity (3, 4), which is 5.
        EXPECT_FLOAT_EQ(motion[0], 5.0f);
        EXPECT_FLOAT_EQ(motion[2], 400 + c.dx);
        EXPECT_FLOAT_EQ(motion[4], 3.0f);
        EXPECT_FLOAT_EQ(motion[5], 4.0f);
    }
}

TEST_F(KZPlayLayerUpdateTest, TheOwnJustGuardWindowOpensFromTheSixthToTheFifteenthFrame)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // The frame counter is reset so that frame numbers count from this test's first update.
    match->frameCounter = 0;
    for (int frame = 1; frame <= 20; ++frame) {
        match->update(1.0f / 60.0f);
        // The own fighter's window is open on frames 6 to 15 inclusive, ten frames, and closed on
        // 1 to 5 and 16 to 20.
        EXPECT_EQ(match->monsters[0]->justGuardWindow, frame >= 6 && frame <= 15) << "frame " << frame;
    }
}

// A side without a skill controller (its skill pieces did not load) leaves
// the other side's skills running.
TEST_F(KZPlayLayerUpdateTest, EachSidesSkillStartsWhenTheOtherHasNoController)
{
    // Each side in turn loses its controller, and the other side's skill must still start.
    for (int missing = 0; missing < 2; ++missing) {
        SCOPED_TRACE(testing::Message() << "no controller on side " << missing);
        KZPlayLayer* match = startMatch();
        ASSERT_NE(match, nullptr);
        ASSERT_NE(match->specialForces[1 - missing], nullptr);
        // The controller leaves the scene and its slot, and the remaining controller's
        // opponentForce is cleared so it no longer points to the removed one.
        match->removeChild(match->specialForces[missing], true);
        match->specialForces[missing] = nullptr;
        if (match->specialForces[1 - missing]) {
            match->specialForces[1 - missing]->opponentForce = nullptr;
        }
        KZMonster* fighter = match->monsters[1 - missing];
        standStill(fighter, fighter->startPosition.x);
        // Skill state 1 is queued; one update moves it to 5.
        fighter->skillState = 1;
        match->update(1.0f / 60.0f);
        EXPECT_EQ(fighter->skillState, 5) << "the queued skill never started";
    }
}

TEST_F(KZPlayLayerUpdateTest, AShotTestSaysWhereAnImpulseSendsTheBall)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // The ball is placed at (25, 6) m, which is (800, 192) px, in the right half.
    match->ballBody->SetTransform(b2Vec2(25, 6), 0);
    // A strong impulse up and to the left crosses the net and lands left; a small one to the right
    // does not.
    EXPECT_TRUE(match->IsShotLandingLeft(b2Vec2(-90, 140))) << "a lob over the net";
    EXPECT_FALSE(match->IsShotLandingLeft(b2Vec2(10, 40))) << "a drop on its own side";
    // Both shot tests leave the prediction world at gravity (0, 5).
    EXPECT_EQ(match->predictionWorld->GetGravity(), b2Vec2(0, 5)) << "the prediction world is left at rest";
}

}  // namespace
