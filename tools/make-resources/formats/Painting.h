#pragma once

#include <cstdint>
#include <functional>

#include "formats/Bitmap.h"

namespace resources {

// Drawing by shapes, for art shown at the size it is drawn: smooth edges,
// round forms. Coordinates are pixels from the top left, y downwards.

struct Colour {
    uint8_t r, g, b, a;
};

// Whether a point lies inside the shape.
using Shape = std::function<bool(double x, double y)>;

Shape circle(double cx, double cy, double radius);
Shape ellipse(double cx, double cy, double rx, double ry);
Shape roundedRect(double x, double y, double width, double height, double radius);
// The triangle a, b, c, its edges pushed out by grow (an outline's width).
Shape triangle(double ax, double ay, double bx, double by, double cx, double cy, double grow = 0);
// Inside a and outside b.
Shape without(Shape a, Shape b);

// Lays the colour over one straight-alpha pixel, as far as coverage (0 to 1)
// says.
void layOver(uint8_t* target, Colour colour, double coverage);
// Lays the colour over the bitmap where the shape is, each pixel covered as
// far as four by four samples in it fall inside.
void fillShape(Bitmap& bitmap, const Shape& shape, Colour colour);
// The same with a colour that changes over the picture (a gradient).
void fillShape(Bitmap& bitmap, const Shape& shape, const std::function<Colour(double x, double y)>& colourAt);

// Copies art into the sheet with its top left at (x, y).
void paste(Bitmap& sheet, const Bitmap& art, unsigned int x, unsigned int y);
// How a packer stores a frame rotated: turned 90 degrees clockwise, so the
// frame's width runs down the sheet.
Bitmap turnedClockwise(const Bitmap& upright);

}  // namespace resources
