#pragma once

#include "engine/foundation/GXGeometry.h"

namespace gx {

float gxPointLength(const GXPoint& point);
// (1, 0) for the zero point.
GXPoint gxPointNormalize(const GXPoint& point);
// Radians, from atan2(y, x).
float gxPointToAngle(const GXPoint& point);
// alpha is not clamped: values outside 0..1 extrapolate.
GXPoint gxPointLerp(const GXPoint& a, const GXPoint& b, float alpha);
// Reversed bounds are swapped first.
float gxClampFloat(float value, float minInclusive, float maxInclusive);
GXPoint gxPointClamp(const GXPoint& point, const GXPoint& minInclusive, const GXPoint& maxInclusive);
GXPoint gxPointRotateByAngle(const GXPoint& point, const GXPoint& pivot, float angle);

// Intersects line AB with line CD. On success S is the parameter along AB and T
// along CD (the crossing is A + S·(B - A)). A degenerate line (A == B or C == D)
// gives false and leaves S and T alone; parallel lines give true only when they
// coincide, with S and T unscaled.
bool gxPointLineIntersect(const GXPoint& A, const GXPoint& B, const GXPoint& C, const GXPoint& D, float* S, float* T);

}  // namespace gx
