/*
 * Makes a GL ES 2 context on a headless EGL display, current over a 1×1 pbuffer, and an offscreen
 * framebuffer with a colour renderbuffer, plus a multisampled framebuffer when asked and
 * supported. resizeFromLayer gives the buffers storage at the view's pixel size and attaches
 * depth. Each frame draws into the multisampled framebuffer when there is one; resolve blits it
 * into the default framebuffer, and present flushes and binds the multisampled framebuffer again.
 * Storage exists only after resizeFromLayer, so it must run before the first frame.
 */
#include "engine/platform/linux/GXES2Renderer.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/gxEGLDisplay.h"

namespace gx {

namespace {

// GL ES 3 names for multisampled renderbuffers and their resolve; an ES 2
// header does not declare them.
constexpr GLenum kGLReadFramebuffer = 0x8CA8;
constexpr GLenum kGLDrawFramebuffer = 0x8CA9;
constexpr GLenum kGLMaxSamples = 0x8D57;
using PFNRenderbufferStorageMultisample = void (*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
using PFNBlitFramebuffer = void (*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);

// Shared by every renderer in the process; looked up only on a GL ES 3 context.
PFNRenderbufferStorageMultisample s_renderbufferStorageMultisample = nullptr;
PFNBlitFramebuffer s_blitFramebuffer = nullptr;

bool contextIsES3()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    // Reads the major number from a string such as "OpenGL ES 3.2"; a null or differently shaped
    // string counts as not ES 3.
    return version && std::sscanf(version, "OpenGL ES %d", &major) == 1 && major >= 3;
}

void logGLError(const char* pszOperation, int nLine)
{
    // Reports only the one error glGetError returns per call.
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        gxLog("OpenGL error 0x%04X in %s %d\n", error, pszOperation, nLine);
    }
}

}  // namespace

GXES2Renderer* GXES2Renderer::create(GLenum depthFormat, GLenum pixelFormat, bool multiSampling,
                                     unsigned numberOfSamples)
{
    auto* renderer = new GXES2Renderer();
    if (!renderer->initWithDepthFormat(depthFormat, pixelFormat, multiSampling, numberOfSamples)) {
        // A failed set-up deletes the half-built renderer, whose destructor releases whatever was
        // made.
        delete renderer;
        return nullptr;
    }
    return renderer;
}

bool GXES2Renderer::createContext()
{
    display_ = gxOpenHeadlessEGLDisplay();
    if (display_ == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_ES_API)) {
        return false;
    }
    // The first config that renders GL ES 2 into a pbuffer is taken, with no colour sizes asked
    // for.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count == 0) {
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
        return false;
    }
    // The pbuffer only anchors the context; every frame goes into the framebuffer object.
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, pbufferAttributes);
    return surface_ != EGL_NO_SURFACE && eglMakeCurrent(display_, surface_, surface_, context_);
}

bool GXES2Renderer::initWithDepthFormat(GLenum depthFormat, GLenum pixelFormat, bool multiSampling,
                                        unsigned numberOfSamples)
{
    if (!createContext()) {
        return false;
    }
    // Stored so resizeFromLayer can give the buffers storage later.
    depthFormat_ = depthFormat;
    pixelFormat_ = pixelFormat;
    multiSampling_ = multiSampling;

    glGenFramebuffers(1, &defaultFramebuffer_);
    GXAssert(defaultFramebuffer_, "Can't create default frame buffer");
    glGenRenderbuffers(1, &colorRenderbuffer_);
    GXAssert(colorRenderbuffer_, "Can't create default render buffer");
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    // The colour renderbuffer is attached with no storage yet; resizeFromLayer supplies it.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRenderbuffer_);

    if (multiSampling_ && contextIsES3()) {
        s_renderbufferStorageMultisample =
            reinterpret_cast<PFNRenderbufferStorageMultisample>(eglGetProcAddress("glRenderbufferStorageMultisample"));
        s_blitFramebuffer = reinterpret_cast<PFNBlitFramebuffer>(eglGetProcAddress("glBlitFramebuffer"));
    }
    // Also catches a failed lookup, not only a non-ES 3 context.
    if (multiSampling_ && !(s_renderbufferStorageMultisample && s_blitFramebuffer)) {
        gxLog("gx: multisampling needs GL ES 3; drawing without it");
        multiSampling_ = false;
    }
    if (multiSampling_) {
        GLint maxSamples = 0;
        glGetIntegerv(kGLMaxSamples, &maxSamples);
        // Asked samples are clamped to the driver's maximum, a negative maximum counting as 0: a
        // maximum of 4 and a request for 8 gives 4.
        samplesToUse_ = std::min(static_cast<unsigned>(std::max(maxSamples, 0)), numberOfSamples);
        glGenFramebuffers(1, &msaaFramebuffer_);
        GXAssert(msaaFramebuffer_, "Can't create default MSAA frame buffer");
        // Left bound so resizeFromLayer attaches to it and drawing starts there.
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
    }
    logGLError("initWithDepthFormat", __LINE__);
    return true;
}

