/*
 * paintMotif makes a bitmap of the given size and packs it, with the palette, the centre, a
 * working radius r, the time t and the seed, into a Frame. It then switches on the motif to
 * exactly one draw function. Each draw function layers EffectBrush shapes: usually palette.deep
 * below, main over it, and core as highlights, each later call on top. The formulas are shaped for
 * t running from 0 to 1 across a run. Randomness comes only from scatter, so the same seed and t
 * always give the same picture. Small helpers such as sparkles, splinter, puff, flame, drop, beam
 * and the face parts are shared between motifs.
 */
#include "bundle/EffectMotifs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bundle/EffectBrush.h"

namespace resources {

namespace {

// One full turn in radians. Most periodic motifs complete one cycle as t goes from 0 to 1.
constexpr double kTau = 2 * M_PI;
// Fixed colours that ignore the palette: eye whites, the bullseye's red, the faces' outline ink,
// and a half-clear blush.
const Colour kWhite = {255, 255, 255, 255};
const Colour kRed = {236, 70, 70, 255};
const Colour kInk = {45, 35, 70, 255};
const Colour kBlush = {255, 140, 170, 200};

// A number from 0 to 1 that depends only on the seed and k, so shapes vary
// between frames yet come out the same on every run.
double scatter(int seed, int k)
{
    // Unsigned multiplication wraps, so the mixing is defined even when products overflow. Using k
    // + 1 keeps k = 0 from zeroing its term.
    unsigned int h = static_cast<unsigned int>(seed) * 2654435761u ^ static_cast<unsigned int>(k + 1) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps the low 16 bits and divides by 65535, so both 0 and 1 can occur.
    return (h & 0xffffu) / 65535.0;
}

Point around(double cx, double cy, double radius, double angle)
{
    // Angles are in radians from the +x axis. Because y grows downwards, increasing angles turn
    // clockwise on screen.
    return {cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
}

// Everything a draw function reads for one frame.
struct Frame {
    // Draws straight into the bitmap that paintMotif returns.
    EffectBrush brush;
    const Palette& palette;
    // cx and cy are the frame's centre. r is half the shorter side less 3, so a shape of radius r
    // keeps a small margin: 128 × 128 gives 61, and 160 × 48 gives 21.
    double width, height, cx, cy, r, t;
    // Drives scatter; a few motifs also use it directly to pick a rotation or a piece.
    int seed;
};

void sparkles(Frame& f, int count, double radius, double size, double fade)
{
    for (int k = 0; k < count; ++k) {
        // Each sparkle gets an even share of the circle, nudged by scatter(7, k), which is the
        // same in every frame. Only the radius, 70 to 100% of the given one, follows the frame's
        // seed.
        const Point p =
            around(f.cx, f.cy, radius * (0.7 + 0.3 * scatter(f.seed, k)), kTau * (k + scatter(7, k)) / count);
        f.brush.star(p.x, p.y, size, size * 0.25, 4, 0.3 * k, faded(f.palette.core, fade));
    }
}

// A kite-shaped splinter pointing along angle.
void splinter(Frame& f, double x, double y, double length, double angle, int seed, double fade)
{
    // The kite's proportions depend only on the seed argument. Example: with length 10, width is
    // 2.5 to 4, back 4.5 to 7, and shoulder 1 to 3.
    const double width = length * (0.25 + 0.15 * scatter(seed, 1));
    const double back = length * (0.45 + 0.25 * scatter(seed, 2));
    const double shoulder = length * (0.1 + 0.2 * scatter(seed, 3));
    const double c = std::cos(angle), s = std::sin(angle);
    // Maps local (u along the point, v across it) onto the frame, turning by angle.
    auto at = [&](double u, double v) { return Point{x + u * c - v * s, y + u * s + v * c}; };
    // Three nested kites, each smaller toward the tip, give the deep edge, the main body and a
    // core streak.
    f.brush.polygon({at(length, 0), at(shoulder, width), at(-back, 0), at(shoulder, -width)},
                    faded(f.palette.deep, fade));
    f.brush.polygon({at(length * 0.85, 0), at(shoulder, width * 0.7), at(-back * 0.8, 0), at(shoulder, -width * 0.7)},
                    faded(f.palette.main, fade));
    f.brush.polygon({at(length * 0.75, 0), at(shoulder, width * 0.35), at(-back * 0.3, 0)},
                    faded(f.palette.core, fade));
}

void puff(Frame& f, double x, double y, double radius, double fade)
{
    // Three discs shifted up and left give a lit side. The deep base is a little more transparent
    // than the fade.
    f.brush.disc(x, y, radius, faded(f.palette.deep, fade * 0.8), 3);
    f.brush.disc(x - radius * 0.15, y - radius * 0.15, radius * 0.8, faded(f.palette.main, fade), 3);
    f.brush.disc(x - radius * 0.35, y - radius * 0.35, radius * 0.35, faded(f.palette.core, fade), 2);
}

void drawBurst(Frame& f)
{
    // Goes from 1 at t = 0 to 0.55 at t = 1, so the burst never fully vanishes.
    const double fade = 1 - 0.45 * f.t;
    f.brush.glow(f.cx, f.cy, f.r * (0.6 + 0.3 * f.t), faded(f.palette.main, 0.8 * fade));
    // The ring grows while it thins. With r = 61 it has radius 18.3 and width about 16 at t = 0,
    // and radius 54.9 and width about 6.3 at t = 1.
    f.brush.ring(f.cx, f.cy, f.r * (0.3 + 0.6 * f.t), f.r * (0.16 * (1 - f.t) + 0.07) + 2, faded(f.palette.main, fade),
                 2);
    for (int k = 0; k < 8; ++k) {
        // seed × 0.3 turns the eight spokes, so bursts with different seeds do not line up.
        const double angle = kTau * k / 8 + f.seed * 0.3;
        const Point from = around(f.cx, f.cy, f.r * (0.15 + 0.5 * f.t), angle);
        const Point to = around(f.cx, f.cy, f.r * (0.45 + 0.5 * f.t), angle);
        // Each spoke tapers from its inner end to a 1 px point outward.
        f.brush.stroke(from, to, f.r * 0.08 * (1 - f.t) + 2, 1, faded(f.palette.core, fade));
    }
    f.brush.disc(f.cx, f.cy, f.r * 0.3 * (1 - f.t) + 2, faded(f.palette.core, fade), 3);
    sparkles(f, 4, f.r * (0.3 + 0.6 * f.t), f.r * 0.12, fade);
}

void drawGather(Frame& f)
{
    f.brush.glow(f.cx, f.cy, f.r * (0.35 + 0.6 * f.t), f.palette.main);
    // The ring and the spokes close inward, from 0.92r at t = 0 to 0.32r at t = 1 (56 to 19.5 px
    // with r = 61), while the central glow and disc grow.
    f.brush.ring(f.cx, f.cy, f.r * (0.92 - 0.6 * f.t), f.r * 0.05 + 2, faded(f.palette.main, 0.5), 2);
    for (int k = 0; k < 8; ++k) {
        // Spokes also turn 1.2 radians over the run, so they spiral in rather than slide straight.
        const double angle = kTau * k / 8 + f.t * 1.2;
        const double distance = f.r * (0.92 - 0.6 * f.t);
        f.brush.stroke(around(f.cx, f.cy, distance, angle), around(f.cx, f.cy, distance + f.r * 0.18, angle),
                       f.r * 0.06 + 1, 0.6, faded(f.palette.main, 0.9));
        const Point p = around(f.cx, f.cy, distance, angle);
        f.brush.disc(p.x, p.y, f.r * 0.05 + 1, f.palette.core);
    }
    f.brush.disc(f.cx, f.cy, f.r * (0.12 + 0.22 * f.t), f.palette.core, 3);
}

void drawPulse(Frame& f)
{
    // One full swell per unit of t: 0.5 at t = 0, 1 at t = 0.25, and 0 at t = 0.75.
    const double swell = 0.5 + 0.5 * std::sin(kTau * f.t);
    f.brush.glow(f.cx, f.cy, f.r * (0.8 + 0.2 * swell), f.palette.main);
    f.brush.ring(f.cx, f.cy, f.r * (0.55 + 0.15 * swell), 2.5, faded(f.palette.core, 0.7), 2);
    f.brush.disc(f.cx, f.cy, f.r * (0.32 + 0.08 * swell), faded(f.palette.main, 0.9), 4);
    f.brush.disc(f.cx, f.cy, f.r * 0.2, f.palette.core, 4);
}

void drawGlow(Frame& f)
{
    f.brush.glow(f.cx, f.cy, f.r, f.palette.main);
    f.brush.glow(f.cx, f.cy, f.r * 0.6, f.palette.core);
}

void drawRing(Frame& f)
{
    const double fade = 1 - 0.45 * f.t;
    f.brush.glow(f.cx, f.cy, f.r * (0.4 + 0.3 * f.t), faded(f.palette.main, 0.5 * fade));
    f.brush.ring(f.cx, f.cy, f.r * (0.3 + 0.62 * f.t), f.r * (0.14 * (1 - f.t) + 0.07) + 2.5,
                 faded(f.palette.main, fade), 2);
    f.brush.ring(f.cx, f.cy, f.r * (0.2 + 0.6 * f.t), 2.5, faded(f.palette.core, fade), 1.5);
}

void drawSparkle(Frame& f)
{
    // Grows and shrinks symmetrically: about 0.45 at t = 0 and at t = 1, and 1 at t = 0.5.
    const double size = std::sin(M_PI * (0.15 + 0.7 * f.t));
    f.brush.glow(f.cx, f.cy, f.r * 0.7 * size, faded(f.palette.main, 0.7));
    f.brush.star(f.cx, f.cy, f.r * size, f.r * 0.14 * size + 1, 4, f.t * 0.8, f.palette.main, 1.5);
    f.brush.star(f.cx, f.cy, f.r * 0.6 * size, f.r * 0.08 * size + 1, 4, f.t * 0.8, f.palette.core);
    for (int k = 0; k < 3; ++k) {
        const Point p = around(f.cx, f.cy, f.r * (0.55 + 0.3 * scatter(f.seed, k)), kTau * scatter(f.seed + 3, k));
        // The three satellite stars sit where the seed puts them and shrink as the main star
        // grows, down to half size at its peak.
        f.brush.star(p.x, p.y, f.r * 0.18 * (1 - size * 0.5), 1, 4, 0, faded(f.palette.core, 0.8));
    }
}

void drawStun(Frame& f)
{
    for (int k = 0; k < 3; ++k) {
        // Each star moves a third of a turn over the run, so at t = 1 every star stands where the
        // next began and the picture matches t = 0.
        const double angle = kTau * (k / 3.0 + f.t / 3.0);
        // depth is largest where sin(angle) is 1, on the lower side of the flattened orbit. Stars
        // there are drawn larger and nearer the main colour.
        const double depth = 0.5 + 0.5 * std::sin(angle);
        const double x = f.cx + f.r * 0.75 * std::cos(angle);
        const double y = f.cy + f.r * 0.3 * std::sin(angle);
        const double size = f.r * (0.2 + 0.12 * depth);
        f.brush.star(x, y, size, size * 0.45, 5, -M_PI / 2, mixed(f.palette.deep, f.palette.main, depth), 1.5);
        f.brush.disc(x, y, size * 0.3, f.palette.core);
    }
}

void drawSpin(Frame& f)
{
    // A four-point star repeats every quarter turn. Over the run it turns 0.8 of that, 0.4π
    // radians.
    const double angle = f.t * M_PI / 2 * 0.8;
    f.brush.ring(f.cx, f.cy, f.r * 0.85, f.r * 0.1, faded(f.palette.main, 0.35), 3);
    f.brush.star(f.cx, f.cy, f.r * 0.95, f.r * 0.3, 4, angle, f.palette.deep, 1.5);
    f.brush.star(f.cx, f.cy, f.r * 0.8, f.r * 0.24, 4, angle, f.palette.main, 1.5);
    f.brush.disc(f.cx, f.cy, f.r * 0.16, f.palette.core, 2);
}

void drawTrail(Frame& f)
{
    const double fade = 1 - 0.6 * f.t;
    // The head is fixed at 0.9 of the width while the tail stretches back. For 160 × 48 the tail
    // is at about 85 px at t = 0 and reaches 12.8 px from t = 0.55 on, where the min caps it.
    const double head = f.width * 0.9;
    const double tail = head - f.width * 0.82 * std::min(1.0, 0.45 + f.t);
    const double thick = f.height * 0.32;
    // The stroke widens from 1 px at the tail to thick at the head.
    f.brush.stroke({tail, f.cy}, {head, f.cy}, 1, thick, faded(f.palette.main, 0.8 * fade), 3);
    f.brush.stroke({tail + (head - tail) * 0.3, f.cy}, {head, f.cy}, 0.5, thick * 0.45, faded(f.palette.core, fade), 2);
    for (int k = 0; k < 4; ++k) {
        const double x = tail + (head - tail) * scatter(f.seed, k);
        const double y = f.cy + (scatter(f.seed, k + 9) - 0.5) * thick * 1.6;
        f.brush.disc(x, y, thick * 0.15 + 1, faded(f.palette.core, fade));
    }
}

void drawDust(Frame& f)
{
    const double fade = 1 - 0.6 * f.t;
    // Puffs sit on a line at 0.72 of the height, whatever the frame's shape.
    const double ground = f.height * 0.72;
    f.brush.glow(f.cx, ground, f.r * (0.5 + 0.4 * f.t), faded(f.palette.main, 0.4 * fade));
    for (int k = -2; k <= 2; ++k) {
        // k runs −2 to 2, so the five puffs spread symmetrically. The middle one rises highest and
        // is largest; the outer pair rise 0.4 and size 0.7 as much.
        const double spread = f.r * (0.18 + 0.55 * f.t) * k / 2;
        const double rise = f.r * (0.1 + 0.25 * f.t) * (1 - std::abs(k) * 0.3);
        puff(f, f.cx + spread, ground - rise, f.r * (0.18 + 0.12 * f.t) * (1 - std::abs(k) * 0.15), fade);
    }
}

void drawShard(Frame& f)
{
    // One splinter of 0.9r, pointing in a direction set by the seed. Only the seed, not t, changes
    // it.
    splinter(f, f.cx, f.cy, f.r * 0.9, kTau * scatter(f.seed, 5), f.seed, 1);
}

void drawBroken(Frame& f)
{
    const double fade = 1 - 0.55 * f.t;
    f.brush.ring(f.cx, f.cy, f.r * (0.25 + 0.5 * f.t), 2, faded(f.palette.core, fade * 0.7), 2);
    for (int k = 0; k < 6; ++k) {
        // The six pieces fly outward and spin by up to 2 radians. Seeds k + 20 keep each piece's
        // shape the same in every frame, while f.seed only nudges their angles.
        const double angle = kTau * (k + 0.3 * scatter(f.seed, k)) / 6;
        const Point p = around(f.cx, f.cy, f.r * (0.15 + 0.55 * f.t), angle);
        splinter(f, p.x, p.y, f.r * 0.3, angle + f.t * 2, k + 20, fade);
    }
}

void flame(Frame& f, double x, double y, double size, double sway, double fade)
{
    // A tongue is a disc with a triangle rising to a swaying tip. Three sizes in deep, main and
    // core nest inside each other.
    auto tongue = [&](double scale, Colour colour) {
        const double radius = size * 0.5 * scale;
        f.brush.disc(x, y + size * 0.25, radius, colour, 2);
        f.brush.polygon({{x - radius * 0.97, y + size * 0.2},
                         {x + sway * scale, y - size * 0.9 * scale},
                         {x + radius * 0.97, y + size * 0.2}},
                        colour, 2);
    };
    f.brush.glow(x, y, size * 1.1, faded(f.palette.deep, 0.5 * fade));
    tongue(1, faded(f.palette.deep, fade));
    tongue(0.75, faded(f.palette.main, fade));
    tongue(0.42, faded(f.palette.core, fade));
}

void drawFlame(Frame& f)
{
    // Sways once per unit of t. seed × 0.1 shifts the phase so flames with different seeds do not
    // sway in step.
    const double sway = f.r * 0.15 * std::sin(kTau * (f.t + f.seed * 0.1));
    flame(f, f.cx, f.cy + f.r * 0.1, f.r * (0.85 + 0.06 * std::cos(kTau * f.t * 2)), sway, 1);
}

void drawButterfly(Frame& f)
{
    // The wings are fully open at t = 0 and t = 1 and narrowest (0.3) at t = 0.5.
    const double open = 0.3 + 0.7 * std::abs(std::cos(M_PI * f.t));
    for (int side : {-1, 1}) {
        const double x = f.cx + side * f.r * 0.38 * open;
        f.brush.ellipse(x, f.cy - f.r * 0.2, f.r * 0.42 * open + 1, f.r * 0.4, side * 0.5, f.palette.main, 1.5);
        // The lower wing's centre is pulled a tenth of the way back toward the body.
        f.brush.ellipse(x * 0.9 + f.cx * 0.1, f.cy + f.r * 0.3, f.r * 0.3 * open + 1, f.r * 0.26, -side * 0.4,
                        f.palette.deep, 1.5);
        f.brush.disc(x, f.cy - f.r * 0.25, f.r * 0.12 * open + 0.5, f.palette.core);
    }
    f.brush.stroke({f.cx, f.cy - f.r * 0.45}, {f.cx, f.cy + f.r * 0.5}, f.r * 0.08, f.r * 0.05, f.palette.deep);
}

void drawTree(Frame& f)
{
    // Grows from 0.2 to full size. The trunk rises from 4 px above the frame's bottom: for 96 ×
    // 128 (r = 45) the top is at 70 at t = 1. The trunk's brown is fixed, not from the palette.
    const double grow = 0.2 + 0.8 * f.t;
    const double ground = f.height - 4;
    const double top = ground - f.r * 1.2 * grow;
    f.brush.stroke({f.cx, ground}, {f.cx, top}, f.r * 0.14 * grow + 1, f.r * 0.07 * grow + 1, {150, 100, 60, 255});
    const double crown = f.r * 0.5 * grow + 2;
    f.brush.disc(f.cx - crown * 0.6, top + crown * 0.3, crown * 0.75, f.palette.deep, 2);
    f.brush.disc(f.cx + crown * 0.6, top + crown * 0.3, crown * 0.75, f.palette.deep, 2);
    f.brush.disc(f.cx, top - crown * 0.1, crown, f.palette.main, 2);
    f.brush.disc(f.cx - crown * 0.3, top - crown * 0.4, crown * 0.35, f.palette.core, 2);
    f.brush.ellipse(f.cx, ground, f.r * 0.45 * grow + 2, f.r * 0.08 + 1, 0, faded(f.palette.deep, 0.6), 2);
}

void drop(Frame& f, double x, double y, double size, double fade)
{
    f.brush.disc(x, y, size, faded(f.palette.main, fade), 1.5);
    // A triangle on top of the disc with its tip two radii above the centre gives the drop shape.
    f.brush.polygon({{x - size * 0.93, y - size * 0.35}, {x, y - size * 2}, {x + size * 0.93, y - size * 0.35}},
                    faded(f.palette.main, fade), 1.5);
    f.brush.disc(x - size * 0.35, y - size * 0.3, size * 0.28, faded(f.palette.core, fade));
}

void drawDrop(Frame& f)
{
    drop(f, f.cx, f.cy + f.r * 0.3, f.r * (0.2 + 0.3 * f.t), 1);
}

void drawFall(Frame& f)
{
    // Falls from a quarter to 0.8 of the height over the run, with a fading streak above.
    const double y = f.height * (0.25 + 0.55 * f.t);
    f.brush.stroke({f.cx, y - f.r * 0.9}, {f.cx, y}, 0.5, f.r * 0.12, faded(f.palette.main, 0.4), 2);
    drop(f, f.cx, y, f.r * 0.28, 1);
}

void drawSplash(Frame& f)
{
    const double fade = 1 - 0.55 * f.t;
    const double ground = f.height * 0.75;
    f.brush.ellipse(f.cx, ground, f.r * (0.3 + 0.6 * f.t), f.r * (0.08 + 0.12 * f.t), 0,
                    faded(f.palette.main, 0.7 * fade), 2);
    for (int k = -2; k <= 2; ++k) {
        const double x = f.cx + k * f.r * 0.35 * (0.3 + f.t);
        // The droplets rise and fall as sin goes from about 0.59 up to 1 at t = 0.5 and back. The
        // middle one flies highest.
        const double y = ground - f.r * (0.9 - 0.2 * std::abs(k)) * std::sin(M_PI * (0.2 + 0.6 * f.t));
        f.brush.disc(x, y, f.r * 0.09 + 1, faded(f.palette.main, fade), 1.5);
        f.brush.disc(x - 1, y - 1, f.r * 0.04 + 0.5, faded(f.palette.core, fade));
    }
}

void drawBolt(Frame& f)
{
    const double fade = 1 - 0.5 * f.t;
    std::vector<Point> path;
    const int steps = 6;
    for (int k = 0; k <= steps; ++k) {
        // Seven points run from y = 3 to height − 3. Both ends stay on the centre line, and the
        // inner points swing up to ±0.275 of the width, as the seed decides.
        const double swing = (k == 0 || k == steps) ? 0 : (scatter(f.seed, k) - 0.5) * f.width * 0.55;
        path.push_back({f.cx + swing, 3 + (f.height - 6) * k / steps});
    }
    f.brush.glow(f.cx, f.cy, f.r * 1.1, faded(f.palette.main, 0.5 * fade));
    // Every main segment is laid before any core segment, so no main segment covers the core line
    // of an earlier one.
    for (int k = 0; k < steps; ++k) {
        f.brush.stroke(path[k], path[k + 1], f.width * 0.07 + 1, f.width * 0.07 + 1, faded(f.palette.main, fade), 2);
    }
    for (int k = 0; k < steps; ++k) {
        f.brush.stroke(path[k], path[k + 1], f.width * 0.025 + 0.8, f.width * 0.025 + 0.8, faded(f.palette.core, fade));
    }
}

void beam(Frame& f, double thickness)
{
    // The half thickness follows the height. The stroke's ends are inset by half + 2 so the round
    // caps stop 2 px inside the frame: 128 × 32 at thickness 1 gives 13.4 px.
    const double half = f.height * 0.42 * thickness;
    // The outer haze fades over 0.6 of the half thickness, much softer than the two inner layers.
    f.brush.stroke({half + 2, f.cy}, {f.width - half - 2, f.cy}, half, half, faded(f.palette.main, 0.55), half * 0.6);
    f.brush.stroke({half + 2, f.cy}, {f.width - half - 2, f.cy}, half * 0.55, half * 0.55, f.palette.main, 2);
    f.brush.stroke({half + 2, f.cy}, {f.width - half - 2, f.cy}, half * 0.25 + 0.5, half * 0.25 + 0.5, f.palette.core,
                   1.5);
}

void drawBeam(Frame& f)
{
    beam(f, 0.8 + 0.2 * std::sin(kTau * f.t));
}

void drawBeamUp(Frame& f)
{
    // The same three layers as beam but vertical, with the thickness taken from the width. It
    // swells once per unit of t.
    const double half = f.width * 0.42 * (0.8 + 0.2 * std::sin(kTau * f.t));
    const Point top = {f.cx, half + 2}, bottom = {f.cx, f.height - half - 2};
    f.brush.stroke(top, bottom, half, half, faded(f.palette.main, 0.55), half * 0.6);
    f.brush.stroke(top, bottom, half * 0.55, half * 0.55, f.palette.main, 2);
    f.brush.stroke(top, bottom, half * 0.25 + 0.5, half * 0.25 + 0.5, f.palette.core, 1.5);
}

void drawBeamFade(Frame& f)
{
    // Thins from full thickness to a quarter over the run.
    beam(f, 1 - 0.75 * f.t);
}

void drawWing(Frame& f)
{
    const double open = 0.35 + 0.65 * std::sin(M_PI * (0.1 + 0.8 * f.t));
    // The feathers fan out from a root below and left of the centre.
    const Point root = {f.cx - f.r * 0.55, f.cy + f.r * 0.35};
    f.brush.glow(root.x, root.y, f.r * 0.5, faded(f.palette.main, 0.7));
    for (int k = 0; k < 5; ++k) {
        // Feather k = 1 points straight up and the others spread at 0.32 × open radians apiece.
        // open is 0.55 at t = 0, reaches 1 at t = 0.5, and falls again.
        const double angle = -M_PI / 2 + (k - 1) * 0.32 * open;
        const double length = f.r * (1.05 - 0.12 * k);
        const Point middle = around(root.x, root.y, length * 0.55, angle);
        // Feathers shade from core (first) to main (last) and get shorter as k rises.
        const Colour colour = mixed(f.palette.core, f.palette.main, k / 4.0);
        f.brush.ellipse(middle.x, middle.y, length * 0.55, f.r * 0.13, angle, colour, 1.5);
    }
    f.brush.disc(root.x, root.y, f.r * 0.14, f.palette.core, 2);
}

void drawOrb(Frame& f)
{
    f.brush.glow(f.cx, f.cy, f.r, faded(f.palette.main, 0.8));
    f.brush.disc(f.cx, f.cy, f.r * 0.58, f.palette.deep, 2);
    f.brush.disc(f.cx - f.r * 0.04, f.cy - f.r * 0.04, f.r * 0.5, f.palette.main, 2);
    f.brush.disc(f.cx - f.r * 0.2, f.cy - f.r * 0.2, f.r * 0.17, f.palette.core, 2);
    // The spark circles the orb once per unit of t.
    const Point spark = around(f.cx, f.cy, f.r * 0.75, kTau * f.t);
    f.brush.star(spark.x, spark.y, f.r * 0.22, f.r * 0.04 + 0.5, 4, 0, f.palette.core, 1.5);
}

void drawEye(Frame& f)
{
    // The lid is fully open at t = 0 and t = 1 and shut to 0.15 at t = 0.5. The pupil shrinks with
    // it once open falls below 2/3.
    const double open = 0.15 + 0.85 * std::abs(std::cos(M_PI * f.t));
    f.brush.glow(f.cx, f.cy, f.r, faded(f.palette.main, 0.6));
    // A twelve-point star with a high inner radius and a soft edge of 4 makes a jagged rim,
    // turning slowly with t.
    f.brush.star(f.cx, f.cy, f.r * 0.92, f.r * 0.7, 12, f.t * 0.3, f.palette.deep, 4);
    f.brush.ellipse(f.cx, f.cy, f.r * 0.45, f.r * 0.32 * open + 1, 0, kWhite, 2);
    f.brush.disc(f.cx + f.r * 0.06, f.cy, f.r * 0.17 * std::min(1.0, open * 1.5), f.palette.main, 2);
    f.brush.disc(f.cx + f.r * 0.1, f.cy - f.r * 0.06, f.r * 0.05 * open + 0.5, f.palette.core);
}

// The night creature is built of six pieces, each its own frame, numbered
// as the creature takes them: 0 back spike, 1 body, 2 hanging rag, 3 arm,
// 4 claw, 5 head (its eye is a sprite of its own).
void drawCreature(Frame& f)
{
    const Colour& deep = f.palette.deep;
    const Colour& main = f.palette.main;
    const double w = f.width, h = f.height;
    // The seed's remainder picks the piece, so seeds 6 and 12 repeat piece 0. A negative seed
    // gives a negative remainder and falls to the head.
    switch (f.seed % 6) {
    case 0:
        f.brush.polygon({{w * 0.95, h * 0.95}, {w * 0.05, h * 0.05}, {w * 0.6, h * 0.55}}, deep, 1.5);
        f.brush.polygon({{w * 0.95, h * 0.95}, {w * 0.2, h * 0.3}, {w * 0.45, h * 0.7}}, main, 1.5);
        f.brush.polygon({{w * 0.9, h * 0.95}, {w * 0.35, h * 0.1}, {w * 0.8, h * 0.6}}, deep, 1.5);
        break;
    case 1:
        f.brush.ellipse(f.cx, h * 0.5, w * 0.47, h * 0.46, 0, deep, 2);
        f.brush.ellipse(f.cx, h * 0.45, w * 0.38, h * 0.36, 0, main, 3);
        f.brush.ellipse(f.cx - w * 0.12, h * 0.3, w * 0.12, h * 0.08, -0.4, faded(f.palette.core, 0.5), 3);
        break;
    case 2:
        f.brush.polygon({{w * 0.1, 3}, {w * 0.9, 3}, {w * 0.62, h * 0.7}, {f.cx, h - 3}, {w * 0.38, h * 0.7}}, deep,
                        1.5);
        f.brush.polygon({{w * 0.25, 5}, {w * 0.75, 5}, {f.cx, h * 0.8}}, main, 1.5);
        break;
    case 3:
        f.brush.stroke({w * 0.78, h * 0.35}, {w * 0.2, h * 0.7}, h * 0.3, h * 0.2, deep, 1.5);
        f.brush.stroke({w * 0.76, h * 0.33}, {w * 0.24, h * 0.66}, h * 0.2, h * 0.12, main, 2);
        break;
    case 4:
        for (int k = 0; k < 3; ++k) {
            const double angle = M_PI * (0.55 + 0.2 * k);
            const Point tip = around(w * 0.6, h * 0.4, w * 0.55, angle);
            f.brush.stroke({w * 0.6, h * 0.4}, tip, w * 0.12, 1.5, deep, 1.5);
        }
        f.brush.disc(w * 0.62, h * 0.38, w * 0.3, deep, 1.5);
        f.brush.disc(w * 0.6, h * 0.36, w * 0.2, main, 2);
        break;
    default:
        f.brush.polygon({{w * 0.2, h * 0.4}, {w * 0.08, 3}, {w * 0.38, h * 0.25}}, deep, 1.5);
        f.brush.polygon({{w * 0.8, h * 0.4}, {w * 0.92, 3}, {w * 0.62, h * 0.25}}, deep, 1.5);
        f.brush.ellipse(f.cx, h * 0.58, w * 0.42, h * 0.4, 0, deep, 2);
        f.brush.ellipse(f.cx, h * 0.55, w * 0.34, h * 0.32, 0, main, 3);
        f.brush.ellipse(f.cx, h * 0.62, w * 0.2, h * 0.16, 0, deep, 3);
        break;
    }
}

// A bulb on a cap, standing on its base at the bottom of the frame.
void drawLamp(Frame& f)
{
    const double w = f.width, h = f.height;
    // A trapezoid base from 2 px above the bottom up to 0.62 of the height, with the bulb above
    // it.
    f.brush.polygon({{w * 0.2, h - 2}, {w * 0.8, h - 2}, {w * 0.7, h * 0.62}, {w * 0.3, h * 0.62}}, f.palette.deep,
                    1.2);
    f.brush.disc(f.cx, h * 0.45, w * 0.36, f.palette.main, 1.5);
    f.brush.disc(f.cx - w * 0.1, h * 0.38, w * 0.14, f.palette.core, 1.5);
}

void drawArrow(Frame& f)
{
    // Slides ±6% of the width, once per unit of t; the glow moves with it.
    const double bob = f.width * 0.06 * std::sin(kTau * f.t);
    f.brush.glow(f.cx + bob, f.cy, f.r, faded(f.palette.main, 0.5));
    f.brush.polygon({{f.width * 0.88 + bob, f.cy},
                     {f.width * 0.22 + bob, f.cy - f.height * 0.38},
                     {f.width * 0.36 + bob, f.cy},
                     {f.width * 0.22 + bob, f.cy + f.height * 0.38}},
                    f.palette.main, 2);
    f.brush.polygon(
        {{f.width * 0.74 + bob, f.cy}, {f.width * 0.38 + bob, f.cy - f.height * 0.18}, {f.width * 0.44 + bob, f.cy}},
        f.palette.core, 1.5);
}

void drawWave(Frame& f)
{
    // A wavelength of width / 1.5 puts one and a half waves across the frame. The second band runs
    // 1.2 radians ahead and stops at 0.62 of the height.
    const double wavelength = f.width / 1.5;
    f.brush.waveBand(0, f.width, f.height * 0.4, f.height, f.height * 0.15, wavelength, kTau * f.t, f.palette.main);
    f.brush.waveBand(0, f.width, f.height * 0.5, f.height * 0.62, f.height * 0.1, wavelength, kTau * f.t + 1.2,
                     faded(f.palette.core, 0.7));
}

void drawTornado(Frame& f)
{
    for (int k = 0; k < 6; ++k) {
        // Ring 0 is the narrowest, at 0.86 of the height; each ring above is 0.14 higher and
        // wider. Ring 5 spans 0.92r at 0.16 of the height.
        const double y = f.height * (0.86 - 0.14 * k);
        const double half = f.r * (0.22 + 0.14 * k);
        // Each ring's sway lags the one below by 0.15 of a cycle, so a bend climbs the column.
        const double shift = std::sin(kTau * (f.t + k * 0.15)) * f.r * 0.14;
        f.brush.ellipse(f.cx + shift, y, half, half * 0.28 + 1, 0, faded(f.palette.main, 0.55), 2);
        f.brush.ellipse(f.cx + shift + half * 0.2, y - 1, half * 0.6, half * 0.12 + 0.5, 0, faded(f.palette.core, 0.8),
                        1.5);
    }
}

void drawSpike(Frame& f)
{
    const double rise = 0.25 + 0.75 * f.t;
    const double ground = f.height - 3;
    const double half = f.width * 0.3;
    // The tip rises from a quarter of its reach to 5 px from the top at t = 1, since ground is
    // height − 3.
    const double tip = ground - (f.height - 8) * rise;
    f.brush.polygon({{f.cx - half, ground}, {f.cx, tip}, {f.cx + half, ground}}, f.palette.deep, 1.5);
    f.brush.polygon({{f.cx - half * 0.8, ground - 1}, {f.cx, tip + 3}, {f.cx + half * 0.5, ground - 1}}, f.palette.main,
                    1.5);
    f.brush.polygon({{f.cx - half * 0.45, ground - 2}, {f.cx - 1, tip + 6}, {f.cx - half * 0.1, ground - 2}},
                    f.palette.core, 1.5);
    puff(f, f.cx - half, ground - f.r * 0.1, f.r * 0.16, 0.8);
    puff(f, f.cx + half, ground - f.r * 0.1, f.r * 0.14, 0.8);
}

void drawFlag(Frame& f)
{
    const double pole = f.width * 0.14;
    f.brush.stroke({pole, f.height * 0.08}, {pole, f.height * 0.95}, 2.5, 2.5, f.palette.deep);
    f.brush.disc(pole, f.height * 0.08, 4, f.palette.core);
    const int strips = 10;
    const double left = pole + 2, right = f.width * 0.92;
    // The lift is scaled by the distance from the pole: the pole edge stays still and the free end
    // waves fully. The wave travels outward as t grows.
    auto lift = [&](double x) {
        return f.height * 0.06 * std::sin(kTau * ((x - left) / (right - left) * 1.2 - f.t)) * (x - left) /
               (right - left);
    };
    for (int k = 0; k < strips; ++k) {
        const double x0 = left + (right - left) * k / strips;
        // Each strip reaches 0.6 px into the next, which closes the gaps between neighbouring soft
        // edges.
        const double x1 = left + (right - left) * (k + 1) / strips + 0.6;
        const Colour colour = k % 2 == 0 ? f.palette.main : mixed(f.palette.main, f.palette.core, 0.35);
        f.brush.polygon({{x0, f.height * 0.12 + lift(x0)},
                         {x1, f.height * 0.12 + lift(x1)},
                         {x1, f.height * 0.5 + lift(x1)},
                         {x0, f.height * 0.5 + lift(x0)}},
                        colour, 0.8);
    }
}

void drawBird(Frame& f)
{
    // With flap = cos, the wing tips point 0.8r and 0.9r up at t = 0 and down at t = 0.5. Beak and
    // eye use fixed colours.
    const double flap = std::cos(kTau * f.t);
    f.brush.polygon({{f.cx - f.r * 0.25, f.cy}, {f.cx + f.r * 0.2, f.cy}, {f.cx - f.r * 0.15, f.cy - f.r * 0.8 * flap}},
                    f.palette.deep, 1.5);
    f.brush.ellipse(f.cx, f.cy, f.r * 0.45, f.r * 0.22, 0, f.palette.main, 1.5);
    f.brush.disc(f.cx + f.r * 0.45, f.cy - f.r * 0.12, f.r * 0.18, f.palette.main, 1.5);
    f.brush.polygon({{f.cx + f.r * 0.6, f.cy - f.r * 0.18},
                     {f.cx + f.r * 0.85, f.cy - f.r * 0.08},
                     {f.cx + f.r * 0.6, f.cy - f.r * 0.02}},
                    {255, 180, 60, 255}, 1);
    f.brush.disc(f.cx + f.r * 0.5, f.cy - f.r * 0.16, f.r * 0.04 + 0.7, {40, 40, 60, 255});
    f.brush.polygon({{f.cx - f.r * 0.15, f.cy}, {f.cx + f.r * 0.3, f.cy}, {f.cx, f.cy - f.r * 0.9 * flap}},
                    f.palette.core, 1.5);
}

void drawGem(Frame& f)
{
    std::vector<Point> outline;
    for (int k = 0; k < 6; ++k) {
        // The first corner points straight up, and the rest follow clockwise on screen.
        outline.push_back(around(f.cx, f.cy, f.r * 0.8, kTau * k / 6 - M_PI / 2));
    }
    f.brush.glow(f.cx, f.cy, f.r, faded(f.palette.main, 0.6));
    f.brush.polygon(outline, f.palette.deep, 1.5);
    // outline[5], outline[0] and outline[1] are the upper-left, top and upper-right corners. With
    // the centre they make the lit top facet.
    f.brush.polygon({outline[5], outline[0], outline[1], {f.cx, f.cy}}, f.palette.main, 1);
    f.brush.polygon({outline[0], outline[1], {f.cx + f.r * 0.2, f.cy - f.r * 0.3}}, f.palette.core, 1);
    // The glint crosses from lower left (−0.48r, +0.32r) at t = 0 to upper right at t = 1.
    const double glint = -0.8 + 1.6 * f.t;
    f.brush.star(f.cx + f.r * glint * 0.6, f.cy - f.r * glint * 0.4, f.r * 0.35, f.r * 0.05 + 0.5, 4, 0, kWhite, 1.5);
}

void drawScore(Frame& f)
{
    // Peaks at 1 when t is about 0.36, then settles at 0.6 for t ≥ about 0.71, where the min holds
    // sin at π.
    const double pop = 0.6 + 0.4 * std::sin(M_PI * std::min(1.0, f.t * 1.4));
    f.brush.glow(f.cx, f.cy, f.r * pop, f.palette.main);
    f.brush.star(f.cx, f.cy, f.r * 0.85 * pop, f.r * 0.38 * pop, 5, -M_PI / 2, f.palette.deep, 1.5);
    f.brush.star(f.cx, f.cy, f.r * 0.68 * pop, f.r * 0.3 * pop, 5, -M_PI / 2, f.palette.main, 1.5);
    f.brush.disc(f.cx - f.r * 0.1 * pop, f.cy - f.r * 0.1 * pop, f.r * 0.12 * pop, f.palette.core, 2);
    sparkles(f, 5, f.r * (0.5 + 0.4 * f.t), f.r * 0.14, 1 - 0.5 * f.t);
}

// The carrier's face, drawn over the eyes of its body: two eyes a little
// above the middle and the mouth below them.
struct Face {
    // Centres of the two eyes and of the mouth.
    Point left, right, mouth;
    // Eye size, a third of r; cheeks and mouth are scaled from it too.
    double eye;
};

Face faceOf(const Frame& f)
{
    // The right eye sits 0.55r out and the left 0.5r, so the face is set a little to the right.
    const double eye = f.r * 0.3;
    return {
        {f.cx - f.r * 0.5, f.cy - f.r * 0.42}, {f.cx + f.r * 0.55, f.cy - f.r * 0.42}, {f.cx, f.cy + f.r * 0.1}, eye};
}

void openEye(Frame& f, Point at, double size, double open)
{
    // An ink ellipse 2 px larger each way makes the outline. The pupil, shifted right, shrinks
    // with the lid once open falls below about 0.71.
    f.brush.ellipse(at.x, at.y, size + 2, size * open + 2, 0, kInk, 1.2);
    f.brush.ellipse(at.x, at.y, size, size * open, 0, kWhite, 1.2);
    f.brush.disc(at.x + size * 0.2, at.y, size * 0.55 * std::min(1.0, open * 1.4), kInk, 1.2);
    f.brush.disc(at.x + size * 0.35, at.y - size * 0.25 * open, size * 0.18 + 0.5, kWhite);
}

// A bent line of two strokes: a smile when sag is positive, a frown when not.
void curve(Frame& f, Point middle, double half, double sag, double width)
{
    // Both strokes end at middle, and their outer ends move up by sag on the y-down screen.
    f.brush.stroke({middle.x - half, middle.y - sag}, middle, width, width, kInk, 1.2);
    f.brush.stroke(middle, {middle.x + half, middle.y - sag}, width, width, kInk, 1.2);
}

void cheeks(Frame& f, const Face& face)
{
    // Blush sits outside and below each eye, just above the mouth.
    f.brush.ellipse(face.left.x - face.eye * 0.6, face.mouth.y - face.eye * 0.2, face.eye * 0.7, face.eye * 0.4, 0,
                    kBlush, 2);
    f.brush.ellipse(face.right.x + face.eye * 0.6, face.mouth.y - face.eye * 0.2, face.eye * 0.7, face.eye * 0.4, 0,
                    kBlush, 2);
}

// Blinks once in the middle of the run, then looks out again.
void drawFace(Frame& f)
{
    const Face face = faceOf(f);
    // The eyes close to 0.1 at t = 0.5 and are fully open at both ends of the run.
    const double open = 0.1 + 0.9 * std::abs(std::cos(M_PI * f.t));
    openEye(f, face.left, face.eye, open);
    openEye(f, face.right, face.eye, open);
    cheeks(f, face);
    curve(f, face.mouth, face.eye * 0.8, face.eye * 0.45, 1.6);
}

void drawFaceCheer(Frame& f)
{
    const Face face = faceOf(f);
    const double hop = f.r * 0.06 * std::sin(kTau * f.t);
    for (const Point& eye : {face.left, face.right}) {
        // A negative sag drops the curve's ends, drawing closed arched eyes. They are raised half
        // an eye and bob with the mouth.
        curve(f, {eye.x, eye.y - face.eye * 0.5 + hop}, face.eye * 0.8, -face.eye * 0.6, 2);
    }
    cheeks(f, face);
    const double mouth = face.eye * (0.7 + 0.15 * std::sin(kTau * f.t));
    f.brush.ellipse(face.mouth.x, face.mouth.y + hop, mouth + 2, mouth * 0.8 + 2, 0, kInk, 1.2);
    f.brush.ellipse(face.mouth.x, face.mouth.y + hop + mouth * 0.3, mouth * 0.6, mouth * 0.35, 0, kBlush, 1.2);
    sparkles(f, 4, f.r * 0.95, f.r * 0.18, 1);
}

void drawFaceSad(Frame& f)
{
    const Face face = faceOf(f);
    for (const Point& eye : {face.left, face.right}) {
        f.brush.ellipse(eye.x, eye.y, face.eye * 0.9, face.eye * 0.3 + 1, 0, kInk, 1.2);
    }
    curve(f, {face.mouth.x, face.mouth.y + face.eye * 0.2}, face.eye * 0.8, -face.eye * 0.4, 1.6);
    // The tear runs from 0.8 to 3 eye sizes below the left eye and fades to half over the run.
    const double fall = face.left.y + face.eye * (0.8 + 2.2 * f.t);
    const Colour tear = faded({120, 190, 255, 255}, 1 - 0.5 * f.t);
    f.brush.disc(face.left.x - face.eye * 0.3, fall, face.eye * 0.35, tear, 1.2);
    f.brush.polygon({{face.left.x - face.eye * 0.62, fall},
                     {face.left.x - face.eye * 0.3, fall - face.eye * 0.8},
                     {face.left.x + face.eye * 0.02, fall}},
                    tear, 1.2);
}

// A stuffed sack hanging from its hook, a bullseye on its chest, seen
// turning: squash is its width against the front view.
void drawDummyTurn(Frame& f)
{
    // Full width at t = 0 and t = 1, and 0.2 of it at t = 0.5, when the sack is edge on.
    const double squash = 0.2 + 0.8 * std::abs(std::cos(M_PI * f.t));
    const double half = (f.width / 2 - 4) * squash;
    const double end = f.width / 2 - 4;
    // end is both the half width at full turn and the cap height. The top cap's centre sits 12 +
    // end down, under the hook ring at y 8.
    const double top = 12 + end, bottom = f.height - 3 - end;
    f.brush.ring(f.cx, 8, 5, 2.5, kInk, 1.2);
    auto sack = [&](double grow, Colour colour) {
        f.brush.ellipse(f.cx, top, half + grow, end + grow, 0, colour, 1.2);
        f.brush.ellipse(f.cx, bottom, half + grow, end + grow, 0, colour, 1.2);
        f.brush.polygon({{f.cx - half - grow, top},
                         {f.cx + half + grow, top},
                         {f.cx + half + grow, bottom},
                         {f.cx - half - grow, bottom}},
                        colour, 1.2);
    };
    // The sack is drawn twice, 3 px larger in ink first, which gives it a uniform outline.
    sack(3, kInk);
    sack(0, f.palette.main);
    f.brush.ellipse(f.cx + half * 0.35, f.cy + f.height * 0.2, half * 0.45, end * 0.9, 0, faded(f.palette.deep, 0.5),
                    3);
    f.brush.ellipse(f.cx - half * 0.45, top, half * 0.25 + 0.5, end * 0.5, 0, faded(f.palette.core, 0.8), 2);
    f.brush.stroke({f.cx - half, f.cy + f.height * 0.28}, {f.cx + half, f.cy + f.height * 0.28}, 2.5, 2.5, kInk, 1.2);
    // Radii from the outside in. The outermost ring is red and they alternate, each squashed
    // sideways by the turn.
    const double radii[4] = {1, 0.72, 0.46, 0.2};
    for (int k = 0; k < 4; ++k) {
        const double r = end * 0.85 * radii[k];
        f.brush.ellipse(f.cx, f.cy - f.height * 0.08, r * squash + 0.5, r, 0, k % 2 == 0 ? kRed : kWhite, 1.2);
    }
}

}  // namespace

Bitmap paintMotif(Motif motif, const Palette& palette, unsigned int width, unsigned int height, double t, int seed)
{
    Bitmap bitmap(width, height);
    // r is half the shorter side less 3. A 12 × 24 frame gets r = 3, and sides under 6 would make
    // it negative.
    Frame f{EffectBrush(bitmap),
            palette,
            double(width),
            double(height),
            width / 2.0,
            height / 2.0,
            std::min(width, height) / 2.0 - 3,
            t,
            seed};
    // There is no default: a Motif value not listed returns the new bitmap undrawn.
    switch (motif) {
    case Motif::Burst:
        drawBurst(f);
        break;
    case Motif::Gather:
        drawGather(f);
        break;
    case Motif::Pulse:
        drawPulse(f);
        break;
    case Motif::Glow:
        drawGlow(f);
        break;
    case Motif::Ring:
        drawRing(f);
        break;
    case Motif::Sparkle:
        drawSparkle(f);
        break;
    case Motif::Stun:
        drawStun(f);
        break;
    case Motif::Spin:
        drawSpin(f);
        break;
    case Motif::Trail:
        drawTrail(f);
        break;
    case Motif::Dust:
        drawDust(f);
        break;
    case Motif::Shard:
        drawShard(f);
        break;
    case Motif::Broken:
        drawBroken(f);
        break;
    case Motif::Flame:
        drawFlame(f);
        break;
    case Motif::Butterfly:
        drawButterfly(f);
        break;
    case Motif::Tree:
        drawTree(f);
        break;
    case Motif::Drop:
        drawDrop(f);
        break;
    case Motif::Fall:
        drawFall(f);
        break;
    case Motif::Splash:
        drawSplash(f);
        break;
    case Motif::Bolt:
        drawBolt(f);
        break;
    case Motif::Beam:
        drawBeam(f);
        break;
    case Motif::BeamUp:
        drawBeamUp(f);
        break;
    case Motif::BeamFade:
        drawBeamFade(f);
        break;
    case Motif::Wing:
        drawWing(f);
        break;
    case Motif::Orb:
        drawOrb(f);
        break;
    case Motif::Eye:
        drawEye(f);
        break;
    case Motif::Creature:
        drawCreature(f);
        break;
    case Motif::Lamp:
        drawLamp(f);
        break;
    case Motif::Arrow:
        drawArrow(f);
        break;
    case Motif::Wave:
        drawWave(f);
        break;
    case Motif::Tornado:
        drawTornado(f);
        break;
    case Motif::Spike:
        drawSpike(f);
        break;
    case Motif::Flag:
        drawFlag(f);
        break;
    case Motif::Bird:
        drawBird(f);
        break;
    case Motif::Gem:
        drawGem(f);
        break;
    case Motif::Score:
        drawScore(f);
        break;
    case Motif::Face:
        drawFace(f);
        break;
    case Motif::FaceCheer:
        drawFaceCheer(f);
        break;
    case Motif::FaceSad:
        drawFaceSad(f);
        break;
    case Motif::DummyTurn:
        drawDummyTurn(f);
        break;
    }
    // The brush in f still refers to bitmap, but f is not used after this line.
    return bitmap;
}

}  // namespace resources
