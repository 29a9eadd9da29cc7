#pragma once

#include <cstring>

struct mtVec3;

// Column-major: entry [column * 4 + row]; the translation sits in 12, 13, 14.
struct mtMat4 {
    float mat[16];
};

// Every operation writes through pOut and returns it, or returns null on failure.
mtMat4* mtMat4Identity(mtMat4* pOut);
// pOut and pIn must be different matrices.
mtMat4* mtMat4Assign(mtMat4* pOut, const mtMat4* pIn);
// Four floats in vector registers: a column of a matrix.
typedef float mtColumn __attribute__((vector_size(16)));
typedef int mtColumnBits __attribute__((vector_size(16)));

inline mtColumn mtColumnLoad(const float* pColumn)
{
    mtColumn column;
    std::memcpy(&column, pColumn, sizeof(column));
    return column;
}

// Entry N of the column in all four lanes. Shuffled as integers, which x86
// does in one instruction that leaves its source intact.
template <int N>
inline mtColumn mtColumnSplat(mtColumn column)
{
    const mtColumnBits bits = reinterpret_cast<mtColumnBits>(column);
    return reinterpret_cast<mtColumn>(__builtin_shufflevector(bits, bits, N, N, N, N));
}

// Column of pM1 x pM2 for the column of pM2 at pColumn: each entry sums its
// four products in the same order as written out entry by entry.
inline mtColumn mtColumnProduct(mtColumn a0, mtColumn a1, mtColumn a2, mtColumn a3, const float* pColumn)
{
    const mtColumn b = mtColumnLoad(pColumn);
    return a0 * mtColumnSplat<0>(b) + a1 * mtColumnSplat<1>(b) + a2 * mtColumnSplat<2>(b) + a3 * mtColumnSplat<3>(b);
}

// pM1 x pM2: pM2 is applied first. pOut may be either operand. Inline, as
// every node drawn and every draw's matrix upload multiplies.
inline mtMat4* mtMat4Multiply(mtMat4* pOut, const mtMat4* pM1, const mtMat4* pM2)
{
    const mtColumn a0 = mtColumnLoad(pM1->mat);
    const mtColumn a1 = mtColumnLoad(pM1->mat + 4);
    const mtColumn a2 = mtColumnLoad(pM1->mat + 8);
    const mtColumn a3 = mtColumnLoad(pM1->mat + 12);
    // All four columns are computed before any is stored, so pOut may alias either operand.
    const mtColumn columns[4] = {
        mtColumnProduct(a0, a1, a2, a3, pM2->mat), mtColumnProduct(a0, a1, a2, a3, pM2->mat + 4),
        mtColumnProduct(a0, a1, a2, a3, pM2->mat + 8), mtColumnProduct(a0, a1, a2, a3, pM2->mat + 12)};
    std::memcpy(pOut->mat, columns, sizeof(columns));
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
