/*
 * Tests of KZMonster's per-frame update on the FighterMovesTest fixture, where each tick runs one
 * frame of the match. They cover when a held power button charges and which sounds it plays, how a
 * standing fighter is pulled back to the ground line, and how a Box2D body is placed from a node
 * in metres. They also check how the head bone turns toward the ball's forecast position. HeadTest
 * starts the game playing, adds a fighter and points it at a forecast the test fills in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/fighters/KZMonster.h"
#include "tests/game/fighters/FighterMovesFixture.h"
#include "tests/harness/GXAudioRecorder.h"

namespace {

// Number of times a file name appears in the recorded effect list.
int count(const std::vector<std::string>& names, const std::string& name)
{
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

TEST_F(FighterMovesTest, HoldingThePowerButtonChargesOnceAfterAThirdOfASecond)
{
    gx::test::GXAudioRecorder sounds;
    KZMonster* fighter = addFighter(0, 0, true, 240.0f);
    // Action 6 starts the spike hold, and bit 2 of moveFlags stands for the held button for the
    // rest of the charge.
    fighter->PlayAnimation(6, 0);
    ASSERT_TRUE(fighter->spikeHeld);
    fighter->moveFlags |= 2u;
    // After 20 frames the charge time is past 0.3 s but not full, and it is full by frame 23.
    tick(20);
    EXPECT_FALSE(fighter->powerFull);
    EXPECT_LT(0.3f, fighter->chargeTime);
    tick(3);
    EXPECT_TRUE(fighter->powerFull);
    tick(60);
    EXPECT_EQ(1, count(sounds.effects(), "CS_PowerFull.mp3"));
    // A gather sound at once, then every tenth of a second until the charge is full.
    const std::vector<std::string> effects = sounds.effects();
    EXPECT_EQ(4, count(effects, "CS_PowerGather.mp3"));
    EXPECT_EQ("CS_PowerFull.mp3", effects.back());

    // Once the button bit is cleared, a single frame resets chargeTime to exactly zero.
    fighter->powerFull = false;
    fighter->moveFlags &= ~2u;
    tick();
    EXPECT_EQ(0.0f, fighter->chargeTime) << "released, the charge starts again from nothing";
}

TEST_F(FighterMovesTest, AStandingFighterIsPulledBackOntoTheGroundLine)
{
    KZMonster* fighter = addFighter(0, 0, true, 240.0f);
    struct Case {
        float start;
        std::vector<float> frames;
    };
    // A standing fighter moves at most 10 points a frame toward the ground. From 30 above it takes
    // three frames; from 3 below it snaps up in one; from 12 below it rises 10 and then snaps.
    const Case cases[] = {
        {30.0f, {20.0f, 10.0f, 0.0f}},
        {-3.0f, {0.0f}},
        {-12.0f, {-2.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        fighter->setPositionY(kGround + c.start);
        for (float expected : c.frames) {
            tick();
            EXPECT_FLOAT_EQ(kGround + expected, fighter->getPositionY()) << "from " << c.start;
        }
    }
    fighter->MakeJump();
    tick(4);
    EXPECT_GT(fighter->getPositionY(), kGround + 10.0f) << "a jump is left alone";
}

TEST_F(FighterMovesTest, ABodyFollowsItsNodeInMetres)
{
    KZMonster* fighter = addFighter(0, 0, true, 240.0f);
    gx::GXNode* node = gx::GXNode::create();
    node->setContentSize(gx::GXSize(64.0f, 32.0f));
    node->setPosition(gx::GXPoint(320.0f, 160.0f));
    node->setRotation(90.0f);
    scene()->addChild(node);
    b2BodyDef definition;
    b2Body* body = world()->CreateBody(&definition);
    fighter->B2BodyFollowSprite(node, body, gx::GXPoint(0.5f, 0.5f));
    // The node's origin, a quarter of the armature higher, less the anchor's share of the node.
    const gx::GXPoint origin = node->convertToWorldSpace(gx::GXPoint(0.0f, 0.0f));
    const float lift = fighter->armature->getContentSize().height / 4.0f;
    // The body is placed in metres at 32 points each. The anchor's share of the 64 by 32 node is
    // 32 and 16 points, which is 1 and 0.5 metres. A 90-degree clockwise node rotation becomes
    // -π/2 radians.
    EXPECT_NEAR(origin.x / 32.0f - 1.0f, body->GetPosition().x, 1e-4f);
    EXPECT_NEAR((origin.y + lift) / 32.0f - 0.5f, body->GetPosition().y, 1e-4f);
    EXPECT_NEAR(-1.5707963f, body->GetAngle(), 1e-5f);
    world()->DestroyBody(body);
}

class HeadTest : public FighterMovesTest {
protected:
    void SetUp() override
    {
        FighterMovesTest::SetUp();
        m_pGameInfo->m_bPlaying = true;
        m_pFighter = addFighter(0, 0, true, 240.0f);
        m_pFighter->ballForecast = &m_forecast;
        ASSERT_NE(nullptr, m_pFighter->headBones);
        ASSERT_GT(m_pFighter->headBones->count(), 0u);
    }
    // The bone's rotation divided by π/180, so the test works in degrees.
    float boneDegrees()
    {
        auto* bone = static_cast<gx::extension::GXBone*>(m_pFighter->headBones->objectAtIndex(0));
        return bone->getRotation() / 0.017453292f;
    }
    // ballMotion slots 2 and 3 hold the ball's forecast x and y, which this helper sets relative
    // to the fighter's position.
    void ballAt(float dx, float dy)
    {
        m_forecast.ballMotion[2] = m_pFighter->getPositionX() + dx;
        m_forecast.ballMotion[3] = m_pFighter->getPositionY() + dy;
    }
    KZMonster* m_pFighter = nullptr;
};

TEST_F(HeadTest, TheHeadTurnsTowardABallInFrontAFewDegreesAFrame)
{
    // A ball ahead and above turns headAngle by 3.5 degrees a frame, stopping at -35 after ten
    // frames. The bone follows it.
    ballAt(300.0f, 400.0f);
    std::vector<float> angles;
    for (int i = 0; i < 12; ++i) {
        tick();
        angles.push_back(m_pFighter->headAngle);
    }
    EXPECT_FLOAT_EQ(-3.5f, angles[0]);
    EXPECT_FLOAT_EQ(-7.0f, angles[1]);
    EXPECT_FLOAT_EQ(-35.0f, angles.back()) << "no further than 35 degrees";
    EXPECT_NEAR(-35.0f, boneDegrees(), 0.01f);

    // Below and in front: it may look down only up to 20 degrees, and only in the air.
    ballAt(300.0f, -100.0f);
    // A ball ahead and below sets headAngle to 20. The bone only takes that angle once the fighter
    // is in the air.
    tick(30);
    EXPECT_FLOAT_EQ(20.0f, m_pFighter->headAngle);
    EXPECT_NEAR(0.0f, boneDegrees(), 0.01f) << "never on the ground";
    m_pFighter->MakeJump();
    tick();
    EXPECT_NEAR(20.0f, boneDegrees(), 0.01f);

    // Behind the fighter the head keeps straight.
    ballAt(-300.0f, 400.0f);
    tick();
    EXPECT_NEAR(0.0f, boneDegrees(), 0.01f);
}

}  // namespace
