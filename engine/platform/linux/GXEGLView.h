#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include "engine/platform/GXEGLViewProtocol.h"

namespace gx {

// This platform's GL view: the process-wide view over the shared surface
// (EAGLView), which must exist before the first call of sharedOpenGLView.
class GXEGLView : public GXEGLViewProtocol {
public:
    static GXEGLView* sharedOpenGLView();

    ~GXEGLView() override;

    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    void setIMEKeyboardState(bool bOpen) override;

    // Only before a design resolution is set; lays the surface out again.
    bool setContentScaleFactor(float fContentScaleFactor);
    // The surface took a new size in pixels (a resized or fullscreen
    // window): the picture keeps its design size and shape, scaled to fit
    // with bars at the sides or above and below, and touches are mapped
    // through the same fit.
    void fitSurface(float width, float height);

private:
    GXEGLView();
};

}  // namespace gx
