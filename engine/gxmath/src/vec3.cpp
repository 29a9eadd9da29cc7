/*
 * Implements the three-float vector helpers. Each computes its components and hands them to
 * mtVec3Fill, which writes pOut and returns it. mtVec3TransformCoord applies a column-major mtMat4
 * to a point, including the divide by w.
 */
#include "engine/gxmath/src/vec3.h"

#include <cmath>

#include "engine/gxmath/src/mat4.h"

mtVec3* mtVec3Fill(mtVec3* pOut, float x, float y, float z)
{
    pOut->x = x;
    pOut->y = y;
    pOut->z = z;
    return pOut;
}

mtVec3* mtVec3Normalize(mtVec3* pOut, const mtVec3* pIn)
{
    float scale = 1.0f / std::sqrt(pIn->x * pIn->x + pIn->y * pIn->y + pIn->z * pIn->z);
    // All three products are evaluated as arguments before Fill writes, so pOut may be pIn; the
    // same holds for the cross product below.
    return mtVec3Fill(pOut, pIn->x * scale, pIn->y * scale, pIn->z * scale);
}

mtVec3* mtVec3Cross(mtVec3* pOut, const mtVec3* pV1, const mtVec3* pV2)
{
    return mtVec3Fill(pOut, pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                      pV1->x * pV2->y - pV1->y * pV2->x);
}

mtVec3* mtVec3TransformCoord(mtVec3* pOut, const mtVec3* pV, const mtMat4* pM)
{
    const float* m = pM->mat;
    // The w of 1 makes the matrix's translation column take effect.
    const float in[4] = {pV->x, pV->y, pV->z, 1.0f};
    float result[4];
    for (int i = 0; i < 4; ++i) {
        result[i] = in[0] * m[i] + in[1] * m[4 + i] + in[2] * m[8 + i] + in[3] * m[12 + i];
    }
    // For an affine matrix result[3] is 1, and this is a plain transform. A result[3] of 0 divides
    // by zero.
    return mtVec3Fill(pOut, result[0] / result[3], result[1] / result[3], result[2] / result[3]);
}
