/*
 * Point helpers for vector math: most forward to GXPoint members or std::atan2, while clamping and
 * line intersection are computed here.
 */
#include "engine/support/GXPointMath.h"

#include <cmath>
#include <utility>

namespace gx {

float gxPointLength(const GXPoint& point)
{
    return point.getLength();
}

GXPoint gxPointNormalize(const GXPoint& point)
{
    return point.normalize();
}

float gxPointToAngle(const GXPoint& point)
{
    return std::atan2(point.y, point.x);
}

GXPoint gxPointLerp(const GXPoint& a, const GXPoint& b, float alpha)
{
    return a * (1.0f - alpha) + b * alpha;
}

float gxClampFloat(float value, float minInclusive, float maxInclusive)
{
    // Reversed bounds are swapped first. Example: gxClampFloat(5, 10, 0) clamps to 0..10 and
    // returns 5, and gxClampFloat(-3, 10, 0) returns 0.
    if (minInclusive > maxInclusive) {
        std::swap(minInclusive, maxInclusive);
    }
    if (value < minInclusive) {
        return minInclusive;
    }
    return value < maxInclusive ? value : maxInclusive;
}

GXPoint gxPointClamp(const GXPoint& point, const GXPoint& minInclusive, const GXPoint& maxInclusive)
{
    return GXPoint(gxClampFloat(point.x, minInclusive.x, maxInclusive.x),
                   gxClampFloat(point.y, minInclusive.y, maxInclusive.y));
}

GXPoint gxPointRotateByAngle(const GXPoint& point, const GXPoint& pivot, float angle)
{
    return point.rotateByAngle(pivot, angle);
}

bool gxPointLineIntersect(const GXPoint& A, const GXPoint& B, const GXPoint& C, const GXPoint& D, float* S, float* T)
{
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) {
        return false;
    }
    const GXPoint BA = B - A;
    const GXPoint DC = D - C;
    const GXPoint AC = A - C;

    *S = DC.x * AC.y - DC.y * AC.x;
    *T = BA.x * AC.y - BA.y * AC.x;
    // At this point S and T hold the cross products DC×AC and BA×AC, and denom is BA×DC, which is
    // zero only for parallel lines. Example: A(0,0), B(2,0), C(1,-1), D(1,1) give S 2, T 2 and
    // denom 4, so both become 0.5 and the crossing is (1,0).
    float denom = DC.y * BA.x - DC.x * BA.y;
    if (denom == 0.0f) {
        return *S == 0.0f || *T == 0.0f;
    }
    *S = *S / denom;
    *T = *T / denom;
    return true;
}

}  // namespace gx
