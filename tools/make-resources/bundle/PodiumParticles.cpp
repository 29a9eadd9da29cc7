/*
 * Produces the podium's two particle effects: two 32-pixel greyscale textures drawn in code, a
 * star and a soft round glow, and two particle lists that differ only in launch angle, base colour
 * and texture. fountain fills one shared parameter set through particleList. writePodiumParticles
 * writes each texture next to the list that names it in textureFileName, so the names passed to
 * writePNG and fountain must match.
 */
#include "bundle/PodiumParticles.h"

#include <algorithm>
#include <cmath>

#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"
#include "samples/ParticleLists.h"

namespace resources {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The podium draws its bursts with (ONE_MINUS_DST_COLOR, ONE): a texture's
// colour brightens what lies under it and black adds nothing, so the shapes
// are white on black and carry no alpha.
uint8_t shade(double coverage)
{
    // Coverage is clamped to [0, 1] and scaled to a byte: 0.5 gives lround(127.5) = 128.
    return static_cast<uint8_t>(std::lround(std::clamp(coverage, 0.0, 1.0) * 255.0));
}

// A five-pointed star, sampled four times a pixel for a smooth rim.
bool insideStar(double x, double y)
{
    // Adding a quarter turn puts sector 0 straight up in image coordinates, where y grows
    // downwards.
    const double angle = std::atan2(y, x) + kPi / 2;
    const double radius = std::hypot(x, y);
    // Adding 4π keeps the fmod argument positive. sector is 0 or 1 at a point, where the rim
    // reaches radius 1, and 0.5 midway between points, where it dips to 0.42.
    const double sector = std::fmod(angle + 4 * kPi, 2 * kPi / 5) / (2 * kPi / 5);
    const double edge = 0.42 + 0.58 * std::fabs(sector - 0.5) * 2;
    return radius <= edge;
}

Bitmap star(unsigned int size)
{
    Bitmap image(size, size);
    const double half = size / 2.0;
    for (unsigned int y = 0; y < size; ++y) {
        for (unsigned int x = 0; x < size; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 2; ++sy) {
                for (int sx = 0; sx < 2; ++sx) {
                    // Samples fall at quarter and three-quarter offsets inside the pixel, mapped
                    // to -1..1 from the centre, so 0 to 4 hits give coverage 0, 0.25, 0.5, 0.75 or
                    // 1.
                    hits += insideStar((x + 0.25 + 0.5 * sx - half) / half, (y + 0.25 + 0.5 * sy - half) / half);
                }
            }
            const uint8_t value = shade(hits / 4.0);
            const uint8_t colour[4] = {value, value, value, 255};
            image.fillRect(x, y, 1, 1, colour);
        }
    }
    return image;
}

// A round glow, brightest in the middle.
Bitmap glow(unsigned int size)
{
    Bitmap image(size, size);
    const double half = (size - 1) / 2.0;
    for (unsigned int y = 0; y < size; ++y) {
        for (unsigned int x = 0; x < size; ++x) {
            // For size 32, half is 15.5 and the divisor 16, so an edge pixel centre lies near
            // distance 1, and corners go past 1 and clamp to black.
            const double distance = std::hypot(x - half, y - half) / (half + 0.5);
            // Brightness falls as 1 - d²: at d = 0.5 it is 0.75, which gives 191.
            const uint8_t value = shade(1.0 - distance * distance);
            const uint8_t colour[4] = {value, value, value, 255};
            image.fillRect(x, y, 1, 1, colour);
        }
    }
    return image;
}

// A fountain thrown up at `angle` and pulled down again, in colours that
// vary widely around a warm start.
Plist fountain(double angle, double red, double green, double blue, const char* texture)
{
    // Colours fade to 60% of their start as alpha falls to 0. The negative gravityy pulls
    // particles back down after speed throws them along angle.
    return particleList({{"maxParticles", 90},
                         {"angle", angle},
                         {"angleVariance", 14},
                         {"duration", -1},
                         {"blendFuncSource", 775},
                         {"blendFuncDestination", 1},
                         {"startColorRed", red},
                         {"startColorGreen", green},
                         {"startColorBlue", blue},
                         {"startColorAlpha", 1},
                         {"startColorVarianceRed", 0.3},
                         {"startColorVarianceGreen", 0.3},
                         {"startColorVarianceBlue", 0.3},
                         {"finishColorRed", red * 0.6},
                         {"finishColorGreen", green * 0.6},
                         {"finishColorBlue", blue * 0.6},
                         {"finishColorAlpha", 0},
                         {"startParticleSize", 30},
                         {"startParticleSizeVariance", 10},
                         {"finishParticleSize", 14},
                         {"rotationStartVariance", 180},
                         {"rotationEndVariance", 360},
                         {"sourcePositionVariancex", 12},
                         {"emitterType", 0},
                         {"gravityy", -420},
                         {"speed", 470},
                         {"speedVariance", 90},
                         {"particleLifespan", 1.9},
                         {"particleLifespanVariance", 0.4}},
                        {{"textureFileName", texture}});
}

}  // namespace

void writePodiumParticles(const Output& out)
{
    writePNG(out, "podium_star.png", star(32), false);
    // Angles 68 and 112 lie 22 degrees either side of 90, so the two fountains lean towards each
    // other.
    writePlist(out, "Particle0.plist", fountain(68, 1.0, 0.85, 0.25, "podium_star.png"));
    writePNG(out, "podium_glow.png", glow(32), false);
    writePlist(out, "Particle1.plist", fountain(112, 0.45, 0.75, 1.0, "podium_glow.png"));
}

}  // namespace resources
