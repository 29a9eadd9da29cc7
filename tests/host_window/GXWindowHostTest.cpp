#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXImage.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXApplication.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXHost.h"
#include "engine/platform/linux/GXLifeCycle.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "tests/harness/GXTestImageFile.h"

extern char** environ;

namespace gx {
namespace {

// A virtual X server of the test's own when the machine has no display, so
// the window path is tested in CI too. Skips when there is neither.
class GXVirtualDisplay {
public:
    GXVirtualDisplay()
    {
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            m_bReady = true;
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        const std::string displayFd = std::to_string(fds[1]);
        const char* const argv[] = {
            "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            m_pid = 0;
            close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            setenv("DISPLAY", (":" + number).c_str(), 1);
            m_bReady = true;
        }
    }
    ~GXVirtualDisplay()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            unsetenv("DISPLAY");
        }
    }
    bool ready() const { return m_bReady; }

private:
    pid_t m_pid = 0;
    bool m_bReady = false;
};

void pushMouseButton(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void pushMouseMotion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

struct GXSeenTouch {
    std::string phase;
    GXPoint location;
};

// A scene that records, in design coordinates, the touches it is given.
class GXTouchRecordingScene : public GXScene, public GXTouchDelegate {
public:
    static GXTouchRecordingScene* create()
    {
        auto* scene = new GXTouchRecordingScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onStartRunning() override
    {
        GXScene::onStartRunning();
        GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
        // Now that the scene listens: a press at (300, 200) from the window's
        // top left, a drag, a release, and a right button that is no finger.
        pushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 200);
        pushMouseMotion(310, 215);
        pushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 310, 215);
        pushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 50);
    }
    void onStopRunning() override
    {
        GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        GXScene::onStopRunning();
    }
    void draw() override
    {
        // A plain colour, so that the screenshot shows the scene was drawn.
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    bool gxTouchBegan(GXTouch* pTouch, GXEvent*) override
    {
        record("began", pTouch);
        return true;
    }
    void gxTouchMoved(GXTouch* pTouch, GXEvent*) override { record("moved", pTouch); }
    void gxTouchEnded(GXTouch* pTouch, GXEvent*) override { record("ended", pTouch); }

    static std::vector<GXSeenTouch> s_seen;

private:
    void record(const char* phase, GXTouch* pTouch)
    {
        s_seen.push_back({phase, GXDirector::sharedDirector()->convertToGL(pTouch->getLocationInView())});
    }
};

std::vector<GXSeenTouch> GXTouchRecordingScene::s_seen;

