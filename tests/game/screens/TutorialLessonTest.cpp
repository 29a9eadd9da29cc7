/*
 * Tests the tutorial overlay over practice matches. Each test loads a match at a chosen step with
 * `startMatch`, then drives frames, touches and keys through the fixture. It checks the step on
 * screen (`stepNo`), the saved state (`state`), and the overlay's timer, failures, skip menus and
 * touch phase. `own`, `opponent` and `overlay` read the current match, so they are only usable
 * after `startMatch` has returned a match.
 */
#include "game/screens/TutorialMaster.h"
#include "tests/game/screens/TutorialFixture.h"

namespace {

class TutorialLessonTest : public TutorialTest {
protected:
    // Fighter 0 of the current match; `g_currentPlayLayer` is replaced by every `startMatch`.
    KZMonster* own() const { return g_currentPlayLayer->GetMonster(0); }
    KZMonster* opponent() const { return own()->opponent; }
    // The menu's own position is used directly as the tap point for `tap`.
    gx::GXPoint menuPoint(gx::GXMenu* menu) const { return menu->getPosition(); }
};

// What each applied step, time-out and skip saves, and which record shows next.
TEST_F(TutorialLessonTest, TheSavedStateMovesByTheKindOfStep)
{
    const struct {
        int step;
        int saved;
        const char* why;
    } cases[] = {{5, 6, "talk +1"}, {6, 7, "watch +1"}, {13, 15, "a lesson of 0-4 +2"}, {33, 34, "lesson 5 +1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_NE(startMatch(c.step), nullptr);
        EXPECT_EQ(stepNo(), c.step);
        EXPECT_EQ(state(), c.saved);
    }
}

// The overlay goes on while its match stands frozen: a paused talk step
// still ends by itself, and a running step lets the match go again.
TEST_F(TutorialLessonTest, TheOverlayRunsOverAFrozenMatch)
{
    KZPlayLayer* match = startMatch(5);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->tutorial->getZOrder(), 46);
    EXPECT_FALSE(match->isTouchEnabled()) << "step 5 freezes the match";
    // `framesUntil` counts frames until the condition holds, and the `ASSERT_GT` fails if it never
    // holds within the given seconds; talk step 5 must end within 2 s even with the match frozen.
    ASSERT_GT(framesUntil([this] { return stepNo() == 6; }, 2.0f), 0);
    startMatch(19);
    EXPECT_TRUE(g_currentPlayLayer->isTouchEnabled()) << "step 19 runs the match";
}

TEST_F(TutorialLessonTest, AnIdleLessonTimesOutBackToItsDemonstration)
{
    ASSERT_NE(startMatch(13), nullptr);
    const int frames = framesUntil([this] { return stepNo() == 12; }, 12.0f);
    // At 60 frames a second, the time-out comes `kTimeOut * 60` frames after step 13, within two
    // frames. The re-applied watch record 12 saves 12+1 = 13, hence the state check below.
    EXPECT_NEAR(frames, TutorialMaster::kTimeOut * 60, 2) << "record 12, the walking show, plays again";
    EXPECT_EQ(state(), 13);
}

TEST_F(TutorialLessonTest, SkipPassesTheSuccessStepAndSkipAllJumpsToTheReward)
{
    ASSERT_NE(startMatch(33), nullptr);
    TutorialMaster* tutorial = overlay();
    tutorial->ShowSkipMode();
    EXPECT_TRUE(tutorial->getSkipMenu()->isVisible());
    EXPECT_FALSE(tutorial->getSkipAllMenu()->isVisible()) << "skip-all waits for a second skip";
    // The first skip raises `m_nTutorialCount` from 0 to 1 and hides the skip menu.
    tap(menuPoint(tutorial->getSkipMenu()).x, menuPoint(tutorial->getSkipMenu()).y);
    EXPECT_EQ(m_pGameInfo->m_nTutorialCount, 1);
    EXPECT_FALSE(tutorial->getSkipMenu()->isVisible());
    // Skipping lesson 33 lands on 35, and 35 saves 36.
    ASSERT_GT(framesUntil([this] { return stepNo() == 35; }, 1.0f), 0) << "the success step 34 is passed over";
    EXPECT_EQ(state(), 36);

    ASSERT_NE(startMatch(36), nullptr);
    // A count of 2 stands for an earlier skip, so this time skip-all shows next to skip.
    m_pGameInfo->m_nTutorialCount = 2;
    tutorial = overlay();
    tutorial->ShowSkipMode();
    ASSERT_TRUE(tutorial->getSkipAllMenu()->isVisible());
    tap(menuPoint(tutorial->getSkipAllMenu()).x, menuPoint(tutorial->getSkipAllMenu()).y);
    // Skip-all saves 68 at once; the step then applied is 69, which saves 70.
    EXPECT_EQ(state(), 68);
    ASSERT_GT(framesUntil([this] { return stepNo() == 69; }, 1.0f), 0);
    EXPECT_EQ(state(), 70);
}

// Lesson 0 takes only the left pad's area, lesson 3 only the lower left
// quarter; the centre line always passes.
TEST_F(TutorialLessonTest, TheLocksLetThroughOnlyTheLessonsArea)
{
    KZPlayLayer* match = startMatch(13);
    ASSERT_NE(match, nullptr);
    // The lesson-0 area runs from width/5 left of the left pad's point to 1.5 widths right of it,
    // below y 300. Each edge is probed one or two pixels either side.
    const gx::GXPoint left = pad(match->leftPadSprites[0]);
    const float width = match->leftPadSprites[0]->getContentSize().width;
    const struct {
        gx::GXPoint point;
        bool allowed;
    } lessonZero[] = {{left, true},
                      {gx::GXPoint(left.x - width / 5 + 1, 10), true},
                      {gx::GXPoint(left.x - width / 5 - 2, 10), false},
                      {gx::GXPoint(left.x + 1.5f * width - width / 5 - 1, 299), true},
                      {gx::GXPoint(left.x, 301), false},
                      {gx::GXPoint(700, 100), false},
                      {gx::GXPoint(480, 600), true}};
    for (const auto& c : lessonZero) {
        EXPECT_EQ(overlay()->IsTouchAllowed(c.point), c.allowed) << c.point.x << "," << c.point.y;
    }
    // Step 16 is lesson 3: x up to 480 and y below 300, plus the centre column x = 480 at any
    // height.
    startMatch(16);
    const struct {
        gx::GXPoint point;
        bool allowed;
    } lessonThree[] = {{gx::GXPoint(10, 10), true},    {gx::GXPoint(479, 299), true}, {gx::GXPoint(479, 301), false},
                       {gx::GXPoint(481, 100), false}, {gx::GXPoint(480, 100), true}, {gx::GXPoint(480, 639), true}};
    for (const auto& c : lessonThree) {
        EXPECT_EQ(overlay()->IsTouchAllowed(c.point), c.allowed) << c.point.x << "," << c.point.y;
    }
    // A refused finger reaches nothing: the walk pad does not move the fighter.
    touchBegin(700, 100);
    tick();
    // Phase 2 is what an ended touch leaves, so the refused begin never reached the match.
    EXPECT_EQ(overlay()->getTouchPhase(), 2);
    touchEnd(700, 100);
}

TEST_F(TutorialLessonTest, MovedFingersReachTheMatchOnlyInTheLessonsThatSwipe)
{
    // Lessons at steps 13 and 36 pass moves to the match (phase 1); the one at step 20 holds them
    // back (phase 0).
    for (const auto& [step, moves] : {std::pair{13, true}, std::pair{20, false}, std::pair{36, true}}) {
        SCOPED_TRACE(step);
        KZPlayLayer* match = startMatch(step);
        ASSERT_NE(match, nullptr);
        const gx::GXPoint left = pad(match->leftPadSprites[0]);
        touchBegin(left.x, left.y);
        tick();
        touchMove(left.x + 5, left.y);
        tick();
        EXPECT_EQ(overlay()->getTouchPhase(), moves ? 1 : 0);
        touchEnd(left.x + 5, left.y);
        tick();
        EXPECT_EQ(overlay()->getTouchPhase(), 2) << "an end always reaches the match";
    }
}

// A player solves lesson 0 by sweeping from the left pad to the right pad
// and back; the next record is 15, past the success line.
TEST_F(TutorialLessonTest, ASweepAcrossThePadsSolvesWalking)
{
    KZPlayLayer* match = startMatch(13);
    ASSERT_NE(match, nullptr);
    const gx::GXPoint left = pad(match->leftPadSprites[0]);
    const gx::GXPoint right = pad(match->rightPadSprites[0]);
    ASSERT_TRUE(overlay()->IsTouchAllowed(right)) << "both pads lie in the lesson's area";
    touchBegin(left.x, left.y);
    // Each pad is held 0.3 s so that the fighter's walk direction has taken effect before it is
    // checked.
    tickFor(0.3f);
    EXPECT_EQ(own()->walkType, KZE_MWALK_LEFT);
    touchMove(right.x, right.y);
    tickFor(0.3f);
    EXPECT_EQ(own()->walkType, KZE_MWALK_RIGHT);
    touchMove(left.x, left.y);
    tickFor(0.1f);
    touchEnd(left.x, left.y);
    // Solving is checked on the very frame the touch ends, before the overlay loads record 15.
    EXPECT_TRUE(overlay()->isSolved());
    ASSERT_GT(framesUntil([this] { return stepNo() == 15; }, 2.0f), 0);
    EXPECT_EQ(state(), 16);
}

TEST_F(TutorialLessonTest, TheKeyboardsTouchesSolveWalkingToo)
{
    ASSERT_NE(startMatch(13), nullptr);
    // Each key is held 0.3 s and released with a tick, so the overlay sees left, then right, as a
    // pad sweep would give.
    for (SDL_Keycode code : {SDLK_LEFT, SDLK_RIGHT}) {
        key(code, true);
        tickFor(0.3f);
        key(code, false);
        tick();
    }
    EXPECT_TRUE(overlay()->isSolved());
    ASSERT_GT(framesUntil([this] { return stepNo() == 15; }, 2.0f), 0);
}

// Lesson 5: a point for the opponent while the player has none starts over;
// the third failure times out to the demonstration.
TEST_F(TutorialLessonTest, LessonFiveFailsOnTheOpponentsPointThreeTimesAtMost)
{
    KZPlayLayer* match = startMatch(33);
    ASSERT_NE(match, nullptr);
    for (int failure = 1; failure <= 2; ++failure) {
        // The opponent's point is written straight into the score; the next tick is when the
        // overlay sees it.
        m_pGameInfo->m_nScore[1] = 1;
        tick();
        EXPECT_EQ(overlay()->getFailCount(), failure);
        EXPECT_EQ(m_pGameInfo->m_nScore[1], 0) << "both scores start over";
        EXPECT_TRUE(overlay()->getSkipMenu()->isVisible());
        // Each failure restarts the lesson's timer, which is why it is under 0.1 s right after.
        EXPECT_LT(overlay()->getTimer(), 0.1f);
    }
    m_pGameInfo->m_nScore[1] = 1;
    tick();
    EXPECT_EQ(overlay()->getFailCount(), 3);
    // The third failure goes back to demonstration 32 within 0.2 s, with no wait for a time-out.
    ASSERT_GT(framesUntil([this] { return stepNo() == 32; }, 0.2f), 0) << "the third failure replays the show";
}

TEST_F(TutorialLessonTest, TheCoursesHoldTheTimerAndRestartAFinishedMatch)
{
    // Steps 63 and 67 are run on courses 2 and 1, passed as `startMatch`'s second argument.
    for (const auto& [step, course] : {std::pair{63, 2}, std::pair{67, 1}}) {
        SCOPED_TRACE(step);
        KZPlayLayer* match = startMatch(step, course);
        ASSERT_NE(match, nullptr);
        // 12 s is longer than the time-out, yet the course's step stays and its timer stays at 0.
        tickFor(12.0f);
        EXPECT_EQ(stepNo(), step) << "no time-out in a course";
        EXPECT_EQ(overlay()->getTimer(), 0.0f);
        m_pGameInfo->m_nScore[0] = 1;
        m_pGameInfo->m_nScore[1] = 3;
        // A finished match at 1-3 is restarted with both scores at 0 and the skip shown; a later
        // 2-0 solves the lesson.
        match->finished = true;
        tick();
        EXPECT_FALSE(match->finished);
        EXPECT_EQ(m_pGameInfo->m_nScore[0], 0);
        EXPECT_EQ(m_pGameInfo->m_nScore[1], 0);
        EXPECT_TRUE(overlay()->getSkipMenu()->isVisible());
        m_pGameInfo->m_nScore[0] = 2;
        tick();
        EXPECT_TRUE(overlay()->isSolved());
    }
}

TEST_F(TutorialLessonTest, TheSkillAndGuardLessonsRemindAtFiveSeconds)
{
    for (const auto& [step, skip] : {std::pair{52, false}, std::pair{44, true}}) {
        SCOPED_TRACE(step);
        ASSERT_NE(startMatch(step), nullptr);
        // The timer must reach 6 after more than 290 frames but within 5.2 s. Only the guard
        // lesson (44) shows its skip by then, and neither counts it as a failure.
        ASSERT_GT(framesUntil([this] { return overlay()->getTimer() >= 6.0f; }, 5.2f), 290);
        EXPECT_EQ(overlay()->getSkipMenu()->isVisible(), skip);
        EXPECT_EQ(overlay()->getFailCount(), 0);
    }
}

TEST_F(TutorialLessonTest, TheHoldKeepsTheMatchTeachable)
{
    const struct {
        int step;
        bool ownGaugeHeld;
        bool opponentKeptOut;
    } cases[] = {{13, true, true}, {52, false, true}, {44, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_NE(startMatch(c.step), nullptr);
        // Each field is set to a value the hold should clear. A cleared boost tells whether the
        // own gauge is held, and an opponent at twice its start x tells whether it is kept out.
        own()->lockBits = 1;
        own()->stunTimer = 1.0f;
        own()->boost = 50;
        own()->chargeTime = 0.2f;
        opponent()->setPosition(gx::GXPoint(600, opponent()->startPosition.y));
        tick();
        EXPECT_EQ(own()->lockBits, 0u);
        EXPECT_EQ(own()->stunTimer, 0.0f);
        EXPECT_EQ(own()->boost == 0, c.ownGaugeHeld);
        EXPECT_EQ(opponent()->getPositionX() == 2 * opponent()->startPosition.x, c.opponentKeptOut);
        EXPECT_EQ(own()->chargeTime, 0.0f) << "no charge builds up";
    }
}

// While the own fighter's special runs, a due load and the rest of the
// update wait for it.
TEST_F(TutorialLessonTest, ALoadWaitsForTheOwnSpecial)
{
    ASSERT_NE(startMatch(13), nullptr);
    // Marking the step done makes a load due; `specialState` 2 then holds back the load, the timer
    // and the hold until it returns to 0.
    overlay()->MakeCurStepDone();
    own()->specialState = 2;
    own()->boost = 50;
    const float timer = overlay()->getTimer();
    tickFor(0.5f);
    EXPECT_EQ(stepNo(), 13);
    EXPECT_EQ(overlay()->getTimer(), timer);
    EXPECT_EQ(own()->boost, 50.0f) << "the hold stands still too";
    own()->specialState = 0;
    tick();
    // Lesson 13 saves 15, so the waiting load lands on 15.
    EXPECT_EQ(stepNo(), 15);
}

}  // namespace
