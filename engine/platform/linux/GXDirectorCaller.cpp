/*
 * Lazily creates the one director caller, which schedules a display link whose action makes the
 * shared surface current and runs one director frame. Changing the animation interval rebuilds the
 * link, and destroy deletes the caller together with its link.
 */
#include "engine/platform/linux/GXDirectorCaller.h"

#include "engine/GXDirector.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXDisplayLink.h"

namespace gx {

namespace {

GXDirectorCaller* s_pSharedDirectorCaller = nullptr;

}  // namespace

GXDirectorCaller* GXDirectorCaller::sharedDirectorCaller()
{
    if (!s_pSharedDirectorCaller) {
        s_pSharedDirectorCaller = new GXDirectorCaller();
    }
    return s_pSharedDirectorCaller;
}

void GXDirectorCaller::destroy()
{
    delete s_pSharedDirectorCaller;
    s_pSharedDirectorCaller = nullptr;
}

GXDirectorCaller::~GXDirectorCaller()
{
    delete displayLink;
}

void GXDirectorCaller::startMainLoop()
{
    // Deleting the old link invalidates it and takes it off the run loop, so only the new one
    // fires.
    delete displayLink;
    displayLink = new GXDisplayLink([this] { doCaller(); });
    displayLink->setFrameInterval(interval);
    displayLink->addToRunLoop();
}

void GXDirectorCaller::setAnimationInterval(double dInterval)
{
    // 0.5 s becomes 30 refreshes; anything under 1/60 s truncates to 0, which the link raises to
    // 1.
    interval = static_cast<int>(dInterval * 60.0);
    startMainLoop();
}

void GXDirectorCaller::doCaller()
{
    if (EAGLView* view = EAGLView::sharedEGLView()) {
        view->makeCurrent();
    }
    GXDirector::sharedDirector()->mainLoop();
}

}  // namespace gx
