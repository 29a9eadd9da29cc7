/*
 * Holds an eye, a centre and an up vector together with a cached look-at matrix. The setters only
 * store values and mark the cache stale, and applyViewMatrix rebuilds the matrix only when the
 * cache is stale.
 */
#include "engine/base_nodes/GXCamera.h"

#include <cfloat>

#include "engine/gxmath/src/GL/matrix.h"
#include "engine/gxmath/src/vec3.h"

namespace gx {

GXCamera::GXCamera()
{
    restore();
}

void GXCamera::restore()
{
    m_fEyeX = m_fEyeY = 0.0f;
    // Keeps the eye apart from the centre, so the look-at direction is never a zero vector.
    m_fEyeZ = FLT_EPSILON;
    m_fCenterX = m_fCenterY = m_fCenterZ = 0.0f;
    m_fUpX = 0.0f;
    m_fUpY = 1.0f;
    m_fUpZ = 0.0f;
    mtMat4Identity(&m_lookupMatrix);
    // The matrix was just set directly, so no rebuild is pending.
    m_bDirty = false;
}

void GXCamera::applyViewMatrix()
{
    if (m_bDirty) {
        mtVec3 eye, center, up;
        mtVec3Fill(&eye, m_fEyeX, m_fEyeY, m_fEyeZ);
        mtVec3Fill(&center, m_fCenterX, m_fCenterY, m_fCenterZ);
        mtVec3Fill(&up, m_fUpX, m_fUpY, m_fUpZ);
        mtMat4LookAt(&m_lookupMatrix, &eye, &center, &up);
        m_bDirty = false;
    }
    mtGLMultMatrix(&m_lookupMatrix);
}

void GXCamera::setEyeXYZ(float fEyeX, float fEyeY, float fEyeZ)
{
    m_fEyeX = fEyeX;
    m_fEyeY = fEyeY;
    m_fEyeZ = fEyeZ;
    m_bDirty = true;
}

void GXCamera::setCenterXYZ(float fCenterX, float fCenterY, float fCenterZ)
{
    m_fCenterX = fCenterX;
    m_fCenterY = fCenterY;
    m_fCenterZ = fCenterZ;
    m_bDirty = true;
}

void GXCamera::setUpXYZ(float fUpX, float fUpY, float fUpZ)
{
    m_fUpX = fUpX;
    m_fUpY = fUpY;
    m_fUpZ = fUpZ;
    m_bDirty = true;
}

}  // namespace gx
