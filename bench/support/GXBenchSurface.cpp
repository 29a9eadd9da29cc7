/*
 * Builds one offscreen GL ES 2 context through EGL per process, together with a 960 by 640
 * framebuffer object to draw into, and supplies the view the engine presents through.
 * gxBenchMakeSurfaceCurrent makes the attempt on its first call and caches the result and the
 * reason in s_surface, so later calls give the same answer without trying again. The view's frame
 * size matches the framebuffer, and its swap only waits for GL to finish.
 */
#include "bench/support/GXBenchSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace gx::bench {

namespace {

// The framebuffer's size; the view's constructor uses the same numbers.
constexpr int kWidth = 960;
constexpr int kHeight = 640;

bool hasExtension(const char* list, const char* name)
{
    // A null list, from a failed query, counts as not having the extension.
    return list && std::strstr(list, name);
}

EGLDisplay openDisplay()
{
    // Surfaceless needs no X or Wayland server.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // Client extensions are queried without a display, and EGL returns null when it has none.
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // eglGetPlatformDisplayEXT is an extension entry point, so it is looked up at run time and
        // may be missing.
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
                return display;
            }
        }
    }
    // Fallback when the surfaceless platform is absent or its display does not initialise.
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
        return display;
    }
    return EGL_NO_DISPLAY;
}

bool createSurface(std::string& why)
{
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        why = "no EGL display";
        return false;
    }
    // Must come before eglCreateContext, which makes a context for the API bound at that moment.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        why = "EGL cannot bind the GL ES API";
        return false;
    }
    // Any config that can render ES 2 into a pbuffer with 8 bits per colour channel; only the
    // first match is taken.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with count 0, meaning no config matched.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        why = "no EGL config for GL ES 2";
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        why = "eglCreateContext failed";
        return false;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    // With EGL_KHR_surfaceless_context the context is made current with no surface at all.
    // Otherwise a 1 by 1 pbuffer exists only so that eglMakeCurrent has a surface; drawing goes to
    // the framebuffer object either way.
    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) {
            why = "eglCreatePbufferSurface failed";
            return false;
        }
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        why = "eglMakeCurrent failed";
        return false;
    }

    // The process keeps these for its whole life.
    GLuint framebuffer = 0;
    // None of the three is ever deleted, and the framebuffer is left bound when this returns, so
    // later draws land in it.
    GLuint colour = 0;
    GLuint depthStencil = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    // Any attachment the driver rejects shows up here as an incomplete framebuffer, rather than as
    // silent failures when drawing.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        why = "the framebuffer is incomplete";
        return false;
    }
    return true;
}

// tried is set before createSurface runs, so a failure is not retried; why stays empty on success.
struct SurfaceState {
    bool tried = false;
    bool ok = false;
    std::string why;
};

SurfaceState s_surface;

}  // namespace

GXBenchView::GXBenchView()
{
    // The engine sees a view of the framebuffer's size.
    setFrameSize(kWidth, kHeight);
}

void GXBenchView::swapBuffers()
{
    // There is nothing to swap; glFinish blocks until all queued GL work has run.
    glFinish();
}

bool gxBenchMakeSurfaceCurrent(std::string& why)
{
    if (!s_surface.tried) {
        s_surface.tried = true;
        s_surface.ok = createSurface(s_surface.why);
    }
    // The reason is copied out on every call, including the empty reason of a success.
    why = s_surface.why;
    return s_surface.ok;
}

}  // namespace gx::bench
