/*
 * Checks practice mode, game mode 3. Sub-mode 1 is a course of three cannons that show, are
 * chosen, aim and fire at the player. Sub-mode 2 is a flying carrier holding a target that bursts
 * into fourteen pieces when hit. The fixture starts the course with StartMatch unscheduled and all
 * actions stopped, so each test drives the steps itself through NextDefenceShooter, ChooseShooter,
 * AimShooter and the carrier and target calls. It then ticks frames to watch the scheduled
 * results.
 */
#include <cmath>
#include <string>

#include "engine/base_nodes/GXNode.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/AttackDummy.h"
#include "game/fighters/DefenceShooter.h"
#include "game/fighters/JippyGo.h"
#include "game/match/KZPlayLayer.h"
#include "tests/game/match/PlayFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

// Fixture that opens a practice course without its automatic start and advances it one scored step
// at a time.
class KZPracticeCourseTest : public PlayTest {
protected:
    // A course of the practice mode, held before its first step: the test
    // takes each step itself.
    KZPlayLayer* startCourse(int subMode)
    {
        // Offline, position 1, stage 0 and ball 0, with slot 0's monster info reset, so every
        // course starts the same way.
        m_pGameInfo->m_nGameMode = 3;
        m_pGameInfo->m_nSubMode = subMode;
        m_pGameInfo->m_nNetworkGame = 0;
        m_pGameInfo->m_nPosition = 1;
        m_pGameInfo->m_nBackground = 0;
        m_pGameInfo->m_nBallIndex = 0;
        m_pGameInfo->m_aMonsterInfo[0].ResetMonsterInfo(0);
        KZPlayLayer* match = startMatch();
        if (match) {
            // With StartMatch unscheduled and actions stopped, no automatic step runs; m_bGoShown
            // tells the layer that play has begun.
            match->unschedule(static_cast<gx::GXScheduleSelector>(&KZPlayLayer::StartMatch));
            match->stopAllActions();
            m_pGameInfo->m_bGoShown = true;
        }
        return match;
    }
    // Sets the player's score, marks a step as pending, and runs NextDefenceShooter, which clears
    // the pending flag.
    void step(KZPlayLayer* match, int score)
    {
        m_pGameInfo->m_nScore[0] = score;
        match->shooterStepPending = true;
        match->NextDefenceShooter();
    }
    static float length(b2Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
};

}  // namespace

// In sub-mode 1 all three cannons exist but are hidden, with a transparent wheel, at z 9.
TEST_F(KZPracticeCourseTest, TheCannonsStandHiddenOnFloorWallAndCeiling)
{
    KZPlayLayer* match = startCourse(1);
    ASSERT_NE(match, nullptr);
    DefenceShooter* const* s = match->defenceShooters;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(s[i], nullptr);
        EXPECT_FALSE(s[i]->m_bShown);
        EXPECT_EQ(s[i]->m_pWheelSprite->getOpacity(), 0);
        EXPECT_EQ(s[i]->getZOrder(), 9);
    }
    // Cannon height, used to keep each one flush against its surface.
    const float h = s[0]->getContentSize().height;
    // The floor cannon stands at x 660 with its centre half its height above the 65 px floor line.
    EXPECT_TRUE(s[0]->getPosition().equals(gx::GXPoint(660, 65 + h / 2)));
    // The wall cannon is rotated -90 degrees against the right edge at y 395.
    EXPECT_TRUE(s[1]->getPosition().equals(gx::GXPoint(960 - h / 2, 395)));
    EXPECT_FLOAT_EQ(s[1]->getRotation(), -90.0f);
    // The ceiling cannon is flipped upside down (scale y -1) against the top edge.
    EXPECT_TRUE(s[2]->getPosition().equals(gx::GXPoint(660, 640 - h / 2)));
    EXPECT_FLOAT_EQ(s[2]->getScaleY(), -1.0f);
    ASSERT_NE(match->practiceNode, nullptr);
    EXPECT_FALSE(match->practiceNode->isVisible());
}

