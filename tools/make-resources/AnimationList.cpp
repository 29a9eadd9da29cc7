/*
 * Draws eight frames of a small figure into one sprite sheet, then writes it as a PNG, as a
 * format-2 frame plist and as an animation table that names the sheet and its frames.
 * writeAnimationList paints each frame with drawFigure, then writes the image and both plists.
 * drawFigure and sheetPlist place frames with the same column arithmetic, so kColumns and
 * kFrameSize move the pixels and the rects together. The table's frame runs are literal text and
 * must be kept within kFrameCount by hand.
 */
#include "AnimationList.h"

#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "ImageWriter.h"
#include "PlistWriter.h"

namespace resources {

namespace {

// Frames fill rows of kColumns cells, each kFrameSize pixels square, so 8 frames in 4 columns make
// a 128 x 64 sheet.
const unsigned int kFrameSize = 32;
const unsigned int kFrameCount = 8;
const unsigned int kColumns = 4;

// RGBA with alpha last; every colour here is fully opaque.
const uint8_t kSkin[4] = {255, 214, 170, 255};
const uint8_t kShirt[4] = {40, 110, 230, 255};
const uint8_t kWaveShirt[4] = {230, 60, 60, 255};
const uint8_t kLegs[4] = {60, 60, 60, 255};

// One figure per frame: a head, a shirt, legs that step through the walk and,
// in the waving frames, an arm that rises a little higher in each frame.
void drawFigure(Bitmap& sheet, unsigned int frame)
{
    // Frame 5 falls in column 1 and row 1, so its cell starts at (32, 32).
    const unsigned int x = (frame % kColumns) * kFrameSize;
    const unsigned int y = (frame / kColumns) * kFrameSize;
    const bool waving = frame >= 4;
    // Frames 0 to 3 and 4 to 7 run through the same four leg steps.
    const unsigned int step = frame % 4;
    sheet.fillRect(x + 11, y + 2, 10, 9, kSkin);
    sheet.fillRect(x + 9, y + 11, 14, 11, waving ? kWaveShirt : kShirt);
    // At step 0 the legs start at x+10 and x+18; at step 2 both start at x+14 and overlap.
    const unsigned int stride[4] = {0, 2, 4, 2};
    sheet.fillRect(x + 10 + stride[step], y + 22, 4, 9, kLegs);
    sheet.fillRect(x + 18 - stride[step], y + 22, 4, 9, kLegs);
    if (waving) {
        // The arm starts at y+10 in frame 4 and at y+4 in frame 7; with step at most 3 the
        // unsigned value never wraps.
        const unsigned int armTop = y + 10 - 2 * step;
        sheet.fillRect(x + 23, armTop, 4, 8, kSkin);
    }
}

// Gives the plist rect text "{{x,y},{w,h}}", for example "{{32,32},{32,32}}" for frame 5.
std::string rectText(unsigned int x, unsigned int y)
{
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(kFrameSize) + "," +
           std::to_string(kFrameSize) + "}}";
}

// Each frame "crowd_N.png" gets its full cell, untrimmed and unrotated, with a zero offset and the
// full source size.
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

// A row per sheet; each "Data" entry is a ";"-separated frame list whose last
// token is the delay per frame, with "a-b" for a run of frame numbers.
Plist animationTable()
{
    // The last token of each entry is the delay: "0-3;0.12" plays frames 0, 1, 2 and 3 for 0.12 s
    // each, and "4;7;4;7;0.1" switches between frames 4 and 7. ImageName "crowd" matches the
    // prefix of the frame names in sheetPlist.
    Plist data = Plist::dict({{"Walk", Plist::string("0-3;0.12")},
                              {"Wave", Plist::string("4-7;0.2")},
                              {"Cheer", Plist::string("4;7;4;7;0.1")}});
    Plist row = Plist::dict({{"SheetName", Plist::string("CrowdSheet")},
                             {"ImageName", Plist::string("crowd")},
                             {"AniInfo", Plist::dict({{"Name", Plist::string("Crowd")}, {"Data", std::move(data)}})}});
    return Plist::dict({{"Animation", Plist::dict({{"Crowd", std::move(row)}})}});
}

}  // namespace

void writeAnimationList(const Output& out)
{
    // Integer division: a kFrameCount that is not a multiple of kColumns would leave its last,
    // partial row out of the bitmap.
    Bitmap sheet(kColumns * kFrameSize, (kFrameCount / kColumns) * kFrameSize);
    for (unsigned int frame = 0; frame < kFrameCount; ++frame) {
        drawFigure(sheet, frame);
    }
    // true keeps the alpha channel in the PNG.
    writePNG(out, "CrowdSheet.png", sheet, true);
    writePlist(out, "CrowdSheet.plist", sheetPlist());
    writePlist(out, "Animations.plist", animationTable());
}

}  // namespace resources
