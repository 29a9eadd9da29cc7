/*
 * Tests the specials of characters 4 and 5 through FireEarthSpecial, a SkillDuel that starts a
 * special with a chosen seed and steps it through its states. start opens the match for a slot,
 * sets the seed and specialState 2, ticks one counted frame and requires state 3; toSecondStep
 * then ticks until state 4 and records startFrame, from which since() times the later move to
 * state 5. The tests check where the ten fireballs or three columns stand on the opposing half,
 * when the seeded one strikes, what ExecuteSpecialHit does for guarded, unguarded and court hits,
 * the stage flicker, and how out-of-range seeds are logged and replaced.
 */
#include "engine/actions/GXColorSteps.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/skills/SkillFixture.h"
#include "tests/game/skills/SkillProbes.h"

namespace {

using skillprobe::at;

// A special of one character started for the fighter of a slot, its
// opponent held out of the way.
class FireEarthSpecial : public SkillDuel {
protected:
    // open is given no opponent character, so the fighter plays its own character.
    bool start(short character, int slot, short seed)
    {
        if (!open(character, slot)) {
            return false;
        }
        own->specialAttackSeed = seed;
        own->specialState = 2;
        // Clearing first leaves only the special's own sounds for later checks.
        m_recorder.clear();
        tick();
        // tick() alone does not advance m_frames, so the count is kept here to keep since() in
        // step.
        ++m_frames;
        // False unless the special reached state 3 within that single tick.
        return own->specialState == 3;
    }

    // Ticks to the start of step 2 and gives back the time it took.
    float toSecondStep()
    {
        const int mark = m_frames;
        // Four seconds is the limit; if state 4 never comes, the returned time is simply the whole
        // wait.
        tickUntil([&] { return own->specialState >= 4; }, 4.0f);
        startFrame = m_frames;
        return since(mark);
    }
};

TEST_F(FireEarthSpecial, TheFireRainFallsOnTheOpposingHalfAndTheSeedsFireballCarriesTheBall)
{
    // Both slots, so the fireballs must land on the opposite half whichever side casts.
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(start(4, slot, 5));
        EXPECT_NEAR(toSecondStep(), 1.25f, 2.5f * kFrame) << "step 2 follows the warp";
        const float halfBall = match->ballSprite->getContentSize().width / 2.0f;
        // The opposing half spans x 480 to 960 for slot 0 and 0 to 480 for slot 1.
        const float low = slot == 0 ? 480.0f : 0.0f;
        for (int k = 0; k < 10; ++k) {
            SCOPED_TRACE(k);
            const float x = force->skillSprites[k]->getPositionX();
            // Each fireball keeps half a ball away from its half's edges: with a ball 40 wide,
            // slot 0's must lie between 500 and 940.
            EXPECT_GE(x, low + halfBall);
            EXPECT_LE(x, low + 480.0f - halfBall);
        }
        tickUntil([&] { return own->specialState == 5; }, 2.0f);
        // Seed 5 picks fireball index 5, which falls 0.12 × 5 = 0.6 s after the second step
        // begins.
        EXPECT_NEAR(since(startFrame), 0.12f * 5, 2.5f * kFrame) << "the sixth fireball carries the ball";
        tick(12);
        if (slot == 0) {
            gx::GXSprite* impact = force->skillSprites[4];
            // Sampled 30 above the fifth impact on a dark backdrop, where added light would be
            // lost on a white court.
            EXPECT_GT(pixelsAtNight(m_pDirector, impact, impact->getPosition() + gx::GXPoint(0.0f, 30.0f),
                                    "skills-fire-rain.png"),
                      20)
                << "the rain is seen landing";
        }
    }
}

