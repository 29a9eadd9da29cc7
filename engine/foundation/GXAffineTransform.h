#pragma once

#include "engine/foundation/GXGeometry.h"

namespace gx {

// Maps a point (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct GXAffineTransform {
    float a, b, c, d;
    float tx, ty;
};

inline constexpr GXAffineTransform GXAffineTransformIdentity = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

// Inline: every node's transform is built through it, every frame that it moves.
inline GXAffineTransform GXAffineTransformMake(float a, float b, float c, float d, float tx, float ty)
{
    return GXAffineTransform{a, b, c, d, tx, ty};
}
GXAffineTransform GXAffineTransformMakeIdentity();

GXPoint GXPointApplyAffineTransform(const GXPoint& point, const GXAffineTransform& t);
// The axis-aligned bounds of the transformed corners.
GXRect GXRectApplyAffineTransform(const GXRect& rect, const GXAffineTransform& t);

// Translation and rotation (radians) are applied before t.
GXAffineTransform GXAffineTransformTranslate(const GXAffineTransform& t, float tx, float ty);
GXAffineTransform GXAffineTransformRotate(const GXAffineTransform& t, float fAngle);
// t1 followed by t2.
GXAffineTransform GXAffineTransformConcat(const GXAffineTransform& t1, const GXAffineTransform& t2);
// A singular transform (a node scaled to 0) gives infinite or NaN components.
GXAffineTransform GXAffineTransformInvert(const GXAffineTransform& t);

// Writes all 16 entries of the column-major GL matrix.
void GXAffineTransformToGL(const GXAffineTransform& t, float* pMatrix);

}  // namespace gx
