#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/shell/TutorialStep.h"
#include "tests/app/BrimvaleWindow.h"
#include "tests/app/SaveInFolder.h"

namespace {

// Where the friend pop-up's parts stand in the window, in points from the
// top left (the window shows the 960 by 640 design at its own size).
struct WindowPoint {
    int x;
    int y;
};
constexpr WindowPoint kPortBox{471, 268};
constexpr WindowPoint kAddressBox{529, 352};
constexpr WindowPoint kHostButton{700, 260};
constexpr WindowPoint kJoinButton{700, 344};
constexpr WindowPoint kCloseButton{480, 500};
// The centred mode on the menu's scroll, and ONLINE on the multiplayer pop-up.
constexpr WindowPoint kCentredMode{780, 390};
constexpr WindowPoint kOnlineButton{275, 285};

// A UDP socket of the test's own on 127.0.0.1, on a port the system picks;
// it reads what comes and never answers.
class SilentPort {
public:
    SilentPort()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            m_port = ntohs(address.sin_port);
        }
    }
    ~SilentPort() { close(); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    int port() const { return m_port; }
    // Frees the port for another program.
    void close()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    // Whether a datagram arrives within the time.
    bool hears(int seconds) const
    {
        timeval timeout{seconds, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        char byte = 0;
        return ::recv(m_fd, &byte, 1, MSG_TRUNC) > 0;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

// A parent plays with a friend in the game's window: the friend pop-up
// (VERSUS, then ONLINE), with real clicks and keys. After a click into one
// of its boxes and typing, the pop-up's buttons answer the next click,
// without Enter. The player has finished the tutorial, so the menu opens
// on the title's Enter.
class BrimvaleFriendWindowTest : public BrimvaleWindowTest {
protected:
    void SetUp() override
    {
        BrimvaleWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        withSaveIn(m_data.path(), [](KZUserInfo* user) {
            ASSERT_NE(user, nullptr);
            user->SetTutorialState(kTutorialFinished);
        });
    }

    // The game, from its title to the friend pop-up. The menu's entrance
    // and the pop-ups' openings say nothing, so their times are waited out.
    void openFriendPopup(const std::string& environment)
    {
        launch(environment);
        ASSERT_TRUE(says("Authentication changed", 60, 0)) << m_pGame->output();
        pause(2);
        key("Return");
        pause(5);
        // The mode scroll dragged down two modes' worth, from ARCADE to VERSUS.
        std::string drag = "mousemove --window " + m_window + " 780 300 mousedown 1";
        for (int i = 0; i < 15; ++i) {
            drag += " sleep 0.03 mousemove_relative -- 0 5";
        }
        xdotool(drag + " sleep 0.1 mouseup 1", 30);
        pause(1);
        openFromVersus();
    }
    // VERSUS, centred on the mode scroll, tapped; then ONLINE.
    void openFromVersus()
    {
        const std::size_t from = now();
        click(kCentredMode);
        pause(2);
        click(kOnlineButton);
        ASSERT_TRUE(says("find match from me", 30, from)) << "no friend pop-up:\n" << m_pGame->output();
        // The panel's opening.
        pause(1);
    }
    // A click into a box, its text deleted and another typed.
    void typeInto(WindowPoint box, const std::string& text)
    {
        click(box);
        xdotool("key --delay 20 --repeat 24 BackSpace", 30);
        xdotool("type --delay 50 '" + text + "'", 30);
    }
    void click(WindowPoint point) const { BrimvaleWindowTest::click(point.x, point.y); }
    static void pause(int seconds) { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }
    // Whether a UDP socket of this machine is bound to the port.
    static bool listening(int port)
    {
        const std::string lines = gx::test::gxRunCommand("ss -Hlun 'sport = :" + std::to_string(port) + "'").output;
        return lines.find(":" + std::to_string(port)) != std::string::npos;
    }
};

TEST_F(BrimvaleFriendWindowTest, AnAddressTypedThenJoinClickedJoinsAndSaysWhyNobodyAnswered)
{
    SilentPort friendsGame;
    ASSERT_NE(friendsGame.port(), 0);
    const std::string address = "127.0.0.1:" + std::to_string(friendsGame.port());
    ASSERT_NO_FATAL_FAILURE(openFriendPopup(""));

    const std::size_t from = now();
    typeInto(kAddressBox, address);
    click(kJoinButton);
    EXPECT_TRUE(friendsGame.hears(10)) << "the game did not call the address";
    // The game gives up on a silent address after 15 seconds.
    EXPECT_TRUE(says("Notice joinnoanswer " + address, 40, from)) << m_pGame->output();
}

TEST_F(BrimvaleFriendWindowTest, InKoreanTheCloseButtonAndHostAnswerAClickAfterOneInABox)
{
    ASSERT_NO_FATAL_FAILURE(openFriendPopup("LANGUAGE=ko"));
    EXPECT_TRUE(says("online_ko.plist", 1, 0)) << "the pop-up speaks Korean";
    const std::size_t from = now();
    click(kAddressBox);
    click(kCloseButton);
    EXPECT_TRUE(says("matchmakerViewControllerWasCancelled", 10, from)) << m_pGame->output();

    // A port nothing holds, for the game to host on.
    SilentPort probe;
    const int port = probe.port();
    ASSERT_NE(port, 0);
    probe.close();
    pause(1);
    ASSERT_NO_FATAL_FAILURE(openFromVersus());
    typeInto(kPortBox, std::to_string(port));
    click(kHostButton);
    bool hosting = false;
    for (int i = 0; i < 20 && !hosting; ++i) {
        pause(1);
        hosting = listening(port);
    }
    EXPECT_TRUE(hosting) << "the game does not host on " << port << ":\n" << m_pGame->output();
}

}  // namespace