// One cannon at 0, a second from 10, the third from 20; each is chosen a
// second after it shows, rolls, aims and fires, and the ball then follows
// its body.
TEST_F(KZPracticeCourseTest, ACannonShowsAndIsChosenASecondLaterThenFires)
{
    KZPlayLayer* match = startCourse(1);
    ASSERT_NE(match, nullptr);
    // A score of 0, 10 or 20 gives index 0, 1 or 2: each ten points brings in one more cannon, and
    // earlier ones stay shown.
    for (const int score : {0, 10, 20}) {
        const int index = score / 10;
        step(match, score);
        EXPECT_FALSE(match->shooterStepPending);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(match->defenceShooters[i]->m_bShown, i <= index) << "score " << score << ", cannon " << i;
        }
        // After 59 frames it is not yet armed; at 61 frames, just over one second, it is.
        tick(59);
        EXPECT_FALSE(match->defenceShooters[index]->m_bArmed) << score;
        tick(2);
        EXPECT_TRUE(match->defenceShooters[index]->m_bArmed) << score;
        EXPECT_EQ(match->followFlag, 0);
        // followFlag turning 1 marks the shot: the ball then follows its physics body.
        const int fired = framesUntil([&] { return match->followFlag == 1; }, 3.0f);
        EXPECT_GT(fired, 0) << score;
        // Firing disarms the cannon and sends the ball off at more than 1 m a second.
        EXPECT_FALSE(match->defenceShooters[index]->m_bArmed);
        EXPECT_GT(length(match->ballBody->GetLinearVelocity()), 1.0f);
        // The shot's landing takes no part here: the next step is the test's.
        m_pGameInfo->m_bRallyOver = true;
        // The rally is marked over and actions stopped so that nothing from this shot carries into
        // the next step.
        match->stopAllActions();
    }
}

TEST_F(KZPracticeCourseTest, FromFifteenTheOtherShownCannonsMoveAsDecoys)
{
    KZPlayLayer* match = startCourse(1);
    ASSERT_NE(match, nullptr);
    DefenceShooter* const* s = match->defenceShooters;
    // Cannons 0 and 1 are shown; cannon 2 stays hidden.
    s[0]->ShowMe();
    s[1]->ShowMe();
    for (const int score : {14, 15}) {
        for (int i = 0; i < 3; ++i) {
            // Each score starts from still, unarmed cannons.
            s[i]->stopAllActions();
            s[i]->m_bArmed = false;
        }
        m_pGameInfo->m_nScore[0] = score;
        match->ChooseShooter(s[0]);
        EXPECT_TRUE(s[0]->m_bArmed);
        EXPECT_FALSE(s[1]->m_bArmed);
        // At 14 the other shown cannon stays still; from 15 it moves as a decoy without being
        // armed. The hidden cannon never moves.
        EXPECT_EQ(s[1]->numberOfRunningActions() > 0, score == 15) << score;
        EXPECT_EQ(s[2]->numberOfRunningActions(), 0u);
    }
}

TEST_F(KZPracticeCourseTest, TheShotGrowsStrongerWithTheScore)
{
    KZPlayLayer* match = startCourse(1);
    ASSERT_NE(match, nullptr);
    struct Case {
        int score;
        float magnitude;
    } const cases[] = {{0, 252}, {20, 252}, {30, 378}, {40, 504}, {80, 504}, {81, 604.8f}};
    // The ball stays at (700, 100) while the practice node moves.
    match->ballSprite->setPosition(gx::GXPoint(700, 100));
    for (const Case& c : cases) {
        m_pGameInfo->m_nScore[0] = c.score;
        // The impulse strength is 252 up to score 20, 378 at 30, 504 from 40 to 80, and 604.8 at
        // 81 (504 × 1.2).
        match->practiceNode->setPosition(gx::GXPoint(400, 400));
        EXPECT_NEAR(length(match->GetShootImpulse()), c.magnitude, 0.01f) << c.score;
        match->practiceNode->setPosition(gx::GXPoint(960, 400));
        // With the practice node at x 960 the same score gives 1.4 times the impulse, so 252
        // becomes 352.8.
        EXPECT_NEAR(length(match->GetShootImpulse()), c.magnitude * 1.4f, 0.01f) << c.score;
    }
}

// Whatever cannon and score, the aim is searched until the predicted shot
// lands in the player's half; only a search that gave up says so.
TEST_F(KZPracticeCourseTest, TheAimedShotLandsInThePlayersHalf)
{
    KZPlayLayer* match = startCourse(1);
    ASSERT_NE(match, nullptr);
    // Every cannon at three scores, covering each strength band.
    for (const int score : {0, 30, 85}) {
        for (int i = 0; i < 3; ++i) {
            DefenceShooter* shooter = match->defenceShooters[i];
            m_pGameInfo->m_nScore[0] = score;
            shooter->m_bArmed = true;
            // The capture is new for each aim, so a give-up message from one aim cannot pass
            // another.
            gx::test::GXLogCapture log;
            match->AimShooter(shooter);
            // A search that gives up logs this text; only then may the shot land outside the
            // player's half.
            const bool gaveUp = log.contains("IS TOSS MORE GOOD");
            EXPECT_TRUE(gaveUp || match->IsShotLandingLeft(match->GetShootImpulse()))
                << "score " << score << ", cannon " << i;
            // The aim runs actions on the cannon and its barrel sprite; both are stopped and the
            // cannon disarmed before the next aim.
            shooter->stopAllActions();
            shooter->m_pCannonSprite->stopAllActions();
            shooter->m_bArmed = false;
        }
    }
}

