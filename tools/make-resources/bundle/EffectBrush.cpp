/*
 * Rasterises soft-edged shapes into the brush's bitmap. Each public shape works out a box around
 * itself and a coverage function of a pixel centre. cover walks that box, clipped to the bitmap,
 * and blends the colour into each pixel with layOver at the returned amount. All shapes except
 * glow turn a signed distance to their edge (negative inside) into coverage through edgeCoverage;
 * glow uses a squared radial falloff. Shapes land in call order, each over what is already drawn.
 * faded and mixed are standalone colour helpers used by the callers that build colours.
 */
#include "bundle/EffectBrush.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace resources {

namespace {

// Coverage of a pixel whose centre lies d pixels outside an edge.
double edgeCoverage(double d, double soft)
{
    // The fade is centred on the edge. With soft 1, a centre exactly on the edge gets 0.5, one
    // 0.25 px outside gets 0.25, and full cover starts soft/2 inside. soft must be above zero, or
    // the division breaks the ramp.
    return std::clamp(0.5 - d / soft, 0.0, 1.0);
}

// 1 when the corners go round anticlockwise on screen, -1 otherwise.
double turnOf(const std::vector<Point>& corners)
{
    // Shoelace sum, twice the signed area; only its sign is used.
    double area = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        // The modulo wraps the last corner back to the first, closing the outline.
        const Point& b = corners[(i + 1) % corners.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // Example: (0,0),(1,0),(1,1) sums to 1 and returns 1. Reversing the corners returns -1. A zero
    // sum (all corners on one line) also gives -1.
    return area > 0 ? 1.0 : -1.0;
}

// How far a point lies outside a convex polygon (negative inside): the largest
// distance past any of its edges, which rounds the outer corners a little.
double polygonDistance(const std::vector<Point>& corners, double turn, double x, double y)
{
    // Starts at the lowest double, so the first real edge always replaces it. If every edge has
    // zero length it stays there, and edgeCoverage then treats the point as fully inside.
    double distance = -std::numeric_limits<double>::max();
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // Repeated corners make zero-length edges; skipping them avoids dividing by zero.
        if (length <= 0) {
            continue;
        }
        // Signed distance from the edge's line, multiplied by turn so that outside is positive
        // whichever way the corners run. Example: in the triangle (0,0),(1,0),(1,1) with turn 1,
        // the point (0.8,0.3) gives -0.3, -0.2 and about -0.35, so the result is -0.2.
        const double outside = turn * ((b.x - a.x) * (a.y - y) - (b.y - a.y) * (a.x - x)) / length;
        distance = std::max(distance, outside);
    }
    return distance;
}

}  // namespace

// Sampling at pixel centres makes a shape's edge line up with pixel boundaries when its
// coordinates are whole numbers.
template <typename Coverage>
void EffectBrush::cover(double left, double top, double right, double bottom, Colour colour, Coverage coverage)
{
    // Widens the box to whole pixels and clips it. For example, left 2.3 and right 5.1 visit
    // columns 2 to 6. Parts of a shape off the bitmap are skipped.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    // The +1 makes the end exclusive while still visiting the pixel at ceil(right).
    const int x1 = std::min(static_cast<int>(m_bitmap.width), static_cast<int>(std::ceil(right)) + 1);
    const int y1 = std::min(static_cast<int>(m_bitmap.height), static_cast<int>(std::ceil(bottom)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double amount = coverage(x + 0.5, y + 0.5);
            // Pixels with zero coverage are left untouched, so the empty corners of the box do not
            // disturb what lies below.
            if (amount > 0) {
                layOver(m_bitmap.pixel(x, y), colour, amount);
            }
        }
    }
}

void EffectBrush::glow(double cx, double cy, double radius, Colour colour)
{
    cover(cx - radius, cy - radius, cx + radius, cy + radius, colour, [=](double x, double y) {
        // Squaring the linear falloff darkens the rim: half-way out the colour is laid at 0.25. No
        // soft edge is used.
        const double falloff = std::max(0.0, 1 - std::hypot(x - cx, y - cy) / radius);
        return falloff * falloff;
    });
}

void EffectBrush::disc(double cx, double cy, double radius, Colour colour, double soft)
{
    // The box reaches radius plus soft, which covers the whole outer fade.
    const double reach = radius + soft;
    cover(cx - reach, cy - reach, cx + reach, cy + reach, colour,
          [=](double x, double y) { return edgeCoverage(std::hypot(x - cx, y - cy) - radius, soft); });
}

void EffectBrush::ellipse(double cx, double cy, double rx, double ry, double angle, Colour colour, double soft)
{
    const double reach = std::max(rx, ry) + soft;
    const double c = std::cos(angle), s = std::sin(angle);
    const double scale = std::min(rx, ry);
    cover(cx - reach, cy - reach, cx + reach, cy + reach, colour, [=](double x, double y) {
        // Turns the pixel into the ellipse's own axes and divides by each radius, so the boundary
        // is where hypot(u, v) is 1.
        const double u = ((x - cx) * c + (y - cy) * s) / rx;
        const double v = (-(x - cx) * s + (y - cy) * c) / ry;
        // Multiplying by the shorter radius gives an exact pixel distance for a circle but
        // stretches the fade at the long ends. With rx 10, ry 2 and soft 1, a pixel 1 px past the
        // long tip gives 0.1 × 2 = 0.2 and still gets 0.3 coverage.
        return edgeCoverage((std::hypot(u, v) - 1) * scale, soft);
    });
}

