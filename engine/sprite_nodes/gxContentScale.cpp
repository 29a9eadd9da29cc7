/*
 * Converts rectangles, points and sizes between pixels and points by dividing or multiplying each
 * component by the director's content scale factor, which is read afresh on every call.
 */
#include "engine/sprite_nodes/gxContentScale.h"

#include "engine/GXDirector.h"

namespace gx {

namespace {

float scale()
{
    return GXDirector::sharedDirector()->getContentScaleFactor();
}

}  // namespace

GXRect gxRectPixelsToPoints(const GXRect& rect)
{
    const float factor = scale();
    // With a factor of 2, a pixel rect (4, 6, 100, 50) becomes (2, 3, 50, 25) in points, and the
    // points-to-pixels function below turns it back.
    return GXRect(rect.origin.x / factor, rect.origin.y / factor, rect.size.width / factor, rect.size.height / factor);
}

GXRect gxRectPointsToPixels(const GXRect& rect)
{
    const float factor = scale();
    return GXRect(rect.origin.x * factor, rect.origin.y * factor, rect.size.width * factor, rect.size.height * factor);
}

GXPoint gxPointPixelsToPoints(const GXPoint& point)
{
    const float factor = scale();
    return GXPoint(point.x / factor, point.y / factor);
}

GXPoint gxPointPointsToPixels(const GXPoint& point)
{
    const float factor = scale();
    return GXPoint(point.x * factor, point.y * factor);
}

GXSize gxSizePixelsToPoints(const GXSize& size)
{
    const float factor = scale();
    return GXSize(size.width / factor, size.height / factor);
}

GXSize gxSizePointsToPixels(const GXSize& size)
{
    const float factor = scale();
    return GXSize(size.width * factor, size.height * factor);
}

}  // namespace gx