// In sub-mode 2 the carrier (z 7) flies above the target (z 6) and starts at (720, 416), with its
// beam fixed on the target's tether dot.
TEST_F(KZPracticeCourseTest, TheCarrierHoldsItsTargetWithFourteenPiecesParked)
{
    KZPlayLayer* match = startCourse(2);
    ASSERT_NE(match, nullptr);
    JippyGo* carrier = match->practiceObjectA;
    AttackDummy* target = match->practiceObjectB;
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(carrier->getZOrder(), 7);
    EXPECT_EQ(target->getZOrder(), 6);
    EXPECT_TRUE(carrier->getPosition().equals(gx::GXPoint(720, 416)));
    EXPECT_EQ(carrier->m_pBeamTarget, target->m_pTetherDot);
    // All fourteen burst pieces start transparent, parked left of x -900, with their bodies
    // disabled.
    for (int i = 0; i < 14; ++i) {
        ASSERT_NE(match->fragmentSprites[i], nullptr);
        EXPECT_EQ(match->fragmentSprites[i]->getOpacity(), 0);
        EXPECT_LT(match->fragmentSprites[i]->getPositionX(), -900);
        ASSERT_NE(match->fragmentBodies[i], nullptr);
        EXPECT_FALSE(match->fragmentBodies[i]->IsEnabled());
    }
    ASSERT_NE(match->practiceBody, nullptr);
    // The target's collider is an eight-vertex polygon whose user data points to the target's body
    // sprite and whose tag marks it as practice.
    const auto* polygon = dynamic_cast<b2PolygonShape*>(match->practiceBody->GetFixtureList()->GetShape());
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->m_count, 8);
    EXPECT_EQ(reinterpret_cast<gx::GXNode*>(match->practiceBody->GetUserData().pointer), target->m_pBodySprite);
    EXPECT_EQ(target->m_pBodySprite->getTag(), KZPlayLayer::kPracticeTag);
}

TEST_F(KZPracticeCourseTest, TheTargetShrinksAtNineAndFifteenOnce)
{
    KZPlayLayer* match = startCourse(2);
    ASSERT_NE(match, nullptr);
    gx::GXSprite* target = match->practiceObjectB->m_pBodySprite;
    struct Case {
        int score;
        float scale;
        bool rebuilt;
    } const cases[] = {{8, 1.0f, false}, {9, 0.7f, true}, {10, 0.7f, false}, {15, 0.5f, true}, {16, 0.5f, false}};
    // The target shrinks to 0.7 at score 9 and to 0.5 at 15. Its collider is rebuilt only at those
    // two scores, and the scores in between keep the body.
    for (const Case& c : cases) {
        // A mark on the body's shape: a rebuilt body comes without it.
        match->practiceBody->GetFixtureList()->GetUserData().pointer = 1;
        step(match, c.score);
        // Each step's scale is checked, and the burst pieces follow the same scale.
        EXPECT_FLOAT_EQ(target->getScale(), c.scale) << c.score;
        // The marker set on the old fixture survives unless the body was rebuilt, in which case it
        // reads 0.
        EXPECT_EQ(match->practiceBody->GetFixtureList()->GetUserData().pointer == 0, c.rebuilt) << c.score;
        EXPECT_FLOAT_EQ(match->fragmentSprites[0]->getScale(), c.scale) << c.score;
        match->practiceObjectA->stopAllActions();
        match->practiceObjectB->stopAllActions();
    }
}

