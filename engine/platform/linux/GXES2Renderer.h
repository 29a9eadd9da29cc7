#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <EGL/egl.h>

#include "engine/platform/linux/GXESRenderer.h"

namespace gx {

// The headless renderer: an EGL context on Mesa (a surfaceless display where
// there is one, so no X server is needed), current over a small pbuffer,
// drawing into a framebuffer object whose colour and depth buffers have the
// formats the view asks for. Multisampling draws into a second framebuffer
// and resolves into the first at each present; it needs a GL ES 3 driver
// and is dropped, with a log line, on one without.
class GXES2Renderer : public GXESRenderer {
public:
    // Null when no GL ES 2 context can be made.
    static GXES2Renderer* create(GLenum depthFormat, GLenum pixelFormat, bool multiSampling, unsigned numberOfSamples);
    ~GXES2Renderer() override;

    void makeCurrent() override;
    bool resizeFromLayer(EAGLView* pView) override;
    void resolve() override;
    void present() override;

private:
    GXES2Renderer() = default;
    bool initWithDepthFormat(GLenum depthFormat, GLenum pixelFormat, bool multiSampling, unsigned numberOfSamples);
    bool createContext();

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace gx
