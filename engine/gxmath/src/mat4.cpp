/*
 * Builds and inverts 4x4 column-major float matrices for cameras and transforms. Every function
 * writes into the caller's pOut and returns it. Constructors start from mtMat4Identity and then
 * overwrite chosen entries. The look-at view finishes by calling the header's inline
 * mtMat4Multiply. The local at helper maps (row, column) to the array index, so the inverse's
 * pivot search and row and column swaps read in matrix terms.
 */
#include "engine/gxmath/src/mat4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/gxmath/src/vec3.h"
#include "engine/platform/GXPlatformMacros.h"

namespace {

// Entry at (row, column) of a column-major matrix.
float& at(mtMat4& m, int row, int column)
{
    // Column-major index: row 1, column 3 is mat[13], the y of a translation.
    return m.mat[column * 4 + row];
}

void swapRows(mtMat4& m, int first, int second)
{
    for (int column = 0; column < 4; ++column) {
        std::swap(at(m, first, column), at(m, second, column));
    }
}

void swapColumns(mtMat4& m, int first, int second)
{
    for (int row = 0; row < 4; ++row) {
        std::swap(at(m, row, first), at(m, row, second));
    }
}

}  // namespace

mtMat4* mtMat4Identity(mtMat4* pOut)
{
    std::fill(std::begin(pOut->mat), std::end(pOut->mat), 0.0f);
    // Indices 0, 5, 10 and 15 form the diagonal, every fifth entry of the 16.
    pOut->mat[0] = pOut->mat[5] = pOut->mat[10] = pOut->mat[15] = 1.0f;
    return pOut;
}

mtMat4* mtMat4Assign(mtMat4* pOut, const mtMat4* pIn)
{
    GXAssert(pOut != pIn, "You have tried to self-assign!!");
    *pOut = *pIn;
    return pOut;
}

// Gauss-Jordan elimination with full pivoting. The pivot is the remaining entry
// of largest magnitude, so matrices whose entries are all below 1 (projections
// in pixels, small scales) invert as well as any other; the inversion fails only
// when every remaining entry is 0, that is when the matrix is singular.
mtMat4* mtMat4Inverse(mtMat4* pOut, const mtMat4* pIn)
{
    // Works on a copy, so pOut is written only on success and may be pIn.
    mtMat4 a = *pIn;
    // used marks the columns already taken as pivots. Each pivot is swapped onto the diagonal, so
    // the same flag also marks its row as done.
    std::array<bool, 4> used{};
    std::array<int, 4> pivotRows{};
    std::array<int, 4> pivotColumns{};

    for (int pass = 0; pass < 4; ++pass) {
        int firstFree = static_cast<int>(std::find(used.begin(), used.end(), false) - used.begin());
        int pivotRow = firstFree;
        int pivotColumn = firstFree;
        float best = 0.0f;
        for (int row = 0; row < 4; ++row) {
            if (used[row]) {
                continue;
            }
            for (int column = 0; column < 4; ++column) {
                // On equal magnitude the later candidate wins.
                if (!used[column] && std::fabs(at(a, row, column)) >= best) {
                    best = std::fabs(at(a, row, column));
                    pivotRow = row;
                    pivotColumn = column;
                }
            }
        }

        // Swapping the pivot's row into row pivotColumn puts the pivot on the diagonal. The swap
        // is only recorded here and is undone at the end.
        used[pivotColumn] = true;
        if (pivotRow != pivotColumn) {
            swapRows(a, pivotRow, pivotColumn);
        }
        pivotRows[pass] = pivotRow;
        pivotColumns[pass] = pivotColumn;

        // A zero here means every remaining entry was 0, so the matrix is singular. Returning
        // before the final copy leaves pOut untouched.
        float pivot = at(a, pivotColumn, pivotColumn);
        if (pivot == 0.0f) {
            return nullptr;
        }
        float inverse = 1.0f / pivot;
        // In-place step: setting the diagonal to 1 before scaling the row leaves 1/pivot there,
        // which is the inverse's entry. The eliminated column gets the same treatment in the loop
        // below.
        at(a, pivotColumn, pivotColumn) = 1.0f;
        for (int column = 0; column < 4; ++column) {
            at(a, pivotColumn, column) *= inverse;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == pivotColumn) {
                continue;
            }
            float factor = at(a, row, pivotColumn);
            // Zeroing before the subtraction makes this entry end as -factor/pivot, the inverse's
            // value, instead of 0.
            at(a, row, pivotColumn) = 0.0f;
            for (int column = 0; column < 4; ++column) {
                at(a, row, column) -= at(a, pivotColumn, column) * factor;
            }
        }
    }

    // Undoes the recorded swaps in reverse order as column swaps, because a row swap of the input
    // becomes a column swap of its inverse.
    for (int pass = 3; pass >= 0; --pass) {
        if (pivotRows[pass] != pivotColumns[pass]) {
            swapColumns(a, pivotRows[pass], pivotColumns[pass]);
        }
    }
    *pOut = a;
    return pOut;
}

