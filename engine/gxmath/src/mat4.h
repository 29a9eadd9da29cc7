#pragma once

struct mtVec3;

// Column-major: entry [column * 4 + row]; the translation sits in 12, 13, 14.
struct mtMat4 {
    float mat[16];
};

// Every operation writes through pOut and returns it, or returns null on failure.
mtMat4* mtMat4Identity(mtMat4* pOut);
// pOut and pIn must be different matrices.
mtMat4* mtMat4Assign(mtMat4* pOut, const mtMat4* pIn);
// pM1 x pM2: pM2 is applied first. pOut may be either operand. Inline, as
// every node drawn and every draw's matrix upload multiplies.
inline mtMat4* mtMat4Multiply(mtMat4* pOut, const mtMat4* pM1, const mtMat4* pM2)
{
    // Every input entry is read before pOut is written, so pOut may alias either operand.
    const float* a = pM1->mat;
    const float* b = pM2->mat;
    mtMat4 product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            product.mat[column * 4 + row] = a[row] * b[column * 4] + a[4 + row] * b[column * 4 + 1] +
                                            a[8 + row] * b[column * 4 + 2] + a[12 + row] * b[column * 4 + 3];
        }
    }
    *pOut = product;
    return pOut;
}
// Null, with pOut untouched, when the matrix is singular. pOut may be pIn.
mtMat4* mtMat4Inverse(mtMat4* pOut, const mtMat4* pIn);
mtMat4* mtMat4Translation(mtMat4* pOut, float x, float y, float z);
// Equal bounds are not tested: they divide by zero.
mtMat4* mtMat4OrthographicProjection(mtMat4* pOut, float left, float right, float bottom, float top, float nearVal,
                                     float farVal);
// Null, with pOut untouched, when aspect is 0, the depth range is empty or the
// field of view is a multiple of 360 degrees.
mtMat4* mtMat4PerspectiveProjection(mtMat4* pOut, float fovY, float aspect, float zNear, float zFar);
mtMat4* mtMat4LookAt(mtMat4* pOut, const mtVec3* pEye, const mtVec3* pCenter, const mtVec3* pUp);
