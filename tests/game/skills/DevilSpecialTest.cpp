/*
 * Tests character 8's special, in which a creature strikes four times at lanes set by the seed,
 * stuns an opponent standing where a strike lands, and cancels the strikes still to come. play()
 * drives the match frame by frame. It records each strike as effect sprite 1 crosses y = 50.5
 * going down, and stores in m_endedAt the first time after the start that specialState is back at
 * 0. The tests compare strike x and timing with lane pattern 0, check the fallback for an
 * out-of-range seed, and check the lane positions when the character plays on the right.
 */
#include <vector>

#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/DevilMan.h"
#include "tests/game/skills/SkillFixture.h"

namespace {

// Character 8's creature rises behind the net and strikes four times.
class DevilSpecialTest : public SkillTest {
protected:
    // Where a strike landed (x) and when it landed, in seconds from the start of the special.
    struct Strike {
        float x;
        float at;
    };

    // Plays the special from its start for the seconds given, the opponent
    // standing where `place` puts it before each frame; returns the strikes
    // that landed with their x and their time from the start.
    std::vector<Strike> play(KZPlayLayer* match, short seed, float seconds, float (*place)(size_t strikes))
    {
        KZMonster* own = match->monsters[0];
        KZMonster* opponent = match->monsters[1];
        standStill(own);
        standStill(opponent);
        own->specialAttackSeed = seed;
        own->specialState = 2;
        // Cleared so that a value from an earlier call on the same fixture is not mistaken for
        // this run's end.
        m_endedAt = -1.0f;
        const int started = m_frames;
        std::vector<Strike> strikes;
        gx::GXSprite* strike = match->specialForces[0]->effectSprites[1];
        float lastY = strike->getPositionY();
        tickUntil(
            [&] {
                // A strike lands when it reaches the ground line from above.
                if (strike->getPositionY() <= 50.5f && lastY > 50.5f) {
                    strikes.push_back({strike->getPositionX(), since(started)});
                }
                lastY = strike->getPositionY();
                // place receives the number of strikes landed so far, which lets a test move the
                // opponent between strikes.
                opponent->setPositionX(place(strikes.size()));
                if (m_endedAt < 0.0f && own->specialState == 0 && since(started) > 0.0f) {
                    m_endedAt = since(started);
                }
                return false;
            },
            seconds);
        return strikes;
    }

    // When the special was over, from its start.
    float m_endedAt = -1.0f;
};

TEST_F(DevilSpecialTest, AnOpponentOnTheStrucksLaneIsStunnedAndTheRestAreCancelled)
{
    const struct {
        float x;
        size_t hitBy;
    } cases[] = {{700.0f, 1}, {720.0f, 1}, {900.0f, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        KZPlayLayer* match = playAgainstComputer(8, 2);
        ASSERT_NE(match, nullptr);
        // Static because a lambda turned into a plain function pointer cannot capture, but it can
        // read a static local.
        static float x;
        x = c.x;
        // Strike k lands at 4.0 + 0.5 + 1.25k + 0.72 s. For hitBy = 4 that is 4.5 + 3.75 + 0.72 =
        // 8.97 s, and play runs 0.2 s past it.
        const float hitAt = 4.0f + 0.5f + 1.25f * static_cast<float>(c.hitBy - 1) + 0.72f;
        const auto strikes = play(match, 0, hitAt + 0.2f, [](size_t) { return x; });
        KZMonster* opponent = match->monsters[1];
        EXPECT_GT(opponent->stunTimer, 2.5f) << "a three-second stun";
        gx::GXSprite* strike = match->specialForces[0]->effectSprites[1];
        bool struckAgain = false;
        tickUntil(
            [&] {
                opponent->setPositionX(x);
                struckAgain = struckAgain || strike->getPositionY() > 50.5f;
                return false;
            },
            4.0f);
        ASSERT_EQ(strikes.size(), c.hitBy);
        EXPECT_FALSE(struckAgain) << "the strikes after the hit are cancelled";
        EXPECT_EQ(match->monsters[0]->specialState, 0);
        // Pattern 0 strikes at 600 three times and then at 840. That is why an opponent at 700 or
        // 720 is hit by the first strike and one at 900 only by the fourth.
        const float expectedX[] = {600.0f, 600.0f, 600.0f, 840.0f};
        for (size_t k = 0; k < strikes.size(); ++k) {
            EXPECT_FLOAT_EQ(strikes[k].x, expectedX[k]);
            // The steps and their actions each start on the frame after their cue.
            EXPECT_NEAR(strikes[k].at, 4.0f + 0.5f + 1.25f * static_cast<float>(k) + 0.72f, 5.0f * kFrame);
        }
        EXPECT_FALSE(static_cast<DevilMan*>(match->specialForces[0]->auxNode1)->isVisible()) << "the creature goes";
    }
}

TEST_F(DevilSpecialTest, AnOpponentThatDodgesEveryStrikeEndsItAfterTheFourth)
{
    KZPlayLayer* match = playAgainstComputer(8, 2);
    ASSERT_NE(match, nullptr);
    // The opponent stands at 900 through the first three strikes and moves to 600 before the
    // fourth, at 840, so it avoids all four. 9.8 s covers the fourth strike at 8.97 s plus the 0.6
    // s until the end.
    const auto strikes = play(match, 0, 9.8f, [](size_t landed) { return landed < 3 ? 900.0f : 600.0f; });
    ASSERT_EQ(strikes.size(), 4u);
    EXPECT_EQ(match->monsters[1]->stunTimer, 0.0f) << "never hit";
    EXPECT_EQ(match->monsters[0]->specialState, 0);
    EXPECT_NEAR(m_endedAt - strikes.back().at, 0.6f, 3.5f * kFrame) << "over 0.6 s after the last strike";
}

TEST_F(DevilSpecialTest, ASeedOutsideTheLaneTableIsTakenAsTheFirstPattern)
{
    KZPlayLayer* match = playAgainstComputer(8, 2);
    ASSERT_NE(match, nullptr);
    gx::test::GXLogCapture log;
    // Seed 9 is outside 0 to 7, so a line is logged and pattern 0 is used. 5.4 s covers only the
    // first strike, at 5.22 s, at x 600, which misses the opponent at 900.
    const auto strikes = play(match, 9, 5.4f, [](size_t) { return 900.0f; });
    EXPECT_TRUE(log.contains("Lane seed 9 of character 8 is outside 0 to 7: lane pattern 0"));
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_FLOAT_EQ(strikes[0].x, 600.0f);
}

TEST_F(DevilSpecialTest, OnTheRightTheLanesAreMirrored)
{
    // With character 8 second, its special is specialForces[1], and its lane xs are read through
    // LaneXChar8.
    KZPlayLayer* match = playAgainstComputer(2, 8);
    ASSERT_NE(match, nullptr);
    SpecialForce* force = match->specialForces[1];
    EXPECT_FLOAT_EQ(force->LaneXChar8(0), 120.0f);
    EXPECT_FLOAT_EQ(force->LaneXChar8(1), 360.0f);
}

}  // namespace