mtMat4* mtMat4Translation(mtMat4* pOut, float x, float y, float z)
{
    mtMat4Identity(pOut);
    pOut->mat[12] = x;
    pOut->mat[13] = y;
    pOut->mat[14] = z;
    return pOut;
}

mtMat4* mtMat4OrthographicProjection(mtMat4* pOut, float left, float right, float bottom, float top, float nearVal,
                                     float farVal)
{
    mtMat4Identity(pOut);
    // Maps x from [left, right] to [-1, 1]. For example, left 0 and right 800 give a scale of
    // 2/800 and an offset of -1, so x = 800 lands on 1.
    pOut->mat[0] = 2.0f / (right - left);
    pOut->mat[5] = 2.0f / (top - bottom);
    // The minus sign sends z = -nearVal to -1 and z = -farVal to 1, for a view that looks down -z.
    pOut->mat[10] = -2.0f / (farVal - nearVal);
    pOut->mat[12] = -((right + left) / (right - left));
    pOut->mat[13] = -((top + bottom) / (top - bottom));
    pOut->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
    return pOut;
}

mtMat4* mtMat4PerspectiveProjection(mtMat4* pOut, float fovY, float aspect, float zNear, float zFar)
{
    // Degrees to radians with the constant the projection has always used.
    float r = (fovY / 2.0f) * 0.017453f;
    float deltaZ = zFar - zNear;
    float s = std::sin(r);
    // Rejects the inputs that would divide by zero below, before pOut is touched.
    if (deltaZ == 0.0f || s == 0.0f || aspect == 0.0f) {
        return nullptr;
    }
    // Cotangent of half the field of view: a fovY of 90 gives r of about 0.785 and a cotangent of
    // about 1.
    float cotangent = std::cos(r) / s;

    mtMat4Identity(pOut);
    pOut->mat[0] = cotangent / aspect;
    pOut->mat[5] = cotangent;
    pOut->mat[10] = -(zFar + zNear) / deltaZ;
    // Copies -z into w, so the later divide by w produces the perspective; entry 15 is cleared for
    // the same reason.
    pOut->mat[11] = -1.0f;
    pOut->mat[14] = -2.0f * zNear * zFar / deltaZ;
    pOut->mat[15] = 0.0f;
    return pOut;
}

mtMat4* mtMat4LookAt(mtMat4* pOut, const mtVec3* pEye, const mtVec3* pCenter, const mtVec3* pUp)
{
    mtVec3 f;
    // Forward direction from the eye to the centre. Equal points make it zero, and normalizing
    // then yields NaN.
    mtVec3Fill(&f, pCenter->x - pEye->x, pCenter->y - pEye->y, pCenter->z - pEye->z);
    mtVec3Normalize(&f, &f);

    mtVec3 up;
    mtVec3Normalize(&up, pUp);
    mtVec3 s;
    // The side vector is f x up. An up parallel to f gives a zero cross product, and normalizing
    // then yields NaN.
    mtVec3Cross(&s, &f, &up);
    mtVec3Normalize(&s, &s);
    mtVec3 u;
    // s and f are unit length and perpendicular, so u needs no normalizing.
    mtVec3Cross(&u, &s, &f);

    mtMat4Identity(pOut);
    // The basis vectors go into rows (0, 4 and 8 are row 0), which makes this the transpose, and
    // so the inverse, of the camera rotation. The forward row is negated because the view looks
    // down -z.
    pOut->mat[0] = s.x;
    pOut->mat[4] = s.y;
    pOut->mat[8] = s.z;
    pOut->mat[1] = u.x;
    pOut->mat[5] = u.y;
    pOut->mat[9] = u.z;
    pOut->mat[2] = -f.x;
    pOut->mat[6] = -f.y;
    pOut->mat[10] = -f.z;

    mtMat4 translation;
    mtMat4Translation(&translation, -pEye->x, -pEye->y, -pEye->z);
    // Translation is applied first, moving the eye to the origin, and then the rotation. The
    // multiply allows pOut as both output and operand.
    return mtMat4Multiply(pOut, pOut, &translation);
}
