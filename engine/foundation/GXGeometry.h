#pragma once

#include <cfloat>
#include <cmath>

namespace gx {

// Plain single-precision values, copied by value through every frame's
// transform and hit-test code: no virtual operations, no owned memory.
// Equality is component-wise within FLT_EPSILON, absolutely.

class GXPoint {
public:
    constexpr GXPoint() : x(0.0f), y(0.0f) {}
    constexpr GXPoint(float fX, float fY) : x(fX), y(fY) {}
    constexpr GXPoint(const GXPoint& other) = default;
    GXPoint& operator=(const GXPoint& other) = default;

    void setPoint(float fX, float fY);

    GXPoint operator+(const GXPoint& right) const;
    GXPoint operator-(const GXPoint& right) const;
    GXPoint operator-() const;
    GXPoint operator*(float fScale) const;
    // Stops the program when the divisor is exactly 0.
    GXPoint operator/(float fDivisor) const;

    // Inline: a node compares its anchor with it on every transform rebuild.
    bool equals(const GXPoint& target) const
    {
        return std::fabs(x - target.x) < FLT_EPSILON && std::fabs(y - target.y) < FLT_EPSILON;
    }
    float getLength() const;
    float getDistance(const GXPoint& other) const;
    // A zero-length point normalises to (1, 0).
    GXPoint normalize() const;
    // Counter-clockwise about the pivot for a positive angle in radians.
    GXPoint rotateByAngle(const GXPoint& pivot, float fAngle) const;

    float x;
    float y;
};

class GXSize {
public:
    constexpr GXSize() : width(0.0f), height(0.0f) {}
    constexpr GXSize(float fWidth, float fHeight) : width(fWidth), height(fHeight) {}
    constexpr GXSize(const GXSize& other) = default;
    GXSize& operator=(const GXSize& other) = default;

    void setSize(float fWidth, float fHeight);
    bool equals(const GXSize& target) const;

    float width;
    float height;
};

// The size may be negative; nothing normalises it.
class GXRect {
public:
    constexpr GXRect() {}
    constexpr GXRect(float fX, float fY, float fWidth, float fHeight) : origin(fX, fY), size(fWidth, fHeight) {}
    constexpr GXRect(const GXRect& other) = default;
    GXRect& operator=(const GXRect& other) = default;

    void setRect(float fX, float fY, float fWidth, float fHeight);

    float getMinX() const;
    float getMaxX() const;
    float getMinY() const;
    float getMaxY() const;

    bool equals(const GXRect& rect) const;
    // All four edges belong to the rectangle.
    bool containsPoint(const GXPoint& point) const;

    GXPoint origin;
    GXSize size;
};

inline constexpr GXPoint GXPointZero(0.0f, 0.0f);
inline constexpr GXSize GXSizeZero(0.0f, 0.0f);
inline constexpr GXRect GXRectZero(0.0f, 0.0f, 0.0f, 0.0f);

}  // namespace gx
