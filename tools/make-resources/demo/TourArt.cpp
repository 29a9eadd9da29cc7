/*
 * Draws each tour picture in code by filling shapes one over another on a Bitmap, so a later fill
 * covers an earlier one where they meet, and writeTourArt writes every result as a PNG under
 * "tour/". Most forms are filled twice: first a little larger in kOutline, then at their own size
 * in their colour, which leaves a rim kOutlineWidth wide. writeSheet places the fish twice on one
 * sheet and writes a plist whose frames describe both placements.
 */
#include "demo/TourArt.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"
#include "formats/Painting.h"
#include "formats/PlistWriter.h"

namespace resources {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The dark edge round every form, so that shapes read on any background.
constexpr Colour kOutline = {60, 40, 50, 255};
// Added to a radius for the outline fill drawn under a form; the fish's tail passes it to triangle
// as an extra last argument instead.
constexpr double kOutlineWidth = 3;

// The fish, facing right so that a turn or a mirror shows.
constexpr unsigned int kFishWidth = 96;
constexpr unsigned int kFishHeight = 64;

Bitmap fish()
{
    // A new Bitmap is all zero bytes, so every pixel no shape covers stays fully transparent.
    Bitmap art(kFishWidth, kFishHeight);
    const Colour body = {255, 140, 40, 255};
    const Colour fin = {240, 90, 60, 255};
    // Order matters here: the tail and top fin go first, so the body drawn after them hides their
    // roots, and the eye goes last, over the body.
    fillShape(art, triangle(6, 8, 6, 56, 34, 32, kOutlineWidth), kOutline);
    fillShape(art, triangle(6, 8, 6, 56, 34, 32), fin);
    fillShape(art, ellipse(50, 10, 14 + kOutlineWidth, 7 + kOutlineWidth), kOutline);
    fillShape(art, ellipse(50, 10, 14, 7), fin);
    fillShape(art, ellipse(56, 33, 34 + kOutlineWidth, 24 + kOutlineWidth), kOutline);
    fillShape(art, ellipse(56, 33, 34, 24), body);
    // The pale belly has no outline of its own because it lies inside the body's.
    fillShape(art, ellipse(58, 42, 24, 10), {255, 205, 120, 255});
    fillShape(art, circle(72, 26, 9), {255, 255, 255, 255});
    fillShape(art, circle(74, 26, 4.5), {40, 30, 40, 255});
    return art;
}

// Four petals of four colours round a white hub: a turn is plain to see.
Bitmap pinwheel()
{
    Bitmap art(96, 96);
    const Colour petals[4] = {{240, 70, 70, 255}, {255, 200, 40, 255}, {70, 190, 90, 255}, {60, 130, 240, 255}};
    for (int petal = 0; petal < 4; ++petal) {
        // The four petals sit a quarter turn apart: 0, 90, 180 and 270 degrees.
        const double angle = petal * kPi / 2;
        // Each centre is the offset (22, 10) turned by the angle, so the petals sit off the axes
        // and the wheel looks swept; petal 0 lands at (70, 58) and petal 1 at (38, 70).
        const double cx = 48 + 22 * std::cos(angle) - 10 * std::sin(angle);
        const double cy = 48 + 22 * std::sin(angle) + 10 * std::cos(angle);
        fillShape(art, circle(cx, cy, 21 + kOutlineWidth), kOutline);
        fillShape(art, circle(cx, cy, 21), petals[petal]);
    }
    // The hub is drawn last so that it covers where the four petals overlap.
    fillShape(art, circle(48, 48, 10 + kOutlineWidth), kOutline);
    fillShape(art, circle(48, 48, 10), {255, 255, 255, 255});
    return art;
}

// A smiling sun with twelve rays, for the cool-down that sweeps round it.
Bitmap sun()
{
    Bitmap art(192, 192);
    const double centre = 96;
    for (int ray = 0; ray < 12; ++ray) {
        // Twelve rays, 30 degrees apart.
        const double angle = ray * kPi / 6;
        const double tipX = centre + 92 * std::cos(angle);
        const double tipY = centre + 92 * std::sin(angle);
        // Half the angle, in radians, of each ray's base: the base corners lie 60 from the centre
        // at angle ± 0.2, and the tip lies 92 out, which is still inside the 192-pixel canvas (96
        // + 92 = 188).
        const double side = 0.2;
        fillShape(art,
                  triangle(tipX, tipY, centre + 60 * std::cos(angle - side), centre + 60 * std::sin(angle - side),
                           centre + 60 * std::cos(angle + side), centre + 60 * std::sin(angle + side)),
                  {255, 150, 40, 255});
    }
    // The face, radius 66, is drawn after the rays; because their bases lie at radius 60, only the
    // part of each ray from 66 to 92 stays visible.
    fillShape(art, circle(centre, centre, 66 + kOutlineWidth), kOutline);
    fillShape(art, circle(centre, centre, 66), {255, 215, 50, 255});
    fillShape(art, circle(centre - 38, centre + 14, 12), {255, 160, 130, 255});
    fillShape(art, circle(centre + 38, centre + 14, 12), {255, 160, 130, 255});
    fillShape(art, ellipse(centre - 22, centre - 14, 8, 12), kOutline);
    fillShape(art, ellipse(centre + 22, centre - 14, 8, 12), kOutline);
    // Rows grow downwards, so this keeps only the points at or below the smile circle's centre
    // row, y = 102.
    const Shape lowerHalf = [centre](double, double y) { return y >= centre + 6; };
    const Shape smile = without(circle(centre, centre + 6, 34), circle(centre, centre + 6, 27));
    // The smile fills only where both tests pass, which leaves the lower part of the shape.
    fillShape(
        art, [&](double x, double y) { return smile(x, y) && lowerHalf(x, y); }, kOutline);
    return art;
}

// A bar from red through yellow to green, with a shine along its top.
Bitmap gauge()
{
    Bitmap art(256, 48);
    // The whole bar is filled in the outline colour first. The coloured bar is then inset by
    // kOutlineWidth with a corner radius of 21 (24 - 3), so the rim stays 3 pixels wide round the
    // corners too.
    fillShape(art, roundedRect(0, 0, 256, 48, 24), kOutline);
    const auto rainbow = [](double x, double) {
        // t runs from 0 at x = 4 to 1 at x = 252, and the clamp holds the rim columns to the end
        // colours. For example, x = 66 gives t = 0.25 and u = 0.5, which mixes red and yellow
        // halfway to (248, 140, 55); x = 128 gives t = 0.5 and u = 0, which is pure yellow.
        const double t = std::clamp((x - 4) / 248, 0.0, 1.0);
        const Colour red = {240, 70, 60, 255};
        const Colour yellow = {255, 210, 50, 255};
        const Colour green = {80, 200, 90, 255};
        const Colour from = t < 0.5 ? red : yellow;
        const Colour to = t < 0.5 ? yellow : green;
        const double u = t < 0.5 ? t * 2 : t * 2 - 1;
        // The uint8_t values promote to int, so a falling channel such as blue (60 to 50) gives a
        // negative difference rather than wrapping.
        const auto mix = [u](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * u)); };
        return Colour{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), 255};
    };
    fillShape(art, roundedRect(kOutlineWidth, kOutlineWidth, 256 - 2 * kOutlineWidth, 48 - 2 * kOutlineWidth, 21),
              rainbow);
    // A translucent white strip at alpha 110 near the top, which gives the shine.
    fillShape(art, roundedRect(16, 8, 224, 10, 5), {255, 255, 255, 110});
    return art;
}

