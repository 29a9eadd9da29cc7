#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "tests/harness/GXChildProcess.h"
#include "tests/harness/GXRunCommand.h"
#include "tests/harness/GXTempDir.h"

// The real game in its window, under a virtual X server of the test's own,
// with real key presses and mouse clicks (xdotool) and a data folder of the
// test's own. The game runs at --verbose, so the test reads what it says.
class BrimvaleWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (gx::test::gxRunCommand("command -v Xvfb && command -v xdotool").status != 0) {
            GTEST_SKIP() << "no Xvfb or xdotool to press keys in a window";
        }
        m_pServer = std::make_unique<gx::test::GXChildProcess>(
            "exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null");
        ASSERT_TRUE(m_pServer->waitForOutput("\n", 30)) << "the virtual X server did not start";
        m_display = ":" + m_pServer->output().substr(0, m_pServer->output().find('\n'));
    }
    void TearDown() override
    {
        if (m_pGame) {
            m_pGame->signal(SIGTERM);
            EXPECT_TRUE(m_pGame->wait(60));
            EXPECT_EQ(m_pGame->output().find("AddressSanitizer"), std::string::npos) << m_pGame->output();
        }
    }

    // Starts the game with variables set in its environment (as "NAME=value
    // ..."), and waits for its window to have the focus.
    void launch(const std::string& environment = "")
    {
        // In a window SDL loads the desktop bus's library and unloads it, and
        // the leak check cannot name what that library keeps; the headless
        // runs check for leaks.
        m_pGame = std::make_unique<gx::test::GXChildProcess>(
            "exec env -u WAYLAND_DISPLAY DISPLAY=" + m_display + " " + environment +
            " ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0 '" GX_BRIMVALE_PROGRAM
            "' --verbose --data-dir '" +
            m_data.path() + "'");
        const std::string window = xdotool("search --sync --onlyvisible --name '^brimvale$'", 60);
        ASSERT_FALSE(window.empty()) << "no window:\n" << m_pGame->output();
        m_window = window.substr(0, window.find('\n'));
        xdotool("windowfocus --sync " + m_window, 30);
    }

    // xdotool on the test's display, what it prints.
    std::string xdotool(const std::string& arguments, int seconds = 10) const
    {
        return gx::test::gxRunCommand("DISPLAY=" + m_display + " timeout " + std::to_string(seconds) + " xdotool " +
                                      arguments + " 2>/dev/null")
            .output;
    }
    void key(const char* name) const { xdotool(std::string("key ") + name); }
    // A left click at a point of the window, in its points from the top left.
    void click(int x, int y) const
    {
        xdotool("mousemove --window " + m_window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    }
    // What the game prints from now on.
    std::size_t now() const { return m_pGame->output().size(); }
    bool says(const std::string& text, int seconds, std::size_t from) const
    {
        return m_pGame->waitForOutput(text, seconds, from);
    }

    gx::test::GXTempDir m_data;
    std::unique_ptr<gx::test::GXChildProcess> m_pServer;
    std::unique_ptr<gx::test::GXChildProcess> m_pGame;
    std::string m_display;
    std::string m_window;
};