TEST_F(FireEarthSpecial, ALandingCancelsOnlyTheFireballsStillWaiting)
{
    ASSERT_TRUE(start(4, 0, 5));
    toSecondStep();
    tickUntil([&] { return own->specialState == 5; }, 2.0f);
    // Two frames into state 5, while later fireballs are still waiting.
    tick(2);
    standStill(opponent);
    // No guard window, so the hit must stun.
    opponent->justGuardWindow = false;
    m_recorder.clear();
    force->ExecuteSpecialHit(false);
    EXPECT_EQ(own->specialState, 0);
    EXPECT_EQ(match->ballInPlay, 1);
    EXPECT_NEAR(opponent->stunTimer, 3.0f, 1e-4) << "the ball stuns";
    EXPECT_TRUE(skillprobe::anyVisible(match->customEffects[8]));
    EXPECT_TRUE(force->effectSprites[5]->isVisible()) << "the flying fireball finishes";
    EXPECT_TRUE(force->skillSprites[5]->isVisible()) << "with its impact";
    // Index 5 is the seeded carrier; every later fireball is cancelled.
    for (int k = 6; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(force->effectSprites[k]->isVisible());
        EXPECT_FALSE(force->skillSprites[k]->isVisible());
    }
    // 30 frames, half a second, lets the carrier land and boom.
    tick(30);
    EXPECT_TRUE(played("CS_BoomGround.mp3")) << "the flying one lands";
}

TEST_F(FireEarthSpecial, AJustGuardOrTheCourtTakesTheFireBallWithoutAStun)
{
    // In both runs the guard window stays open; the run not guarding instead sends the hit to the
    // court (argument true).
    for (bool guarding : {true, false}) {
        SCOPED_TRACE(guarding);
        ASSERT_TRUE(start(4, 0, 3));
        standStill(opponent);
        opponent->justGuardWindow = true;
        force->ExecuteSpecialHit(!guarding);
        EXPECT_EQ(opponent->stunTimer, 0.0f);
        EXPECT_FALSE(skillprobe::anyVisible(match->customEffects[8]));
        // Impacts on the court show in custom effect 11, never in effect 8.
        EXPECT_EQ(skillprobe::anyVisible(match->customEffects[11]), !guarding) << "the court shows its impact";
    }
}

TEST_F(FireEarthSpecial, ASeedOutsideTheCarriersIsBroughtIntoThemAndAWideBallStillFindsATarget)
{
    gx::test::GXLogCapture log;
    ASSERT_TRUE(start(4, 0, 42));
    // A 500-wide ball makes slot 0's bounds 480 + 250 = 730 and 960 − 250 = 710, an empty range,
    // so every fireball falls back to 730.
    match->ballSprite->setContentSize(gx::GXSize(500.0f, 500.0f));
    toSecondStep();
    EXPECT_TRUE(log.contains("Special seed 42 of character 4 is outside 3..9: 9 used"));
    for (int k = 0; k < 10; ++k) {
        EXPECT_FLOAT_EQ(force->skillSprites[k]->getPositionX(), 730.0f) << "one target is left";
    }
    tickUntil([&] { return own->specialState == 5; }, 2.0f);
    // Seed 9 strikes 0.12 × 9 = 1.08 s after the second step.
    EXPECT_NEAR(since(startFrame), 0.12f * 9, 2.5f * kFrame) << "the rally never hangs";
}

