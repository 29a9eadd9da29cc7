#include <string>

#include "game/screens/KZPauseLayer.h"
#include "tests/game/screens/TutorialFixture.h"

namespace {

// The learner's turn after a demonstration. A child taps the guide's bubble
// whenever the mark shows, at any moment of the demonstration's round; from
// then on the lesson is the child's alone: nothing the guide set going acts
// in it, and the lesson praises only a move the child made. Frames are a
// window's: jittered, now and then a long one.
class TutorialTurnTest : public TutorialTest {
protected:
    void SetUp() override
    {
        TutorialTest::SetUp();
        // Positions and states are judged here, not pixels.
        m_pDirector->setSkipDraw(true);
    }
    void TearDown() override
    {
        m_pDirector->setSkipDraw(false);
        TutorialTest::TearDown();
    }

    double frame()
    {
        const double seconds = m_frames.next();
        m_pView->stepKeyTouches();
        tick(seconds);
        return seconds;
    }
    void windowFor(double seconds)
    {
        for (double t = 0; t < seconds;) {
            t += frame();
        }
    }
    // Whether the condition comes to hold within `seconds` of frames.
    template <typename Condition>
    bool windowUntil(Condition condition, double seconds)
    {
        for (double t = 0; t < seconds;) {
            t += frame();
            if (condition()) {
                return true;
            }
        }
        return false;
    }
    void pressBubble()
    {
        const gx::GXRect bubble = overlay()->getBubbleRect();
        const float x = bubble.origin.x + bubble.size.width / 2;
        const float y = bubble.origin.y + bubble.size.height / 2;
        touchBegin(x, y);
        frame();
        touchEnd(x, y);
    }
    void press(SDL_Keycode code)
    {
        key(code, true);
        frame();
        key(code, false);
    }
    bool bubbleWaits()
    {
        return windowUntil([this] { return overlay() && overlay()->isWaitingTap(); }, 6.0);
    }
    // The demonstration played on until `into` seconds into one of its
    // rounds; a demonstration without rounds counts from the mark.
    bool reachMoment(int demo, double into)
    {
        if (!bubbleWaits()) {
            return false;
        }
        TutorialMaster* guide = overlay();
        const int rounds = guide->getDemoRounds();
        if (rounds > 0 && !windowUntil([guide, rounds] { return guide->getDemoRounds() != rounds; }, 12.0)) {
            return false;
        }
        windowFor(into);
        return stepNo() == demo && guide->isWaitingTap();
    }
    bool lessonBegins(int lesson)
    {
        return windowUntil([this, lesson] { return stepNo() == lesson; }, 8.0);
    }

