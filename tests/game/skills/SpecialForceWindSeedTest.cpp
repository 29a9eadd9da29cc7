/*
 * Drives the specials of characters 11 and 14 through the WindSeedTest fixture. For character 11
 * it checks where the dark wind ball lands for each walk, and how its hit behaves with and without
 * a guard. For character 14 it follows the floor guard from its zoom-in and planting to kicking
 * the ball, striking the opponent and lowering again, and it checks a seed's collision.
 * open(character, slot) sets up own, opponent, force and match; the tests then set specialState or
 * skillState, tick, and time each step with since, within kSlack.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/skills/SkillFixture.h"
#include "tests/game/skills/SkillProbes.h"

namespace {

class WindSeedTest : public SkillDuel {
protected:
    // Chains start in the frame after the one that asks for them, and their
    // instant steps take a frame each.
    static constexpr float kSlack = 3.5f * kFrame;
};

TEST_F(WindSeedTest, TheDarkWindBallLandsWhereTheWalkPicks)
{
    // Slot 0 lands around 720 and slot 1 around 240 when standing; walking left lands 140 short of
    // that and walking right 190 beyond it, e.g. 720 - 140 = 580 and 720 + 190 = 910.
    const struct {
        int slot;
        KZE_MWALK_TYPE walk;
        float landing;
    } cases[] = {{0, KZE_MWALK_LEFT, 580.0f}, {0, KZE_MWALK_STOP, 720.0f}, {0, KZE_MWALK_RIGHT, 910.0f},
                 {1, KZE_MWALK_LEFT, 100.0f}, {1, KZE_MWALK_STOP, 240.0f}, {1, KZE_MWALK_RIGHT, 430.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.landing);
        ASSERT_TRUE(open(11, c.slot));
        // State 2 begins the special; state 1 is the request that other tests see held back.
        own->specialState = 2;
        tickUntil(
            [&] {
                // Set on every frame until state 5, so the walk is in force whenever the landing
                // is picked.
                own->walkType = c.walk;
                return own->specialState == 5;
            },
            3.0f);
        ASSERT_EQ(own->specialState, 5);
        EXPECT_EQ(match->ballInPlay, 0) << "held out of sight until the third step";
        tickUntil([&] { return match->ballInPlay == 1; }, 1.0f);
        EXPECT_EQ(match->ballInPlay, 1);
        // The third step stops the ball as it arrives, up to a frame short.
        EXPECT_NEAR(match->ballSprite->getPositionX(), c.landing, 30.0f);
        if (c.slot == 0 && c.walk == KZE_MWALK_STOP) {
            // The picture is checked for one case only.
            EXPECT_GT(pixelsOf(m_pDirector, match->ballSprite, match->ballSprite->getPosition(),
                               "skills-darkwind-ball-lands.png"),
                      20);
        }
    }
}

TEST_F(WindSeedTest, TheDarkWindBallKnocksDownAndAGuardBouncesItFirst)
{
    for (bool guarding : {false, true}) {
        SCOPED_TRACE(guarding);
        ASSERT_TRUE(open(11, 0));
        // State 5 is the stage the hit runs from, as reached in the walk test above.
        own->specialState = 5;
        opponent->justGuardWindow = guarding;
        // Velocity is zeroed so that any upward y afterwards can only come from the guard bounce.
        match->ballBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        force->ExecuteSpecialHit(false);
        EXPECT_EQ(own->specialState, 0);
        EXPECT_GT(opponent->stunTimer, 3.0f) << "knocked down either way";
        EXPECT_EQ(match->ballBody->GetLinearVelocity().y > 0.0f, guarding) << "a guard bounces the ball";
    }
}

TEST_F(WindSeedTest, WhileTheFloorGuardStandsTheGaugeStaysAtThirtyAndNoSpecialStarts)
{
    ASSERT_TRUE(open(14, 0));
    // flags[0] is the floor guard being up, as the later tests check.
    force->flags[0] = true;
    // While the guard stands, boost 70 is brought down to 30 within three ticks.
    own->boost = 70.0f;
    own->specialState = 1;
    tick(3);
    EXPECT_EQ(own->boost, 30.0f);
    EXPECT_EQ(own->specialState, 1) << "the request starts nothing";
    // Lowering the guard lets the pending request move past 1 in a single tick.
    force->flags[0] = false;
    tick();
    EXPECT_GE(own->specialState, 2);
}

TEST_F(WindSeedTest, TheFloorGuardZoomsInPlantsAndGivesTheViewBack)
{
    const struct {
        int slot;
        float homeOffset;
        float second;
        int mode;
    } cases[] = {{0, 0.0f, 0.37f, 0}, {0, 69.0f, 0.37f, 0}, {1, 70.0f, 0.67f, 0}, {0, 0.0f, 0.37f, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.homeOffset);
        ASSERT_TRUE(open(14, c.slot));
        // The game mode is shared state, so it is put back to 0 at the end of each case.
        m_pGameInfo->m_nGameMode = c.mode;
        own->setPositionX(own->startPosition.x + c.homeOffset);
        m_recorder.clear();
        own->specialState = 2;
        tick();
        // Counted by hand, as in the throw tests, so started is the frame the special began.
        ++m_frames;
        const int started = m_frames - 1;
        ASSERT_TRUE(force->flags[0]) << "the guard is up";
        EXPECT_FALSE(match->leftPadSprites[0]->isVisible());
        EXPECT_FALSE(match->jumpButtonSprites[0]->isVisible());
        tick(13);
        // Mid-zoom the scale sits near 2.02, then settles at exactly 2 four ticks later.
        EXPECT_NEAR(match->getScaleX(), 2.02f, 0.02f);
        tick(4);
        EXPECT_FLOAT_EQ(match->getScaleX(), 2.0f);
        // At scale 2, slot 1's half is brought into view by moving the layer 960 to the left.
        EXPECT_FLOAT_EQ(match->getPositionX(), c.slot == 0 ? 0.0f : -960.0f) << "the fighter's half fills the view";
        if (c.slot == 1) {
            // The closing note's picture of the zoomed court.
            drawBox(m_pDirector, own->getPosition(), "skills-seed-floor-guard-zoom.png");
        }
        // Accounts for the 17 ticks above, which were not counted.
        m_frames += 17;
        tickUntil([&] { return played("C14_SpecialSeedThrow.mp3"); }, 2.0f);
        // Step 2's sound comes 0.5 s after the case's time.
        EXPECT_NEAR(since(started), c.second + 0.5f, kSlack) << "step 2 follows once home";
        tickUntil([&] { return own->specialState == 0; }, 6.0f);
        // The special ends 4 s after step 2's sound.
        EXPECT_NEAR(since(started), c.second + 4.5f, kSlack);
        EXPECT_EQ(match->ballInPlay, 1) << "the ball falls back into play";
        // Eight more ticks let the zoom return to scale 1 at x 0.
        tick(8);
        EXPECT_FLOAT_EQ(match->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(match->getPositionX(), 0.0f);
        EXPECT_EQ(match->leftPadSprites[0]->isVisible(), c.mode != 5) << "arena mode keeps its pads hidden";
        EXPECT_TRUE(match->jumpButtonSprites[0]->isVisible());
        EXPECT_TRUE(force->flags[0]) << "the guard stands after the special";
        EXPECT_TRUE(force->effectSprites[3]->isVisible()) << "its glow pulses";
        m_pGameInfo->m_nGameMode = 0;
    }
}

TEST_F(WindSeedTest, TheFloorGuardKicksTheBallUpAndStrikesTheOpponent)
{
    ASSERT_TRUE(open(14, 0));
    own->specialState = 2;
    tickUntil([&] { return own->specialState == 0; }, 6.0f);
    ASSERT_TRUE(force->flags[0]);
    // A sideways and downward velocity is set first, to show that the hit replaces it: x comes out
    // 0.
    match->ballBody->SetLinearVelocity(b2Vec2(3.0f, -4.0f));
    m_recorder.clear();
    force->ExecuteSpecialHit(true);
    ++m_frames;
    const int fired = m_frames;
    const b2Vec2 velocity = match->ballBody->GetLinearVelocity();
    EXPECT_FLOAT_EQ(velocity.x, 0.0f);
    // The upward speed equals 178 divided by the ball's mass, so the upward momentum is 178
    // whatever the mass.
    EXPECT_NEAR(velocity.y, 178.0f / match->ballBody->GetMass(), 1e-3f);
    tick(8);
    m_frames += 8;
    EXPECT_TRUE(played("CF_6PowerSpikeBurst.mp3"));
    gx::GXSprite* burst = force->effectSprites[0];
    EXPECT_GT(pixelsAtNight(m_pDirector, burst, burst->getPosition() + gx::GXPoint(0.0f, 130.0f),
                            "skills-seed-floor-guard-fires.png"),
              20);
    tickUntil(
        [&] {
            // The opponent is pinned on the ground at 700 each frame, so the strike has a fixed
            // target.
            skillprobe::holdOnGround(opponent, 700.0f);
            return opponent->stunTimer > 0.0f;
        },
        2.0f);
    // The strike lands 0.95 s after the hit.
    EXPECT_NEAR(since(fired), 0.95f, kSlack) << "the strike lands";
    EXPECT_FALSE(force->flags[0]) << "the guard is down";
}

TEST_F(WindSeedTest, InPlayTheFirstFloorTouchInTheGuardsHalfScoresNothingAndFiresOnce)
{
    ASSERT_TRUE(open(14, 0));
    own->specialState = 2;
    tickUntil([&] { return own->specialState == 0; }, 6.0f);
    ASSERT_TRUE(force->flags[0]);
    standStill(own);
    own->setPositionX(60.0f);
    // The opponent's score before the floor touch, which must not change.
    const int lost = m_pGameInfo->m_nScore[1];
    // The ball is dropped from rest at (300, 300).
    putBallInPlay(match, gx::GXPoint(300.0f, 300.0f), b2Vec2(0.0f, 0.0f));
    m_recorder.clear();
    // flags[1] marks that the guard has fired.
    tickUntil([&] { return force->flags[1]; }, 3.0f);
    ASSERT_TRUE(force->flags[1]) << "the floor touch fired the guard";
    tick();
    EXPECT_GT(match->ballBody->GetLinearVelocity().y, 0.0f) << "kicked back up";
    EXPECT_EQ(m_pGameInfo->m_nScore[1], lost) << "no point";
    tickUntil([&] { return !force->flags[0]; }, 2.0f);
    EXPECT_FALSE(force->flags[0]) << "the strike lowers the guard";
    // Counts the recorded plays of the burst sound since the clear, so a second firing would make
    // it 2.
    const auto bursts = [&] {
        const auto effects = m_recorder.effects();
        return std::count(effects.begin(), effects.end(), std::string("CF_6PowerSpikeBurst.mp3"));
    };
    EXPECT_EQ(bursts(), 1) << "a second touch does not fire it";
}

TEST_F(WindSeedTest, SeedsRollAtTheGroundAndDamageTheirVictim)
{
    ASSERT_TRUE(open(14, 0));
    // Requests a seed throw; 20 ticks later the seed rolls at y 65.
    own->skillState = 1;
    tick(20);
    gx::GXSprite* seed = force->skillObjects[0];
    EXPECT_FLOAT_EQ(seed->getPositionY(), 65.0f);
    // Runs the collision directly with true, i.e. the seed hitting its victim.
    force->ExecuteSkillCollision(seed, true);
    EXPECT_GT(opponent->stunTimer, 0.0f);
    EXPECT_TRUE(skillprobe::anyVisible(match->customEffects[9]));
    EXPECT_FALSE(seed->isVisible());
}

}  // namespace