void EffectBrush::ring(double cx, double cy, double radius, double width, Colour colour, double soft)
{
    const double reach = radius + width / 2 + soft;
    cover(cx - reach, cy - reach, cx + reach, cy + reach, colour, [=](double x, double y) {
        // Distance from the middle circle of the band, less half the band's width; it is negative
        // inside the band.
        return edgeCoverage(std::abs(std::hypot(x - cx, y - cy) - radius) - width / 2, soft);
    });
}

void EffectBrush::polygon(const std::vector<Point>& corners, Colour colour, double soft)
{
    // Reads corners[0], so at least one corner is required.
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Point& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    const double turn = turnOf(corners);
    // corners is captured by reference; the lambda runs only inside cover, before polygon returns.
    cover(left - soft, top - soft, right + soft, bottom + soft, colour,
          [&](double x, double y) { return edgeCoverage(polygonDistance(corners, turn, x, y), soft); });
}

void EffectBrush::stroke(Point a, Point b, double startRadius, double endRadius, Colour colour, double soft)
{
    const double reach = std::max(startRadius, endRadius) + soft;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // The floor stops a division by zero when a equals b. In that case along is 0 and the stroke
    // is a disc of startRadius.
    const double lengthSquared = std::max(dx * dx + dy * dy, 1e-9);
    cover(std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
          std::max(a.y, b.y) + reach, colour, [=](double x, double y) {
              // Clamping the projection to the segment measures from the nearer endpoint past
              // either end, which rounds both ends.
              const double along = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / lengthSquared, 0.0, 1.0);
              // The half width is interpolated along the segment: half-way along, radii 4 and 2
              // give 3.
              const double radius = startRadius + (endRadius - startRadius) * along;
              return edgeCoverage(std::hypot(x - a.x - along * dx, y - a.y - along * dy) - radius, soft);
          });
}

void EffectBrush::star(double cx, double cy, double outer, double inner, int points, double angle, Colour colour,
                       double soft)
{
    std::vector<std::vector<Point>> rays;
    for (int k = 0; k < points; ++k) {
        // Each ray is a triangle: its tip is at outer, and its two base corners sit at the inner
        // radius a quarter turn to either side. With 4 points and angle 0 the tips point right,
        // down, left and up on screen.
        const double a = angle + 2 * M_PI * k / points;
        const double side = M_PI / 2;
        rays.push_back({{cx + outer * std::cos(a), cy + outer * std::sin(a)},
                        {cx + inner * std::cos(a + side), cy + inner * std::sin(a + side)},
                        {cx + inner * std::cos(a - side), cy + inner * std::sin(a - side)}});
    }
    // Reads rays[0], so points must be at least 1. Every ray is a rotation of the first, so one
    // winding sign serves them all.
    const double turn = turnOf(rays[0]);
    cover(cx - outer - soft, cy - outer - soft, cx + outer + soft, cy + outer + soft, colour, [&](double x, double y) {
        // The minimum of the distances joins the inner disc and all the rays into one shape with a
        // single soft edge.
        double distance = std::hypot(x - cx, y - cy) - inner;
        for (const auto& ray : rays) {
            distance = std::min(distance, polygonDistance(ray, turn, x, y));
        }
        return edgeCoverage(distance, soft);
    });
}

void EffectBrush::waveBand(double left, double right, double surface, double bottom, double amplitude,
                           double wavelength, double phase, Colour colour)
{
    // The box starts one pixel above the highest crest, at surface − amplitude.
    cover(left, surface - amplitude - 1, right, bottom, colour, [=](double x, double y) {
        // cover's box reaches one pixel past right and bottom, so those pixels are rejected here.
        if (x < left || x > right || y > bottom) {
            return 0.0;
        }
        const double level = surface + amplitude * std::sin(2 * M_PI * (x - left) / wavelength + phase);
        // level − y is positive above the wave line, where the pixel counts as outside, so only
        // the part below the line is filled.
        return edgeCoverage(level - y, 1);
    });
}

Colour faded(Colour colour, double factor)
{
    // Only alpha changes, and the factor is clamped first. Example: alpha 200 at factor 0.5
    // becomes 100.
    colour.a = static_cast<uint8_t>(std::lround(std::clamp(factor, 0.0, 1.0) * colour.a));
    return colour;
}

Colour mixed(Colour a, Colour b, double at)
{
    auto channel = [at](uint8_t from, uint8_t to) {
        // The channels are promoted to int, so to − from may be negative. Example: 0 to 255 at 0.5
        // gives 127.5, which rounds to 128.
        return static_cast<uint8_t>(std::lround(from + (to - from) * std::clamp(at, 0.0, 1.0)));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

}  // namespace resources
