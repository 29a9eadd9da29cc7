#include "samples/CharacterMaps.h"

#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"

namespace resources {

namespace {

// Cell k (row k / 4, column k % 4, rows from the top) in colour k. The label
// tests read these same colours back from the screen.
const uint8_t kCellColours[16][4] = {
    {255, 0, 0, 255},     {0, 255, 0, 255},   {0, 0, 255, 255},     {255, 255, 0, 255},
    {255, 0, 255, 255},   {0, 255, 255, 255}, {255, 255, 255, 255}, {255, 128, 0, 255},
    {128, 0, 255, 255},   {0, 128, 255, 255}, {128, 255, 0, 255},   {255, 0, 128, 255},
    {128, 128, 128, 255}, {128, 64, 0, 255},  {0, 128, 64, 255},    {64, 0, 128, 255},
};

}  // namespace

void writeCharacterMaps(const Output& out)
{
    constexpr unsigned int kCell = 8;
    constexpr unsigned int kPerRow = 4;
    Bitmap map(kCell * kPerRow, kCell * kPerRow);
    for (unsigned int k = 0; k < 16; ++k) {
        map.fillRect(k % kPerRow * kCell, k / kPerRow * kCell, kCell, kCell, kCellColours[k]);
    }
    writePNG(out, "fonts/digits_charmap.png", map, false);
}

}  // namespace resources
