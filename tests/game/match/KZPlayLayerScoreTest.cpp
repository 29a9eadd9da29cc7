/*
 * Covers the clock and scoring of a running match. The fixture's shared m_pGameInfo is set by hand
 * before each call to UpdateClock or CheckScore. The results show in the match's flags, its
 * labels, the global g_matchStats counters and the scheduler's time scale. playing() gets a match
 * past its start by running 300 frames, and landAt places the ball and runs the floor check
 * directly. A finish or a point slows the scheduler to 0.2, so the tests put it back to 1 before
 * the next case.
 */
#include <string>

#include "engine/GXScheduler.h"
#include "engine/label_nodes/GXLabelAtlas.h"
#include "game/match/Ready.h"
#include "game/shell/KZMatchStats.h"
#include "tests/game/match/PlayFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

class KZPlayLayerScoreTest : public PlayTest {
protected:
    KZPlayLayer* playing()
    {
        KZPlayLayer* match = startMatch();
        tick(60 * 5);
        return match;
    }
    // The ball comes down at x on the floor, as the floor rule reports it.
    static void landAt(KZPlayLayer* match, float x)
    {
        // x is in pixels and the world uses 32 pixels a unit, so x 700 puts the ball at 21.875
        // units, right of the 15-unit middle.
        match->ballBody->SetTransform(b2Vec2(x / 32, 3), 0);
        match->CheckScore(true);
    }
};

