#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <string>

#include "engine/platform/GXClock.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/linux/GXHostOptions.h"

namespace gx {

class EAGLView;
class GXApplication;

// The desktop's stand-in for the phone's application controller and run
// loop: it opens the surface (a window, or headless when asked or when there
// is no display), makes the GL view, runs the application and then turns
// display refreshes into display-link firings until the window closes, the
// GL view ends or the frame count is reached.
class GXHost {
public:
    // The frame count and screenshot a run gets when it is headless and the
    // command line named none, so that a run without a display still shows something.
    static constexpr int kDefaultHeadlessFrames = 120;

    // The program name titles the window, names the default screenshot and
    // heads every line the host prints (none but errors with options.quiet).
    GXHost(const std::string& programName, const GXHostOptions& options);
    ~GXHost();
    GXHost(const GXHost&) = delete;
    GXHost& operator=(const GXHost&) = delete;

    // The process's exit status: 0, or 1 when no surface could be made or
    // the screenshot could not be written. A first SIGINT or SIGTERM ends the
    // run at the end of the frame as closing the window does (the application
    // goes to the background and terminates, the screenshot is written); the
    // status is then 0 after SIGINT and 143 after SIGTERM. A second signal
    // ends the process at once.
    int run(GXApplication* pApplication);
    // Ends the run at the end of the frame under way (or the next one), as
    // closing the window does; when a screenshot is to be written, that frame
    // is drawn even where drawing is skipped, so it shows how the run ended.
    void endRun();

    // For a program that ends with the run: its headless surface is then
    // left for the process's end to take back rather than taken apart piece
    // by piece, which the software driver does one compiled shader and one
    // buffer at a time. A window is always closed properly.
    void leaveHeadlessSurfaceToExit() { m_bLeaveHeadlessSurface = true; }

    bool isHeadless() const { return m_bHeadless; }
    // The design size the surface is opened at.
    static constexpr float kSurfaceWidth = 960.0f;
    static constexpr float kSurfaceHeight = 640.0f;

private:
    bool openSurface();
    // One pass of the loop; false when the window asked to close.
    bool pumpEvents();
    // A window's focus and minimise events as the application's life cycle.
    void handleWindowEvent(unsigned char event);
    // F11: fullscreen on the desktop's own mode, or back to the window.
    void toggleFullscreen();
    int writeScreenshot();
    // The frame under way is drawn even where drawing is skipped, when a
    // screenshot will show it.
    void drawLastFrameForScreenshot();
    // A line for the user on stdout under the program's name, unless quiet.
    void say(const std::string& message) const;

    std::string m_strProgramName;
    GXHostOptions m_options;
    bool m_bHeadless = false;
    EAGLView* m_pView = nullptr;
    GXVirtualClock m_virtualClock;
    bool m_bEndRequested = false;
    bool m_bLeaveHeadlessSurface = false;
};

}  // namespace gx
