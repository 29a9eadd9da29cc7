#pragma once

#include "engine/GXTypes.h"
#include "engine/foundation/GXGeometry.h"

namespace gx {

// Immediate untextured shapes in one uniform colour, in the current matrices:
// one draw call per shape, nothing allocated. The blend function is left as
// the caller set it. Main thread only.

// Takes the "ShaderPosition_uColor" program and its uniform locations; called
// by the first draw, and again after gxDrawFree.
void gxDrawInit();
// Lets the program go; the director calls it when it is purged.
void gxDrawFree();

// A convex polygon drawn as a triangle fan from its first point.
void gxDrawSolidPoly(const GXPoint* poli, unsigned int numberOfPoints, _gxColor4F color);
// The axis-aligned rectangle between two opposite corners.
void gxDrawSolidRect(GXPoint origin, GXPoint destination, _gxColor4F color);

}  // namespace gx
