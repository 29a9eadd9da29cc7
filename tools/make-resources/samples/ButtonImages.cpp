/*
 * Draws three 200 by 60 button images, one per Look: a face in the Look's colour inside a dark
 * outline, with a white minus, plus or cross at its centre.
 */
#include "samples/ButtonImages.h"

#include <cstdlib>

#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"

namespace resources {

namespace {

const unsigned int kWidth = 200;
const unsigned int kHeight = 60;
const unsigned int kBorder = 4;
const unsigned int kMarkHalf = 14;
const unsigned int kStroke = 6;

const uint8_t kOutline[4] = {25, 25, 45, 255};
const uint8_t kMark[4] = {255, 255, 255, 255};

enum class Mark { Minus, Plus, Cross };

struct Look {
    const char* name;
    uint8_t face[4];
    Mark mark;
};

Bitmap button(const Look& look)
{
    Bitmap image(kWidth, kHeight);
    image.fillRect(0, 0, kWidth, kHeight, kOutline);
    // The face covers all but a 4-pixel band of the outline filled beneath it.
    image.fillRect(kBorder, kBorder, kWidth - 2 * kBorder, kHeight - 2 * kBorder, look.face);

    const unsigned int cx = kWidth / 2;
    const unsigned int cy = kHeight / 2;
    switch (look.mark) {
    case Mark::Plus:
        image.fillRect(cx - kStroke / 2, cy - kMarkHalf, kStroke, 2 * kMarkHalf, kMark);
        // Plus draws its vertical bar and then falls through to Minus for the horizontal one.
        [[fallthrough]];
    case Mark::Minus:
        image.fillRect(cx - kMarkHalf, cy - kStroke / 2, 2 * kMarkHalf, kStroke, kMark);
        break;
    case Mark::Cross:
        for (unsigned int y = cy - kMarkHalf; y < cy + kMarkHalf; ++y) {
            for (unsigned int x = cx - kMarkHalf; x < cx + kMarkHalf; ++x) {
                const int dx = static_cast<int>(x) - static_cast<int>(cx);
                const int dy = static_cast<int>(y) - static_cast<int>(cy);
                // Keeps the pixels within 2 of either diagonal through the centre, where |dx| -
                // |dy| runs from -2 to 2, so each stroke is 5 pixels wide along a row of the
                // 28-pixel square.
                if (std::abs(std::abs(dx) - std::abs(dy)) < static_cast<int>(kStroke / 2)) {
                    image.fillRect(x, y, 1, 1, kMark);
                }
            }
        }
        break;
    }
    return image;
}

}  // namespace

void writeButtonImages(const Output& out)
{
    const Look looks[] = {
        {"images/button_normal.png", {60, 120, 220, 255}, Mark::Minus},
        {"images/button_selected.png", {250, 170, 40, 255}, Mark::Plus},
        {"images/button_disabled.png", {130, 130, 130, 255}, Mark::Cross},
    };
    for (const Look& look : looks) {
        // The Look's name is the output path.
        writePNG(out, look.name, button(look), false);
    }
}

}  // namespace resources