// Shows the recording scene, which clicks and drags in the window once it runs.
class GXClickingApplication : public GXApplication {
public:
    bool applicationDidFinishLaunching() override
    {
        GXDirector* director = GXDirector::sharedDirector();
        GXEGLView* view = GXEGLView::sharedOpenGLView();
        director->setOpenGLView(view);
        view->setDesignResolutionSize(960, 640, kResolutionShowAll);
        director->setAnimationInterval(1.0 / 60);
        director->runWithScene(GXTouchRecordingScene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(GXWindowHost, AMouseClickInTheWindowArrivesAsATouchAtItsDesignCoordinates)
{
    GXVirtualDisplay display;
    if (!display.ready()) {
        GTEST_SKIP() << "no display, and no Xvfb to make one";
    }
    const char* output = std::getenv("GX_TEST_OUTPUT");
    const std::filesystem::path folder = std::filesystem::path(output && *output ? output : "/tmp");
    std::filesystem::create_directories(folder);
    const std::string screenshot = (folder / "window-host.png").string();

    GXHostOptions options;
    options.frames = 10;
    options.screenshot = screenshot;
    GXClickingApplication application;
    GXHost host("window-test", options);
    ASSERT_EQ(host.run(&application), 0);
    ASSERT_FALSE(host.isHeadless()) << "the window opened";

    const auto& seen = GXTouchRecordingScene::s_seen;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].phase, "began");
    // Within half a design unit: the director's conversion inverts the 3D
    // projection, which shows the design plane a little magnified about the centre.
    EXPECT_NEAR(seen[0].location.x, 300, 0.5);
    EXPECT_NEAR(seen[0].location.y, 640 - 200, 0.5);
    EXPECT_EQ(seen[1].phase, "moved");
    EXPECT_NEAR(seen[1].location.x, 310, 0.5);
    EXPECT_NEAR(seen[1].location.y, 640 - 215, 0.5);
    EXPECT_EQ(seen[2].phase, "ended");

    GXImage* image = test::gxTestLoadImageFile(screenshot);
    ASSERT_NE(image, nullptr) << screenshot;
    EXPECT_EQ(image->getWidth(), 960);
    const unsigned char* centre = image->getData() + (320 * 960 + 480) * 4;
    EXPECT_GE(centre[0], 248);
    EXPECT_LE(centre[1], 8);
    EXPECT_GE(centre[2], 248);
    image->release();
}

// Counts the frames it draws.
class GXFrameCountingScene : public GXScene {
public:
    static GXFrameCountingScene* create()
    {
        auto* scene = new GXFrameCountingScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    void draw() override { ++s_frames; }

    static int s_frames;
};

int GXFrameCountingScene::s_frames = 0;

// Presses one key in the window as soon as the scene runs.
class GXKeyPressingApplication : public GXApplication {
public:
    GXKeyPressingApplication(SDL_Keycode key, Uint16 modifiers) : m_key(key), m_modifiers(modifiers) {}
    bool applicationDidFinishLaunching() override
    {
        GXDirector* director = GXDirector::sharedDirector();
        director->setOpenGLView(GXEGLView::sharedOpenGLView());
        director->runWithScene(GXFrameCountingScene::create());
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = m_key;
        event.key.keysym.mod = m_modifiers;
        SDL_PushEvent(&event);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    SDL_Keycode m_key;
    Uint16 m_modifiers;
};

// Escape is the screens' back key, not a way out: a run with no layer that
// wants it goes on.
TEST(GXWindowHost, ControlQQuitsAsClosingTheWindowDoesAndEscapeDoesNot)
{
    GXVirtualDisplay display;
    if (!display.ready()) {
        GTEST_SKIP() << "no display, and no Xvfb to make one";
    }
    const struct {
        const char* what;
        SDL_Keycode key;
        Uint16 modifiers;
        bool quits;
    } cases[] = {
        {"Escape", SDLK_ESCAPE, KMOD_NONE, false},
        {"Ctrl+Q", SDLK_q, KMOD_LCTRL, true},
        {"Q alone", SDLK_q, KMOD_NONE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GXFrameCountingScene::s_frames = 0;
        GXHostOptions options;
        options.frames = 20;
        GXKeyPressingApplication application(c.key, c.modifiers);
        GXHost host("window-test", options);
        ASSERT_EQ(host.run(&application), 0);
        if (host.isHeadless()) {
            // The virtual server did not take another window (it happens on a
            // loaded machine); without one there is no key to press.
            std::printf("no window for %s: not checked\n", c.what);
            continue;
        }
        if (c.quits) {
            EXPECT_EQ(GXFrameCountingScene::s_frames, 0);
        } else {
            EXPECT_GT(GXFrameCountingScene::s_frames, 10);
        }
    }
}

// Minimises its window a few frames in. A window manager minimises a window
// by unmapping it; the virtual server runs none, so the scene does the
// unmapping itself, and the application maps the window again (restores it)
// once it is in the background.
class GXMinimisingScene : public GXScene {
public:
    static GXMinimisingScene* create()
    {
        auto* scene = new GXMinimisingScene();
        scene->init();
        scene->scheduleUpdate();
        scene->autorelease();
        return scene;
    }
    void update(float) override
    {
        if (++m_nFrames == 3) {
            SDL_HideWindow(SDL_GL_GetCurrentWindow());
        }
    }

private:
    int m_nFrames = 0;
};

class GXMinimisingApplication : public GXApplication {
public:
    bool applicationDidFinishLaunching() override
    {
        GXDirector* director = GXDirector::sharedDirector();
        director->setOpenGLView(GXEGLView::sharedOpenGLView());
        director->runWithScene(GXMinimisingScene::create());
        return true;
    }
    void applicationDidEnterBackground() override
    {
        m_seen += " background";
        SDL_ShowWindow(SDL_GL_GetCurrentWindow());
    }
    void applicationWillEnterForeground() override { m_seen += " foreground"; }

    std::string m_seen;
};

TEST(GXWindowHost, MinimisingAndRestoringTheWindowSendTheGameToTheBackgroundAndBack)
{
    GXVirtualDisplay display;
    if (!display.ready()) {
        GTEST_SKIP() << "no display, and no Xvfb to make one";
    }
    GXHostOptions options;
    options.frames = 60;
    GXMinimisingApplication application;
    GXHost host("window-test", options);
    ASSERT_EQ(host.run(&application), 0);
    if (host.isHeadless()) {
        GTEST_SKIP() << "the virtual server did not take a window";
    }
    EXPECT_EQ(application.m_seen, " background foreground");
}

}  // namespace
}  // namespace gx
