#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <string>

#include "engine/platform/linux/GXESRenderer.h"

struct SDL_Window;

namespace gx {

// The windowed renderer: an SDL2 window with a GL ES 2 context whose visual
// has the colour, depth and stencil sizes the view asks for (at least those:
// X may only offer deeper ones). It draws into the window's own frame buffer,
// multisampled by the driver when asked, and presents with vsync.
class GXES2WindowRenderer : public GXESRenderer {
public:
    // Null, with the reason logged, when SDL cannot open the window or make the context.
    static GXES2WindowRenderer* create(const std::string& title, int width, int height, GLenum depthFormat,
                                       GLenum pixelFormat, bool multiSampling, unsigned numberOfSamples);
    ~GXES2WindowRenderer() override;

    void makeCurrent() override;
    bool resizeFromLayer(EAGLView* pView) override;
    void present() override;

    SDL_Window* window() const { return window_; }
    // The window's size in points, which the drawable may exceed on a high-density screen.
    void getWindowSize(int* pWidth, int* pHeight) const;
    void getDrawableSize(int* pWidth, int* pHeight) const;

private:
    GXES2WindowRenderer() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace gx