    WindowFrames m_frames{1};
};

struct Turn {
    int demo;
    int lesson;
    const char* move;
    // The lesson's round repeats this often.
    double round;
    // How long the lesson's own opening leaves the learner's court still:
    // until its ball is let go, or the opponent's attack comes.
    double still;
};

// Whatever moment of its round the bubble is tapped, the demonstration ends
// there: in the lesson that follows, an idle learner sees no hand, no press
// reaches the match, the ball stays up until the lesson lets it go, the
// fighter stands, and no failure, point or pass is counted.
TEST_F(TutorialTurnTest, NothingOfTheDemonstrationActsInTheLesson)
{
    const Turn turns[] = {
        {12, 13, "walking", 1.2, 3.0},   {15, 16, "sliding", 1.2, 3.0},         {19, 20, "jump", 0.6, 3.0},
        {22, 23, "jump-back", 2.5, 3.0}, {28, 29, "jump and hit", 3.7, 2.6},    {32, 33, "spike", 5.0, 2.6},
        {35, 36, "drop shot", 5.0, 2.6}, {38, 39, "charged spike", 5.0, 2.6},   {43, 44, "guard", 5.0, 3.6},
        {51, 52, "skill", 3.0, 4.5},     {56, 57, "skill and spike", 7.0, 3.6},
    };
    for (const Turn& turn : turns) {
        const struct {
            const char* name;
            double into;
        } moments[] = {{"early", 0.15}, {"mid", turn.round / 2}, {"late", turn.round - 0.25}};
        for (const auto& moment : moments) {
            SCOPED_TRACE(std::string(turn.move) + ", tapped " + moment.name + " in a round");
            m_frames = WindowFrames(static_cast<unsigned>(turn.demo * 3 + moment.into * 10));
            KZPlayLayer* match = startMatch(turn.demo);
            ASSERT_NE(match, nullptr);
            ASSERT_TRUE(reachMoment(turn.demo, moment.into)) << "the demonstration's bubble never waited";
            pressBubble();
            ASSERT_TRUE(lessonBegins(turn.lesson)) << "the tap did not begin the lesson";
            TutorialMaster* guide = overlay();
            KZMonster* own = match->GetMonster(0);
            double t = 0;
            double handAt = -1, pressAt = -1, ballAt = -1, movedAt = -1, countedAt = -1;
            auto first = [&t](double& at, bool now) { at = at < 0 && now ? t : at; };
            while (t < turn.still && stepNo() == turn.lesson) {
                t += frame();
                first(handAt, drawn(guide->getHand(0)) || drawn(guide->getHand(1)));
                first(pressAt, guide->getTouchPhase() != 2);
                first(ballAt, match->ballInPlay != 0);
                first(movedAt, own->bodyState == 2 || own->bodyState == 3 || own->walkType != KZE_MWALK_STOP);
                first(countedAt, guide->getFailCount() > 0 || guide->isSolved() || m_pGameInfo->m_nScore[0] > 0 ||
                                     m_pGameInfo->m_nScore[1] > 0);
            }
            EXPECT_EQ(stepNo(), turn.lesson) << "the lesson ended by itself";
            EXPECT_LT(handAt, 0) << "a hand showed " << handAt << " s into the lesson";
            EXPECT_LT(pressAt, 0) << "a press came " << pressAt << " s into the lesson";
            EXPECT_LT(ballAt, 0) << "the ball was let go " << ballAt << " s into the lesson";
            EXPECT_LT(movedAt, 0) << "the fighter moved " << movedAt << " s into the lesson";
            EXPECT_LT(countedAt, 0) << "a point, failure or pass came " << countedAt << " s into the lesson";
        }
    }
}

// The guard, the skill and the skill's power spike are judged by what the
// fighter did last. After their demonstration, however it ended, a learner
// who does nothing for several seconds is not praised and does not pass.
TEST_F(TutorialTurnTest, TheGuardSkillAndPowerSpikeLessonsDoNotPassUntouched)
{
    enum Way { kTapEarly, kTapMid, kTapLate, kEnter, kAfterPause, kAfterTimeOut };
    const struct {
        Way way;
        const char* name;
    } ways[] = {{kTapEarly, "tapped early in a round"},        {kTapMid, "tapped mid-round"},
                {kTapLate, "tapped late in a round"},          {kEnter, "ended with Enter"},
                {kAfterPause, "tapped after the pause panel"}, {kAfterTimeOut, "tapped after the lesson timed out"}};
    const Turn turns[] = {{43, 44, "guard", 5.0, 0}, {51, 52, "skill", 3.0, 0}, {56, 57, "skill and spike", 7.0, 0}};
    for (const Turn& turn : turns) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(turn.move) + ", " + way.name);
            m_frames = WindowFrames(static_cast<unsigned>(turn.demo * 7 + way.way));
            const bool timedOut = way.way == kAfterTimeOut;
            ASSERT_NE(startMatch(timedOut ? turn.lesson : turn.demo), nullptr);
            if (timedOut) {
                // A failure starts the lesson's time again; the third ends it.
                ASSERT_TRUE(windowUntil([this, turn] { return stepNo() == turn.demo; }, 3 * TutorialMaster::kTimeOut))
                    << "no time-out";
            }
            switch (way.way) {
            case kTapEarly:
            case kTapMid:
            case kTapLate: {
                const double into[] = {0.15, turn.round / 2, turn.round - 0.25};
                ASSERT_TRUE(reachMoment(turn.demo, into[way.way]));
                pressBubble();
                break;
            }
            case kEnter:
                ASSERT_TRUE(reachMoment(turn.demo, turn.round / 3));
                press(SDLK_RETURN);
                break;
            case kAfterPause:
                windowFor(1.0);
                press(SDLK_ESCAPE);
                windowFor(1.5);
                ASSERT_TRUE(overlay()->isHeldByPause()) << "the pause panel did not come";
                press(SDLK_ESCAPE);
                ASSERT_TRUE(reachMoment(turn.demo, turn.round / 2));
                pressBubble();
                break;
            case kAfterTimeOut:
                ASSERT_TRUE(reachMoment(turn.demo, turn.round / 2));
                pressBubble();
                break;
            }
            ASSERT_TRUE(lessonBegins(turn.lesson)) << "the lesson did not begin";
            bool passed = false;
            windowUntil(
                [this, turn, &passed] {
                    passed = passed || overlay()->isSolved() || stepNo() > turn.lesson;
                    return passed;
                },
                6.0);
            EXPECT_FALSE(passed) << "the lesson passed with no key pressed";
        }
    }
}

}  // namespace
