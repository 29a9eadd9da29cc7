/*
 * Drives the computer fighter's decision methods directly. The fixture starts a playing match with
 * the player's character 0 at x 240 and the computer's character 1 at x 720. Each test writes the
 * shared ball forecast by hand before calling a decision method. Outcomes drawn at random are
 * counted over thousands of calls and compared with their expected odds within a tolerance.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/shell/KZMonsterInfo.h"
#include "tests/game/fighters/FighterMovesFixture.h"

namespace {

class ComputerTest : public FighterMovesTest {
protected:
    void SetUp() override
    {
        FighterMovesTest::SetUp();
        m_pGameInfo->m_nGameMode = 1;
        m_pGameInfo->m_bPlaying = true;
        addPair(0, 1);
    }
    // A ball on the computer's half, high, at the top of its flight over x.
    void ballAbove(float x, float apexTime)
    {
        // Index 2 of ballMotion serves as the ball's x and index 3 as its height, as the zone and
        // centre-line tests also use them. The ball lands 0.6 s after its apex.
        m_forecast.ballMotion[2] = x;
        m_forecast.ballMotion[3] = 420.0f;
        m_forecast.predictedApex = gx::GXPoint(x, 420.0f);
        m_forecast.apexCountdown = apexTime;
        m_forecast.predictedLanding = gx::GXPoint(x, kGround);
        m_forecast.landingCountdown = apexTime + 0.6f;
    }
};

TEST_F(ComputerTest, ZonesCountFromTheNetOnBothSides)
{
    struct Case {
        KZMonster* fighter;
        float x;
        int zone;
    };
    // The cases place the zone bounds by distance from the net at x 480. 0 to 63 is zone 0, 64 to
    // 201 zone 1, 202 to 297 zone 2, 298 to 393 zone 3 and 394 to 489 zone 4. A point on the far
    // half or past 489 gives 2, and x 480 is zone 0 for both sides.
    const Case cases[] = {
        {m_pLeft, 480.0f, 0},  {m_pLeft, 417.0f, 0},  {m_pLeft, 416.0f, 1},  {m_pLeft, 279.0f, 1},
        {m_pLeft, 278.0f, 2},  {m_pLeft, 182.0f, 3},  {m_pLeft, 86.0f, 4},   {m_pLeft, -9.0f, 4},
        {m_pLeft, 481.0f, 2},  {m_pLeft, -10.0f, 2},  {m_pRight, 480.0f, 0}, {m_pRight, 543.0f, 0},
        {m_pRight, 544.0f, 1}, {m_pRight, 682.0f, 2}, {m_pRight, 778.0f, 3}, {m_pRight, 874.0f, 4},
        {m_pRight, 969.0f, 4}, {m_pRight, 970.0f, 2}, {m_pRight, 479.0f, 2},
    };
    for (const Case& c : cases) {
        m_forecast.ballMotion[2] = c.x;
        // GetMySAP(true) rates the ball's x and GetMySAP(false) the fighter's own x, so each case
        // is checked both ways.
        EXPECT_EQ(c.zone, c.fighter->GetMySAP(true)) << (c.fighter->positionFlag ? "left " : "right ") << c.x;
        c.fighter->setPositionX(c.x);
        EXPECT_EQ(c.zone, c.fighter->GetMySAP(false)) << (c.fighter->positionFlag ? "left " : "right ") << c.x;
    }
}

TEST_F(ComputerTest, BelowTheCentreLineTheAttackFollowsTheOpponentsZone)
{
    m_forecast.ballMotion[3] = 200.0f;
    m_pRight->ballFollowType = 0;
    struct Case {
        float opponentX;
        KZE_MHIT_TYPE attack;
    };
    // The attack follows the zone of the player's x: zones 0 and 1 give MHIT_1, zone 2 gives
    // MHIT_5, and zones 3 and 4 give MHIT_4. The ball's x does not change the choice, and twenty
    // calls per case show no random pick.
    for (const Case& c : {Case{450.0f, KZE_MHIT_1}, Case{300.0f, KZE_MHIT_1}, Case{250.0f, KZE_MHIT_5},
                          Case{150.0f, KZE_MHIT_4}, Case{50.0f, KZE_MHIT_4}}) {
        m_pLeft->setPositionX(c.opponentX);
        for (float ballX : {500.0f, 700.0f, 900.0f}) {
            m_forecast.ballMotion[2] = ballX;
            for (int i = 0; i < 20; ++i) {
                m_pRight->DecideAIAction();
                ASSERT_EQ(c.attack, m_pRight->attackType) << "opponent at " << c.opponentX << ", ball at " << ballX;
            }
        }
    }
}

TEST_F(ComputerTest, ABallLandingOutOfReachMakesItSlide)
{
    ballAbove(900.0f, 0.5f);
    m_forecast.ballMotion[3] = 200.0f;
    // With the ball 180 to the fighter's right and 0.3 s to landing, value 4 of moveFlags is set.
    // With 3 s, it is not.
    m_forecast.landingCountdown = 0.3f;
    m_pRight->FollowBallInMyArea();
    EXPECT_TRUE(m_pRight->moveFlags & 4u);
    EXPECT_EQ(KZE_MWALK_RIGHT, m_pRight->walkType);
    tick(2);
    EXPECT_EQ(3, m_pRight->bodyState) << "the fighter's step turns the request into a slide";

    m_pRight->moveFlags = 0;
    m_forecast.landingCountdown = 3.0f;
    m_pRight->FollowBallInMyArea();
    EXPECT_FALSE(m_pRight->moveFlags & 4u) << "time enough to walk";
}

TEST_F(ComputerTest, AnApexWithinReachGivesJumpPowerAndAnAttack)
{
    ballAbove(m_pRight->getPositionX(), 0.1f);
    m_pRight->ballFollowType = 0;
    m_pRight->FollowBallInMyArea();
    // Both low bits are set; the later test reads value 2 as the power bit.
    EXPECT_EQ(3u, m_pRight->moveFlags & 3u);
    EXPECT_NE(KZE_MHIT_NONE, m_pRight->attackType);
    tick(3);
    EXPECT_EQ(2, m_pRight->bodyState) << "it jumps";
    EXPECT_TRUE(m_pRight->spikeHeld) << "and gets ready to spike in the air";
}

TEST_F(ComputerTest, DuringTheOpponentsBallBorneSpecialItOnlyWanders)
{
    m_pLeft->specialState = 2;
    m_pLeft->specialStyle = 2;
    int moves = 0;
    for (int frame = 0; frame < 600; ++frame) {
        ballAbove(m_pRight->getPositionX(), 0.1f);
        m_pRight->moveFlags = 0;
        const KZE_MWALK_TYPE walk = m_pRight->walkType;
        m_pRight->ProcessAI(&m_forecast);
        ASSERT_FALSE(m_pRight->moveFlags & 2u) << "no power, no spike";
        ASSERT_EQ(KZE_MHIT_NONE, m_pRight->attackType);
        // A call counts as a move when any request flag is set or the walk direction changes.
        moves += (m_pRight->moveFlags != 0 || m_pRight->walkType != walk) ? 1 : 0;
    }
    EXPECT_GT(moves, 30) << "it still moves at random";
}

TEST_F(ComputerTest, WithoutASkillControllerItAsksForNoSpecialAndNoSkill)
{
    m_pRight->boost = 100.0f;
    m_pRight->boostLocked = true;
    m_pLeft->jumpPhase = 3;
    for (int frame = 0; frame < 300; ++frame) {
        m_pRight->ProcessAI(&m_forecast);
        m_pRight->DecideAIBoostSkill();
    }
    EXPECT_EQ(0, m_pRight->specialState);
    EXPECT_EQ(0, m_pRight->skillState);
    EXPECT_TRUE(m_pRight->boostLocked);
    EXPECT_FLOAT_EQ(100.0f, m_pRight->boost);
}

// How often, in n decisions from a closed guard and following, each outcome came.
struct FollowCounts {
    int following = 0;
    int guarding = 0;
};

FollowCounts decide(KZMonster* fighter, int n, int startFollow = 0)
{
    FollowCounts counts;
    for (int i = 0; i < n; ++i) {
        fighter->ballFollowType = startFollow;
        fighter->justGuardWindow = false;
        // Each round starts from the same state, so the counts are independent draws of one
        // decision.
        fighter->followDecisionTimer = 5.0f;
        fighter->DecideAIBallFollowType();
        counts.following += fighter->ballFollowType == 0 ? 1 : 0;
        counts.guarding += fighter->justGuardWindow ? 1 : 0;
    }
    return counts;
}

TEST_F(ComputerTest, ArenaLevelFifteenStopsFollowingAndGuardsHalfTheTime)
{
    m_pGameInfo->m_nGameMode = 5;
    m_pGameInfo->m_nMatchCount = 15;
    const FollowCounts counts = decide(m_pRight, 2000, 1);
    // Every decision ends at follow type 0, and about half open the guard window, within 100 of
    // 1000.
    EXPECT_EQ(2000, counts.following);
    EXPECT_NEAR(1000, counts.guarding, 100);

    // The arena's own fighter guards through the first ten seconds.
    m_pGameInfo->m_fRemainTime = 85.0f;
    EXPECT_EQ(2000, decide(m_pLeft, 2000, 1).guarding);
}

TEST_F(ComputerTest, TournamentRoundsUpToEightResetFollowing)
{
    m_pGameInfo->m_nGameMode = 4;
    for (int round = 0; round <= 8; ++round) {
        m_pGameInfo->m_nTourState = round;
        EXPECT_EQ(200, decide(m_pRight, 200, 1).following) << round;
    }
    m_pGameInfo->m_nTourState = 12;
    const FollowCounts late = decide(m_pRight, 2100, 1);
    // A seventh of 2100 is 300, and the tolerance of 60 is a fifth of that.
    EXPECT_NEAR(300, late.following, 60) << "one in seven";
    EXPECT_NEAR(300, late.guarding, 60);
}

TEST_F(ComputerTest, TheGuardRollGrowsWithTheCharacter)
{
    struct Case {
        short character;
        float odds;
    };
    // With 6000 draws each, character 0 expects 400 guards within 60. The odds rise to 1/10 at
    // character 5 and reach 1/5 by 10, with 15 the same.
    for (const Case& c : {Case{0, 1.0f / 15.0f}, Case{5, 1.0f / 10.0f}, Case{10, 1.0f / 5.0f}, Case{15, 1.0f / 5.0f}}) {
        m_pRight->character = c.character;
        const int n = 6000;
        EXPECT_NEAR(c.odds * n, decide(m_pRight, n).guarding, 0.15f * c.odds * n) << c.character;
    }
}

}  // namespace
