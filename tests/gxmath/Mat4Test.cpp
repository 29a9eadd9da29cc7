/*
 * Tests the gxmath functions on column-major mtMat4 values, where entry column * 4 + row is stored
 * and the translation sits in entries 12 to 14. The tests cover multiplication order and aliasing,
 * inversion on good and singular input, orthographic and perspective projections, look-at, and
 * vector cross product and normalisation. They also check that assigning a matrix to itself stops
 * the program. The helpers build matrices from listed entries and compare them entry by entry
 * within a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gxmath/gxmath.h"

namespace {

// Entries are copied in column-major order, as mat stores them; every caller here passes all
// sixteen.
mtMat4 makeMatrix(std::initializer_list<float> entries)
{
    mtMat4 m;
    std::copy(entries.begin(), entries.end(), m.mat);
    return m;
}

// A tolerance of 0 asks for exact equality, and the message names the index that differs.
void expectMatrixNear(const mtMat4& actual, const mtMat4& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.mat[i], expected.mat[i], tolerance) << "entry " << i;
    }
}

mtMat4 identity()
{
    mtMat4 m;
    return *mtMat4Identity(&m);
}

// Column-major 2D rotation by angle and scale by (sx, sy), moved by (tx, ty).
mtMat4 rotatedScaled(float angle, float sx, float sy, float tx, float ty)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    // The first two columns are the rotated x and y axes scaled by sx and sy, and the last column
    // holds the translation.
    return makeMatrix({c * sx, s * sx, 0, 0, -s * sy, c * sy, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1});
}

TEST(Mat4, MultiplyAppliesTheSecondOperandFirst)
{
    mtMat4 scale = makeMatrix({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    mtMat4 move;
    mtMat4Translation(&move, 1, 2, 3);

    mtMat4 product;
    // Applied to the origin, scale times move moves first, to (1, 2, 3), then doubles, to (2, 4,
    // 6); the other order would leave (1, 2, 3).
    mtMat4Multiply(&product, &scale, &move);
    mtVec3 origin;
    mtVec3Fill(&origin, 0, 0, 0);
    mtVec3 moved;
    mtVec3TransformCoord(&moved, &origin, &product);
    EXPECT_FLOAT_EQ(moved.x, 2);
    EXPECT_FLOAT_EQ(moved.y, 4);
    EXPECT_FLOAT_EQ(moved.z, 6);
}

TEST(Mat4, MultiplyOfDenseMatricesGivesEveryEntryOfTheProduct)
{
    // Small integers, so every sum of products is exact.
    const mtMat4 a = makeMatrix({1, -2, 3, 4, 5, 6, -7, 8, 9, 10, 11, -12, -13, 14, 15, 16});
    const mtMat4 b = makeMatrix({2, 0, -1, 3, 1, 4, 2, -2, -3, 1, 5, 0, 6, -1, 0, 2});
    mtMat4 expected;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                // The reference product: entry (row, column) is the sum over k of a(row, k) * b(k,
                // column), with a(row, k) stored at k * 4 + row.
                sum += a.mat[k * 4 + row] * b.mat[column * 4 + k];
            }
            expected.mat[column * 4 + row] = sum;
        }
    }
    mtMat4 product;
    mtMat4Multiply(&product, &a, &b);
    expectMatrixNear(product, expected, 0);
}

TEST(Mat4, MultiplyIntoEitherOperandMatchesSeparateOutput)
{
    const mtMat4 a = rotatedScaled(0.7f, 2, 3, 10, -4);
    const mtMat4 b = makeMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    mtMat4 expected;
    mtMat4Multiply(&expected, &a, &b);

    mtMat4 intoFirst = a;
    // The output here is also an input, so the result matches only if no input entry is
    // overwritten while the product is still being summed; the same holds for the second operand
    // and for squaring in place.
    mtMat4Multiply(&intoFirst, &intoFirst, &b);
    expectMatrixNear(intoFirst, expected, 0);

    mtMat4 intoSecond = b;
    mtMat4Multiply(&intoSecond, &a, &intoSecond);
    expectMatrixNear(intoSecond, expected, 0);

    mtMat4 square;
    mtMat4Multiply(&square, &b, &b);
    mtMat4 squareInPlace = b;
    mtMat4Multiply(&squareInPlace, &squareInPlace, &squareInPlace);
    expectMatrixNear(squareInPlace, square, 0);
}

TEST(Mat4, InverseTimesMatrixIsIdentity)
{
    const struct {
        const char* name;
        mtMat4 m;
    } cases[] = {
        {"rotated and scaled", rotatedScaled(0.5f, 3, 0.25f, 100, -20)},
        {"dense", makeMatrix({4, 7, 2, 0, 3, 6, 1, 0, 2, 5, 3, 0, 1, 2, 3, 1})},
        // Every entry below 1: a quarter turn at half scale, which only pivots
        // on non-integer magnitudes.
        {"all entries below one", makeMatrix({0, 0.5f, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f})},
        // Well conditioned, but a pivot search on truncated magnitudes would
        // take the tiny last entry.
        {"tiny last entry", makeMatrix({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.9f, 0.9f, 0, 0, 0.9f, 1e-6f})},
        {"pixel projection",
         [] {
             mtMat4 m;
             mtMat4OrthographicProjection(&m, 0, 960, 0, 640, -1024, 1024);
             return m;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mtMat4 inverse;
        // On failure the case is reported and the loop goes on, so one singular result does not
        // hide the other cases.
        if (mtMat4Inverse(&inverse, &c.m) == nullptr) {
            ADD_FAILURE() << "not inverted";
            continue;
        }
        mtMat4 product;
        // Both orders are checked, since an inverse has to work on either side.
        expectMatrixNear(*mtMat4Multiply(&product, &inverse, &c.m), identity(), 1e-5f);
        expectMatrixNear(*mtMat4Multiply(&product, &c.m, &inverse), identity(), 1e-5f);
    }
}

TEST(Mat4, InverseOfTranslationNegatesIt)
{
    mtMat4 move;
    mtMat4Translation(&move, 3.5f, -8, 12);
    mtMat4 inverse;
    // Success returns the output pointer; the inverse of a move by (3.5, -8, 12) is a move by
    // (-3.5, 8, -12).
    ASSERT_EQ(mtMat4Inverse(&inverse, &move), &inverse);
    mtMat4 expected;
    expectMatrixNear(inverse, *mtMat4Translation(&expected, -3.5f, 8, -12), 1e-6f);

    // In place.
    ASSERT_EQ(mtMat4Inverse(&move, &move), &move);
    expectMatrixNear(move, expected, 1e-6f);
}

TEST(Mat4, SingularInverseFailsAndLeavesOutputAlone)
{
    // The three cases are a zero column, all zeros, and a second column that is twice the first;
    // each has determinant zero.
    const mtMat4 zeroColumn = makeMatrix({1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 9, 10, 11, 12});
    const mtMat4 zero = makeMatrix({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const mtMat4 dependentRows = makeMatrix({1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    for (const mtMat4* m : {&zeroColumn, &zero, &dependentRows}) {
        // The output is filled with nines, so any write made before the failure would show.
        mtMat4 out = makeMatrix({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
        const mtMat4 before = out;
        EXPECT_EQ(mtMat4Inverse(&out, m), nullptr);
        expectMatrixNear(out, before, 0);
    }
}

TEST(Mat4, OrthographicMapsTheBoxOntoClipSpace)
{
    mtMat4 ortho;
    // The box spans x from 0 to 960, y from 0 to 640 and z from -1024 to 1024; z is flipped, so
    // -1024 gives 2048 / 2048 = 1.
    mtMat4OrthographicProjection(&ortho, 0, 960, 0, 640, -1024, 1024);
    const struct {
        mtVec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {-1, -1, 0}},
        {{960, 640, 0}, {1, 1, 0}},
        {{480, 320, -1024}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        mtVec3 clip;
        mtVec3TransformCoord(&clip, &c.in, &ortho);
        EXPECT_NEAR(clip.x, c.out.x, 1e-6);
        EXPECT_NEAR(clip.y, c.out.y, 1e-6);
        EXPECT_NEAR(clip.z, c.out.z, 1e-6);
    }
    // An orthographic matrix keeps w at 1 and puts nothing in the off-diagonal entries of the
    // scale part.
    EXPECT_EQ(ortho.mat[15], 1);
    EXPECT_EQ(ortho.mat[1], 0);
}

TEST(Mat4, PerspectiveRefusesDegenerateVolumesAndScalesByTheFieldOfView)
{
    mtMat4 out = identity();
    const mtMat4 before = out;
    // A zero aspect, a near plane equal to the far plane and a zero field of view each return null
    // and leave out as it was.
    EXPECT_EQ(mtMat4PerspectiveProjection(&out, 60, 0, 0.1f, 100), nullptr);
    EXPECT_EQ(mtMat4PerspectiveProjection(&out, 60, 1.5f, 10, 10), nullptr);
    EXPECT_EQ(mtMat4PerspectiveProjection(&out, 0, 1.5f, 0.1f, 100), nullptr);
    expectMatrixNear(out, before, 0);

    ASSERT_EQ(mtMat4PerspectiveProjection(&out, 90, 2, 1, 3), &out);
    // A 90 degree field gives a half angle of 45 degrees and a cotangent of about 1, and an aspect
    // of 2 halves the x entry. With near 1 and far 3, (far + near) / (near - far) = -2 and 2 * far
    // * near / (near - far) = -3.
    float c = std::cos(45 * 0.017453f) / std::sin(45 * 0.017453f);
    expectMatrixNear(out, makeMatrix({c / 2, 0, 0, 0, 0, c, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}), 1e-6f);
}

TEST(Mat4, LookAtMovesTheEyeToTheOriginLookingDownMinusZ)
{
    mtVec3 eye, centre, up;
    mtVec3Fill(&eye, 480, 320, 500);
    mtVec3Fill(&centre, 480, 320, 0);
    mtVec3Fill(&up, 0, 2, 0);
    mtMat4 view;
    // The eye is 500 above the centre, and the up vector has length 2, yet the offsets below come
    // out unscaled.
    mtMat4LookAt(&view, &eye, &centre, &up);

    mtVec3 seen;
    mtVec3TransformCoord(&seen, &centre, &view);
    EXPECT_NEAR(seen.x, 0, 1e-4);
    EXPECT_NEAR(seen.y, 0, 1e-4);
    // The centre lies straight ahead at distance 500, so it ends up on the minus z axis.
    EXPECT_NEAR(seen.z, -500, 1e-4);

    mtVec3 aside;
    mtVec3Fill(&aside, 490, 330, 0);
    mtVec3TransformCoord(&seen, &aside, &view);
    // A point 10 to the right of and 10 above the centre stays 10 to the right and 10 up in view
    // space.
    EXPECT_NEAR(seen.x, 10, 1e-4);
    EXPECT_NEAR(seen.y, 10, 1e-4);
}

TEST(Mat4, CrossProductAndNormalisationOfVectors)
{
    mtVec3 x, y, z;
    mtVec3Fill(&x, 1, 0, 0);
    mtVec3Fill(&y, 0, 1, 0);
    mtVec3Cross(&z, &x, &y);
    EXPECT_EQ(z.x, 0);
    EXPECT_EQ(z.y, 0);
    EXPECT_EQ(z.z, 1);

    mtVec3 v;
    mtVec3Fill(&v, 3, 0, 4);
    // Normalising in place: (3, 0, 4) has length 5, giving (0.6, 0, 0.8).
    mtVec3Normalize(&v, &v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
}

TEST(Mat4DeathTest, SelfAssignmentStops)
{
    mtMat4 m = identity();
    // Assigning a matrix to itself stops the program with that message, while a separate
    // destination receives an exact copy.
    EXPECT_DEATH(mtMat4Assign(&m, &m), "You have tried to self-assign");
    mtMat4 copy;
    mtMat4Assign(&copy, &m);
    expectMatrixNear(copy, m, 0);
}

}  // namespace
