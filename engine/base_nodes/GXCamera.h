#pragma once

#include "engine/foundation/GXObject.h"
#include "engine/gxmath/src/mat4.h"

namespace gx {

// A node's view transform: a look-at matrix built from an eye, a centre and
// an up vector, applied on top of the node's own transform.
class GXCamera : public GXObject {
public:
    GXCamera();

    // Back to the defaults: the eye just in front of the origin, looking at
    // it with y up, which leaves the view matrix as the identity.
    void restore();
    // Multiplies the current matrix by the view matrix, rebuilding it first
    // when the eye, centre or up vector changed.
    void applyViewMatrix();

    void setEyeXYZ(float fEyeX, float fEyeY, float fEyeZ);
    void setCenterXYZ(float fCenterX, float fCenterY, float fCenterZ);
    void setUpXYZ(float fUpX, float fUpY, float fUpZ);
    bool isDirty() const { return m_bDirty; }

private:
    float m_fEyeX;
    float m_fEyeY;
    float m_fEyeZ;
    float m_fCenterX;
    float m_fCenterY;
    float m_fCenterZ;
    float m_fUpX;
    float m_fUpY;
    float m_fUpZ;
    bool m_bDirty;
    mtMat4 m_lookupMatrix;
};

}  // namespace gx
