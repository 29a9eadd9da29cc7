/*
 * Wraps the shared surface in a process-wide GL view whose screen and design sizes start at the
 * surface's size. Most calls go through to the surface and do nothing once it is gone; fitSurface
 * refits the design resolution to a new pixel size.
 */
#include "engine/platform/linux/GXEGLView.h"

#include "engine/platform/GXPlatformMacros.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXDirectorCaller.h"

namespace gx {

GXEGLView::GXEGLView()
{
    EAGLView* surface = EAGLView::sharedEGLView();
    GXAssert(surface, "the surface must exist before the GL view");
    const auto width = static_cast<float>(surface->getWidth());
    const auto height = static_cast<float>(surface->getHeight());
    m_obScreenSize = GXSize(width, height);
    m_obDesignResolutionSize = GXSize(width, height);
}

GXEGLView::~GXEGLView() = default;

GXEGLView* GXEGLView::sharedOpenGLView()
{
    // Built on the first call; its constructor asserts that the surface already exists.
    static GXEGLView view;
    return &view;
}

bool GXEGLView::isOpenGLReady()
{
    return EAGLView::sharedEGLView() != nullptr;
}

void GXEGLView::end()
{
    // Destroying the caller deletes the display link, so no further frames run.
    GXDirectorCaller::destroy();
    if (EAGLView* surface = EAGLView::sharedEGLView()) {
        surface->removeFromSuperview();
    }
}

void GXEGLView::swapBuffers()
{
    if (EAGLView* surface = EAGLView::sharedEGLView()) {
        surface->swapBuffers();
    }
}

void GXEGLView::setIMEKeyboardState(bool bOpen)
{
    EAGLView* surface = EAGLView::sharedEGLView();
    if (!surface) {
        return;
    }
    if (bOpen) {
        surface->becomeFirstResponder();
    } else {
        surface->resignFirstResponder();
    }
}

void GXEGLView::fitSurface(float width, float height)
{
    // Zero or negative sizes are ignored.
    if (width <= 0 || height <= 0) {
        return;
    }
    // The design size is read before setFrameSize and set again with show-all, so the fit is
    // recomputed for the new frame.
    const GXSize design = getDesignResolutionSize();
    setFrameSize(width, height);
    setDesignResolutionSize(design.width, design.height, kResolutionShowAll);
}

bool GXEGLView::setContentScaleFactor(float fContentScaleFactor)
{
    GXAssert(m_eResolutionPolicy == kResolutionUnKnown, "m_eResolutionPolicy == kResolutionUnKnown");
    m_fScaleX = fContentScaleFactor;
    m_fScaleY = fContentScaleFactor;
    // Needs the shared surface to exist.
    EAGLView::sharedEGLView()->layoutSubviews();
    return true;
}

}  // namespace gx
