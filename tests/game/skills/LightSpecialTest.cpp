/*
 * Checks character 7's light special. It starts with the ball rising on a beam under a one-second
 * fire lock (specialSubState 2), with a LightBall and a beam sprite following it. Next comes
 * steering through SteerBallChar7, where auxTimer builds to 7 while the pad is held and falls back
 * after release, except against a wall. Then a progress bar that only the own fighter has blinks
 * and fires by itself at six seconds, sending one network message. Last come the outcomes of the
 * fired ball.
 */
#include <cmath>

#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/LightWing.h"
#include "game/skills/LightBall.h"
#include "tests/game/skills/SkillFixture.h"

namespace {

// Character 7 lifts the ball on a beam, lets the player steer it and fires it.
using LightSpecialTest = SkillTest;

TEST_F(LightSpecialTest, TheBallRisesOnTheBeamAndTheFireLockHoldsASecond)
{
    KZPlayLayer* match = playAgainstComputer(7, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    SpecialForce* force = match->specialForces[0];
    standStill(own);
    const float from = own->getPositionX();
    own->specialState = 2;
    tick();
    EXPECT_EQ(own->specialState, 3);
    EXPECT_EQ(own->specialSubState, 2) << "no fire in the first second";
    EXPECT_TRUE(played("CF_7WingOpen.mp3"));
    // With ballInPlay at 0 the match no longer drives the ball, so the special moves it by its
    // sprite.
    EXPECT_EQ(match->ballInPlay, 0) << "the ball's body follows the sprite";
    const int started = m_frames;
    // The lock lifts after about one second, with the ball 50 ahead of where the fighter stood and
    // at height 530.
    tickUntil([&] { return own->specialSubState == 0; }, 2.0f);
    EXPECT_NEAR(since(started), 1.0f, 2.5f * kFrame);
    EXPECT_NEAR(match->ballSprite->getPositionX(), from + 50.0f, 1.0f);
    EXPECT_NEAR(match->ballSprite->getPositionY(), 530.0f, 1.5f);
    // auxNode2 is the light, which rides the ball one tick later.
    auto* light = static_cast<LightBall*>(force->auxNode2);
    EXPECT_TRUE(light->bodySprite->isVisible());
    tick();
    EXPECT_NEAR(light->getPositionX(), match->ballSprite->getPositionX(), 0.5f) << "the light rides the ball";
    // LightChar7(2) is the beam. A positive vertical scale means it is stretched toward the ball.
    gx::GXSprite* beam = force->LightChar7(2);
    ASSERT_NE(beam, nullptr);
    EXPECT_TRUE(beam->isVisible());
    EXPECT_GT(beam->getScaleY(), 0.0f) << "the beam reaches from the head to the ball";
}

TEST_F(LightSpecialTest, HeldTheBallDriftsFasterReleasedItSlowsAndStopsNearTheWalls)
{
    KZPlayLayer* match = playAgainstComputer(7, 2);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    SpecialForce* force = match->specialForces[0];
    // With its actions stopped and x set to 480, the ball is far from either wall and nothing else
    // moves it.
    match->ballSprite->stopAllActions();
    match->ballSprite->setPositionX(480.0f);
    own->padState = 1;
    // With pad state 1 held, auxTimer rises by one per call up to 7: 1, 2, ... 7 on calls one to
    // seven, then 7 on calls eight and nine.
    for (int frame = 1; frame <= 9; ++frame) {
        force->SteerBallChar7();
        EXPECT_FLOAT_EQ(force->auxTimer, std::min(frame, 7)) << frame;
    }
    // After pad state 2, one call takes the timer from 7 to 6.7. It keeps falling until it reaches
    // 0.7 or lower, and one more call sets it to exactly 0.
    own->padState = 2;
    force->SteerBallChar7();
    EXPECT_NEAR(force->auxTimer, 6.7f, 1e-4f);
    for (int frame = 0; frame < 20 && force->auxTimer > 0.7f; ++frame) {
        force->SteerBallChar7();
    }
    force->SteerBallChar7();
    EXPECT_EQ(force->auxTimer, 0.0f) << "it snaps to rest at 0.6";
    const struct {
        float x;
        int pad;
    } walls[] = {{150.0f, 0}, {810.0f, 1}};
    for (const auto& wall : walls) {
        match->ballSprite->setPositionX(wall.x);
        own->padState = wall.pad;
        force->auxTimer = 0.0f;
        force->SteerBallChar7();
        EXPECT_EQ(force->auxTimer, 0.0f) << "no steering into the wall at " << wall.x;
    }
}

TEST_F(LightSpecialTest, WithoutASwipeTheBarBlinksAndFiresAtSixSecondsTellingThePeerOnce)
{
    KZPlayLayer* match = playAgainstComputer(7, 7);
    ASSERT_NE(match, nullptr);
    KZMonster* own = match->monsters[0];
    SpecialForce* force = match->specialForces[0];
    // Both fighters are character 7, yet only slot 0 gets a bar.
    EXPECT_EQ(match->specialForces[1]->ProgressBarChar7(), nullptr) << "only the own fighter has the bar";
    gx::GXProgressTimer* bar = force->ProgressBarChar7();
    ASSERT_NE(bar, nullptr);
    standStill(own);
    own->specialState = 2;
    tick();
    const int started = m_frames;
    int blinks = 0;
    bool shown = true;
    // A blink is counted each time the bar goes from shown to hidden, until 5.9 s.
    tickUntil(
        [&] {
            if (shown && !bar->isVisible()) {
                ++blinks;
            }
            shown = bar->isVisible();
            return since(started) >= 5.9f;
        },
        7.0f);
    EXPECT_EQ(own->specialState, 3) << "not fired yet";
    gx::test::GXLogCapture log;
    // The network flag is on only around the firing, so the log can hold just this one event 31
    // line. The three extra ticks show that it is not sent again.
    m_pGameInfo->m_nNetworkGame = 1;
    tickUntil([&] { return own->specialState == 5; }, 0.3f);
    tick(3);
    m_pGameInfo->m_nNetworkGame = 0;
    EXPECT_NEAR(since(started), 6.0f, 3.0f * kFrame);
    EXPECT_EQ(
        std::count(log.lines().begin(), log.lines().end(), std::string("No transport carries match event 31 yet")), 1);
    EXPECT_GE(blinks, 6) << "the bar blinks in its last two seconds";
    EXPECT_LE(blinks, 7);
    EXPECT_TRUE(played("CF_7ArrowFire.mp3"));
    // Within half a second of firing the match drives the ball again. After 90 more frames the
    // wings' halo and the beam are hidden.
    tickUntil([&] { return match->ballInPlay == 1; }, 0.5f);
    EXPECT_EQ(match->ballInPlay, 1) << "the lift ends and the match drives the ball";
    auto* wing = static_cast<LightWing*>(force->auxNode1);
    tick(90);
    EXPECT_FALSE(wing->halo->isVisible()) << "the wings fold away";
    EXPECT_FALSE(force->LightChar7(2)->isVisible()) << "the beam is gone";
}

TEST_F(LightSpecialTest, TheFiredBallStunsGuardedItIsJustGuardedLandedItHurtsNobody)
{
    const struct {
        bool onCourt;
        bool guard;
        bool stunned;
    } cases[] = {{false, false, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onCourt ? "landed" : (c.guard ? "guarded" : "hit"));
        KZPlayLayer* match = playAgainstComputer(7, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* opponent = match->monsters[1];
        SpecialForce* force = match->specialForces[0];
        standStill(opponent);
        opponent->justGuardWindow = c.guard;
        match->monsters[0]->specialState = 5;
        m_recorder.clear();
        force->ExecuteSpecialHit(c.onCourt);
        EXPECT_EQ(match->monsters[0]->specialState, 0);
        EXPECT_TRUE(played("CS_BoomAirLight.mp3"));
        EXPECT_EQ(opponent->stunTimer > 2.9f, c.stunned);
        EXPECT_EQ(played("CS_JustGuard.mp3"), c.guard);
        EXPECT_EQ(force->auxTimer, 0.0f);
    }
}

}  // namespace
