#include <cmath>

#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "game/screens/KZPauseLayer.h"
#include "game/screens/MessageBox.h"
#include "tests/game/screens/TutorialFixture.h"

namespace {

// A child in a lesson who wants out: the pause panel at every step, and a
// lesson left untried that offers its skip. The frames are a window's: about
// 1/60 s with jitter, now and then one three times as long.
class TutorialPauseTest : public TutorialTest {
protected:
    enum Way { kEscape, kPauseKey, kButton };

    void windowFrame()
    {
        ++m_nFrame;
        double seconds = (1.0 + 0.25 * std::sin(m_nFrame * 1.3)) / 60.0;
        if (m_nFrame % 23 == 0) {
            seconds = 3.0 / 60.0;
        }
        m_dSeconds += seconds;
        m_clock.advance(seconds);
        m_pView->stepKeyTouches();
        m_pDirector->mainLoop();
    }
    void windowFor(double seconds)
    {
        const double end = m_dSeconds + seconds;
        while (m_dSeconds < end) {
            windowFrame();
        }
    }
    // The seconds until the condition holds, or -1 when it does not within `seconds`.
    template <typename Condition>
    double windowUntil(Condition condition, double seconds)
    {
        const double start = m_dSeconds;
        while (m_dSeconds - start < seconds) {
            windowFrame();
            if (condition()) {
                return m_dSeconds - start;
            }
        }
        return -1;
    }

    void press(SDL_Keycode code)
    {
        key(code, true);
        key(code, false);
    }
    KZPauseLayer* panel() const { return g_currentPlayLayer ? childOf<KZPauseLayer>(g_currentPlayLayer) : nullptr; }
    gx::GXNode* pauseButton() const
    {
        return static_cast<gx::GXNode*>(g_currentPlayLayer->pauseMenu->getChildren()->objectAtIndex(0));
    }
    void openPanel(Way way)
    {
        if (way == kButton) {
            tapNode(pauseButton());
        } else {
            press(way == kEscape ? SDLK_ESCAPE : SDLK_p);
        }
        windowFor(0.5);
    }
    void closePanel(Way way)
    {
        if (way == kButton) {
            tapNode(panel()->resumeItem);
        } else {
            press(way == kEscape ? SDLK_ESCAPE : SDLK_p);
        }
        windowFor(0.5);
    }
    bool skipShown() const
    {
        return overlay() && overlay()->getSkipMenu()->isVisible() && overlay()->getSkipMenu()->isEnabled();
    }
    // The watch step's bubble, once it waits, tapped.
    bool watchTapped()
    {
        if (windowUntil([this] { return overlay() && overlay()->isWaitingTap(); }, 6.0) < 0) {
            return false;
        }
        tapBubble();
        return true;
    }

