/*
 * Checks the skill that throws an object across the court, for each thrower in kThrowers. Setting
 * up a match must park three hidden sensor objects on each side. A throw must show the object with
 * its character's scale, sound and start height, and fly it to the far edge in a time derived from
 * its start x. A fourth throw must reuse the third object without a court quake. Each case sets
 * skillState or calls ExecuteSkill on the SkillDuel fixture, advances frames with tick or
 * tickUntil, and measures elapsed time with since.
 */
#include <cmath>
#include <set>
#include <utility>

#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/skills/SkillFixture.h"
#include "tests/game/skills/SkillProbes.h"

namespace {

using SpecialForceThrowTest = SkillDuel;
using skillprobe::holdAway;

// The characters whose skill throws an object over the court.
const struct ThrowCase {
    // Fighter index passed to playAgainstComputer, and also used below to pick per-character
    // expectations: 4 lies down, 2 flies level, and 5 and 14 fly at y 65.
    short character;
    // Expected value of both getScaleX and getScaleY of the thrown object.
    float scale;
    // True when the object starts at the thrower's y; false when it starts at y 65.
    bool startsAtFighter;
    const char* sound;
    // Expected value of the SpecialForce field of the same name, checked for both slots.
    bool specialOnBall;
    // Picture the rendered object is compared against by pixelsAtNight once it is past x 500.
    const char* picture;
} kThrowers[] = {{2, 2.0f, true, "CF_2Skill.mp3", false, "skills-wood-leaf.png"},
                 {4, 0.7f, true, "CF_4SpikeSkill.mp3", true, "skills-fire-fireball.png"},
                 {5, 2.0f, false, "CF_5Skill.mp3", true, "skills-earth-stone.png"},
                 {11, 1.3f, true, "CF_1SpikeSkill.mp3", true, "skills-darkwind-blade.png"},
                 {14, 1.0f, false, "CF_3PowerSpike.mp3", false, "skills-seed-roll.png"}};

TEST_F(SpecialForceThrowTest, SetUpParksThreeSensorObjectsOnBothSides)
{
    for (const ThrowCase& c : kThrowers) {
        SCOPED_TRACE(c.character);
        // Both sides play the same character, so both SpecialForce slots are built for it.
        KZPlayLayer* match = playAgainstComputer(c.character, c.character);
        ASSERT_NE(match, nullptr);
        for (int slot = 0; slot < 2; ++slot) {
            SpecialForce* force = match->specialForces[slot];
            ASSERT_NE(force, nullptr);
            EXPECT_EQ(force->specialOnBall, c.specialOnBall);
            std::set<std::pair<float, float>> parking;
            for (int i = 0; i < 3; ++i) {
                gx::GXSprite* object = force->skillObjects[i];
                ASSERT_NE(object, nullptr);
                EXPECT_EQ(object->getTag(), 1115);
                EXPECT_FALSE(object->isVisible());
                parking.insert({object->getPositionX(), object->getPositionY()});
                ASSERT_NE(force->skillObjectBodies[i], nullptr);
                EXPECT_TRUE(force->skillObjectBodies[i]->GetFixtureList()->IsSensor());
                if (c.character == 4) {
                    // The two slots mirror each other, so the rotation sign flips and only slot 1
                    // is flipped in x.
                    EXPECT_FLOAT_EQ(object->getRotation(), slot == 0 ? -90.0f : 90.0f) << "the flame lies down";
                    EXPECT_EQ(object->isFlipX(), slot == 1);
                }
            }
            // Three distinct parked positions per side, so no two objects share a spot.
            EXPECT_EQ(parking.size(), 3u);
        }
    }
}

TEST_F(SpecialForceThrowTest, AThrownObjectStartsWhereItsCharacterThrowsAndReachesTheFarEdgeInTime)
{
    for (const ThrowCase& c : kThrowers) {
        SCOPED_TRACE(c.character);
        // The opponent is always character 2; only the thrower varies.
        KZPlayLayer* match = playAgainstComputer(c.character, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* own = match->monsters[0];
        KZMonster* opponent = match->monsters[1];
        SpecialForce* force = match->specialForces[0];
        standStill(own);
        // Start x 200 feeds the expected flight time below.
        own->setPositionX(200.0f);
        holdAway(opponent);
        // Cleared so that played() sees only the sounds of this throw.
        m_recorder.clear();
        own->skillState = 1;
        tick();
        // The counter is bumped by hand after the throwing tick, and thrown is the frame before,
        // so since(thrown) measures from the throwing frame.
        ++m_frames;
        const int thrown = m_frames - 1;
        gx::GXSprite* object = force->skillObjects[0];
        ASSERT_TRUE(object->isVisible());
        EXPECT_TRUE(played(c.sound));
        EXPECT_FLOAT_EQ(object->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(object->getScaleY(), c.scale);
        EXPECT_FLOAT_EQ(object->getPositionX(), 200.0f);
        EXPECT_FLOAT_EQ(object->getPositionY(), c.startsAtFighter ? own->getPositionY() : 65.0f);
        const float startY = object->getPositionY();
        // Flight time is 0.15 s plus 1.7 s scaled by the share of the 1060-wide run still ahead;
        // from x 200 that is 0.15 + 860 * 1.7 / 1060 ≈ 1.53 s.
        const float flight = 0.15f + (1060.0f - 200.0f) * 1.7f / 1060.0f;
        gx::GXPoint last = object->getPosition();
        // Stays -1 until the pixel probe runs, which happens once, on the first frame the object
        // is seen past x 500.
        int seen = -1;
        tickUntil(
            [&] {
                holdAway(opponent);
                // last keeps the final visible position, because once parked the object is hidden
                // and sits at its parking spot.
                if (object->isVisible()) {
                    last = object->getPosition();
                }
                if (seen < 0 && last.x > 500.0f) {
                    const gx::GXRect box = object->getBoundingBox();
                    const gx::GXPoint middle(box.origin.x + box.size.width / 2.0f,
                                             box.origin.y + box.size.height / 2.0f);
                    seen = pixelsAtNight(m_pDirector, object, middle, c.picture);
                }
                // The flight is over when object 0's state returns to 0; the 3 s limit leaves room
                // around the ~1.53 s flight.
                return force->skillObjectState[0] == 0;
            },
            3.0f);
        EXPECT_GT(seen, 20) << "seen in flight";
        EXPECT_NEAR(since(thrown), flight, 2.5f * kFrame);
        EXPECT_NEAR(last.x, 1060.0f, 20.0f) << "beyond the far edge";
        // Three path shapes: the leaf keeps its start y, 5 and 14 stay at 65, and the rest come
        // down to half their height above 65.
        if (c.character == 2) {
            EXPECT_FLOAT_EQ(last.y, startY) << "the leaf flies level";
        } else if (c.character == 5 || c.character == 14) {
            EXPECT_FLOAT_EQ(last.y, 65.0f);
        } else {
            EXPECT_NEAR(last.y, object->getContentSize().height / 2.0f + 65.0f, 20.0f) << "down towards the ground";
        }
        EXPECT_FALSE(object->isVisible()) << "parked at the end of its flight";
        EXPECT_EQ(own->skillState, 0);
    }
}

TEST_F(SpecialForceThrowTest, AFourthThrowTakesTheThirdObjectAgainAndOnlyAFreeSeedShakesTheGround)
{
    // Character 14's seed is the thrower whose throw shakes the court.
    KZPlayLayer* match = playAgainstComputer(14, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    SpecialForce* force = match->specialForces[0];
    standStill(own);
    // Each fresh throw starts its object at this x, which is checked for the reused object below.
    own->setPositionX(100.0f);
    // One quake never overlaps another: the court settles after each throw
    // so the next throw's quake is free to start.
    const auto settle = [&] {
        match->stopAllActions();
        match->setPosition(gx::GXPoint(0.0f, 0.0f));
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Call i puts object i into state 2, so after three calls every object is in flight.
        force->ExecuteSkill(nullptr);
        EXPECT_EQ(force->skillObjectState[i], 2);
        const float shake = courtShake(match, 3);
        EXPECT_GT(shake, 0.0f) << "a thrown seed shakes the court";
        EXPECT_LE(shake, 10.0f) << "lightly";
        settle();
    }
    // Twenty frames move object 2 away from x 100, so its restart can be seen.
    tick(20);
    const float flying = force->skillObjects[2]->getPositionX();
    // With all three objects in flight, the fourth call takes object 2 again and puts it back at
    // the thrower's x.
    force->ExecuteSkill(nullptr);
    EXPECT_FLOAT_EQ(force->skillObjects[2]->getPositionX(), 100.0f);
    EXPECT_GT(flying, 100.0f);
    // Reusing an object takes no free seed, so no quake starts even though the court has settled.
    EXPECT_EQ(courtShake(match, 3), 0.0f) << "no free seed: no quake";
}

}  // namespace