TEST_F(FireEarthSpecial, TheEarthColumnsStandOnTheOpposingHalfAndTheSeedsColumnStrikesTheBall)
{
    const struct {
        int slot;
        short seed;
        float columns[3];
        float strike;
    } cases[] = {{0, 0, {580.0f, 720.0f, 860.0f}, 1.3f},
                 {0, 1, {580.0f, 720.0f, 860.0f}, 1.6f},
                 {1, 2, {380.0f, 240.0f, 100.0f}, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        ASSERT_TRUE(start(5, c.slot, c.seed));
        toSecondStep();
        for (int j = 0; j < 3; ++j) {
            EXPECT_FLOAT_EQ(at(force->effectList, j + 1)->getPositionX(), c.columns[j]);
        }
        // For seed 2 on slot 1 the ball stands at the third column, x 100.
        EXPECT_FLOAT_EQ(match->ballSprite->getPositionX(), c.columns[c.seed]);
        tickUntil([&] { return own->specialState == 5; }, 2.0f);
        EXPECT_NEAR(since(startFrame), c.strike, 2.5f * kFrame);
        EXPECT_EQ(match->ballInPlay, 1) << "the ball is back in play";
        EXPECT_TRUE(played("CF_5PowerSpikeDown.mp3"));
        if (c.seed == 0) {
            tick();
            gx::GXSprite* column = at(force->effectList, 1);
            // Samples halfway down a column whose top is taken as 740.
            const float middle = 740.0f - column->getBoundingBox().size.height / 2.0f;
            EXPECT_GT(pixelsAtNight(m_pDirector, column, gx::GXPoint(column->getPositionX(), middle),
                                    "skills-earth-column.png"),
                      20)
                << "the column is seen";
        }
    }
}

TEST_F(FireEarthSpecial, TheEarthSpecialDarkensTheStageFourTimesHalfASecondIn)
{
    ASSERT_TRUE(start(5, 0, 0));
    const int mark = m_frames;
    ASSERT_NE(match->stageNodesA[0], nullptr);
    gx::GXRGBAProtocol* stage = gx::gxColorTarget(match->stageNodesA[0]);
    ASSERT_NE(stage, nullptr);
    int flickers = 0;
    float first = -1.0f;
    bool dark = false;
    tickUntil(
        [&] {
            // The stage counts as dark while its red channel is below 128; only each switch from
            // light to dark is counted.
            const bool now = stage->getColor().r < 128;
            if (now && !dark) {
                ++flickers;
                first = first < 0.0f ? since(mark) : first;
            }
            dark = now;
            return false;
        },
        2.0f);
    EXPECT_EQ(flickers, 4);
    // The first darkening is expected 0.55 s in, within three frames.
    EXPECT_NEAR(first, 0.5f + 0.05f, 3.0f * kFrame) << "half a second in, half way down to black";
}

TEST_F(FireEarthSpecial, TheEarthBallStunsUnlessGuardedAndBoomsEitherWay)
{
    for (bool guarding : {false, true}) {
        SCOPED_TRACE(guarding);
        ASSERT_TRUE(start(5, 0, 0));
        standStill(opponent);
        opponent->justGuardWindow = guarding;
        m_recorder.clear();
        force->ExecuteSpecialHit(false);
        EXPECT_EQ(own->specialState, 0);
        // A guard window cancels the stun, but the air boom and effect 8 still show.
        EXPECT_EQ(opponent->stunTimer > 0.0f, !guarding);
        EXPECT_TRUE(played("CS_BoomAir.mp3"));
        EXPECT_TRUE(skillprobe::anyVisible(match->customEffects[8]));
    }
    m_recorder.clear();
    // A court hit plays the ground boom instead and shows the first sprite of the second effect
    // list.
    force->ExecuteSpecialHit(true);
    EXPECT_TRUE(played("CS_BoomGround.mp3"));
    EXPECT_TRUE(at(force->effectList2, 0)->isVisible());
}

TEST_F(FireEarthSpecial, AnEarthSeedOutsideTheTableTakesTheFirstOrder)
{
    gx::test::GXLogCapture log;
    // Seed -3 is below the table's range 0..2 and is replaced by 0.
    ASSERT_TRUE(start(5, 0, -3));
    toSecondStep();
    EXPECT_TRUE(log.contains("Special seed -3 of character 5 is outside 0..2: 0 used"));
    tickUntil([&] { return own->specialState == 5; }, 2.0f);
    // With seed 0 used, the strike falls at the same 1.3 s as the seed-0 column case above.
    EXPECT_NEAR(since(startFrame), 1.3f, 2.5f * kFrame);
}

}  // namespace
