#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <EGL/egl.h>

namespace gx {

// An initialised EGL display for drawing without a window: Mesa's surfaceless
// platform where it is offered (no X or Wayland server needed, as on a CI
// machine), else the default display. EGL_NO_DISPLAY when there is neither.
EGLDisplay gxOpenHeadlessEGLDisplay();

}  // namespace gx
