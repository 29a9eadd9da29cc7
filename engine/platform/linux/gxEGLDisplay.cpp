/*
 * Opens an EGL display for drawing without a window, trying Mesa's surfaceless platform through
 * its extension entry point first and falling back to the default display. A candidate is returned
 * only once eglInitialize accepts it.
 */
#include "engine/platform/linux/gxEGLDisplay.h"

#include <EGL/eglext.h>

#include <cstring>

namespace gx {

EGLDisplay gxOpenHeadlessEGLDisplay()
{
    // Querying EGL_NO_DISPLAY gives the client extensions, which exist before any display is
    // opened; a null answer goes straight to the default display.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExtensions && std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
                return display;
            }
        }
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
        return display;
    }
    return EGL_NO_DISPLAY;
}

}  // namespace gx
