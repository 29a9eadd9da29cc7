#include <map>
#include <set>

#include "game/screens/TutorialMaster.h"
#include "game/skills/SpecialForce.h"
#include "tests/game/screens/TutorialFixture.h"

namespace {

// A child at a desktop: the arrows, Up, Down, S and Z, and the mouse for
// the guide's bubble. The player watches the ball as a person would: it
// walks under it, and jumps and swings when the ball comes down within reach;
// it guards with an arrow as the opponent's attack comes near.
class TutorialKeyboardTest : public TutorialTest {
protected:
    // The jump starts while the falling ball is still this high, so that the
    // fighter meets it near the top of the jump, where a spike clears the net
    // and a charged one has had its third of a second to build.
    static constexpr float kJumpHeight = 480;
    // The guard window opens six frames after the pad is touched and stays
    // ten: the arrow goes down while the attack is this far away.
    static constexpr float kGuardDistance = 150;

    void SetUp() override
    {
        TutorialTest::SetUp();
        m_pGameInfo->m_nSlideType = 0;
    }
    KZMonster* own() const { return g_currentPlayLayer ? g_currentPlayLayer->GetMonster(0) : nullptr; }
    void hold(SDL_Keycode code, bool down) { holdKey(code, down); }
    void releaseAll() { releaseKeys(); }

    // One frame of the game, with the stand-in's held drag moved on as the host does.
    void frame()
    {
        m_pView->stepKeyTouches();
        tick();
        ++m_nFrame;
    }

    // One frame of play in a lesson that waits for the player.
    void play(int lesson)
    {
        KZPlayLayer* match = g_currentPlayLayer;
        KZMonster* me = own();
        if (!match || !me) {
            return;
        }
        const int t = m_nFrame - m_nLessonStart;
        switch (lesson) {
        case 0:
            hold(SDLK_LEFT, t < 20);
            hold(SDLK_RIGHT, t >= 25 && t < 45);
            return;
        case 3:
            hold(SDLK_s, t < 20 || (t >= 30 && t < 50));
            hold(SDLK_LEFT, t < 20);
            hold(SDLK_RIGHT, t >= 30 && t < 50);
            return;
        case 1:
            hold(SDLK_UP, t % 60 < 10);
            return;
        case 2:
            hold(SDLK_UP, t % 120 < 100);
            return;
        case 8:
            hold(SDLK_z, t % 60 < 5);
            return;
        case 12: {
            // The guard: a touch on the pad as the opponent's attack comes
            // near, so that the window opens as it arrives.
            const float distance = incomingDistance(match, me);
            hold(SDLK_RIGHT, distance > 0 && distance < kGuardDistance);
            return;
        }
        default:
            chase(match, me, lesson);
            return;
        }
    }

    // How far the opponent's flying skill object is from the own fighter,
    // or -1 when none flies.
    static float incomingDistance(KZPlayLayer* match, KZMonster* me)
    {
        SpecialForce* force = match->specialForces[1];
        float nearest = -1;
        for (int i = 0; force && i < 3; ++i) {
            gx::GXSprite* object = force->skillObjects[i];
            if (object && object->isVisible() && force->skillObjectState[i] != 0) {
                const float distance = std::abs(object->getPositionX() - me->getPositionX());
                nearest = nearest < 0 ? distance : std::min(nearest, distance);
            }
        }
        return nearest;
    }

    void chase(KZPlayLayer* match, KZMonster* me, int lesson)
    {
        if (lesson == 10 && me->specialState == 0 && me->boost >= 30) {
            hold(SDLK_z, m_nFrame % 10 < 5);
        } else {
            hold(SDLK_z, false);
        }
        const gx::GXPoint ball = match->ballSprite->getPosition();
        const gx::GXPoint at = me->getPosition();
        const bool falling = ball.y < m_fLastBallY;
        m_fLastBallY = ball.y;
        const float target = ball.x - 25;
        const bool inPlay = match->ballInPlay != 0 && ball.x < 480;
        hold(SDLK_RIGHT, inPlay && at.x < target - 12);
        hold(SDLK_LEFT, inPlay && at.x > target + 12);
        const SDL_Keycode swing = lesson == 7 ? SDLK_DOWN : SDLK_UP;
        if (m_nSwingFrames > 0) {
            if (--m_nSwingFrames == 0) {
                hold(swing, false);
            }
            return;
        }
        if (inPlay && falling && std::abs(ball.x - at.x) < 90 && ball.y < kJumpHeight && me->bodyState != 2) {
            hold(swing, true);
            m_nSwingFrames = lesson == 6 ? 45 : 24;
        }
    }

