/*
 * Tests how a match handles contacts between the ball, the walls, the floor and the fighters. One
 * test uses a bare Box2D world to check that the contact listener keeps one record per pair of
 * bodies. The others start a real match through the MatchTest fixture and cover the floor and wall
 * pairs, the bounce impulse off a fighter, the ten-frame touch cooldown, each fighter's territory,
 * ignored skill requests and the network special request. The helpers prepare a fighter for a
 * touch and read the ball's momentum back. Tests that change the shared KZGameInfo put the values
 * back before they end.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/sprite_nodes/GXSprite.h"
#include "game/match/KZContactListner.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

using KZContactTest = MatchTest;

bool hasPair(KZPlayLayer* match, b2Body* a, b2Body* b)
{
    // A stored pair can hold its bodies in either order, so a match in either order counts.
    return std::any_of(std::begin(match->contactPairs), std::end(match->contactPairs), [&](const auto& pair) {
        return (pair.first == a && pair.second == b) || (pair.first == b && pair.second == a);
    });
}

// A fighter in the air with its touch armed, where the ball can reach it.
void readyToTouch(KZMonster* fighter)
{
    // Stops running actions so nothing moves the fighter while the test works. Arms the touch and
    // sets 20 frames since the last touch, which is past the ten-frame cooldown. Then clears every
    // state that could change the bounce.
    fighter->stopAllActions();
    fighter->ballTouchArmed = true;
    fighter->framesSinceBallTouch = 20;
    fighter->impulseSet = false;
    fighter->specialState = 0;
    fighter->moveFlags = 0;
    fighter->jumpPhase = 0;
    fighter->stunTimer = 0.0f;
    fighter->damageType = 0;
}

b2Vec2 impulseOf(KZPlayLayer* match)
{
    // The bounce cases compare this momentum with the impulse itself, so they pass only if the
    // ball's incoming velocity (5, -9) does not add to the result.
    return match->ballBody->GetMass() * match->ballBody->GetLinearVelocity();
}

TEST(KZContactListnerTest, TwoFixturesOfTheSameBodiesMakeOneRecordThatEndsWithTheirContact)
{
    // With zero gravity, only overlap makes contacts here. The piece sits at y 1.0 with boxes 0.6
    // high on each side, so its bottom is at 0.4 while the floor's top is at 0.5. Both boxes
    // overlap the floor on the first step, giving two fixture contacts but only one record.
    b2World world(b2Vec2(0, 0));
    KZContactListner listener;
    world.SetContactListener(&listener);
    b2BodyDef definition;
    b2Body* floor = world.CreateBody(&definition);
    b2PolygonShape slab;
    slab.SetAsBox(5, 0.5f);
    floor->CreateFixture(&slab, 0);
    definition.type = b2_dynamicBody;
    definition.position.Set(0, 1.0f);
    b2Body* piece = world.CreateBody(&definition);
    b2PolygonShape left;
    left.SetAsBox(0.5f, 0.6f, b2Vec2(-1, 0), 0);
    b2PolygonShape right;
    right.SetAsBox(0.5f, 0.6f, b2Vec2(1, 0), 0);
    piece->CreateFixture(&left, 1);
    piece->CreateFixture(&right, 1);
    world.Step(1.0f / 60.0f, 8, 5);
    ASSERT_EQ(listener.contacts.size(), 1u) << "one record for the pair of bodies";
    // Destroying the body ends both of its fixture contacts, and that must remove the one record.
    world.DestroyBody(piece);
    EXPECT_TRUE(listener.contacts.empty()) << "the contact that made the record ended with its body";
}

TEST_F(KZContactTest, ABallThatTouchesAndLeavesTheFloorInOneStepStillMakesOneFloorPair)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    putBallInPlay(match, gx::GXPoint(240, 400), b2Vec2(0, 0));
    // With the listener emptied and the ball at y 400, far from the floor, only the latched
    // floorTouched flag can make the pair. The first ProcessContacts adds the pair for
    // wallBodies[3] and the ball; the second finds the latch used up.
    match->contactListener->contacts.clear();
    match->floorTouched = true;
    match->ProcessContacts();
    EXPECT_TRUE(hasPair(match, match->wallBodies[3], match->ballBody));
    match->ProcessContacts();
    EXPECT_FALSE(hasPair(match, match->wallBodies[3], match->ballBody)) << "the touch counts once";
}

TEST_F(KZContactTest, TheListenerLatchesTheBallMeetingTheFloor)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    putBallInPlay(match, gx::GXPoint(240, 120), b2Vec2(0, -20));
    match->floorTouched = false;
    for (int frame = 0; frame < 10 && !match->floorTouched; ++frame) {
        // The world is stepped directly rather than ticked, so floorTouched can only come from the
        // listener. The loop runs for up to ten steps.
        match->world->Step(1.0f / 60.0f, 8, 5);
    }
    EXPECT_TRUE(match->floorTouched);
}

TEST_F(KZContactTest, ABallAlongTheLeftWallFiresTheWallRuleOnceUntilAnotherWallTouches)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    for (KZMonster* fighter : match->monsters) {
        // Fighters move to x 300 or 700 by side, well away from the ball at x 42, so only the wall
        // can re-arm a touch.
        fighter->setPosition(gx::GXPoint(fighter->positionFlag ? 300.0f : 700.0f, fighter->startPosition.y));
    }
    putBallInPlay(match, gx::GXPoint(42, 500), b2Vec2(-1, 0));
    int rules = 0;
    for (int frame = 0; frame < 8; ++frame) {
        // The flag is cleared every frame, so the sum counts the frames in which something
        // re-armed it. Eight frames of contact must add up to one.
        match->monsters[0]->ballTouchArmed = false;
        // Pressed against the wall, the ball keeps touching it.
        match->ballBody->SetLinearVelocity(b2Vec2(-2, 0));
        tick();
        rules += match->monsters[0]->ballTouchArmed;
    }
    EXPECT_EQ(rules, 1) << "the wall re-arms the fighters once";
    EXPECT_TRUE(match->wallTouched[0]);
    // A touch of the right wall sets wallTouched[1] and clears wallTouched[0], which would let the
    // left wall fire again.
    putBallInPlay(match, gx::GXPoint(918, 500), b2Vec2(1, 0));
    match->monsters[0]->ballTouchArmed = false;
    tick(2);
    EXPECT_TRUE(match->monsters[0]->ballTouchArmed) << "the right wall counts";
    EXPECT_TRUE(match->wallTouched[1]);
    EXPECT_FALSE(match->wallTouched[0]);
}

TEST_F(KZContactTest, ABounceSendsTheBallUpAndTowardsItsSideHarderInAJump)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    // The expected x is 70 times the horizontal share of the path from the fighter to the ball,
    // with the ball 100 above. For dx 150 that is 70*150/180.28 = 58.24. A jump multiplies x by
    // 2.3 (-133.96) and the base 168 by 1.2 (201.6).
    const struct {
        const char* what;
        float dx;
        int jumpPhase;
        b2Vec2 impulse;
    } cases[] = {
        {"straight above", 0.0f, 0, {0.0f, 168.0f}},
        {"to the right", 150.0f, 0, {70.0f * 150.0f / std::hypot(150.0f, 100.0f), 168.0f}},
        {"to the left in a jump", -150.0f, 1, {-70.0f * 150.0f / std::hypot(150.0f, 100.0f) * 2.3f, 168.0f * 1.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        readyToTouch(own);
        own->jumpPhase = c.jumpPhase;
        const gx::GXPoint at = own->getPosition();
        putBallInPlay(match, gx::GXPoint(at.x + c.dx, at.y + 100.0f), b2Vec2(5, -9));
        match->BounceBallOffMonster(own);
        const b2Vec2 impulse = impulseOf(match);
        EXPECT_NEAR(impulse.x, c.impulse.x, 1e-2);
        EXPECT_NEAR(impulse.y, c.impulse.y, 1e-2);
        // Angular velocity times inertia is the spin given to the ball. It must equal minus the x
        // impulse, so the ball spins against its sideways push.
        EXPECT_NEAR(match->ballBody->GetAngularVelocity() * match->ballBody->GetInertia(), -c.impulse.x, 1e-2);
        // A counted bounce resets the frame counter and the hit kind.
        EXPECT_EQ(own->framesSinceBallTouch, 0);
        EXPECT_EQ(own->lastHitKind, 0);
    }
}

// The computer playing the own fighter (the arena, an autoplayed run) stood
// still under a ball on the middle of its head, which a straight bump sent
// up and back onto it for ever; it bumps towards the net instead.
TEST_F(KZContactTest, TheComputerPlayingTheOwnFighterBumpsABallOnItsHeadTowardsTheNet)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    ASSERT_TRUE(own->positionFlag) << "the own fighter plays on the left";
    KZGameInfo* info = KZGameInfo::sharedInstance();
    const int mode = info->m_nGameMode;
    // In the arena (mode 5) or in autoplay, a ball straight above gets x 70*30/104.40 = 20.11, as
    // if it sat 30 points towards the net. A player's own touch gets 0. The value is positive
    // because the own fighter plays on the left.
    const struct {
        const char* what;
        int mode;
        bool autoplay;
        float impulseX;
    } cases[] = {
        {"a player's own touch", mode, false, 0.0f},
        {"the arena's computer", 5, false, 70.0f * 30.0f / std::hypot(30.0f, 100.0f)},
        {"an autoplayed run", mode, true, 70.0f * 30.0f / std::hypot(30.0f, 100.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        info->m_nGameMode = c.mode;
        info->m_bAutoplay = c.autoplay;
        readyToTouch(own);
        const gx::GXPoint at = own->getPosition();
        putBallInPlay(match, gx::GXPoint(at.x, at.y + 100.0f), b2Vec2(0, -9));
        match->BounceBallOffMonster(own);
        EXPECT_NEAR(impulseOf(match).x, c.impulseX, 1e-2);
    }
    // The mode and autoplay live in the shared game info, so they go back for the tests that
    // follow.
    info->m_nGameMode = mode;
    info->m_bAutoplay = false;
}

TEST_F(KZContactTest, AFighterCannotTouchTheBallAgainWithinTenFrames)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    const struct {
        int frames;
        bool counts;
    } cases[] = {{0, false}, {9, false}, {10, true}, {40, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        readyToTouch(own);
        own->framesSinceBallTouch = c.frames;
        const gx::GXPoint at = own->getPosition();
        putBallInPlay(match, gx::GXPoint(at.x, at.y + 100.0f), b2Vec2(0, -9));
        bool hit[2] = {};
        EXPECT_EQ(match->BallHitMonster(own, nullptr, hit, false), c.counts);
        EXPECT_EQ(hit[0], c.counts);
        // A refused touch leaves the ball's downward velocity of -9 as it was.
        EXPECT_EQ(match->ballBody->GetLinearVelocity().y > 0.0f, c.counts) << "only a counted touch bounces";
        EXPECT_EQ(own->framesSinceBallTouch, 0);
    }
}

TEST_F(KZContactTest, AFighterOnlyTouchesTheBallOverItsOwnTerritory)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // Reach is the ball's width divided by 2.3, measured either side of the net at x 480. Slot 0
    // may touch up to 480 + reach and slot 1 down to 480 - reach, both limits included; one point
    // further fails. A null fighter gets false.
    const float reach = match->ballSprite->getContentSize().width / 2.3f;
    const struct {
        int slot;
        float ballX;
        bool territory;
    } cases[] = {{0, 100, true},         {0, 480 + reach, true},      {0, 480 + reach + 1, false},
                 {1, 480 - reach, true}, {1, 480 - reach - 1, false}, {1, 900, true}};
    for (const auto& c : cases) {
        match->ballSprite->setPosition(gx::GXPoint(c.ballX, 300));
        EXPECT_EQ(match->IsCharacterTerritory(match->monsters[c.slot]), c.territory) << c.slot << " at " << c.ballX;
    }
    EXPECT_FALSE(match->IsCharacterTerritory(nullptr));
}

TEST_F(KZContactTest, SkillRequestsNamingNoSkillObjectAreLoggedAndIgnored)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    const struct {
        int controller, object;
    } cases[] = {{-1, 0}, {2, 1}, {0, 3}, {0, -5}, {7, 99}};
    for (const auto& c : cases) {
        // Each case gets its own log capture, so the check sees only that case's output. It needs
        // at least one of the three calls to log "ignored".
        gx::test::GXLogCapture log;
        match->SkillCollision(c.controller, c.object, false);
        match->SkillJustGuard(c.controller, c.object, false);
        // SkillBoom takes two object numbers; both get the same invalid value.
        int pair[2] = {c.object, c.object};
        match->SkillBoom(pair);
        EXPECT_TRUE(log.contains("ignored")) << c.controller << ", " << c.object;
    }
}

}  // namespace

namespace {

TEST_F(KZContactTest, AskingThePeerForASpecialMarksTheRequestAskedOnlyInANetworkGame)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // The network flag is 0 here, so request 23 must leave the request state at 0. With the flag
    // at 1 it must become 1. The flag is then reset for the shared game info.
    match->SendNetworkData(23);
    EXPECT_EQ(match->specialRequestState, 0) << "a game on one device asks nobody";
    m_pGameInfo->m_nNetworkGame = 1;
    match->SendNetworkData(23);
    EXPECT_EQ(match->specialRequestState, 1) << "asked: the peer's answer decides";
    m_pGameInfo->m_nNetworkGame = 0;
}

}  // namespace
