/*
 * Two-by-three affine transforms kept as a, b, c, d, tx, ty. The module builds, applies, combines
 * and inverts them, and converts them for GL. Each function returns a new value and leaves its
 * inputs untouched. Translate and Rotate put their step before the given transform, while Concat
 * applies its first argument first.
 */
#include "engine/foundation/GXAffineTransform.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace gx {

GXAffineTransform GXAffineTransformMakeIdentity()
{
    return GXAffineTransformIdentity;
}

GXPoint GXPointApplyAffineTransform(const GXPoint& point, const GXAffineTransform& t)
{
    // Multiplies in double, then narrows the result back to float.
    double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return GXPoint(static_cast<float>(x), static_cast<float>(y));
}

GXRect GXRectApplyAffineTransform(const GXRect& rect, const GXAffineTransform& t)
{
    const GXPoint corners[4] = {
        GXPointApplyAffineTransform(GXPoint(rect.getMinX(), rect.getMinY()), t),
        GXPointApplyAffineTransform(GXPoint(rect.getMaxX(), rect.getMinY()), t),
        GXPointApplyAffineTransform(GXPoint(rect.getMinX(), rect.getMaxY()), t),
        GXPointApplyAffineTransform(GXPoint(rect.getMaxX(), rect.getMaxY()), t),
    };
    // Takes the bounds of all four corners, because a rotation can move any corner to an extreme.
    // For example, a 90° rotation (a=0, b=1, c=-1, d=0) sends rect (0,0,2,1) to corners (0,0),
    // (0,2), (-1,0) and (-1,2), which gives (-1,0,1,2).
    auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return GXRect(minX, minY, maxX - minX, maxY - minY);
}

GXAffineTransform GXAffineTransformTranslate(const GXAffineTransform& t, float tx, float ty)
{
    // The offset (tx, ty) is mapped through t's linear part, so it moves in t's local space. For
    // example, a scale of 2 with translate(3,0) gives tx=6.
    return GXAffineTransform{t.a, t.b, t.c, t.d, t.a * tx + t.c * ty + t.tx, t.b * tx + t.d * ty + t.ty};
}

GXAffineTransform GXAffineTransformRotate(const GXAffineTransform& t, float fAngle)
{
    float s = static_cast<float>(std::sin(static_cast<double>(fAngle)));
    float k = static_cast<float>(std::cos(static_cast<double>(fAngle)));
    // Rotates the basis columns (a,b) and (c,d) by the angle and leaves the translation unchanged.
    return GXAffineTransform{t.a * k + t.c * s, t.b * k + t.d * s, t.c * k - t.a * s, t.d * k - t.b * s, t.tx, t.ty};
}

GXAffineTransform GXAffineTransformConcat(const GXAffineTransform& t1, const GXAffineTransform& t2)
{
    // Each entry is a row of t1 times t2, so a point goes through t1 and then through t2. The
    // translation of t1 is mapped by t2's linear part, and t2's translation is then added.
    return GXAffineTransform{t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

GXAffineTransform GXAffineTransformInvert(const GXAffineTransform& t)
{
    // r is the reciprocal of the determinant of the linear part.
    float r = 1.0f / (t.a * t.d - t.b * t.c);
    // The closed-form 2x2 inverse, with translation equal to minus the inverse applied to (tx,
    // ty). For example, a pure translation by (5,7) has r=1 and gives tx=-5, ty=-7.
    return GXAffineTransform{
        t.d * r, -t.b * r, -t.c * r, t.a * r, r * (t.c * t.ty - t.d * t.tx), r * (t.b * t.tx - t.a * t.ty)};
}

void GXAffineTransformToGL(const GXAffineTransform& t, float* pMatrix)
{
    // Column-major order: (a,b) fill the first column, (c,d) the second, and tx and ty land in
    // entries 12 and 13. Z passes through unchanged.
    const float matrix[16] = {t.a,  t.b,  0.0f, 0.0f, t.c,  t.d,  0.0f, 0.0f,
                              0.0f, 0.0f, 1.0f, 0.0f, t.tx, t.ty, 0.0f, 1.0f};
    std::copy(std::begin(matrix), std::end(matrix), pMatrix);
}

}  // namespace gx
