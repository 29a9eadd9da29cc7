#include "engine/platform/linux/GXHost.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/GXDirector.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXApplication.h"
#include "engine/platform/linux/GXDisplayLink.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXES2WindowRenderer.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/GXLifeCycle.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "engine/support/GXRandom.h"
#include "engine/support/gxShownText.h"

namespace gx {

namespace {

// The first SIGINT or SIGTERM of a run, 0 before one came. Atomic: two
// signals may reach two threads of the process at the same time, and only
// one of them may be the first.
std::atomic<int> s_endingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

// A first signal ends the run at the end of the frame, as closing the window
// does; a second one means the user will not wait, and ends it at once.
void onEndingSignal(int signalNumber)
{
    if (s_endingSignal.exchange(signalNumber) != 0) {
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
    }
}

// The run's own answer to SIGINT and SIGTERM, and whatever was there before
// back when the run is over.
class EndingSignals {
public:
    EndingSignals()
    {
        s_endingSignal = 0;
        struct sigaction action = {};
        action.sa_handler = onEndingSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previousInterrupt);
        sigaction(SIGTERM, &action, &m_previousTerminate);
    }
    ~EndingSignals()
    {
        sigaction(SIGINT, &m_previousInterrupt, nullptr);
        sigaction(SIGTERM, &m_previousTerminate, nullptr);
    }
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

private:
    struct sigaction m_previousInterrupt = {};
    struct sigaction m_previousTerminate = {};
};

// TMPDIR may name a folder that is gone; the standard fallbacks follow.
std::filesystem::path temporaryFolder()
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (!error) {
        return folder;
    }
    return std::filesystem::is_directory("/tmp", error) ? std::filesystem::path("/tmp")
                                                        : std::filesystem::current_path(error);
}

// A surface left for the process's end; still reachable from here at exit,
// so that a leak check does not count it.
EAGLView* s_pLeftView = nullptr;

// The screenshot of a headless run that named none: in the user's own
// runtime folder, or else in the shared temporary folder under a name that
// carries the user id, so that one user's file never stands in another's way.
std::string defaultScreenshot(const std::string& programName)
{
    std::error_code error;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && std::filesystem::is_directory(runtime, error)) {
        return (std::filesystem::path(runtime) / (programName + "-last-frame.png")).string();
    }
    return (temporaryFolder() / (programName + "-" + std::to_string(::getuid()) + "-last-frame.png")).string();
}

// Whether the file can be made or replaced, so that a long run does not end
// in a screenshot that cannot be written; the reason when it cannot.
bool canWriteFile(const std::string& path, std::string* pReason)
{
    struct stat info;
    const bool existed = ::stat(path.c_str(), &info) == 0;
    if (existed && !S_ISREG(info.st_mode)) {
        *pReason = "it is not a regular file";
        return false;
    }
    // Never waits: a pipe put there since is refused, not opened for ever.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        *pReason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    if (!existed) {
        std::remove(path.c_str());
    }
    return true;
}

// Escape is the back key of the screens; Ctrl+Q leaves at once, as closing the window does.
bool isQuitKey(const SDL_KeyboardEvent& key)
{
    return key.keysym.sym == SDLK_q && (key.keysym.mod & KMOD_CTRL) != 0;
}

bool hasDisplay()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            return true;
        }
    }
    return false;
}

}  // namespace

GXHost::GXHost(const std::string& programName, const GXHostOptions& options)
    : m_strProgramName(programName), m_options(options), m_bHeadless(options.headless)
{
}

