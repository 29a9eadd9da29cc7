/*
 * Gives grid effects a way to draw a node's subtree off screen and then show it through a mesh.
 * beforeDraw saves the director's projection, switches to a pixel-sized 2D projection and starts
 * the grabber on the texture. The subtree is drawn between the two calls. afterDraw ends the grab,
 * restores the saved projection, applies the target's camera around its anchor point, binds the
 * texture and hands off to the subclass's blit. The two calls must be paired around the subtree
 * draw, because m_directorProjection carries the saved projection from one to the other.
 */
#include "engine/effects/GXGrid.h"

#include "engine/GXDirector.h"
#include "engine/base_nodes/GXCamera.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/effects/GXGrabber.h"
#include "engine/gxmath/src/GL/matrix.h"
#include "engine/gxmath/src/mat4.h"
#include "engine/platform/GXGL.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/textures/GXTexture2D.h"

namespace gx {

// The grabber is made here, but the texture stays null until the grid kind supplies one.
GXGridBase::GXGridBase() : m_bActive(false), m_pTexture(nullptr), m_pGrabber(new GXGrabber()), m_directorProjection(0)
{
}

GXGridBase::~GXGridBase()
{
    GX_SAFE_RELEASE(m_pTexture);
    GX_SAFE_RELEASE(m_pGrabber);
}

void GXGridBase::set2DProjection()
{
    // Uses the window size in pixels, not in points, so the grabbed texture covers every pixel.
    GXDirector* director = GXDirector::sharedDirector();
    const GXSize size = director->getWinSizeInPixels();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    glViewport(0, 0, width, height);

    mtGLMatrixMode(GL_PROJECTION);
    mtGLLoadIdentity();
    mtMat4 orthoMatrix;
    // Orthographic over 0..width and 0..height with depth -1..1, so one unit is one pixel and the
    // origin is bottom-left.
    mtMat4OrthographicProjection(&orthoMatrix, 0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    mtGLMultMatrix(&orthoMatrix);
    mtGLMatrixMode(GL_MODELVIEW);
    mtGLLoadIdentity();
}

void GXGridBase::beforeDraw()
{
    // Saved before set2DProjection overwrites it, so afterDraw can restore it.
    m_directorProjection = GXDirector::sharedDirector()->getProjection();
    set2DProjection();
    m_pGrabber->beginGrab(m_pTexture);
}

void GXGridBase::afterDraw(GXNode* pTarget)
{
    // The grab ends before the projection is restored, so blit draws into the frame buffer that
    // was bound before beforeDraw.
    m_pGrabber->endGrab(m_pTexture);
    GXDirector::sharedDirector()->setProjection(m_directorProjection);

    GXCamera* camera = pTarget->getCamera();
    if (camera->isDirty()) {
        const GXPoint offset = pTarget->getAnchorPointInPoints();
        // Translating to the anchor, applying the view and translating back makes the camera's
        // view pivot on the anchor point rather than the node's origin.
        mtGLTranslatef(offset.x, offset.y, 0);
        camera->applyViewMatrix();
        mtGLTranslatef(-offset.x, -offset.y, 0);
    }
    // With no texture, 0 is bound, so blit samples nothing instead of a stale texture.
    gxGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);
    blit();
}

}  // namespace gx