    // Plays the records from the current one until a record past `lastStep`
    // shows or `seconds` of game time pass; each solve step's failures and
    // skip buttons are counted.
    void playThrough(int lastStepNo, float seconds)
    {
        const int limit = static_cast<int>(seconds * 60);
        int lastStep = -1;
        for (int i = 0; i < limit && state() != -1 && stepNo() <= lastStepNo; ++i) {
            TutorialMaster* tutorial = overlay();
            if (!tutorial) {
                frame();
                continue;
            }
            const TutorialStep& step = tutorial->getStep();
            if (step.textNo != lastStep) {
                releaseAll();
                lastStep = step.textNo;
                m_nLessonStart = m_nFrame;
                m_nSwingFrames = 0;
                m_shown.push_back(step.textNo);
            }
            if (tutorial->isWaitingTap()) {
                tapBubble();
                continue;
            }
            if (step.solve && tutorial->isInteractive() && !tutorial->isSolved()) {
                m_fails[step.lesson] = std::max(m_fails[step.lesson], tutorial->getFailCount());
                if (tutorial->getSkipMenu()->isVisible()) {
                    m_skips.insert(step.lesson);
                }
                play(step.lesson);
            } else {
                releaseAll();
            }
            frame();
        }
        releaseAll();
    }

    int timesShown(int stepNo) const { return static_cast<int>(std::count(m_shown.begin(), m_shown.end(), stepNo)); }

    int m_nFrame = 0;
    int m_nLessonStart = 0;
    int m_nSwingFrames = 0;
    float m_fLastBallY = 0;
    std::vector<int> m_shown;
    std::map<int, int> m_fails;
    std::set<int> m_skips;
};

// Each lesson that waits for the player, played with the keys alone: solved
// within its time, at most once back to the show.
TEST_F(TutorialKeyboardTest, EachLessonIsPassedWithTheKeys)
{
    const struct {
        int demo;
        int solve;
        int lesson;
    } lessons[] = {{12, 13, 0}, {15, 16, 3}, {19, 20, 1},  {22, 23, 2}, {28, 29, 9}, {32, 33, 5},
                   {35, 36, 7}, {38, 39, 6}, {43, 44, 12}, {51, 52, 8}, {56, 57, 10}};
    for (const auto& l : lessons) {
        SCOPED_TRACE(testing::Message() << "lesson " << l.lesson << " at step " << l.solve);
        m_shown.clear();
        m_fails.clear();
        ASSERT_NE(startMatch(l.solve), nullptr);
        playThrough(l.solve, 40.0f);
        EXPECT_GT(stepNo(), l.solve) << "not passed";
        EXPECT_LE(timesShown(l.demo), 1) << "back to the demonstration more than once";
        std::printf("lesson %d: failures %d, demonstrations again %d\n", l.lesson, m_fails[l.lesson],
                    timesShown(l.demo));
    }
}

// The lessons that judge the fighter's last blow, met as a child meets them:
// the demonstration first, its bubble clicked, then the keys. The blow the
// demonstration struck is not the child's, and the child's own passes.
TEST_F(TutorialKeyboardTest, TheBlowLessonsArePassedWithTheKeysAfterTheirDemonstrations)
{
    for (const auto& [demo, solve] : {std::pair{43, 44}, std::pair{51, 52}, std::pair{56, 57}}) {
        SCOPED_TRACE(testing::Message() << "step " << solve);
        ASSERT_NE(startMatch(demo), nullptr);
        playThrough(solve, 40.0f);
        EXPECT_GT(stepNo(), solve) << "not passed";
    }
}

// A test's match after another test's: the program goes on between them as
// the game does between two matches, with only the engine's caches purged.
// The own fighter still has its skill, and Z starts it.
TEST_F(TutorialKeyboardTest, TheSkillLessonIsPassedInATestAfterAnotherTestsMatch)
{
    ASSERT_NE(startMatch(52), nullptr);
    ASSERT_NE(g_currentPlayLayer->specialForces[0], nullptr);
    TearDown();
    SetUp();
    ASSERT_NE(startMatch(52), nullptr);
    EXPECT_NE(g_currentPlayLayer->specialForces[0], nullptr) << "the own fighter has no skill";
    EXPECT_NE(g_currentPlayLayer->specialForces[1], nullptr) << "the opponent has no skill";
    playThrough(52, 20.0f);
    EXPECT_GT(stepNo(), 52) << "the skill never started";
}

}  // namespace
