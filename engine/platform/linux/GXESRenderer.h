#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include "engine/platform/GXGL.h"

namespace gx {

class EAGLView;

// What the surface view needs of whatever owns its GL context and buffers:
// a headless context drawing into a framebuffer object, or a window's.
class GXESRenderer {
public:
    virtual ~GXESRenderer() = default;

    virtual void makeCurrent() = 0;
    // (Re)allocates the buffers for the view's current size; false when the
    // frame buffer is not complete.
    virtual bool resizeFromLayer(EAGLView* pView) = 0;
    // Brings a multisampled frame into the default frame buffer, where it can be read.
    virtual void resolve() {}
    // Shows the frame drawn since the last call.
    virtual void present() = 0;

    int getBackingWidth() const { return backingWidth_; }
    int getBackingHeight() const { return backingHeight_; }
    GLuint defaultFrameBuffer() const { return defaultFramebuffer_; }
    GLuint colorRenderBuffer() const { return colorRenderbuffer_; }
    GLuint msaaFrameBuffer() const { return msaaFramebuffer_; }
    GLuint msaaColorBuffer() const { return msaaColorbuffer_; }
    GLuint depthBuffer() const { return depthBuffer_; }
    bool multiSampling() const { return multiSampling_; }
    unsigned samplesToUse() const { return samplesToUse_; }

protected:
    int backingWidth_ = 0;
    int backingHeight_ = 0;
    unsigned samplesToUse_ = 0;
    bool multiSampling_ = false;
    GLenum depthFormat_ = 0;
    GLenum pixelFormat_ = 0;
    GLuint defaultFramebuffer_ = 0;
    GLuint colorRenderbuffer_ = 0;
    GLuint depthBuffer_ = 0;
    GLuint msaaFramebuffer_ = 0;
    GLuint msaaColorbuffer_ = 0;
};

}  // namespace gx
