/*
 * Out-of-line arithmetic for the value types: vector operations on points, setters for sizes and
 * rectangles, rectangle edge queries and tolerance comparisons. Sizes compare through a file-local
 * helper that uses the same test as the inline point comparison. Rectangles compare by checking
 * both origin and size, so all three types share one absolute FLT_EPSILON tolerance.
 */
#include "engine/foundation/GXGeometry.h"

#include <cfloat>
#include <cmath>

#include "engine/platform/GXPlatformMacros.h"

namespace gx {

namespace {

// Float spacing is at least FLT_EPSILON from 1.0 upward, so two values both of magnitude 1 or more
// pass only when they are identical; the tolerance loosens the test only for smaller values.
bool nearlyEqual(float a, float b)
{
    return std::fabs(a - b) < FLT_EPSILON;
}

}  // namespace

void GXPoint::setPoint(float fX, float fY)
{
    x = fX;
    y = fY;
}

GXPoint GXPoint::operator+(const GXPoint& right) const
{
    return GXPoint(x + right.x, y + right.y);
}

GXPoint GXPoint::operator-(const GXPoint& right) const
{
    return GXPoint(x - right.x, y - right.y);
}

GXPoint GXPoint::operator-() const
{
    return GXPoint(-x, -y);
}

GXPoint GXPoint::operator*(float fScale) const
{
    return GXPoint(x * fScale, y * fScale);
}

GXPoint GXPoint::operator/(float fDivisor) const
{
    GXAssert(fDivisor != 0.0f, "GXPoint division by 0.");
    return GXPoint(x / fDivisor, y / fDivisor);
}

float GXPoint::getLength() const
{
    return std::sqrt(x * x + y * y);
}

float GXPoint::getDistance(const GXPoint& other) const
{
    // This is the length of the difference vector, so swapping the two points gives the same
    // distance.
    return (*this - other).getLength();
}

GXPoint GXPoint::normalize() const
{
    float length = getLength();
    // Only an exact zero length takes the fallback direction; any other length, however small,
    // goes through the division.
    if (length == 0.0f) {
        return GXPoint(1.0f, 0.0f);
    }
    return *this / length;
}

GXPoint GXPoint::rotateByAngle(const GXPoint& pivot, float fAngle) const
{
    float dx = x - pivot.x;
    float dy = y - pivot.y;
    float cosine = std::cos(fAngle);
    float sine = std::sin(fAngle);
    // This is the standard 2D rotation of the offset from the pivot. Rotating (1,0) about (0,0) by
    // pi/2 uses cosine 0 and sine 1, giving (0 - 0, 0 + 1) = (0,1).
    return GXPoint(pivot.x + dx * cosine - dy * sine, pivot.y + dy * cosine + dx * sine);
}

void GXSize::setSize(float fWidth, float fHeight)
{
    width = fWidth;
    height = fHeight;
}

bool GXSize::equals(const GXSize& target) const
{
    return nearlyEqual(width, target.width) && nearlyEqual(height, target.height);
}

void GXRect::setRect(float fX, float fY, float fWidth, float fHeight)
{
    origin.setPoint(fX, fY);
    size.setSize(fWidth, fHeight);
}

float GXRect::getMinX() const
{
    return origin.x;
}

float GXRect::getMaxX() const
{
    return origin.x + size.width;
}

float GXRect::getMinY() const
{
    return origin.y;
}

float GXRect::getMaxY() const
{
    return origin.y + size.height;
}

bool GXRect::equals(const GXRect& rect) const
{
    return origin.equals(rect.origin) && size.equals(rect.size);
}

bool GXRect::containsPoint(const GXPoint& point) const
{
    // Every comparison is inclusive, so (10,5) is inside the rectangle at (0,0) of size 10x10.
    // With a negative width or height the max is below the min, and no point passes.
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

}  // namespace gx
