/*
 * Writes a block font: a 128 by 128 page of 16-pixel cells with one coloured block per glyph, and
 * the text control file that gives each glyph's place, offsets and advance, plus two kerning
 * pairs.
 */
#include "samples/BitmapFonts.h"

#include <string>
#include <vector>

#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"

namespace resources {

namespace {

const unsigned int kCell = 16;
const unsigned int kColumns = 8;
// 62 glyphs in 8 columns fill 8 rows, 8 * 16 = 128 pixels, so the glyphs fill the page exactly.
const unsigned int kPageSize = 128;

const uint8_t kPalette[][4] = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255},
};

struct Glyph {
    char code;
    unsigned int width;
    unsigned int height;
    int yOffset;
};

// Capitals and digits stand on the base line at full height; small letters
// are shorter and sit lower in the line.
std::vector<Glyph> glyphs()
{
    std::vector<Glyph> list;
    for (char c = 'A'; c <= 'Z'; ++c) {
        list.push_back({c, 12, 14, 1});
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        list.push_back({c, 10, 10, 5});
    }
    for (char c = '0'; c <= '9'; ++c) {
        list.push_back({c, 9, 14, 1});
    }
    return list;
}

}  // namespace

void writeBitmapFonts(const Output& out)
{
    Bitmap page(kPageSize, kPageSize);
    std::string fnt =
        "info face=\"Blocks\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 "
        "aa=1 padding=0,0,0,0 spacing=1,1\n"
        "common lineHeight=18 base=15 scaleW=128 scaleH=128 pages=1 packed=0\n"
        "page id=0 file=\"blocks.png\"\n";
    const std::vector<Glyph> list = glyphs();
    // One more than the list, for the space, which has no pixels and only an advance of 8.
    fnt += "chars count=" + std::to_string(list.size() + 1) + "\n";
    fnt += "char id=32   x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n";
    for (size_t i = 0; i < list.size(); ++i) {
        const Glyph& glyph = list[i];
        // Glyph i sits at column i % 8 and row i / 8: index 26, the first small letter, lands at x
        // 32, y 48.
        const unsigned int x = static_cast<unsigned int>(i % kColumns) * kCell;
        const unsigned int y = static_cast<unsigned int>(i / kColumns) * kCell;
        // The six palette colours repeat in turn, so neighbouring blocks differ.
        page.fillRect(x, y, glyph.width, glyph.height, kPalette[i % (sizeof kPalette / sizeof kPalette[0])]);
        // The advance is the block width plus 2, which leaves one pixel of xoffset on each side: a
        // capital 12 wide advances 14.
        fnt += "char id=" + std::to_string(static_cast<int>(glyph.code)) + " x=" + std::to_string(x) +
               " y=" + std::to_string(y) + " width=" + std::to_string(glyph.width) +
               " height=" + std::to_string(glyph.height) + " xoffset=1 yoffset=" + std::to_string(glyph.yOffset) +
               " xadvance=" + std::to_string(glyph.width + 2) + " page=0 chnl=15\n";
    }
    fnt +=
        "kernings count=2\n"
        "kerning first=65 second=86 amount=-2\n"
        "kerning first=86 second=65 amount=-3\n";
    writePNG(out, "fonts/blocks.png", page, true);
    out.writeBytes("fonts/blocks.fnt", std::vector<uint8_t>(fnt.begin(), fnt.end()));
}

}  // namespace resources