TEST_F(KZPlayLayerScoreTest, TheClockRunsFasterThanTheFrameAndEndsByMode)
{
    struct Case {
        const char* what;
        int mode, subMode;
        float time;
        int own, other;
        bool finished, suddenDeath;
    };
    // Mode 0 ends when time runs out with the scores apart and goes to sudden death on a tie. Mode
    // 1 ends at 5 points and mode 3 with sub mode 0 at 15, each with its clock standing.
    const Case cases[] = {
        {"time up at 4:3", 0, -1, 0.01f, 4, 3, true, false}, {"time up at 3:3", 0, -1, 0.01f, 3, 3, false, true},
        {"time left at 4:3", 0, -1, 20, 4, 3, false, false}, {"survival 5:3", 1, -1, 60, 5, 3, true, false},
        {"survival 4:3", 1, -1, 60, 4, 3, false, false},     {"practice 15:9", 3, 0, 60, 15, 9, true, false},
        {"practice 14:9", 3, 0, 60, 14, 9, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pGameInfo->m_nGameMode = c.mode;
        m_pGameInfo->m_nSubMode = c.subMode;
        KZPlayLayer* match = playing();
        m_pGameInfo->m_fRemainTime = c.time;
        m_pGameInfo->m_nScore[0] = c.own;
        m_pGameInfo->m_nScore[1] = c.other;
        m_pGameInfo->m_bPlaying = true;
        m_pGameInfo->m_bSkillTime = false;
        // In mode 0 a 0.1 step takes 0.127 off the clock. So 0.01 left goes below zero and time is
        // up, while 20 becomes 19.873.
        match->UpdateClock(0.1f);
        EXPECT_EQ(match->finished, c.finished);
        EXPECT_EQ(match->suddenDeath, c.suddenDeath);
        if (c.mode == 0 && c.time == 20) {
            EXPECT_FLOAT_EQ(m_pGameInfo->m_fRemainTime, 20 - 0.127f) << "1.27 times the frame time";
            // 19.873 still reads as 20 on the label.
            EXPECT_STREQ(match->clockLabel->getString(), "20");
        }
        if (c.mode != 0) {
            EXPECT_FLOAT_EQ(m_pGameInfo->m_fRemainTime, c.time) << "this mode's clock stands";
        }
        if (c.suddenDeath) {
            EXPECT_STREQ(match->clockLabel->getString(), "8");
            EXPECT_EQ(match->clockLabel->getRotation(), 90) << "the sideways 8 reads as infinity";
            EXPECT_NE(match->ready->suddenDeathSprite, nullptr);
        }
        if (c.finished && c.mode == 0) {
            EXPECT_FLOAT_EQ(m_pDirector->getScheduler()->getTimeScale(), 0.2f) << "an arcade finish slows down";
        }
        // Resets the scale that a finish leaves at 0.2, so the next case starts at normal speed.
        m_pDirector->getScheduler()->setTimeScale(1.0f);
    }
    // Restores the shared mode so other tests get the arcade default.
    m_pGameInfo->m_nGameMode = 0;
    m_pGameInfo->m_nSubMode = -1;
}

TEST_F(KZPlayLayerScoreTest, APointScoresChargesTheLoserAndStartsTheNextRound)
{
    struct Case {
        float x;
        int own, other;
        int wonStat, lostStat;
    };
    // A landing at x 700, right of the 480 middle, gives the point to score 0 and counts a won
    // point in g_matchStats[0]. At 200 the point goes to score 1 and g_matchStats[1] counts a lost
    // one.
    for (const Case& c : {Case{700, 1, 0, 1, 0}, Case{200, 0, 1, 0, 1}}) {
        SCOPED_TRACE(c.x);
        KZPlayLayer* match = playing();
        // The stats are global and outlive each match, so they are zeroed for each case.
        for (int& counter : g_matchStats) {
            counter = 0;
        }
        m_pGameInfo->m_nScore[0] = m_pGameInfo->m_nScore[1] = 0;
        // The rally-over flag is cleared first so that CheckScore takes the point.
        m_pGameInfo->m_bRallyOver = false;
        landAt(match, c.x);
        EXPECT_EQ(m_pGameInfo->m_nScore[0], c.own);
        EXPECT_EQ(m_pGameInfo->m_nScore[1], c.other);
        EXPECT_EQ(match->ballLandedRight, c.x > 480) << "the ball body's x decides the half";
        EXPECT_EQ(g_matchStats[0], c.wonStat);
        EXPECT_EQ(g_matchStats[1], c.lostStat);
        EXPECT_FLOAT_EQ(m_pDirector->getScheduler()->getTimeScale(), 0.2f);
        EXPECT_STREQ(match->scoreLabels[c.own ? 0 : 1]->getString(), "1");

        gx::test::GXLogCapture log;
        match->CheckScore(false);
        EXPECT_TRUE(log.contains("SCORE RETURNED 0")) << "a second floor contact after the point is refused";
        EXPECT_EQ(m_pGameInfo->m_nScore[0] + m_pGameInfo->m_nScore[1], 1);

        // 0.5 scaled seconds at a 0.2 scale is 2.5 seconds, which falls between 149 and 151 frames
        // at 60 frames a second.
        tick(149);
        EXPECT_TRUE(match->pointDecided);
        tick(2);
        EXPECT_FALSE(match->pointDecided) << "the next round starts 0.5 scaled seconds later";
        EXPECT_FLOAT_EQ(m_pDirector->getScheduler()->getTimeScale(), 1.0f);
    }
}

TEST_F(KZPlayLayerScoreTest, ClosePointsAreCountedAndSuddenDeathsNextPointEndsTheMatch)
{
    KZPlayLayer* match = playing();
    for (int& counter : g_matchStats) {
        counter = 0;
    }
    m_pGameInfo->m_nScore[0] = m_pGameInfo->m_nScore[1] = 2;
    m_pGameInfo->m_fRemainTime = 6;
    m_pGameInfo->m_bRallyOver = false;
    // At 2:2 with 6 seconds left, a point lost at x 200 leaves the late-win counter
    // g_matchStats[2] at 0.
    landAt(match, 200);
    EXPECT_EQ(g_matchStats[2], 0) << "a point lost late in a tie is no late win";
    tick(160);
    // 160 frames pass the 150-frame pause, so the next round is on. The tie is put back to 2:2
    // after the point just given to score 1.
    m_pGameInfo->m_bRallyOver = false;
    m_pGameInfo->m_nScore[1] = 2;
    landAt(match, 700);
    EXPECT_EQ(g_matchStats[2], 1);

    tick(160);
    // A 3:3 tie with the clock at 0.01 makes the 0.1 step turn on sudden death.
    m_pGameInfo->m_nScore[0] = m_pGameInfo->m_nScore[1] = 3;
    m_pGameInfo->m_fRemainTime = 0.01f;
    m_pGameInfo->m_bPlaying = true;
    match->UpdateClock(0.1f);
    ASSERT_TRUE(match->suddenDeath);
    m_pGameInfo->m_bRallyOver = false;
    landAt(match, 700);
    // The sudden-death point counts in g_matchStats[3], not as a late win, and ends the match.
    EXPECT_EQ(g_matchStats[3], 1);
    EXPECT_EQ(g_matchStats[2], 0);
    EXPECT_TRUE(match->finished) << "the next point ends the match";
    m_pDirector->getScheduler()->setTimeScale(1.0f);
}

}  // namespace