// A flower of six pink petals round a yellow heart, opened from the middle.
Bitmap flower()
{
    Bitmap art(128, 128);
    for (int petal = 0; petal < 6; ++petal) {
        const double angle = petal * kPi / 3;
        // Each petal centre is 34 from the middle, and neighbours are 60 degrees apart, so they
        // are also 34 apart; with radius 26 they overlap. The outermost reach is 64 + 34 + 26 + 3
        // = 127, which fits the 128-pixel canvas.
        const double cx = 64 + 34 * std::cos(angle);
        const double cy = 64 + 34 * std::sin(angle);
        fillShape(art, circle(cx, cy, 26 + kOutlineWidth), kOutline);
        fillShape(art, circle(cx, cy, 26), {255, 130, 190, 255});
    }
    fillShape(art, circle(64, 64, 24 + kOutlineWidth), kOutline);
    fillShape(art, circle(64, 64, 24), {255, 220, 60, 255});
    // A pale spot set up and to the left on the heart.
    fillShape(art, circle(56, 56, 7), {255, 245, 180, 255});
    return art;
}

// The sheet, 256 by 128: the fish upright at (0, 0), and at (100, 0) stored
// turned, 64 wide and 96 high. The turned one is also trimmed: its picture
// is 128 by 96 with the fish in the lower right, the empty rest left out.
void writeSheet(const Output& out)
{
    // The upright fish covers 96 by 64 at (0, 0); the turned copy covers 64 by 96 from (100, 0) to
    // (164, 96).
    Bitmap sheet(256, 128);
    const Bitmap art = fish();
    paste(sheet, art, 0, 0);
    paste(sheet, turnedClockwise(art), 100, 0);
    writePNG(out, "tour/TourSheet.png", sheet, true);

    // Every frame reports the fish's own size, 96 by 64, in spriteSize; the frames differ only in
    // their rectangle, offset, source size, rotation and aliases.
    const auto frame = [](const char* rect, const char* offset, const char* source, bool rotated,
                          std::vector<Plist> aliases) {
        return Plist::dict({{"aliases", Plist::array(std::move(aliases))},
                            {"spriteOffset", Plist::string(offset)},
                            {"spriteSize", Plist::string("{96,64}")},
                            {"spriteSourceSize", Plist::string(source)},
                            {"textureRect", Plist::string(rect)},
                            {"textureRotated", Plist::boolean(rotated)}});
    };
    // For fish_trimmed, the rectangle gives the unturned size 96 by 64 while textureRotated is
    // true. The source is 128 by 96 with its centre at (64, 48); the fish fills x 32 to 128 and y
    // 32 to 96, so its centre is (80, 64). That gives the offset {16,-16}: the y value is negative
    // for a shift downwards. fish_again is a second name for the same frame.
    writePlist(out, "tour/TourSheet.plist",
               Plist::dict({{"frames", Plist::dict({{"fish", frame("{{0,0},{96,64}}", "{0,0}", "{96,64}", false, {})},
                                                    {"fish_trimmed", frame("{{100,0},{96,64}}", "{16,-16}", "{128,96}",
                                                                           true, {Plist::string("fish_again")})}})},
                            {"metadata", Plist::dict({{"format", Plist::integer(3)},
                                                      {"textureFileName", Plist::string("TourSheet.png")}})}}));
}

}  // namespace

void writeTourArt(const Output& out)
{
    writeSheet(out);
    writePNG(out, "tour/pinwheel.png", pinwheel(), true);
    writePNG(out, "tour/sun.png", sun(), true);
    writePNG(out, "tour/gauge.png", gauge(), true);
    writePNG(out, "tour/flower.png", flower(), true);
}

}  // namespace resources