GXES2Renderer::~GXES2Renderer()
{
    gxLogDetail("gx: deallocing GXES2Renderer");
    // GL objects are deleted only while the context is current; zero names are skipped.
    if (context_ != EGL_NO_CONTEXT) {
        makeCurrent();
        if (defaultFramebuffer_) {
            glDeleteFramebuffers(1, &defaultFramebuffer_);
        }
        for (GLuint buffer : {colorRenderbuffer_, depthBuffer_, msaaColorbuffer_}) {
            if (buffer) {
                glDeleteRenderbuffers(1, &buffer);
            }
        }
        if (msaaFramebuffer_) {
            glDeleteFramebuffers(1, &msaaFramebuffer_);
        }
        // The context is released before it is destroyed.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    if (surface_ != EGL_NO_SURFACE) {
        eglDestroySurface(display_, surface_);
    }
    // The display stays initialised: EGL hands the same display to every
    // user in the process, and terminating it would pull their contexts away.
}

void GXES2Renderer::makeCurrent()
{
    eglMakeCurrent(display_, surface_, surface_, context_);
}

bool GXES2Renderer::resizeFromLayer(EAGLView* pView)
{
    const int width = pView->getWidth();
    const int height = pView->getHeight();
    glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    // Colour storage is reallocated at the view's pixel size; a GL error here only logs, and the
    // backing size is then read back from GL.
    glRenderbufferStorage(GL_RENDERBUFFER, pixelFormat_, width, height);
    if (glGetError() != GL_NO_ERROR) {
        gxLog("failed to call context");
    }
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &backingWidth_);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &backingHeight_);
    gxLogDetail("gx: surface size: %dx%d", backingWidth_, backingHeight_);

    if (multiSampling_) {
        // Each resize replaces the multisampled colour buffer.
        if (msaaColorbuffer_) {
            glDeleteRenderbuffers(1, &msaaColorbuffer_);
            msaaColorbuffer_ = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
        glGenRenderbuffers(1, &msaaColorbuffer_);
        GXAssert(msaaColorbuffer_, "Can't create MSAA color buffer");
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColorbuffer_);
        s_renderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samplesToUse_), pixelFormat_,
                                         backingWidth_, backingHeight_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColorbuffer_);
        if (GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
            gxLog("Failed to make complete framebuffer object 0x%X", status);
            return false;
        }
    }
    logGLError("resizeFromLayer", __LINE__);

    // A zero depth format means no depth buffer. It is created once and reused, its storage
    // reallocated each resize, multisampled when the colour buffer is, and attached to whichever
    // framebuffer is bound.
    if (depthFormat_) {
        if (!depthBuffer_) {
            glGenRenderbuffers(1, &depthBuffer_);
            GXAssert(depthBuffer_, "Can't create depth buffer");
        }
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        if (multiSampling_) {
            s_renderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samplesToUse_), depthFormat_,
                                             backingWidth_, backingHeight_);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, depthFormat_, backingWidth_, backingHeight_);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
        // A packed depth-stencil format also serves as the stencil attachment.
        if (depthFormat_ == GL_DEPTH24_STENCIL8_OES) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    }
    logGLError("resizeFromLayer", __LINE__);

    // Checks the framebuffer currently bound: the multisampled one when multisampling, else the
    // default.
    if (GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
        gxLog("Failed to make complete framebuffer object 0x%X", status);
        return false;
    }
    return true;
}

void GXES2Renderer::resolve()
{
    if (multiSampling_) {
        glBindFramebuffer(kGLReadFramebuffer, msaaFramebuffer_);
        glBindFramebuffer(kGLDrawFramebuffer, defaultFramebuffer_);
        // Copies the whole backing area; the default framebuffer stays bound so the finished frame
        // can be read back.
        s_blitFramebuffer(0, 0, backingWidth_, backingHeight_, 0, 0, backingWidth_, backingHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    }
}

void GXES2Renderer::present()
{
    // Headless, presenting hands the frame to the driver, as a window's swap
    // does, and lets it draw while the next frame is being built: waiting for
    // it here would leave the rasteriser idle during every frame's update.
    // The frame stays in the colour buffer, and whoever reads it back
    // (glReadPixels) waits for it there.
    glFlush();
    logGLError("present", __LINE__);
    // Drawing of the next frame goes into the multisampled framebuffer again.
    if (multiSampling_) {
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
    }
}

}  // namespace gx