TEST_F(KZPracticeCourseTest, CarrierDestinationsStayHighButTeleportsDoNot)
{
    KZPlayLayer* match = startCourse(2);
    ASSERT_NE(match, nullptr);
    JippyGo* carrier = match->practiceObjectA;
    AttackDummy* target = match->practiceObjectB;
    // The lowest the carrier may fly is the target's height plus the 65 px floor plus the
    // carrier's own height.
    const float lowest =
        target->m_pBodySprite->getBoundingBox().size.height + 65 + carrier->getBoundingBox().size.height;
    // Asking it to go to y 0 leaves it at that lowest height after 70 frames, with the target
    // following.
    match->MoveCarrierTo(gx::GXPoint(700, 0));
    tick(70);
    EXPECT_NEAR(carrier->getPositionY(), lowest, 0.01f);
    EXPECT_TRUE(target->m_bFollow);

    // As after a burst, the target is not on its way anywhere when it goes.
    target->stopAllActions();
    // Teleport variant 1 stops the following, and after 40 frames the target is at y 100 turned to
    // 270 degrees.
    match->TeleportTarget(gx::GXPoint(700, 100), 1);
    EXPECT_FALSE(target->m_bFollow);
    tick(40);
    EXPECT_NEAR(target->getPositionY(), 100.0f, 0.01f);
    // Adding 360 before the modulo turns a negative rotation into the 0 to 360 range, so -90 reads
    // 270.
    EXPECT_NEAR(std::fmod(target->getRotation() + 360.0f, 360.0f), 270.0f, 0.01f);
    // Variant 0 places the target at 300 minus its height divided by 1.3, turned to 90 degrees.
    match->TeleportTarget(gx::GXPoint(700, 300), 0);
    tick(40);
    EXPECT_NEAR(target->getPositionY(), 300 - target->getContentSize().height / 1.3f, 0.01f);
    EXPECT_NEAR(std::fmod(target->getRotation() + 360.0f, 360.0f), 90.0f, 0.01f);
}

// Bounds with no whole number between them would hold the course up: the
// draws stop after a thousand and the middle is taken.
TEST_F(KZPracticeCourseTest, BoundsWithoutRoomGiveTheMiddle)
{
    KZPlayLayer* match = startCourse(2);
    ASSERT_NE(match, nullptr);
    gx::test::GXLogCapture log;
    // No whole number lies strictly between 900 and 901, so the midpoint 900.5 is returned.
    // Between 300 and 300.5 the midpoint is 300.25.
    EXPECT_FLOAT_EQ(match->GetDummyXPosition(900, 901), 900.5f);
    EXPECT_FLOAT_EQ(match->GetDummyYPosition(300, 300.5f), 300.25f);
    EXPECT_TRUE(log.contains("No place for the target"));
    // With room, the result is a whole number strictly inside the bounds.
    const float x = match->GetDummyXPosition(579, 916);
    EXPECT_GT(x, 579);
    EXPECT_LT(x, 916);
    EXPECT_EQ(x, std::floor(x));
}

TEST_F(KZPracticeCourseTest, AHitBurstsTheTargetAndTheNextStepFollows)
{
    KZPlayLayer* match = startCourse(2);
    ASSERT_NE(match, nullptr);
    // The rally must still be live for the hit to score.
    m_pGameInfo->m_bRallyOver = false;
    match->ballSprite->setPosition(gx::GXPoint(700, 300));
    // A hit adds one point, marks the next step as pending, makes all pieces visible with live
    // bodies, and parks the target at (-1000, -1000).
    match->ScorePracticePoint(true, nullptr);
    EXPECT_EQ(m_pGameInfo->m_nScore[0], 1);
    EXPECT_TRUE(match->shooterStepPending);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(match->fragmentSprites[i]->getOpacity(), 255) << i;
        EXPECT_TRUE(match->fragmentBodies[i]->IsEnabled()) << i;
    }
    EXPECT_TRUE(match->practiceObjectB->getPosition().equals(gx::GXPoint(-1000, -1000)));
    // A second hit on the now-dead ball leaves the score at 1.
    match->ScorePracticePoint(true, nullptr);
    EXPECT_EQ(m_pGameInfo->m_nScore[0], 1) << "the ball is dead: a second point counts nothing";
    // 40 frames (about 0.67 s) in, the pieces have begun to fade.
    tick(40);
    EXPECT_LT(match->fragmentSprites[0]->getOpacity(), 255) << "fading after 0.6 s";
    // At 98 frames in all, about 1.63 s, the pieces are packed away again.
    tick(58);
    for (int i = 0; i < 14; ++i) {
        EXPECT_FALSE(match->fragmentBodies[i]->IsEnabled()) << i;
        // Each piece's body is disabled and parked at x -3.125 m, which is -100 px.
        EXPECT_NEAR(match->fragmentBodies[i]->GetPosition().x, -3.125f, 1e-4f) << i;
    }
    // The pending step has run: the flag is cleared and the target is back on screen.
    EXPECT_FALSE(match->shooterStepPending) << "the next step has begun";
    EXPECT_GT(match->practiceObjectB->getPositionX(), 0);
}
