#pragma once

#include "engine/foundation/GXGeometry.h"

namespace gx {

// Node geometry is in points, textures and sheet files in pixels: a point is a
// pixel divided by the director's content scale factor, read at each call.
GXRect gxRectPixelsToPoints(const GXRect& rect);
GXRect gxRectPointsToPixels(const GXRect& rect);
GXPoint gxPointPixelsToPoints(const GXPoint& point);
GXPoint gxPointPointsToPixels(const GXPoint& point);
GXSize gxSizePixelsToPoints(const GXSize& size);
GXSize gxSizePointsToPixels(const GXSize& size);

}  // namespace gx
