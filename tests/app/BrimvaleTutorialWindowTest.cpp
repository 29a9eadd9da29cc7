#include <string>

#include "tests/app/BrimvaleWindow.h"

namespace {

// A new player in the game's window: the guide's first steps over the menu,
// then its lessons over the practice match. The game says at --verbose which
// step shows and when the pause panel holds it.
class BrimvaleTutorialWindowTest : public BrimvaleWindowTest {
protected:
    void SetUp() override
    {
        BrimvaleWindowTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) {
            launch();
        }
    }
    // Enter, about once a second, until the game says the text: it taps each
    // bubble that waits for a tap and does nothing in between.
    bool enterUntil(const std::string& text, int seconds) const
    {
        const std::size_t from = now();
        for (int i = 0; i < seconds; ++i) {
            key("Return");
            if (says(text, 1, from)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(BrimvaleTutorialWindowTest, EscapeAndThePauseButtonPauseALessonAndAnUntriedLessonOffersItsSkip)
{
    // From the title to the guide's first watch step over the practice
    // match, well after the fade into the match, during which no key counts.
    ASSERT_TRUE(enterUntil("Tutorial step 6\n", 180)) << m_pGame->output();

    // Escape while the guide's bubble shows: the panel holds the step, which
    // Enter, the bubble's key, does not move on behind it; Escape again gives
    // the step back.
    std::size_t from = now();
    key("Escape");
    ASSERT_TRUE(says("Tutorial step 6 waits behind the pause panel", 30, from)) << m_pGame->output();
    from = now();
    key("Return");
    EXPECT_FALSE(says("Tutorial step", 4, from)) << "the tutorial went on behind the panel:\n" << m_pGame->output();
    key("Escape");
    EXPECT_TRUE(says("Tutorial step 6 goes on after the pause panel", 30, from)) << m_pGame->output();

    // The on-screen pause button at the top centre, clicked; P closes the panel.
    from = now();
    click(480, 28);
    ASSERT_TRUE(says("waits behind the pause panel", 30, from)) << m_pGame->output();
    key("p");
    EXPECT_TRUE(says("goes on after the pause panel", 30, from)) << m_pGame->output();

    // On to the walking lesson, left untried: its demonstration comes back
    // after the time-out, and then the lesson offers its skip.
    ASSERT_TRUE(enterUntil("Tutorial step 13\n", 180)) << m_pGame->output();
    EXPECT_TRUE(enterUntil("Tutorial step 13 offers its skip", 180)) << m_pGame->output();
}

}  // namespace
