#pragma once

#include <string>

#include "engine/platform/GXClock.h"
#include "engine/platform/GXEGLViewProtocol.h"
#include "engine/platform/GXGL.h"

namespace gx::bench {

// The frame programs draw without a window: Mesa's GL ES 2 through EGL into a
// framebuffer object the size of the design area, as a headless run does.
// Presenting waits for GL to finish, so that a frame's time includes the
// rasteriser's work and not only the commands' submission.
class GXBenchView : public GXEGLViewProtocol {
public:
    GXBenchView();

    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override;
    void setIMEKeyboardState(bool) override {}
};

// Makes the process's GL context current and binds a 960 by 640 framebuffer,
// creating both on the first call. False, with the reason in why, when EGL
// cannot give a GL ES 2 context.
bool gxBenchMakeSurfaceCurrent(std::string& why);

}  // namespace gx::bench
