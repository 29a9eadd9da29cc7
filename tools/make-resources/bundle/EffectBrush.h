#pragma once

#include <vector>

#include "formats/Bitmap.h"
#include "formats/Painting.h"

namespace resources {

struct Point {
    double x, y;
};

// Soft-edged shapes for effect frames. Each shape is measured by its distance
// from the edge and touches only the pixels of its own box, so a frame of a
// dozen shapes costs little more than one pass over the frame. Coordinates
// are pixels from the top left, y downwards; soft is the width in pixels over
// which an edge fades out (1 is a plain smooth edge).
class EffectBrush {
public:
    explicit EffectBrush(Bitmap& bitmap) : m_bitmap(bitmap) {}

    // A light: the colour at the centre, fading to nothing at the radius.
    void glow(double cx, double cy, double radius, Colour colour);
    void disc(double cx, double cy, double radius, Colour colour, double soft = 1);
    // An ellipse turned by angle (radians, clockwise on screen).
    void ellipse(double cx, double cy, double rx, double ry, double angle, Colour colour, double soft = 1);
    void ring(double cx, double cy, double radius, double width, Colour colour, double soft = 1);
    // A convex polygon, its corners going round either way.
    void polygon(const std::vector<Point>& corners, Colour colour, double soft = 1);
    // A stroke from a to b, round at both ends, its half width going from
    // startRadius to endRadius.
    void stroke(Point a, Point b, double startRadius, double endRadius, Colour colour, double soft = 1);
    // Pointed rays from a round middle: a sparkle for four points, a star for five.
    void star(double cx, double cy, double outer, double inner, int points, double angle, Colour colour,
              double soft = 1);
    // Everything below a wavy line between left and right, down to bottom.
    void waveBand(double left, double right, double surface, double bottom, double amplitude, double wavelength,
                  double phase, Colour colour);

private:
    template <typename Coverage>
    void cover(double left, double top, double right, double bottom, Colour colour, Coverage coverage);

    Bitmap& m_bitmap;
};

// The colour with its alpha scaled by the factor (0 to 1).
Colour faded(Colour colour, double factor);
// The colour between a and b, at 0 a and at 1 b.
Colour mixed(Colour a, Colour b, double at);

}  // namespace resources