    int m_nFrame = 0;
    double m_dSeconds = 0;
};

// The panel comes over every kind of step, by Escape, P or the on-screen
// button; behind it the step stands still (no delay, tap or time-out moves
// it), and after it the step goes on as it stood, the match frozen again
// where the step froze it.
TEST_F(TutorialPauseTest, ThePanelHoldsEveryKindOfStepAndGivesItBackAsItStood)
{
    const struct {
        int step;
        const char* what;
        Way open;
        Way close;
    } cases[] = {
        {5, "a talk step over a frozen match", kEscape, kEscape},
        {6, "a watch step waiting for its tap over a frozen match", kPauseKey, kPauseKey},
        {12, "a watch step whose hands drive the running match", kButton, kButton},
        {13, "a lesson", kEscape, kButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KZPlayLayer* match = startMatch(c.step);
        ASSERT_NE(match, nullptr);
        TutorialMaster* tutorial = overlay();
        const TutorialStep step = tutorial->getStep();
        if (step.watch) {
            ASSERT_GT(windowUntil([tutorial] { return tutorial->isWaitingTap(); }, 4.0), 0);
        } else {
            windowFor(0.5);
        }
        const float timer = tutorial->getTimer();
        const int saved = state();

        openPanel(c.open);
        KZPauseLayer* pause = panel();
        ASSERT_NE(pause, nullptr) << "no pause panel";
        EXPECT_TRUE(match->pauseShown);
        EXPECT_GT(pause->getZOrder(), tutorial->getZOrder()) << "the panel stands over the guide";
        EXPECT_TRUE(tutorial->isHeldByPause());
        // Enter, which taps a waiting bubble, goes to the panel too.
        windowFor(TutorialMaster::kTimeOut + 3);
        press(SDLK_RETURN);
        windowFor(0.5);
        EXPECT_EQ(stepNo(), c.step) << "the step moved on behind the panel";
        EXPECT_EQ(state(), saved);
        EXPECT_EQ(tutorial->getTimer(), timer) << "the lesson's time ran behind the panel";
        EXPECT_EQ(tutorial->isWaitingTap(), step.watch);

        closePanel(c.close);
        EXPECT_EQ(panel(), nullptr) << "the panel did not close";
        EXPECT_FALSE(match->pauseShown);
        EXPECT_FALSE(tutorial->isHeldByPause());
        EXPECT_EQ(match->isTouchEnabled(), !step.pauseMatch) << "the match is not as the step had it";
        if (step.solve) {
            const double left = TutorialMaster::kTimeOut - timer - 1.0;
            const double back = windowUntil([this, c] { return stepNo() == c.step - 1; }, left + 2);
            EXPECT_GT(back, left - 1) << "the time-out came early";
        } else if (step.watch) {
            tapBubble();
            EXPECT_GT(windowUntil([this, c] { return stepNo() == c.step + 1; }, 1.0), 0) << "the tap did not end it";
        } else {
            EXPECT_GT(windowUntil([this, c] { return stepNo() == c.step + 1; }, step.delay + 1), 0)
                << "the talk step did not end by itself";
        }
    }
}

// A child who leaves the match from the panel is not brought back to the
// lesson: the state passes over the lessons as the skip-all button does, and
// the closing steps (the reward first) follow when the tutorial resumes. Past
// the lessons the state stays.
TEST_F(TutorialPauseTest, LeavingFromThePanelPassesOverTheLessonsAsSkipAllDoes)
{
    const struct {
        int step;
        int item;
        int saved;
        const char* what;
    } cases[] = {
        {13, 3, TutorialMaster::kSkipAllState + 1, "home in the first lesson"},
        {36, 0, TutorialMaster::kSkipAllState + 1, "give up in a later lesson"},
        {73, 3, 74, "home in the closing steps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(startMatch(c.step), nullptr);
        openPanel(kEscape);
        ASSERT_NE(panel(), nullptr);
        tapNode(panel()->menuItems[c.item]);
        windowFor(0.3);
        MessageBox* box = childOf<MessageBox>(panel());
        ASSERT_NE(box, nullptr) << "leaving asks first";
        tapNode(box->getAcceptItem());
        EXPECT_EQ(state(), c.saved);
        if (c.item == 3) {
            EXPECT_GT(windowUntil([this, c] { return g_currentPlayLayer && stepNo() == c.saved; }, 5.0), 0)
                << "the menu did not resume the tutorial at " << c.saved;
        }
    }
}

// Left untried, a lesson goes back to its demonstration; the second time
// the demonstration has shown, the lesson offers its skip at once. Before
// that, an untried lesson offers none.
TEST_F(TutorialPauseTest, AnUntriedLessonOffersItsSkipOnceItsDemonstrationHasShownTwice)
{
    const struct {
        int demo;
        int solve;
    } lessons[] = {{12, 13}, {15, 16}, {19, 20}};
    for (const auto& l : lessons) {
        SCOPED_TRACE(testing::Message() << "step " << l.solve);
        ASSERT_NE(startMatch(l.demo), nullptr);
        ASSERT_TRUE(watchTapped());
        ASSERT_GT(windowUntil([this, l] { return stepNo() == l.solve; }, 1.0), 0);
        bool offered = false;
        ASSERT_GT(windowUntil(
                      [this, l, &offered] {
                          offered = offered || skipShown();
                          return stepNo() == l.demo;
                      },
                      TutorialMaster::kTimeOut + 1),
                  0)
            << "no time-out";
        EXPECT_FALSE(offered) << "the skip came before the demonstration showed again";
        EXPECT_EQ(overlay()->getTimeOuts(), 1) << "the demonstration's load lost the count";
        ASSERT_TRUE(watchTapped());
        ASSERT_GT(windowUntil([this, l] { return stepNo() == l.solve; }, 1.0), 0);
        EXPECT_TRUE(skipShown()) << "no skip in the untried lesson";
        EXPECT_FALSE(overlay()->getSkipAllMenu()->isVisible()) << "skip-all waits for a second skip";
    }
}

// Passed or skipped, the lesson's count is gone: the next lesson starts
// without a skip and offers it only after its own demonstration came back.
TEST_F(TutorialPauseTest, TheCountStartsAgainOnceTheLessonIsPassedOrSkipped)
{
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "passed");
        ASSERT_NE(startMatch(13), nullptr);
        ASSERT_GT(windowUntil([this] { return stepNo() == 12; }, TutorialMaster::kTimeOut + 1), 0);
        ASSERT_TRUE(watchTapped());
        ASSERT_GT(windowUntil([this] { return stepNo() == 13; }, 1.0), 0);
        ASSERT_TRUE(skipShown());
        if (skip) {
            tapNode(static_cast<gx::GXNode*>(overlay()->getSkipMenu()->getChildren()->objectAtIndex(0)));
        } else {
            holdKey(SDLK_LEFT, true);
            windowFor(0.4);
            holdKey(SDLK_LEFT, false);
            holdKey(SDLK_RIGHT, true);
            windowFor(0.4);
            holdKey(SDLK_RIGHT, false);
        }
        // A skip of the first lessons passes over the next demonstration too.
        ASSERT_GT(windowUntil([this] { return stepNo() == 15 || stepNo() == 16; }, 4.0), 0) << "the lesson stays";
        if (stepNo() == 15) {
            ASSERT_TRUE(watchTapped());
            ASSERT_GT(windowUntil([this] { return stepNo() == 16; }, 1.0), 0);
        }
        EXPECT_EQ(overlay()->getTimeOuts(), 0);
        EXPECT_FALSE(skipShown()) << "the next lesson took the last one's count";
        ASSERT_GT(windowUntil([this] { return stepNo() == 15; }, TutorialMaster::kTimeOut + 1), 0);
        ASSERT_TRUE(watchTapped());
        ASSERT_GT(windowUntil([this] { return stepNo() == 16; }, 1.0), 0);
        EXPECT_TRUE(skipShown());
    }
}

}  // namespace
