/*
 * Covers how a match is put together and taken down. It tests which slot and side each fighter
 * gets and the clock label in each mode. It tests the two Box2D worlds: the played one, and a
 * prediction world built with the same walls, ball and net. It tests the lifetime of the match
 * against the global g_currentPlayLayer, NetworkMatch::Running, the stage animation and the
 * fighters. The last tests drive the helpers that make a body for a sprite and copy a place
 * between a body and a node. Pixel values turn into world units at 32 pixels a unit throughout.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/label_nodes/GXLabelAtlas.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/match/KZContactListner.h"
#include "game/match/b2DebugDraw.h"
#include "game/online/NetworkMatch.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

using KZPlayLayerSetupTest = MatchTest;

TEST_F(KZPlayLayerSetupTest, ASinglePlayerMatchPutsThePlayerLeftAgainstTheComputer)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // startMatch publishes the new layer as the current match, and the ground line is 50 pixels.
    EXPECT_EQ(g_currentPlayLayer, match);
    EXPECT_EQ(g_groundHeight, 50.0f);
    ASSERT_NE(match->monsters[0], nullptr);
    ASSERT_NE(match->monsters[1], nullptr);
    // monsters[] is indexed by slot, while side is the fighter's place. The local fighter is slot
    // 0 on side 0 with positionFlag set, and the computer is slot 1 on side 2.
    EXPECT_EQ(match->monsters[0]->side, 0);
    EXPECT_TRUE(match->monsters[0]->positionFlag);
    EXPECT_EQ(match->monsters[1]->side, 2);
    EXPECT_FALSE(match->monsters[1]->positionFlag);
    EXPECT_EQ(match->monsters[0]->opponent, match->monsters[1]);
    EXPECT_EQ(match->monsters[1]->opponent, match->monsters[0]);
    // GetMonster looks up by side, so side 2 finds slot 1. Side 1, which no fighter has here,
    // gives null.
    EXPECT_EQ(match->GetMonster(0), match->monsters[0]);
    EXPECT_EQ(match->GetMonster(2), match->monsters[1]);
    EXPECT_EQ(match->GetMonster(1), nullptr);
    // 240 and 720 are the middles of the two 480-pixel halves of the court, whose middle is the
    // 480-pixel net.
    EXPECT_EQ(match->monsters[0]->startPosition.x, 240.0f) << "the middle of each half";
    EXPECT_EQ(match->monsters[1]->startPosition.x, 720.0f);
    for (KZMonster* fighter : match->monsters) {
        EXPECT_EQ(fighter->ballForecast, &match->ballForecast) << "both fighters read the one forecast";
        // Each fighter stands with its centre half its height above 65 pixels.
        EXPECT_EQ(fighter->getPositionY(), fighter->getContentSize().height / 2.0f + 65.0f);
    }
    EXPECT_TRUE(match->hasOpponent);
    EXPECT_EQ(match->ballSprite->getOpacity(), 0) << "the ball waits unseen for the serve";
    EXPECT_GT(match->ballSprite->getPositionY(), 640.0f) << "above the top edge";
    EXPECT_EQ(match->ballSprite->getTag(), 1113);
    EXPECT_EQ(match->netSprite->getTag(), 1112);
    EXPECT_EQ(match->ballInPlay, 0);
    EXPECT_TRUE(match->ballLandedRight);
}

TEST_F(KZPlayLayerSetupTest, ANetworkPlayerOnTheRightIsSlotOneFacingTheRemoteFighter)
{
    // With m_nPosition 2 in a network game, the local fighter keeps slot 0 and positionFlag but
    // takes side 1. The remote fighter takes side 0 in slot 1, so GetMonster(0) returns slot 1.
    m_pGameInfo->m_nNetworkGame = 1;
    m_pGameInfo->m_nPosition = 2;
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->monsters[0]->side, 1);
    EXPECT_TRUE(match->monsters[0]->positionFlag);
    EXPECT_EQ(match->monsters[1]->side, 0);
    EXPECT_FALSE(match->monsters[1]->positionFlag);
    EXPECT_EQ(match->GetMonster(0), match->monsters[1]);
    // The network flag is shared fixture state and is put back for later tests.
    m_pGameInfo->m_nNetworkGame = 0;
}

// Matches without a running clock show an "8" on its side, read as infinity.
TEST_F(KZPlayLayerSetupTest, TheClockShowsInfinityWhereNoClockRuns)
{
    const struct {
        const char* what;
        int mode, subMode;
        bool solo, infinity;
    } cases[] = {
        {"arcade", 0, -1, false, false},
        {"survival", 1, -1, false, true},
        {"practice against an opponent", 3, 0, false, true},
        {"solo practice course", 3, 1, true, true},
    };
    // Only arcade shows the 60-second clock upright; the other modes show the 8 turned 90 degrees.
    // Sub mode 1 of mode 3 is a solo course with no second fighter and no opponent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pGameInfo->m_nGameMode = c.mode;
        m_pGameInfo->m_nSubMode = c.subMode;
        KZPlayLayer* match = startMatch();
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->soloPractice, c.solo);
        EXPECT_EQ(match->hasOpponent, !c.solo);
        EXPECT_EQ(match->monsters[1] == nullptr, c.solo) << "a solo course has one fighter";
        EXPECT_EQ(std::string(match->clockLabel->getString()), c.infinity ? "8" : "60");
        EXPECT_EQ(match->clockLabel->getRotation(), c.infinity ? 90.0f : 0.0f);
    }
}

// Compares one fixture's material and its collision filter: category, mask and group.
void expectFixture(const b2Fixture* fixture, float density, float friction, float restitution, uint16 category,
                   uint16 mask, int16 group)
{
    EXPECT_FLOAT_EQ(fixture->GetDensity(), density);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), friction);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), restitution);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, category);
    EXPECT_EQ(fixture->GetFilterData().maskBits, mask);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, group);
}

TEST_F(KZPlayLayerSetupTest, TheWorldsHoldTheCourtTheBallAndTheNet)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // Both worlds have the same five walls in the order left, right, ceiling, floor, divider. The
    // side walls are 0.15625 units (5 pixels) half wide and centred just outside 0 and 30 units,
    // so their inner faces lie at 0 and 960 pixels. The floor's top is at 2.03125 + 0.15625 =
    // 2.1875 units, which is 70 pixels.
    const struct {
        const char* what;
        b2Vec2 centre, halfExtents;
        float friction, restitution;
        uint16 category, mask;
        int16 group;
    } walls[] = {
        {"left", {-0.15625f, 10.0f}, {0.15625f, 321.5625f}, 0.1f, 1.0f, 1, 0xFFFF, 0},
        {"right", {30.15625f, 10.0f}, {0.15625f, 321.5625f}, 0.1f, 1.0f, 1, 0xFFFF, 0},
        {"ceiling", {15.0f, 22.1875f}, {15.0f, 0.15625f}, 0.05f, 0.8f, 1, 0xFFFF, 0},
        {"floor", {15.0f, 2.03125f}, {15.0f, 0.15625f}, 0.85f, 0.15f, 1, 0xFFFF, 0},
        {"divider", {15.0f, 10.0f}, {0.15625f, 10.0f}, 0.0f, 0.0f, 2, 1, -1},
    };
    // wallBodies and predictionWallBodies are each read as five bodies in the same order.
    for (b2Body* const* bodies : {match->wallBodies, match->predictionWallBodies}) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(walls[i].what);
            const b2Fixture* fixture = bodies[i]->GetFixtureList();
            ASSERT_NE(fixture, nullptr);
            const auto* box = static_cast<const b2PolygonShape*>(fixture->GetShape());
            const b2Vec2 centre = bodies[i]->GetWorldPoint(box->m_centroid);
            EXPECT_NEAR(centre.x, walls[i].centre.x, 1e-4);
            EXPECT_NEAR(centre.y, walls[i].centre.y, 1e-4);
            // The half extents are read from vertex 2's offset from the centroid, the corner Box2D
            // places at +x,+y in a box.
            EXPECT_NEAR(box->m_vertices[2].x - box->m_centroid.x, walls[i].halfExtents.x, 1e-4);
            EXPECT_NEAR(box->m_vertices[2].y - box->m_centroid.y, walls[i].halfExtents.y, 1e-3);
            expectFixture(fixture, 10.0f, walls[i].friction, walls[i].restitution, walls[i].category, walls[i].mask,
                          walls[i].group);
        }
    }
    // The ball's radius of 1.3125 is 42 pixels over 32, half of the 84-pixel ball image. Its
    // category 2, mask 1 and group -1 match the divider's. Box2D never lets two fixtures of the
    // same negative group collide, so the ball passes the divider.
    for (b2Body* ball : {match->ballBody, match->predictionBallBody}) {
        const b2Fixture* fixture = ball->GetFixtureList();
        ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
        EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 1.3125f);
        expectFixture(fixture, 1.2f, 0.3f, 0.82f, 2, 1, -1);
        EXPECT_EQ(ball->GetType(), b2_dynamicBody);
    }
    EXPECT_EQ(reinterpret_cast<gx::GXSprite*>(match->ballBody->GetUserData().pointer), match->ballSprite);
    EXPECT_EQ(match->predictionBallBody->GetUserData().pointer, 0u) << "the prediction world carries no sprites";
    // The net's six corners may come in any order, since each one is searched for among the
    // polygon's vertices within 1e-5.
    const b2Vec2 net[6] = {{0.278125f, -3.178125f}, {0.265625f, 3.340625f}, {0.040625f, 3.85625f},
                           {-0.1f, 3.85625f},       {-0.30625f, 3.340625f}, {-0.36875f, -3.146875f}};
    for (b2Body* body : {match->netBody, match->predictionNetBody}) {
        const auto* polygon = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
        ASSERT_EQ(polygon->m_count, 6);
        for (const b2Vec2& corner : net) {
            bool found = false;
            for (int i = 0; i < polygon->m_count; ++i) {
                found = found || (polygon->m_vertices[i] - corner).Length() < 1e-5f;
            }
            EXPECT_TRUE(found) << corner.x << ", " << corner.y;
        }
        // 480 pixels is 15 units, the court's middle.
        EXPECT_NEAR(body->GetPosition().x * 32.0f, 480.0f, 1e-3);
        expectFixture(body->GetFixtureList(), 10.0f, 0.1f, 1.0f, 1, 0xFFFF, 0);
    }
    // The played world pulls down at -33, while the prediction world holds +5.
    EXPECT_EQ(match->world->GetGravity(), b2Vec2(0.0f, -33.0f));
    EXPECT_TRUE(match->world->GetContinuousPhysics());
    EXPECT_FALSE(match->world->GetAllowSleeping());
    EXPECT_EQ(match->predictionWorld->GetGravity(), b2Vec2(0.0f, 5.0f)) << "at rest until a prediction steps it";
    EXPECT_TRUE(match->predictionWorld->GetContinuousPhysics());
    EXPECT_FALSE(match->predictionWorld->GetAllowSleeping());
    ASSERT_NE(match->debugDraw, nullptr);
    // 31 sets Box2D's five draw bits: shapes, joints, AABBs, pairs and centres of mass.
    EXPECT_EQ(match->debugDraw->GetFlags(), 31u);
    // The contact listener watches the floor, wallBodies[3], against the played ball.
    EXPECT_EQ(match->contactListener->floorBody, match->wallBodies[3]);
    EXPECT_EQ(match->contactListener->ballBody, match->ballBody);
    // All 14 stones start disabled and hidden.
    for (int i = 0; i < 14; ++i) {
        EXPECT_FALSE(match->stoneBodies[i]->IsEnabled()) << "stone " << i << " is parked";
        EXPECT_FALSE(match->stoneSprites[i]->isVisible());
    }
}

// A new match is created before the one it replaces goes.
TEST_F(KZPlayLayerSetupTest, TheCurrentMatchIsClearedOnlyByTheLayerItNames)
{
    KZPlayLayer* first = startMatch();
    ASSERT_NE(first, nullptr);
    KZPlayLayer* second = startMatch();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    // Both matches exist at once. The first one's removal over these frames must not clear
    // g_currentPlayLayer, which names the second.
    tick(2);
    EXPECT_EQ(g_currentPlayLayer, second) << "the older layer going leaves the newer match current";
    // Only removing the layer that g_currentPlayLayer names clears it.
    m_pDirector->replaceScene(gx::GXScene::create());
    tick(2);
    EXPECT_EQ(g_currentPlayLayer, nullptr);
}

// The screen that follows a match resets the session as it is made, while the
// match it replaces still fades out: from then on no match is current, for
// the screens nor for the packets and the fighters' reports.
TEST_F(KZPlayLayerSetupTest, AScreenThatResetsTheSessionLeavesNoMatchCurrent)
{
    // Each entry pairs a screen with its scene maker. Making the scene alone is what clears the
    // current match, before replaceScene runs.
    const std::pair<const char*, gx::GXScene* (*)()> screens[] = {{"the main menu", &KZMainLayer::scene},
                                                                  {"the selection", &KZSelectLayer::scene}};
    for (const auto& [what, make] : screens) {
        SCOPED_TRACE(what);
        KZPlayLayer* match = startMatch();
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(NetworkMatch::Running(), match);
        gx::GXScene* next = make();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(match->getParent(), nullptr) << "the match still runs under the new screen";
        EXPECT_EQ(g_currentPlayLayer, nullptr);
        EXPECT_EQ(NetworkMatch::Running(), nullptr);
        m_pDirector->replaceScene(next);
        tick(2);
    }
}

TEST_F(KZPlayLayerSetupTest, AnImageThatDoesNotLoadFailsTheMatchWithItsName)
{
    // No image loads for ball index 9, so create fails and scene gives no scene at all. The log
    // names the file, and no match becomes current.
    m_pGameInfo->m_nBallIndex = 9;
    gx::test::GXLogCapture log;
    EXPECT_EQ(KZPlayLayer::create(), nullptr);
    EXPECT_EQ(KZPlayLayer::scene(), nullptr) << "no scene with a hole where the match should be";
    EXPECT_TRUE(log.contains("Play_Ball_9.png"));
    EXPECT_EQ(g_currentPlayLayer, nullptr);
    // Index 0 is put back, and a match built after the failure plays.
    m_pGameInfo->m_nBallIndex = 0;
    EXPECT_NE(startMatch(), nullptr) << "the next match with the usual ball plays";
}

TEST_F(KZPlayLayerSetupTest, TheStageAnimationSetOutlivesTheMatchForItsOtherHolders)
{
    setMatch(0, 1, 1);
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    KZSpecificAnimation* stage = match->stageAnimation;
    ASSERT_NE(stage, nullptr);
    // The test's retain makes it the stage animation's other holder. A count of 1 after the match
    // goes shows the match released its single reference.
    stage->retain();
    m_pDirector->replaceScene(gx::GXScene::create());
    tick(2);
    ASSERT_EQ(g_currentPlayLayer, nullptr) << "the match is gone";
    EXPECT_EQ(stage->retainCount(), 1u) << "the match let go of its one reference only";
    stage->release();
}

TEST_F(KZPlayLayerSetupTest, AFighterHeldPastItsMatchHasGivenItsBodiesBackToTheWorldFirst)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // An action or the autorelease pool may hold a fighter past its match.
    KZMonster* fighter = match->monsters[1];
    ASSERT_NE(fighter->body, nullptr);
    // The test's retain keeps the fighter alive after the match and its world are freed.
    fighter->retain();
    m_pDirector->replaceScene(gx::GXScene::create());
    tick(2);
    ASSERT_EQ(g_currentPlayLayer, nullptr) << "the match and its world are gone";
    // Both bodies are cleared when the match goes, so the fighter's later release reaches no
    // destroyed world through them.
    EXPECT_EQ(fighter->body, nullptr);
    EXPECT_EQ(fighter->dotBody, nullptr);
    // Its end touches no world.
    fighter->release();
}

// Body creators on a sprite of the bundle: the ball's 84 by 84 image.
TEST_F(KZPlayLayerSetupTest, BodiesForSpritesTakeTheirKindsFixtureAndTheSpritesPlace)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // The sprite is 84 by 84 at (320, 160). The box cases expect its lower-left corner, (320 - 42,
    // 160 - 42) / 32 = (8.6875, 3.6875), and the circle its centre, (320 / 32, 160 / 32) = (10,
    // 5).
    gx::GXSprite* sprite = gx::GXSprite::create("Play_Ball_0.png");
    sprite->setPosition(gx::GXPoint(320, 160));
    // The static box is category 1 like the walls, with zero density. The dynamic box is category
    // 2 with density 3, and the circle takes the ball's material.
    const struct {
        const char* what;
        bool circle, isStatic;
        b2Vec2 position;
        float density, friction, restitution;
        uint16 category, mask;
        int16 group;
    } cases[] = {
        {"static box", false, true, {(320 - 42) / 32.0f, (160 - 42) / 32.0f}, 0.0f, 0.2f, 0.35f, 1, 0xFFFF, 0},
        {"dynamic box", false, false, {(320 - 42) / 32.0f, (160 - 42) / 32.0f}, 3.0f, 0.95f, 0.0f, 2, 1, -1},
        {"dynamic circle", true, false, {10.0f, 5.0f}, 1.2f, 0.3f, 0.82f, 2, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 90 degrees gives an angle of pi/2, about 1.5707963 radians, and each body made here is a
        // sensor.
        b2Body* body = match->CreatePolygonBody(sprite, 90.0f, c.circle, c.isStatic, false, true);
        EXPECT_EQ(body->GetType(), c.isStatic ? b2_staticBody : b2_dynamicBody);
        EXPECT_NEAR(body->GetPosition().x, c.position.x, 1e-5);
        EXPECT_NEAR(body->GetPosition().y, c.position.y, 1e-5);
        EXPECT_NEAR(body->GetAngle(), 1.5707963f, 1e-5);
        EXPECT_TRUE(body->GetFixtureList()->IsSensor());
        expectFixture(body->GetFixtureList(), c.density, c.friction, c.restitution, c.category, c.mask, c.group);
        if (!c.circle) {
            const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
            float lowest = 1e9f;
            float highest = -1e9f;
            // The box's x runs from 0 to 84 / 32 = 2.625 units, so the box extends from the body's
            // origin rather than around it.
            for (int i = 0; i < box->m_count; ++i) {
                lowest = std::min(lowest, box->m_vertices[i].x);
                highest = std::max(highest, box->m_vertices[i].x);
            }
            EXPECT_NEAR(lowest, 0.0f, 1e-5) << "the box starts at the body's origin";
            EXPECT_NEAR(highest, 84 / 32.0f, 1e-5);
        }
        // Each case's body is destroyed so the match's world keeps only its own bodies.
        match->world->DestroyBody(body);
    }
}

TEST_F(KZPlayLayerSetupTest, ABodyMovedToItsNodeAndReadBackLeavesTheNodeInPlace)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    gx::GXSprite* sprite = gx::GXSprite::create("Play_Ball_0.png");
    b2BodyDef definition;
    b2Body* body = match->world->CreateBody(&definition);
    const struct {
        gx::GXPoint anchor;
        float rotation;
    } cases[] = {{{0.5f, 0.5f}, 0.0f}, {{0.0f, 0.0f}, 30.0f}, {{1.0f, 0.25f}, -135.0f}, {{0.2f, 0.5f}, 359.0f}};
    for (const auto& c : cases) {
        sprite->setPosition(gx::GXPoint(417.5f, 233.25f));
        sprite->setRotation(c.rotation);
        // The body goes to the sprite's position less the anchor times the 84-pixel size, in
        // units: with anchor 0.5, (417.5 - 42) / 32 = 11.734375. The angle is the node rotation
        // negated and turned to radians, so 30 degrees gives about -0.5236.
        match->B2BodyFollowSprite(sprite, body, c.anchor);
        EXPECT_NEAR(body->GetPosition().x, (417.5f - 84.0f * c.anchor.x) / 32.0f, 1e-5);
        EXPECT_NEAR(body->GetAngle(), -c.rotation * 0.017453292f, 1e-5);
        sprite->setPosition(gx::GXPoint(0, 0));
        sprite->setRotation(0);
        // Starting from a zeroed node, this adds the anchor offset back and negates the angle
        // again. That restores 417.5, 233.25 and the rotation, 359 included.
        match->B2BodyMovesSprite(sprite, body, c.anchor);
        EXPECT_NEAR(sprite->getPositionX(), 417.5f, 1e-3);
        EXPECT_NEAR(sprite->getPositionY(), 233.25f, 1e-3);
        EXPECT_NEAR(sprite->getRotation(), c.rotation, 1e-3);
    }
    match->world->DestroyBody(body);
}

}  // namespace