GXHost::~GXHost()
{
    if (m_pView && m_bHeadless && m_bLeaveHeadlessSurface) {
        s_pLeftView = m_pView;
        m_pView = nullptr;
    }
    GX_SAFE_RELEASE(m_pView);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool GXHost::openSurface()
{
    // The game's surface: 16-bit colour, 24-bit depth with 8-bit stencil.
    const GXRect frame(0, 0, kSurfaceWidth, kSurfaceHeight);
    if (!m_bHeadless && !hasDisplay()) {
        say("no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless");
        m_bHeadless = true;
    }
    if (!m_bHeadless) {
        m_pView = EAGLView::viewWithFrame(frame, GXSurfaceKind::kWindow, kEAGLColorFormatRGB565,
                                          GL_DEPTH24_STENCIL8_OES, false, false, 0);
        if (m_pView) {
            SDL_SetWindowTitle(static_cast<GXES2WindowRenderer*>(m_pView->renderer())->window(),
                               m_strProgramName.c_str());
            // Gamepads stand in for the fingers a desktop lacks; without them the keyboard still does.
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
                gxLog("Gamepads are not available: %s", SDL_GetError());
            }
        } else {
            say(std::string("cannot open a window (") + SDL_GetError() + "): running headless");
            m_bHeadless = true;
        }
    }
    if (m_bHeadless) {
        m_pView = EAGLView::viewWithFrame(frame, GXSurfaceKind::kHeadless, kEAGLColorFormatRGB565,
                                          GL_DEPTH24_STENCIL8_OES, false, false, 0);
    }
    if (!m_pView) {
        std::fprintf(stderr, "%s: cannot make a GL ES 2 surface\n", m_strProgramName.c_str());
        return false;
    }
    m_pView->retain();
    return true;
}

int GXHost::run(GXApplication* pApplication)
{
    // Checked before anything runs: a file that cannot be written is
    // better said at once than after the last frame.
    std::string reason;
    if (!m_options.screenshot.empty() && !canWriteFile(m_options.screenshot, &reason)) {
        std::fprintf(stderr, "%s: cannot write the screenshot to %s: %s\n", m_strProgramName.c_str(),
                     gxShownText(m_options.screenshot).c_str(), reason.c_str());
        return 1;
    }
    // Before the window: its library would otherwise answer the signals itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    EndingSignals endingSignals;
    if (!openSurface()) {
        return 1;
    }
    if (m_bHeadless) {
        if (m_options.frames < 0) {
            m_options.frames = kDefaultHeadlessFrames;
        }
        if (m_options.screenshot.empty() && m_options.headlessScreenshot) {
            m_options.screenshot = defaultScreenshot(m_strProgramName);
        }
        // Headless time is virtual: one frame interval per refresh, the same on
        // every machine, unless the run plays against the wall clock.
        GXDirector::sharedDirector()->setClock(m_options.wallClockHeadless ? nullptr : &m_virtualClock);
        GXDirector::sharedDirector()->setSkipDraw(m_options.skipDrawHeadless);
    }
    auto* fileUtils = static_cast<GXFileUtilsLinux*>(GXFileUtils::sharedFileUtils());
    if (!m_options.resourceFolder.empty()) {
        fileUtils->setResourceRootPath(m_options.resourceFolder);
    }
    if (!m_options.writableFolder.empty()) {
        fileUtils->setWritablePath(m_options.writableFolder);
    }
    // Where saved files go when HOME did not say is told at the start, not
    // at the first save, which may be long after or never.
    fileUtils->writableFolder();
    if (m_options.seeded) {
        gxRandomSeed(m_options.seed);
    }
    m_pView->setKeepLastFrame(!m_options.screenshot.empty());
    GXEGLView::sharedOpenGLView();

    GXLifeCycle* lifeCycle = GXLifeCycle::sharedLifeCycle();
    lifeCycle->reset();
    pApplication->run();
    lifeCycle->didFinishLaunching();

    const auto refreshInterval = std::chrono::microseconds(1000000 / 60);
    auto nextRefresh = std::chrono::steady_clock::now();
    const bool virtualTime = m_bHeadless && !m_options.wallClockHeadless;
    for (int refreshes = 0; m_options.frames < 0 || refreshes < m_options.frames; ++refreshes) {
        if (!m_pView->isInSuperview() || !pumpEvents()) {
            break;
        }
        if (virtualTime) {
            m_virtualClock.tick();
        }
        m_pView->stepKeyTouches();
        if (refreshes + 1 == m_options.frames) {
            drawLastFrameForScreenshot();
        }
        GXDisplayLink::displayDidRefresh();
        if (s_endingSignal != 0 || m_bEndRequested || lifeCycle->isEndRequested()) {
            GXLifeCycle::sharedLifeCycle()->terminate();
            break;
        }
        if (!virtualTime) {
            // Vsync usually paces a window; where the driver ignores it
            // (a virtual X server), and headless, the loop waits for the refresh itself.
            nextRefresh += refreshInterval;
            const auto now = std::chrono::steady_clock::now();
            if (nextRefresh > now) {
                std::this_thread::sleep_until(nextRefresh);
            } else {
                nextRefresh = now;
            }
        }
    }
    int status = writeScreenshot();
    // The shell's convention for a run ended by SIGTERM; Ctrl+C is how a
    // user quits a run from the terminal, and that is a success.
    if (status == 0 && s_endingSignal == SIGTERM) {
        status = 128 + SIGTERM;
    }
    // The loop is over: the director goes, and with it the scene, the caches,
    // the display link and the GL view's hold on the surface. An application
    // that purged it already has ended the GL view, which took the surface off screen.
    if (m_pView->isInSuperview()) {
        GXDirector::sharedDirector()->purgeDirector();
    }
    return status;
}

