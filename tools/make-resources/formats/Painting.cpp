/*
 * Rasterises shapes, given as inside tests, onto straight-alpha bitmaps. The shape factories
 * return lambdas that capture their parameters by value, and without combines two of them.
 * fillShape tests a grid of points in each pixel and turns the fraction inside into coverage.
 * layOver then blends the colour source-over onto the pixel. paste and turnedClockwise copy whole
 * pixels when building sheets.
 */
#include "formats/Painting.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace resources {

namespace {

// A 4 x 4 grid gives 16 samples per pixel, so coverage moves in steps of 1/16.
constexpr int kSamples = 4;

// The signed distance of a point from the line a to b, positive on the left
// when going from a to b with y downwards.
double sideOf(double ax, double ay, double bx, double by, double x, double y)
{
    const double length = std::hypot(bx - ax, by - ay);
    // Dividing the cross product by the edge length turns it into a distance in pixels, which is
    // what the grow margin is measured in.
    return ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length;
}

}  // namespace

void layOver(uint8_t* target, Colour colour, double coverage)
{
    // The formula is source-over: for example, opaque colour at coverage 0.5 over a clear pixel
    // gives alpha 0.5 with the source colour unchanged, stored as 128.
    const double sourceAlpha = colour.a / 255.0 * coverage;
    const double targetAlpha = target[3] / 255.0;
    const double alpha = sourceAlpha + targetAlpha * (1 - sourceAlpha);
    // When both alphas are zero there is nothing to draw, and returning here avoids dividing by
    // zero below.
    if (alpha <= 0) {
        return;
    }
    const uint8_t source[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) {
        // Dividing by alpha keeps the colour unpremultiplied, as straight alpha stores it.
        const double mixed = (source[c] * sourceAlpha + target[c] * targetAlpha * (1 - sourceAlpha)) / alpha;
        target[c] = static_cast<uint8_t>(std::lround(mixed));
    }
    target[3] = static_cast<uint8_t>(std::lround(alpha * 255));
}

Shape circle(double cx, double cy, double radius)
{
    return ellipse(cx, cy, radius, radius);
}

Shape ellipse(double cx, double cy, double rx, double ry)
{
    return [=](double x, double y) {
        // The point is scaled so that the ellipse becomes the unit circle.
        const double dx = (x - cx) / rx;
        const double dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
}

Shape roundedRect(double x, double y, double width, double height, double radius)
{
    return [=](double px, double py) {
        // The distance past the inner rectangle that the corners round.
        const double dx = std::max({x + radius - px, px - (x + width - radius), 0.0});
        const double dy = std::max({y + radius - py, py - (y + height - radius), 0.0});
        // A point must be inside the box, and also inside the corner circle where dx and dy are
        // both positive.
        return px >= x && px <= x + width && py >= y && py <= y + height && dx * dx + dy * dy <= radius * radius;
    };
}

Shape triangle(double ax, double ay, double bx, double by, double cx, double cy, double grow)
{
    // Corners in either order: the inside is where all three sides agree.
    const double orientation = sideOf(ax, ay, bx, by, cx, cy) > 0 ? 1.0 : -1.0;
    return [=](double x, double y) {
        // A point that lies up to grow beyond an edge still counts as inside.
        return orientation * sideOf(ax, ay, bx, by, x, y) >= -grow &&
               orientation * sideOf(bx, by, cx, cy, x, y) >= -grow &&
               orientation * sideOf(cx, cy, ax, ay, x, y) >= -grow;
    };
}

Shape without(Shape a, Shape b)
{
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && !b(x, y); };
}

void fillShape(Bitmap& bitmap, const Shape& shape, Colour colour)
{
    fillShape(bitmap, shape, [colour](double, double) { return colour; });
}

void fillShape(Bitmap& bitmap, const Shape& shape, const std::function<Colour(double x, double y)>& colourAt)
{
    for (unsigned int row = 0; row < bitmap.height; ++row) {
        for (unsigned int column = 0; column < bitmap.width; ++column) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // The sample offsets within a pixel are 0.125, 0.375, 0.625 and 0.875.
                    inside += shape(column + (sx + 0.5) / kSamples, row + (sy + 0.5) / kSamples) ? 1 : 0;
                }
            }
            // Pixels with no sample inside are left alone, and colourAt is not called for them;
            // the colour is taken at the pixel centre.
            if (inside > 0) {
                layOver(bitmap.pixel(column, row), colourAt(column + 0.5, row + 0.5),
                        static_cast<double>(inside) / (kSamples * kSamples));
            }
        }
    }
}

void paste(Bitmap& sheet, const Bitmap& art, unsigned int x, unsigned int y)
{
    for (unsigned int row = 0; row < art.height; ++row) {
        for (unsigned int column = 0; column < art.width; ++column) {
            // Nothing here clips, so the art must fit inside the sheet at (x, y).
            std::copy_n(art.pixel(column, row), 4, sheet.pixel(x + column, y + row));
        }
    }
}

Bitmap turnedClockwise(const Bitmap& upright)
{
    Bitmap stored(upright.height, upright.width);
    for (unsigned int row = 0; row < stored.height; ++row) {
        for (unsigned int column = 0; column < stored.width; ++column) {
            // For upright art 3 wide and 2 high, stored pixel (0, 0) takes upright (0, 1), its
            // bottom-left pixel.
            std::copy_n(upright.pixel(row, upright.height - 1 - column), 4, stored.pixel(column, row));
        }
    }
    return stored;
}

}  // namespace resources
