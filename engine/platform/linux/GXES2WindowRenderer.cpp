#include "engine/platform/linux/GXES2WindowRenderer.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/GXCommon.h"

namespace gx {

GXES2WindowRenderer* GXES2WindowRenderer::create(const std::string& title, int width, int height, GLenum depthFormat,
                                                 GLenum pixelFormat, bool multiSampling, unsigned numberOfSamples)
{
    // Only an X display named: SDL would try Wayland first, and the Wayland
    // library complains on stderr when no compositor runs.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool onlyX = display && *display && !(wayland && *wayland);
    if (onlyX) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // Whoever asked for the window says that there is none; the log keeps
    // SDL's own reason among the details.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        gxLogDetail("gx: cannot start SDL video: %s", SDL_GetError());
        if (onlyX) {
            SDL_SetError("no display server answers at %s", display);
        }
        return nullptr;
    }
    // With a display set but no server answering it, SDL falls back to a
    // driver that shows nothing; a window nobody can see is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        gxLogDetail("gx: no display server answers (SDL fell back to its %s video driver)", driver ? driver : "no");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("no display server answers");
        return nullptr;
    }
    // The engine calls GL ES directly, so the context must be an ES one, and
    // on X that means EGL rather than GLX.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const bool rgb565 = pixelFormat == GL_RGB565;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, rgb565 ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, rgb565 ? 6 : 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, rgb565 ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, rgb565 ? 0 : 8);
    int depthBits = 0;
    int stencilBits = 0;
    if (depthFormat == GL_DEPTH24_STENCIL8_OES) {
        depthBits = 24;
        stencilBits = 8;
    } else if (depthFormat == GL_DEPTH_COMPONENT24_OES) {
        depthBits = 24;
    } else if (depthFormat) {
        depthBits = 16;
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multiSampling ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multiSampling ? static_cast<int>(numberOfSamples) : 0);

    auto* renderer = new GXES2WindowRenderer();
    renderer->depthFormat_ = depthFormat;
    renderer->pixelFormat_ = pixelFormat;
    renderer->multiSampling_ = multiSampling;
    renderer->samplesToUse_ = multiSampling ? numberOfSamples : 0;
    renderer->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!renderer->window_) {
        gxLog("gx: cannot open a window: %s", SDL_GetError());
        delete renderer;
        return nullptr;
    }
    renderer->context_ = SDL_GL_CreateContext(renderer->window_);
    if (!renderer->context_) {
        gxLog("gx: cannot make a GL ES 2 context: %s", SDL_GetError());
        delete renderer;
        return nullptr;
    }
    if (multiSampling) {
        int samples = 0;
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
        renderer->samplesToUse_ = static_cast<unsigned>(samples);
    }
    // A quarter of the design size is the smallest picture still worth playing on.
    SDL_SetWindowMinimumSize(renderer->window_, width / 4, height / 4);
    // Vsync paces the frames where the driver offers it; the host paces them otherwise.
    SDL_GL_SetSwapInterval(1);
    return renderer;
}

GXES2WindowRenderer::~GXES2WindowRenderer()
{
    gxLogDetail("gx: deallocing GXES2WindowRenderer");
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GXES2WindowRenderer::makeCurrent()
{
    SDL_GL_MakeCurrent(window_, context_);
}

bool GXES2WindowRenderer::resizeFromLayer(EAGLView*)
{
    getDrawableSize(&backingWidth_, &backingHeight_);
    gxLogDetail("gx: surface size: %dx%d", backingWidth_, backingHeight_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
        gxLog("Failed to make complete framebuffer object 0x%X", status);
        return false;
    }
    return true;
}

void GXES2WindowRenderer::present()
{
    SDL_GL_SwapWindow(window_);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        gxLog("OpenGL error 0x%04X in %s %d\n", error, "present", __LINE__);
    }
}

void GXES2WindowRenderer::getWindowSize(int* pWidth, int* pHeight) const
{
    SDL_GetWindowSize(window_, pWidth, pHeight);
}

void GXES2WindowRenderer::getDrawableSize(int* pWidth, int* pHeight) const
{
    SDL_GL_GetDrawableSize(window_, pWidth, pHeight);
}

}  // namespace gx
