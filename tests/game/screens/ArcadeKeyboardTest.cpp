#include <cmath>
#include <cstdio>
#include <set>

#include "engine/support/GXRandom.h"
#include "game/screens/ArcadeStart.h"
#include "tests/game/screens/TutorialFixture.h"

namespace {

// The first arcade match as a child plays it at a desktop: the arrows walk
// under the ball, Up jumps at it when it comes down within reach (and, held
// in the air, spikes toward the net). The opponent is the run's first one,
// at the level the run gives the first stage.
class ArcadeKeyboardTest : public TutorialTest {
protected:
    void TearDown() override
    {
        // The run and its last rally end here, as the main menu ends them.
        m_pGameInfo->ResetGameInformation(true);
        TutorialTest::TearDown();
    }
    void hold(SDL_Keycode code, bool down) { holdKey(code, down); }

    KZPlayLayer* startFirstArcadeMatch(unsigned seed)
    {
        resetPlayer();
        gx::gxRandomSeed(seed);
        m_pGameInfo->m_nGameMode = 0;
        m_pGameInfo->m_nSubMode = -1;
        m_pGameInfo->m_nNetworkGame = 0;
        m_pGameInfo->m_nControlType = 1;
        m_pGameInfo->m_nSlideType = 0;
        m_pGameInfo->initArcadeInformation();
        m_pGameInfo->m_aMonsterInfo[0].ResetMonsterInfo(0);
        return PrepareNextOpponent() ? runMatchScene() : nullptr;
    }

    void playFrame(KZPlayLayer* match)
    {
        KZMonster* me = match->GetMonster(0);
        const gx::GXPoint ball = match->ballSprite->getPosition();
        const gx::GXPoint at = me->getPosition();
        const bool falling = ball.y < m_fLastBallY;
        m_fLastBallY = ball.y;
        const bool mine = ball.x < 480;
        const float target = mine ? ball.x - 20 : 200;
        hold(SDLK_RIGHT, at.x < target - 12);
        hold(SDLK_LEFT, at.x > target + 12);
        if (m_nSwing > 0) {
            if (--m_nSwing == 0) {
                hold(SDLK_UP, false);
            }
        } else if (mine && falling && std::abs(ball.x - at.x) < 80 && ball.y < at.y + 260) {
            hold(SDLK_UP, true);
            m_nSwing = 24;
        }
        m_pView->stepKeyTouches();
        tick();
    }

    float m_fLastBallY = 0;
    int m_nSwing = 0;
};

// Ten seeded first matches; the scores are printed for a person to judge.
// The player must at least score: the keys reach the ball and send it over.
// A measurement of ten whole matches, run by hand
// (--gtest_also_run_disabled_tests), kept out of the routine run for its
// length. Run after another test of the program, its own fighter has no
// skill: the director each test purges takes the frames that the game's
// shared animation table loaded once, and the table does not load them again.
TEST_F(ArcadeKeyboardTest, DISABLED_TheFirstOpponentCanBeScoredAgainst)
{
    // Nothing is looked at: the match runs undrawn, as a benchmark's does.
    m_pDirector->setSkipDraw(true);
    int wins = 0;
    int pointsFor = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        KZPlayLayer* match = startFirstArcadeMatch(seed);
        ASSERT_NE(match, nullptr);
        const int opponent = m_pGameInfo->m_aMonsterInfo[1].m_nCharIndex;
        const int level = m_pGameInfo->m_aMonsterInfo[1].m_nSetLevel;
        for (int frame = 0; frame < 100 * 60 && !match->finished; ++frame) {
            playFrame(match);
        }
        const int mine = m_pGameInfo->m_nScore[0];
        const int theirs = m_pGameInfo->m_nScore[1];
        std::printf("seed %u: opponent %d at set level %d: %d-%d\n", seed, opponent, level, mine, theirs);
        std::fflush(stdout);
        wins += mine > theirs;
        pointsFor += mine;
        releaseKeys();
    }
    m_pDirector->setSkipDraw(false);
    std::printf("the keyboard player won %d of 10, %d points in all\n", wins, pointsFor);
    EXPECT_GT(pointsFor, 0);
}

}  // namespace