void GXHost::endRun()
{
    m_bEndRequested = true;
    drawLastFrameForScreenshot();
}

void GXHost::drawLastFrameForScreenshot()
{
    // Without a screenshot nothing shows the last frame, and where drawing is
    // skipped that one draw would be the run's only software rendering.
    if (!m_options.screenshot.empty()) {
        GXDirector::sharedDirector()->drawNextFrame();
    }
}

bool GXHost::pumpEvents()
{
    if (m_bHeadless) {
        return true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && isQuitKey(event.key))) {
            GXLifeCycle::sharedLifeCycle()->terminate();
            return false;
        }
        if (event.type == SDL_WINDOWEVENT) {
            handleWindowEvent(event.window.event);
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
            toggleFullscreen();
            continue;
        }
        m_pView->handleEvent(event);
    }
    return true;
}

void GXHost::handleWindowEvent(Uint8 event)
{
    // A window that loses the focus is still seen, as an inactive
    // application is; a minimised or hidden one is not, as one in the background.
    GXLifeCycle* lifeCycle = GXLifeCycle::sharedLifeCycle();
    switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        lifeCycle->resignActive();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        lifeCycle->becomeActive();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        lifeCycle->enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        lifeCycle->enterForeground();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m_pView->windowResized();
        break;
    default:
        break;
    }
}

void GXHost::toggleFullscreen()
{
    SDL_Window* window = static_cast<GXES2WindowRenderer*>(m_pView->renderer())->window();
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        gxLog("The window cannot change to or from fullscreen: %s", SDL_GetError());
    }
}

int GXHost::writeScreenshot()
{
    if (m_options.screenshot.empty()) {
        return 0;
    }
    if (m_pView->lastFrame().empty()) {
        std::fprintf(stderr, "%s: no frame was drawn, so no screenshot\n", m_strProgramName.c_str());
        return 1;
    }
    if (!gxWriteRGBAToPNG(m_options.screenshot, m_pView->lastFrame(), m_pView->lastFrameWidth(),
                          m_pView->lastFrameHeight())) {
        std::fprintf(stderr, "%s: cannot write the screenshot to %s\n", m_strProgramName.c_str(),
                     gxShownText(m_options.screenshot).c_str());
        return 1;
    }
    say("last frame written to " + m_options.screenshot);
    return 0;
}

void GXHost::say(const std::string& message) const
{
    if (!m_options.quiet) {
        std::printf("%s: %s\n", m_strProgramName.c_str(), message.c_str());
    }
}

}  // namespace gx
