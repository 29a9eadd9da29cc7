/*
 * Checks how a match opens and ends: the opening timeline, where and which way the serve goes, the
 * landing forecast, pausing and resuming, and the finish. The PlayTest fixture starts the match,
 * and its framesUntil counts the frames until a condition holds, capped by its second argument.
 * Timings are turned into seconds at 60 frames a second. Several tests change the director's
 * scheduler time scale and check what the layer sets it to.
 */
#include <box2d/box2d.h>

#include <cmath>

#include "engine/GXScheduler.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/match/Ready.h"
#include "game/screens/KZFinishLayer.h"
#include "game/screens/KZPauseLayer.h"
#include "tests/game/match/PlayFixture.h"

namespace {

// Fixture adding a child counter and a start helper that plays until the first serve is live.
class KZPlayLayerStartTest : public PlayTest {
protected:
    // Counts the node's direct children whose dynamic type is T or derives from it; grandchildren
    // are not counted.
    template <typename T>
    static int countChildren(gx::GXNode* node)
    {
        int count = 0;
        for (gx::GXObject* child : *node->getChildren()) {
            count += dynamic_cast<T*>(child) ? 1 : 0;
        }
        return count;
    }
    // Plays on until the first serve is in the air.
    KZPlayLayer* startAndServe()
    {
        KZPlayLayer* match = startMatch();
        // Stops as soon as ballInPlay turns 1, with 8 as the wait cap, and returns the layer
        // either way.
        framesUntil([match] { return match->ballInPlay == 1; }, 8);
        return match;
    }
};

TEST_F(KZPlayLayerStartTest, TheOpeningKeepsItsTimesInArcadeAndSurvival)
{
    // go and play are cumulative seconds from the StartMatch frame; mode 1's opening runs one
    // second longer than mode 0's.
    struct Case {
        int mode;
        float go, play;
    };
    for (const Case& c : {Case{0, 1.4f, 2.6f}, Case{1, 2.4f, 3.6f}}) {
        SCOPED_TRACE(c.mode);
        // The game mode must be set before startMatch, because the layer reads it when the round
        // is set up.
        m_pGameInfo->m_nGameMode = c.mode;
        KZPlayLayer* match = startMatch();
        ASSERT_NE(match, nullptr);
        // StartMatch puts the ball off screen while it sets the round up.
        const int start = framesUntil([match] { return match->ballSprite->getPositionX() == 1440; }, 2);
        EXPECT_NEAR(start / 60.0f, 1.0f, 4.0f / 60) << "StartMatch 1.0 s after init";
        // The clock is cleared so that its later reset to 90 can be seen.
        m_pGameInfo->m_fRemainTime = 0;
        // Banner 1 shows about 0.3 s (18 frames) after StartMatch.
        const int banner = framesUntil([match] { return match->ready->bannerSprites[1]->isVisible(); }, 3);
        EXPECT_NEAR(banner / 60.0f, 0.3f, 1.5f / 60);
        // Each wait counts from the end of the previous one, so banner plus the frames until the
        // clock reads 90 gives the time since StartMatch. For example, 84 frames is 1.4 s in mode
        // 0.
        const int go = banner + framesUntil([this] { return m_pGameInfo->m_fRemainTime == 90.0f; }, 4);
        EXPECT_NEAR(go / 60.0f, c.go, 1.5f / 60);
        // m_bGoShown turns true at 2.6 s in mode 0 and 3.6 s in mode 1.
        const int play = go + framesUntil([this] { return m_pGameInfo->m_bGoShown; }, 4);
        EXPECT_NEAR(play / 60.0f, c.play, 1.5f / 60);
        // The serve is timed from the play frame, not from StartMatch: 1.2 s is 72 frames, with 4
        // frames of slack.
        const int serve = framesUntil([match] { return match->ballInPlay == 1; }, 4);
        EXPECT_NEAR(serve / 60.0f, 1.2f, 4.0f / 60) << "the serve releases 1.2 s after play starts";
        // m_bPlaying being true only once the ball is live shows the clock starts with the serve.
        EXPECT_TRUE(m_pGameInfo->m_bPlaying) << "the clock runs from the serve";
    }
}

TEST_F(KZPlayLayerStartTest, TheFirstServeDropsAtTheCentreTowardTheWeakerFighter)
{
    struct Case {
        short slot0Stat, slot1Stat;
        bool towardLeft;
    };
    // The serve heads to the side with the lower totalStat; on a tie (25 to 25) it goes left.
    for (const Case& c : {Case{30, 20, false}, Case{20, 30, true}, Case{25, 25, true}}) {
        SCOPED_TRACE(testing::Message() << c.slot0Stat << " against " << c.slot1Stat);
        KZPlayLayer* match = startMatch();
        // The stats are set after the start but before the ball appears, so the serve reads these
        // values.
        match->monsters[0]->totalStat = c.slot0Stat;
        match->monsters[1]->totalStat = c.slot1Stat;
        const float height = match->ballSprite->getContentSize().height;
        // The ball counts as shown once its opacity rises above 0.
        framesUntil([match] { return match->ballSprite->getOpacity() > 0; }, 8);
        EXPECT_FLOAT_EQ(match->ballSprite->getPositionX(), 480);
        // It hangs at the centre line, its height plus 20 px below the top edge, give or take 2
        // px.
        EXPECT_NEAR(match->ballSprite->getPositionY(), 640 - height - 20, 2);
        framesUntil([match] { return match->ballInPlay == 1; }, 3);
        // A negative x velocity means toward the left fighter; y is always upward.
        EXPECT_EQ(match->ballBody->GetLinearVelocity().x < 0, c.towardLeft);
        EXPECT_GT(match->ballBody->GetLinearVelocity().y, 0);
    }
}

TEST_F(KZPlayLayerStartTest, LaterServesFallStraightOntoTheFighterWhereTheBallCameDown)
{
    struct Case {
        bool landedRight;
        float fighterX;
        float expectedX;
    };
    // One live serve first, so that each case starts from a match in progress.
    KZPlayLayer* match = startAndServe();
    const float rightStart = match->monsters[1]->startPosition.x;
    const float leftStart = match->monsters[0]->startPosition.x;
    // In range, the ball appears 17 px from the server toward the centre (700 gives 683, 200 gives
    // 217). A fighter off the court (1200 or -40) puts the ball 17 px toward the centre from that
    // side's start x.
    const Case cases[] = {
        {true, 700, 683},
        {false, 200, 217},
        {true, 1200, rightStart > 480 ? rightStart - 17 : rightStart + 17},
        {false, -40, leftStart > 480 ? leftStart - 17 : leftStart + 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fighterX);
        // A non-zero score makes ServeBall take the later-serve path and not the centre drop.
        m_pGameInfo->m_nScore[0] = 1;
        // The side where the ball came down chooses the server: right means monsters[1].
        match->ballLandedRight = c.landedRight;
        KZMonster* server = match->monsters[c.landedRight ? 1 : 0];
        server->setPosition(gx::GXPoint(c.fighterX, server->getPositionY()));
        // The ball must be out of play before ServeBall places it.
        match->ballInPlay = 0;
        match->ServeBall();
        EXPECT_FLOAT_EQ(match->ballSprite->getPositionX(), c.expectedX);
        match->ReleaseServeBall();
        EXPECT_EQ(match->ballBody->GetLinearVelocity().x, 0) << "it falls straight down";
        // Ends the serve actions so that they do not move the ball during the next case.
        match->ballSprite->stopAllActions();
    }
}

TEST_F(KZPlayLayerStartTest, ThePredictionMatchesTheFlightAndLeavesTheSecondWorldAtRest)
{
    KZPlayLayer* match = startMatch();
    // The ball is launched from (700, 420) at (3, 8) metres a second, at 32 px a metre.
    const gx::GXPoint from(700, 420);
    const b2Vec2 velocity(3, 8);
    putBallInPlay(match, from, velocity);
    match->ResetWorldBodies();
    // The prediction world is put back to gravity (0, 5) once the forecast ends.
    EXPECT_EQ(match->predictionWorld->GetGravity(), b2Vec2(0, 5));

    // The same flight, stepped here on a world of the ball alone.
    b2World air(b2Vec2(0, -33));
    // A reference ball on a world of its own, with gravity -33, radius 1.3125 m (42 px) and
    // density 1.2, stepped at 1/60 s with 4 velocity and 4 position iterations.
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(from.x / 32, from.y / 32);
    b2Body* ball = air.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 1.3125f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.2f;
    ball->CreateFixture(&fixture);
    ball->SetLinearVelocity(velocity);
    // The landing line is 75 px plus half the right fighter's height.
    const float landingHeight = 75 + match->monsters[1]->getContentSize().height / 2;
    gx::GXPoint apex(0, 0);
    int apexFrame = 0;
    int landingFrame = -1;
    gx::GXPoint landing;
    float previous = from.y;
    // Up to 180 steps (3 s), ending at the first landing.
    for (int i = 0; i < 180 && landingFrame < 0; ++i) {
        air.Step(1.0f / 60, 4, 4);
        const gx::GXPoint at(ball->GetPosition().x * 32, ball->GetPosition().y * 32);
        // Ties go to the later frame, so the apex frame is the last one at the greatest height.
        if (at.y >= apex.y) {
            apex = at;
            apexFrame = i;
        }
        // Landing is the first frame that is descending and at or below the line, so a climb
        // through the line does not count.
        if (at.y <= landingHeight && at.y < previous) {
            landing = at;
            landingFrame = i;
        }
        previous = at.y;
    }
    // The forecast must match the reference within 1 px and 1 frame.
    const KZBallForecast& forecast = match->ballForecast;
    EXPECT_NEAR(forecast.predictedLanding.x, landing.x, 1);
    EXPECT_NEAR(forecast.predictedLanding.y, landing.y, 1);
    EXPECT_NEAR(forecast.predictedLandingTime * 60, landingFrame, 1);
    EXPECT_NEAR(forecast.predictedApex.y, apex.y, 1);
    EXPECT_NEAR(forecast.apexCountdown * 60, apexFrame, 1);

    // Online the forecast is skipped: the (-5, -5) sentinel survives network 1 and is overwritten
    // with network 0.
    for (int network : {1, 0}) {
        m_pGameInfo->m_nNetworkGame = network;
        match->ballForecast.predictedLanding = gx::GXPoint(-5, -5);
        match->ResetWorldBodies();
        EXPECT_EQ(match->ballForecast.predictedLanding.x == -5, network == 1) << "nothing is predicted online";
    }
}

TEST_F(KZPlayLayerStartTest, TwoPressesOpenOnePauseLayerAndResumeWaitsForACountdownWhileTheBallIsLive)
{
    for (bool ballDead : {false, true}) {
        SCOPED_TRACE(ballDead ? "ball dead" : "ball live");
        KZPlayLayer* match = startAndServe();
        // A slow-motion scale of 0.2 set before pausing, to check that resume restores it.
        m_pDirector->getScheduler()->setTimeScale(0.2f);
        // Two presses make one pause layer and count one pause, so the second press is ignored.
        match->PauseButtonPressed(nullptr);
        match->PauseButtonPressed(nullptr);
        EXPECT_EQ(countChildren<KZPauseLayer>(match), 1);
        EXPECT_EQ(match->pauseCount, 1);
        // While paused the scale reads 1.
        EXPECT_EQ(m_pDirector->getScheduler()->getTimeScale(), 1.0f);
        const gx::GXPoint ballAt = match->ballSprite->getPosition();
        // 30 frames pass with no change in the ball's height.
        tick(30);
        EXPECT_EQ(match->ballSprite->getPosition().y, ballAt.y) << "the match stands while paused";
        // The rally-over flag decides whether resume counts down first.
        m_pGameInfo->m_bRallyOver = ballDead;
        KZPauseLayer* pause = nullptr;
        // Takes the first child that is a pause layer.
        for (gx::GXObject* child : *match->getChildren()) {
            pause = pause ? pause : dynamic_cast<KZPauseLayer*>(child);
        }
        ASSERT_NE(pause, nullptr);
        pause->MenuCallback(pause->resumeItem);
        // 13 frames let the pause layer go away.
        tick(13);
        EXPECT_EQ(m_pDirector->getScheduler()->getTimeScale(), 0.2f) << "the old speed comes back";
        EXPECT_EQ(countChildren<KZPauseLayer>(match), 0);
        EXPECT_FALSE(match->pauseShown);
        // The countdown sprite shows, and touch stays off, only for a live ball; a dead ball
        // resumes at once.
        EXPECT_EQ(match->startSprites[0]->isVisible(), !ballDead) << "the countdown runs only for a live ball";
        EXPECT_EQ(match->isTouchEnabled(), ballDead) << "a live ball waits for the countdown";
        // 600 frames (10 s) is enough for any countdown to end and turn touch back on.
        tick(600);
        EXPECT_TRUE(match->isTouchEnabled()) << "the countdown ends by resuming";
        // The scale is put back to 1 before the next case.
        m_pDirector->getScheduler()->setTimeScale(1.0f);
    }
}

TEST_F(KZPlayLayerStartTest, BeatingTheArcadeBossPlaysItsEndingAndOtherFinishesSlowDown)
{
    struct Case {
        short opponent;
        int own, other;
        float timeScale;
        float resultAfter;
    };
    // Only a 4:3 win over character 9 plays the ending at normal speed, and the result then shows
    // after 3 s. A loss to 9 and a win over 2 slow time to 0.2, and the result then shows after
    // 1.5 s (90 frames).
    for (const Case& c : {Case{9, 4, 3, 1.0f, 3.0f}, Case{9, 3, 4, 0.2f, 1.5f}, Case{2, 4, 3, 0.2f, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << "character " << c.opponent << " " << c.own << ":" << c.other);
        setMatch(0, c.opponent, 0);
        KZPlayLayer* match = startAndServe();
        m_pGameInfo->m_nScore[0] = c.own;
        m_pGameInfo->m_nScore[1] = c.other;
        // The finished flag is set before FinishGame, which runs the finish.
        match->finished = true;
        match->FinishGame();
        // The time scale is checked at once, before any frame passes.
        EXPECT_FLOAT_EQ(m_pDirector->getScheduler()->getTimeScale(), c.timeScale);
        // Frames until exactly one result layer is present.
        const int frames = framesUntil([match] { return countChildren<KZFinishLayer>(match) == 1; }, 5);
        EXPECT_NEAR(frames / 60.0f, c.resultAfter, 2.0f / 60) << "the result shows after the ending";
        // When the result shows, the scale is back to 1.
        EXPECT_EQ(m_pDirector->getScheduler()->getTimeScale(), 1.0f);
        // Only in the ending is the ball raised to about mid-screen (y 480, within 30 px).
        if (c.timeScale == 1.0f) {
            EXPECT_NEAR(match->ballSprite->getPositionY(), 480, 30) << "the ball floats up to the middle";
        }
    }
}

}  // namespace
