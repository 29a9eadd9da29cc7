/*
 * Draws eight frames of a crowd figure into one sprite sheet and writes it as a PNG with a
 * format-2 frame plist. It also hands the shared effect animations to writeEffectSet, which writes
 * "Animations.plist" with the sheet name "CommonEffects". drawFigure and sheetPlist place frames
 * with the same column arithmetic, so kColumns and kFrameSize move the pixels and the rects
 * together. The effect table kSharedEffects goes to writeEffectSet unchanged and in its written
 * order. Most of its rows use the group "CE", "CEA" or "CEMS", but the last two use "MagicUI". The
 * very last row alone has a null name and a zero final value.
 */
#include "bundle/AnimationList.h"

#include <string>
#include <utility>
#include <vector>

#include "bundle/EffectPalettes.h"
#include "bundle/EffectSetWriter.h"
#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"
#include "formats/PlistWriter.h"

namespace resources {

namespace {

// Frames fill rows of kColumns cells, each kFrameSize pixels square: 8 frames in 4 columns make a
// 128 x 64 sheet.
const unsigned int kFrameSize = 32;
const unsigned int kFrameCount = 8;
const unsigned int kColumns = 4;

// RGBA colours with alpha last, all fully opaque.
const uint8_t kSkin[4] = {255, 214, 170, 255};
const uint8_t kShirt[4] = {40, 110, 230, 255};
const uint8_t kWaveShirt[4] = {230, 60, 60, 255};
const uint8_t kLegs[4] = {60, 60, 60, 255};

// One figure per frame: a head, a shirt, legs that step through the walk and,
// in the waving frames, an arm that rises a little higher in each frame.
void drawFigure(Bitmap& sheet, unsigned int frame)
{
    // Frame 6 falls in column 2 and row 1, so its cell starts at (64, 32).
    const unsigned int x = (frame % kColumns) * kFrameSize;
    const unsigned int y = (frame / kColumns) * kFrameSize;
    const bool waving = frame >= 4;
    // The walking frames 0 to 3 and the waving frames 4 to 7 share the same four leg steps.
    const unsigned int step = frame % 4;
    sheet.fillRect(x + 11, y + 2, 10, 9, kSkin);
    sheet.fillRect(x + 9, y + 11, 14, 11, waving ? kWaveShirt : kShirt);
    // At step 0 the legs start at x+10 and x+18; at step 2 both start at x+14 and overlap.
    const unsigned int stride[4] = {0, 2, 4, 2};
    sheet.fillRect(x + 10 + stride[step], y + 22, 4, 9, kLegs);
    sheet.fillRect(x + 18 - stride[step], y + 22, 4, 9, kLegs);
    if (waving) {
        // From y+10 in frame 4 up to y+4 in frame 7; with step at most 3 the unsigned subtraction
        // never wraps.
        const unsigned int armTop = y + 10 - 2 * step;
        sheet.fillRect(x + 23, armTop, 4, 8, kSkin);
    }
}

// Rect text "{{x,y},{w,h}}", for example "{{64,32},{32,32}}" for frame 6.
std::string rectText(unsigned int x, unsigned int y)
{
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(kFrameSize) + "," +
           std::to_string(kFrameSize) + "}}";
}

// The shared effects, in one sheet so that the effect batch node the match
// layer takes holds every one of them. The fighters' and the match's effects
// are "CE-"; character 10's trails "CEA-"; the magic stone's "CEMS-".
const std::vector<EffectRun> kSharedEffects = {
    {"CE", "ce", 0, 6, Motif::Gather, kGold, 128, 128, "PowerGather", 0.06},
    {"CE", "ce", 10, 4, Motif::Pulse, kGold, 128, 128, "PowerFull", 0.08},
    {"CE", "ce", 20, 6, Motif::Burst, kGold, 160, 160, "PowerBurst", 0.05},
    {"CE", "ce", 30, 6, Motif::Burst, kMagic, 192, 192, "SpecialBurst", 0.05},
    {"CE", "ce", 40, 4, Motif::Stun, kLight, 96, 64, "Stun", 0.1},
    {"CE", "ce", 50, 4, Motif::Dust, kDust, 96, 64, "SlideHop", 0.06},
    {"CE", "ce", 60, 4, Motif::Arrow, kGold, 48, 48, "Arrow", 0.1},
    {"CE", "ef_common", 60, 5, Motif::Ring, kSky, 128, 128, "Transport", 0.04},
    {"CE", "ce", 70, 4, Motif::Trail, kDust, 128, 48, "Slide", 0.06},
    {"CE", "ce", 80, 4, Motif::Dust, kDust, 80, 56, "SlideRun", 0.06},
    {"CE", "ce", 90, 4, Motif::Dust, kDust, 96, 64, "Jump", 0.05},
    {"CE", "ce", 100, 4, Motif::Dust, kDust, 112, 72, "Down", 0.06},
    {"CE", "ce", 110, 5, Motif::Dust, kDust, 72, 56, "Dust", 0.06},
    {"CE", "ce", 120, 4, Motif::Ring, kDust, 96, 96, "Landing", 0.05},
    {"CE", "ce", 130, 5, Motif::Burst, kHurt, 96, 96, "Damage", 0.05},
    {"CE", "ce", 140, 6, Motif::Burst, kSky, 128, 128, "BoomAir", 0.05},
    {"CE", "ce", 150, 5, Motif::Sparkle, kSky, 96, 96, "BoomAirLight", 0.05},
    {"CE", "ce", 160, 6, Motif::Dust, kEarth, 128, 96, "BoomGround", 0.05},
    {"CE", "ce", 170, 6, Motif::Burst, kEarth, 176, 176, "BoomGroundBig", 0.05},
    {"CE", "ce", 180, 6, Motif::Ring, kMagic, 128, 128, "Skill", 0.05},
    {"CE", "ce", 190, 4, Motif::Burst, kLight, 96, 96, "HitBall", 0.04},
    {"CE", "ce", 200, 6, Motif::Score, kGold, 128, 128, "Score", 0.07},
    {"CEA", "cea", 0, 6, Motif::Tornado, kMagicFire, 96, 128, "TrailTornado", 0.05},
    {"CEA", "cea", 10, 4, Motif::Trail, kMagicFire, 128, 48, "TrailLong2", 0.05},
    {"CEA", "cea", 20, 4, Motif::Trail, kMagicFire, 192, 56, "TrailLong4", 0.05},
    {"CEMS", "ce_ms", 0, 6, Motif::Gem, kGem, 64, 64, "Bling", 0.06},
    {"CEMS", "ce_ms", 10, 5, Motif::Ring, kGem, 128, 128, "Wrap", 0.05},
    {"CEMS", "ing_skillg_11", 0, 6, Motif::Burst, kGem, 96, 96, "Burst2", 0.05},
    {"MagicUI", "ing_skillg_3", 0, 6, Motif::Wave, kGem, 64, 24, "Wave", 0.08},
    {"MagicUI", "ing_skillg_6", 0, 1, Motif::Glow, kGem, 96, 96, nullptr, 0},
};

// One entry "crowd_N.png" per frame covers its whole cell, untrimmed and unrotated, with a zero
// offset and the full source size.
Plist sheetPlist()
{
    std::vector<std::pair<std::string, Plist>> frames;
    const std::string size = "{" + std::to_string(kFrameSize) + "," + std::to_string(kFrameSize) + "}";
    for (unsigned int frame = 0; frame < kFrameCount; ++frame) {
        const unsigned int x = (frame % kColumns) * kFrameSize;
        const unsigned int y = (frame / kColumns) * kFrameSize;
        frames.push_back(
            {"crowd_" + std::to_string(frame) + ".png", Plist::dict({{"frame", Plist::string(rectText(x, y))},
                                                                     {"offset", Plist::string("{0,0}")},
                                                                     {"rotated", Plist::boolean(false)},
                                                                     {"sourceSize", Plist::string(size)}})});
    }
    // textureFileName has to match the PNG name that writeAnimationList writes.
    Plist metadata = Plist::dict({{"format", Plist::integer(2)}, {"textureFileName", Plist::string("CrowdSheet.png")}});
    return Plist::dict({{"frames", Plist::dict(std::move(frames))}, {"metadata", std::move(metadata)}});
}

}  // namespace

void writeAnimationList(const Output& out)
{
    // Integer division: a frame count that is not a multiple of kColumns would lose its last,
    // partial row.
    Bitmap sheet(kColumns * kFrameSize, (kFrameCount / kColumns) * kFrameSize);
    for (unsigned int frame = 0; frame < kFrameCount; ++frame) {
        drawFigure(sheet, frame);
    }
    // true keeps the alpha channel in the PNG.
    writePNG(out, "CrowdSheet.png", sheet, true);
    writePlist(out, "CrowdSheet.plist", sheetPlist());
    // "Animations.plist" holds only the kSharedEffects runs under the sheet "CommonEffects"; the
    // crowd frames appear only in CrowdSheet.plist.
    writeEffectSet(out, "Animations.plist", "CommonEffects", kSharedEffects);
}

}  // namespace resources
