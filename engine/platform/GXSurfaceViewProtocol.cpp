/*
 * Keeps the registered surface view in a file-level pointer that starts as null; each call to set
 * replaces the previous one.
 */
#include "engine/platform/GXSurfaceViewProtocol.h"

namespace gx {

namespace {

GXSurfaceViewProtocol* s_pSharedSurfaceView = nullptr;

}  // namespace

GXSurfaceViewProtocol* GXSurfaceViewProtocol::sharedSurfaceView()
{
    return s_pSharedSurfaceView;
}

void GXSurfaceViewProtocol::setSharedSurfaceView(GXSurfaceViewProtocol* pView)
{
    s_pSharedSurfaceView = pView;
}

}  // namespace gx
