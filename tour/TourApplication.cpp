/*
 * Starts the tour once the platform reports launch. It connects the shared director to the shared
 * EGL view, fixes the design area and frame rate, and runs the chosen first scene. Going to the
 * background stops the director's animation, and coming back restarts it.
 */
#include "tour/TourApplication.h"

#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/linux/GXEGLView.h"
#include "tour/TourScenes.h"

namespace tour {

using namespace gx;

bool TourApplication::applicationDidFinishLaunching()
{
    GXDirector* director = GXDirector::sharedDirector();
    GXEGLView* view = GXEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(960, 640, kResolutionShowAll);
    director->setAnimationInterval(1.0 / 60);
    GXScene* first = tourScene(m_firstScene);
    // A first scene that cannot be made fails the launch rather than running with nothing.
    if (!first) {
        return false;
    }
    director->runWithScene(first);
    return true;
}

void TourApplication::applicationDidEnterBackground()
{
    GXDirector::sharedDirector()->stopAnimation();
}

void TourApplication::applicationWillEnterForeground()
{
    GXDirector::sharedDirector()->startAnimation();
}

}  // namespace tour
