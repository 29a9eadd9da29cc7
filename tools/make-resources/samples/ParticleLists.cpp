/*
 * Draws two small textures and writes three particle lists that use them, each a flat dictionary
 * built by particleList from number pairs and text pairs. The fire list names "fire.png", which is
 * written into the same folder just before it, and the sparks list names "spark.png", written the
 * same way. The swirl list carries its 16-pixel soft dot inside itself through embeddedImage, so
 * no swirl.png file is written here. Fire and sparks set emitterType 0 with speed and gravity
 * keys, while the swirl sets emitterType 1 with radius and rotation keys.
 */
#include "samples/ParticleLists.h"

#include <cmath>

#include "formats/Base64.h"
#include "formats/Bitmap.h"
#include "formats/CompressedWriter.h"
#include "formats/ImageWriter.h"

namespace resources {

namespace {

// A white disc whose alpha falls off towards the rim, so that overlapping
// particles blend into a soft glow.
Bitmap softDot(unsigned int size)
{
    // Alpha is 1 minus the distance from the centre over half the side, clamped at zero, so it
    // fades out at the edge midpoints and stays zero in the corners. For size 32 the centre is
    // 15.5. Pixel (15, 15) lies 0.71 away and gets alpha 244, pixel (0, 15) lies 15.51 away and
    // gets 8, and pixel (0, 0) lies 21.9 away and is clamped to 0.
    Bitmap dot(size, size);
    const float centre = (static_cast<float>(size) - 1.0f) / 2.0f;
    for (unsigned int y = 0; y < size; ++y) {
        for (unsigned int x = 0; x < size; ++x) {
            const float distance = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
            const float alpha = std::fmax(0.0f, 1.0f - distance / (centre + 0.5f));
            const uint8_t colour[4] = {255, 255, 255, static_cast<uint8_t>(std::lround(alpha * 255.0f))};
            // Each pixel is filled as its own 1 x 1 rectangle, always white; only its alpha
            // changes.
            dot.fillRect(x, y, 1, 1, colour);
        }
    }
    return dot;
}

// A white square on black, without alpha: drawn additively, the black adds
// nothing.
Bitmap spark(unsigned int size)
{
    Bitmap square(size, size);
    const uint8_t black[4] = {0, 0, 0, 255};
    const uint8_t white[4] = {255, 255, 255, 255};
    square.fillRect(0, 0, size, size, black);
    // The white square is half the side and inset by a quarter. For size 16 it covers (4, 4) to
    // (11, 11), leaving a black border 4 pixels wide.
    square.fillRect(size / 4, size / 4, size / 2, size / 2, white);
    return square;
}

}  // namespace

// Every number becomes a real, even a whole one such as maxParticles 200. Entries keep the
// caller's order, with all numbers ahead of all texts.
Plist particleList(const std::vector<std::pair<std::string, double>>& numbers,
                   const std::vector<std::pair<std::string, std::string>>& texts)
{
    std::vector<std::pair<std::string, Plist>> entries;
    for (const auto& [key, value] : numbers) {
        entries.emplace_back(key, Plist::real(value));
    }
    for (const auto& [key, value] : texts) {
        entries.emplace_back(key, Plist::string(value));
    }
    return Plist::dict(std::move(entries));
}

std::string embeddedImage(const std::vector<uint8_t>& file)
{
    // Compressing before base64 keeps the text short, and the result is a plain string, so it can
    // sit in a text entry of a list, as the swirl's textureImageData does.
    return base64Encode(deflateBytes(file, true));
}

void writeParticleLists(const Output& out)
{
    // Fire's texture is the 32-pixel soft dot, written beside the list that names it.
    writePNG(out, "particles/fire.png", softDot(32), true);
    // Rising flames: born orange along a short line, fading to a dark
    // transparent red as they shrink.
    writePlist(out, "particles/fire.plist",
               particleList({{"maxParticles", 200},
                             {"angle", 90},
                             {"angleVariance", 10},
                             {"duration", -1},
                             {"blendFuncSource", 1},
                             {"blendFuncDestination", 771},
                             {"startColorRed", 1},
                             {"startColorGreen", 0.6},
                             {"startColorBlue", 0.1},
                             {"startColorAlpha", 1},
                             {"startColorVarianceGreen", 0.1},
                             {"finishColorRed", 0.8},
                             {"finishColorGreen", 0.1},
                             {"finishColorBlue", 0},
                             {"finishColorAlpha", 0},
                             {"startParticleSize", 16},
                             {"startParticleSizeVariance", 4},
                             {"finishParticleSize", 4},
                             {"sourcePositionVariancex", 10},
                             {"emitterType", 0},
                             {"speed", 60},
                             {"speedVariance", 20},
                             {"particleLifespan", 1},
                             {"particleLifespanVariance", 0.25}},
                            {{"textureFileName", "fire.png"}}));

    // Particles circling inwards while they turn blue to violet.
    writePlist(out, "particles/swirl.plist",
               particleList({{"maxParticles", 120},
                             {"angle", 0},
                             {"angleVariance", 180},
                             {"duration", -1},
                             {"blendFuncSource", 1},
                             {"blendFuncDestination", 771},
                             {"startColorRed", 0.2},
                             {"startColorGreen", 0.6},
                             {"startColorBlue", 1},
                             {"startColorAlpha", 1},
                             {"finishColorRed", 0.7},
                             {"finishColorGreen", 0.2},
                             {"finishColorBlue", 1},
                             {"finishColorAlpha", 0.2},
                             {"startParticleSize", 12},
                             {"finishParticleSize", -1},
                             {"rotationEnd", 360},
                             {"emitterType", 1},
                             {"maxRadius", 80},
                             {"maxRadiusVariance", 10},
                             {"minRadius", 5},
                             {"rotatePerSecond", 120},
                             {"rotatePerSecondVariance", 20},
                             {"particleLifespan", 2},
                             {"particleLifespanVariance", 0.5}},
                            {{"textureFileName", "swirl.png"},
                             {"textureImageData", embeddedImage(encodePNG(softDot(16), true))}}));

    // The sparks list refers to this file by the bare name "spark.png", so it is written into the
    // same "particles/" folder.
    writePNG(out, "particles/spark.png", spark(16), false);
    // A short additive burst of yellow sparks thrown up and pulled down again.
    writePlist(out, "particles/sparks.plist",
               particleList({{"maxParticles", 60},
                             {"angle", 90},
                             {"angleVariance", 60},
                             {"duration", 0.1},
                             {"blendFuncSource", 770},
                             {"blendFuncDestination", 1},
                             {"startColorRed", 1},
                             {"startColorGreen", 0.9},
                             {"startColorBlue", 0.3},
                             {"startColorAlpha", 1},
                             {"finishColorRed", 1},
                             {"finishColorGreen", 0.4},
                             {"finishColorBlue", 0},
                             {"finishColorAlpha", 0},
                             {"startParticleSize", 10},
                             {"finishParticleSize", 2},
                             {"rotationStartVariance", 45},
                             {"emitterType", 0},
                             {"gravityy", -300},
                             {"speed", 200},
                             {"speedVariance", 60},
                             {"particleLifespan", 0.8},
                             {"particleLifespanVariance", 0.2}},
                            {{"textureFileName", "spark.png"}}));
}

}  // namespace resources
