/*
 * Checks character 10's dive special through the shared skill fixture, timing each step with
 * since() from a saved frame count and tickUntil with a time limit. The first test plays a whole
 * special on both sides and checks where the diver is, when it dives and its angle for each walk
 * held. The second sets the carry state directly, then calls UpdateSkill and ExecuteSpecialHit to
 * check where the ball rides and that a hit knocks down whether guarded or not.
 */
#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/skills/SkillFixture.h"

namespace {

// Character 10 leaps over the net and dives with the ball onto a target.
using DiveSpecialTest = SkillTest;

TEST_F(DiveSpecialTest, TheWalkHeldAtTheDiveChoosesTheTargetAndItsAngleOnBothSides)
{
    // For each side and walk: the x reached a quarter second into the dive, and the rotation just
    // after the dive begins. Both sides keep the same spacing between walks, 140 then 190.
    const struct {
        bool left;
        KZE_MWALK_TYPE walk;
        float x;
        float angle;
    } cases[] = {{true, KZE_MWALK_LEFT, 580.0f, 25.0f},   {true, KZE_MWALK_STOP, 720.0f, 10.0f},
                 {true, KZE_MWALK_RIGHT, 910.0f, 0.0f},   {false, KZE_MWALK_LEFT, 100.0f, 0.0f},
                 {false, KZE_MWALK_STOP, 240.0f, -10.0f}, {false, KZE_MWALK_RIGHT, 430.0f, -25.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Character 10 sits in slot 0 when it is the first player and in slot 1 otherwise. Both
        // fighters stand still, so only the special moves the diver.
        KZPlayLayer* match = c.left ? playAgainstComputer(10, 2) : playAgainstComputer(2, 10);
        ASSERT_NE(match, nullptr);
        const int slot = c.left ? 0 : 1;
        KZMonster* diver = match->monsters[slot];
        SpecialForce* force = match->specialForces[slot];
        standStill(diver);
        standStill(match->monsters[1 - slot]);
        const gx::GXPoint start = diver->startPosition;
        diver->setPosition(start);
        diver->specialState = 2;
        tick();
        const int began = m_frames;
        // Each step's actions start on the frame after it.
        const float late = 3.0f * kFrame;
        // The diver should clear the net by 0.88 s, at x 530 from the left or 430 from the right,
        // and at height 580.
        tickUntil([&] { return since(began) >= 0.88f + late; }, 1.0f);
        EXPECT_NEAR(diver->getPositionX(), c.left ? 530.0f : 430.0f, 1.0f) << "over the net";
        EXPECT_NEAR(diver->getPositionY(), 580.0f, 1.0f);
        // The walk is set only after the net, so the walk held when the dive starts is what picks
        // the target.
        diver->walkType = c.walk;
        tickUntil([&] { return diver->specialState == 5; }, 1.0f);
        EXPECT_NEAR(since(began), 1.58f, 2.5f * kFrame) << "the dive";
        tickUntil([&] { return since(began) >= 1.58f + 0.05f + late; }, 1.0f);
        EXPECT_NEAR(diver->getRotation(), c.angle, 0.01f) << "the dive's angle";
        tickUntil([&] { return since(began) >= 1.58f + 0.25f + late; }, 1.0f);
        EXPECT_NEAR(diver->getPositionX(), c.x, 1.0f);
        // The carried ball meets the court as the diver lands, which ends the
        // special there; the landing's own steps run on.
        tickUntil([&] { return diver->specialState == 0; }, 2.0f);
        // The special must end by 1.58 + 0.32 + 0.77 s plus the slack, which is about 2.72 s.
        EXPECT_LE(since(began), 1.58f + 0.32f + 0.77f + late) << "over";
        tickUntil([&] { return since(began) >= 1.58f + 0.32f + 0.7f + late; }, 2.0f);
        EXPECT_NEAR(diver->getPositionX(), start.x, 0.5f) << "back where it stood";
        EXPECT_EQ(force->progress[0], 1);
        EXPECT_EQ(match->ballInPlay, 1) << "the ball back to the match";
    }
}

TEST_F(DiveSpecialTest, TheBallIsCarriedBesideTheDiverAndAHitKnocksDownGuardedOrNot)
{
    KZPlayLayer* match = playAgainstComputer(10, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    SpecialForce* force = match->specialForces[0];
    standStill(own);
    // State 5 with the ball out of play is the carry, so a single UpdateSkill puts the ball 30 to
    // the right of the diver and 50 below it.
    own->specialState = 5;
    match->ballInPlay = 0;
    force->UpdateSkill(kFrame);
    EXPECT_FLOAT_EQ(match->ballSprite->getPositionX(), own->getPositionX() + 30.0f);
    EXPECT_FLOAT_EQ(match->ballSprite->getPositionY(), own->getPositionY() - 50.0f);
    for (bool guard : {false, true}) {
        SCOPED_TRACE(guard);
        KZMonster* opponent = match->monsters[1];
        standStill(opponent);
        opponent->justGuardWindow = guard;
        // The previous pass's hit reset the state to 0, so each pass arms the dive again.
        own->specialState = 5;
        m_recorder.clear();
        force->ExecuteSpecialHit(false);
        EXPECT_GT(opponent->stunTimer, 2.0f) << "knocked down";
        EXPECT_EQ(played("CS_JustGuard.mp3"), guard);
        EXPECT_EQ(own->specialState, 0);
        opponent->justGuardWindow = false;
    }
}

}  // namespace
