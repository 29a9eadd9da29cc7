#include "engine/GXFPSImages.h"

#include <cstddef>
#include <vector>

namespace gx {

namespace {

constexpr int kCellWidth = 12;
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;
// Each pattern dot is a square of 2 by 2 pixels.
constexpr int kDot = 2;
// The three statistics labels stand 17 cell rows apart, so a glyph keeps to
// the lower 17 rows of its cell: the image row of its top outline.
constexpr int kGlyphTop = 16;

// ".", "/", "0" to "9", drawn white with a dark outline so that they read
// on any scene.
const char* const kGlyphs[][kGlyphRows] = {
    {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "},
    {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "},
    {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "},
    {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},
    {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"},
    {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "},
    {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "},
    {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "},
    {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "},
    {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "},
    {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "},
    {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "},
};

// Whether pixel (x, y) of a glyph's box is ink. The dots start one pixel in,
// leaving room for the outline around them.
bool inkAt(const char* const* glyph, int x, int y)
{
    if (x < 1 || y < 1) {
        return false;
    }
    const int column = (x - 1) / kDot;
    const int row = (y - 1) / kDot;
    return column < kGlyphColumns && row < kGlyphRows && glyph[row][column] == '#';
}

void setPixel(std::vector<unsigned char>& pixels, int x, int y, unsigned char value)
{
    unsigned char* pixel = &pixels[(static_cast<std::size_t>(y) * kGXFPSImageWidth + x) * 4];
    pixel[0] = pixel[1] = pixel[2] = value;
    pixel[3] = 255;
}

std::vector<unsigned char> drawImage()
{
    // Transparent everywhere else; the bottom row above all must stay clear,
    // since characters outside the cells sample that clamped edge.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kGXFPSImageWidth) * kGXFPSImageHeight * 4, 0);
    const int count = static_cast<int>(sizeof kGlyphs / sizeof kGlyphs[0]);
    for (int cell = 0; cell < count; ++cell) {
        const char* const* glyph = kGlyphs[cell];
        const int left = cell * kCellWidth;
        for (int y = 0; y < kGlyphRows * kDot + 2; ++y) {
            for (int x = 0; x < kGlyphColumns * kDot + 2; ++x) {
                const bool ink = inkAt(glyph, x, y);
                bool outline = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        outline = outline || inkAt(glyph, x + dx, y + dy);
                    }
                }
                if (ink || outline) {
                    setPixel(pixels, left + x, kGlyphTop - 1 + y, ink ? 255 : 0);
                }
            }
        }
    }
    return pixels;
}

const std::vector<unsigned char>& image()
{
    static const std::vector<unsigned char> pixels = drawImage();
    return pixels;
}

}  // namespace

const unsigned char* gxFPSImageData()
{
    return image().data();
}

unsigned long gxFPSImageLength()
{
    return static_cast<unsigned long>(image().size());
}

}  // namespace gx
