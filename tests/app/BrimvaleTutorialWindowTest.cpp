#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "tests/harness/GXChildProcess.h"
#include "tests/harness/GXRunCommand.h"
#include "tests/harness/GXTempDir.h"

namespace {

using gx::test::GXChildProcess;

// A new player in the game's window, under a virtual X server of the test's
// own, with real key presses and mouse clicks (xdotool): the guide's first
// steps over the menu, then its lessons over the practice match. The game
// says at --verbose which step shows and when the pause panel holds it.
class BrimvaleTutorialWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (gx::test::gxRunCommand("command -v Xvfb && command -v xdotool").status != 0) {
            GTEST_SKIP() << "no Xvfb or xdotool to press keys in a window";
        }
        m_pServer =
            std::make_unique<GXChildProcess>("exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null");
        ASSERT_TRUE(m_pServer->waitForOutput("\n", 30)) << "the virtual X server did not start";
        m_display = ":" + m_pServer->output().substr(0, m_pServer->output().find('\n'));
        // In a window SDL loads the desktop bus's library and unloads it, and
        // the leak check cannot name what that library keeps; the headless
        // runs check for leaks.
        m_pGame = std::make_unique<GXChildProcess>(
            "exec env -u WAYLAND_DISPLAY DISPLAY=" + m_display +
            " ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0 '" GX_BRIMVALE_PROGRAM
            "' --verbose --data-dir '" +
            m_data.path() + "'");
        const std::string window = xdotool("search --sync --onlyvisible --name '^brimvale$'", 60);
        ASSERT_FALSE(window.empty()) << "no window:\n" << m_pGame->output();
        m_window = window.substr(0, window.find('\n'));
        xdotool("windowfocus --sync " + m_window, 30);
    }
    void TearDown() override
    {
        if (m_pGame) {
            m_pGame->signal(SIGTERM);
            EXPECT_TRUE(m_pGame->wait(60));
            EXPECT_EQ(m_pGame->output().find("AddressSanitizer"), std::string::npos) << m_pGame->output();
        }
    }

    // xdotool on the test's display, what it prints.
    std::string xdotool(const std::string& arguments, int seconds = 10) const
    {
        return gx::test::gxRunCommand("DISPLAY=" + m_display + " timeout " + std::to_string(seconds) + " xdotool " +
                                      arguments + " 2>/dev/null")
            .output;
    }
    void key(const char* name) const { xdotool(std::string("key ") + name); }
    // What the game prints from now on.
    std::size_t now() const { return m_pGame->output().size(); }
    bool says(const std::string& text, int seconds, std::size_t from) const
    {
        return m_pGame->waitForOutput(text, seconds, from);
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

    gx::test::GXTempDir m_data;
    std::unique_ptr<GXChildProcess> m_pServer;
    std::unique_ptr<GXChildProcess> m_pGame;
    std::string m_display;
    std::string m_window;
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
    xdotool("mousemove --window " + m_window + " 480 28 click 1");
    ASSERT_TRUE(says("waits behind the pause panel", 30, from)) << m_pGame->output();
    key("p");
    EXPECT_TRUE(says("goes on after the pause panel", 30, from)) << m_pGame->output();

    // On to the walking lesson, left untried: its demonstration comes back
    // after the time-out, and then the lesson offers its skip.
    ASSERT_TRUE(enterUntil("Tutorial step 13\n", 180)) << m_pGame->output();
    EXPECT_TRUE(enterUntil("Tutorial step 13 offers its skip", 180)) << m_pGame->output();
}

}  // namespace
