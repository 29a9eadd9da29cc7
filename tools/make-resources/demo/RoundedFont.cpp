/*
 * Renders a rounded display font from a TrueType file through FreeType, producing a bitmap font
 * and a strip of digits. writeRoundedFont opens the face once through Library, then writeFont and
 * writeDigits each set their own pixel size before rendering. writeFont packs every printable
 * ASCII glyph, white over a dark rim, onto one page and records each glyph's place and metrics as
 * text lines. It also measures kerning from each glyph's ink profile and writes the page as
 * rounded.png and the text as rounded.fnt. writeDigits centres 0 to 9 in equal cells of one
 * picture.
 */
#include "demo/RoundedFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"

namespace resources {

namespace {

const char kFontSource[] = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr unsigned int kPixelSize = 40;
// The dark rim round each glyph, so that the white reads on any background.
constexpr int kRim = 3;
constexpr uint8_t kRimColour[3] = {45, 35, 70};
constexpr unsigned int kPageSize = 512;
// kFirst to kLast is printable ASCII from space to tilde, 95 glyphs in all, and profiles is
// indexed by code - kFirst.
constexpr char kFirst = 32;
constexpr char kLast = 126;
// The digits' character map: ten cells side by side, in the order 0 to 9.
constexpr unsigned int kDigitWidth = 24;
constexpr unsigned int kDigitHeight = 32;
constexpr unsigned int kDigitPixelSize = 24;
// Kerning is measured from the glyphs' shapes: the font carries its pairs
// only in tables FreeType does not read. Rows this far apart count as
// touching, so that slanted neighbours are not pushed into each other.
constexpr int kKerningReach = 4;
// Ink fainter than this does not count as the glyph's edge.
constexpr int kInk = 96;

// Where a glyph's ink lies on each row, counted from its pen position; the
// rows are counted down from the line's top.
struct Profile {
    std::vector<int> left;
    std::vector<int> right;
    int advance = 0;
};

// A marker far beyond any pixel offset: an inkless row keeps left at kNoInk and right at -kNoInk.
constexpr int kNoInk = 1 << 20;

// Rows are placed on the line by ascender - bitmap_top, so all profiles share the same rows, and x
// is measured from the pen through bitmap_left. Rows outside the line height are dropped. The
// advance is FreeType's 26.6 fixed-point value shifted down to whole pixels.
Profile profileOf(const FT_GlyphSlot slot, int ascender, int lineHeight)
{
    Profile profile;
    profile.left.assign(static_cast<size_t>(lineHeight), kNoInk);
    profile.right.assign(static_cast<size_t>(lineHeight), -kNoInk);
    profile.advance = static_cast<int>(slot->advance.x >> 6);
    const FT_Bitmap& coverage = slot->bitmap;
    for (int y = 0; y < static_cast<int>(coverage.rows); ++y) {
        const int row = ascender - slot->bitmap_top + y;
        if (row < 0 || row >= lineHeight) {
            continue;
        }
        for (int x = 0; x < static_cast<int>(coverage.width); ++x) {
            if (coverage.buffer[y * coverage.pitch + x] >= kInk) {
                profile.left[static_cast<size_t>(row)] =
                    std::min(profile.left[static_cast<size_t>(row)], slot->bitmap_left + x);
                profile.right[static_cast<size_t>(row)] =
                    std::max(profile.right[static_cast<size_t>(row)], slot->bitmap_left + x);
            }
        }
    }
    return profile;
}

// The narrowest white between two glyphs set side by side, or kNoInk when
// their ink never shares a row.
int gapBetween(const Profile& first, const Profile& second)
{
    int gap = kNoInk;
    const int rows = static_cast<int>(first.left.size());
    for (int row = 0; row < rows; ++row) {
        if (first.right[static_cast<size_t>(row)] == -kNoInk) {
            continue;
        }
        // Compares each inked row of the first glyph with the second glyph's rows up to
        // kKerningReach above and below, placing the second glyph at the first's advance. Advance
        // 22, first ink ending at 18 and second ink starting at 2 give a gap of 22 + 2 - 18 = 6.
        for (int other = std::max(0, row - kKerningReach); other <= std::min(rows - 1, row + kKerningReach); ++other) {
            if (second.left[static_cast<size_t>(other)] != kNoInk) {
                gap = std::min(gap, first.advance + second.left[static_cast<size_t>(other)] -
                                        first.right[static_cast<size_t>(row)]);
            }
        }
    }
    return gap;
}

// Owns the FreeType library and face and releases both when it goes out of scope; copying is
// deleted so neither is released twice.
struct Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    Library()
    {
        if (FT_Init_FreeType(&library) != 0) {
            throw std::runtime_error("cannot start FreeType");
        }
        if (FT_New_Face(library, kFontSource, 0, &face) != 0) {
            // A constructor that throws runs no destructor, so the library is released here by
            // hand.
            FT_Done_FreeType(library);
            throw std::runtime_error(std::string("cannot read ") + kFontSource +
                                     " (Debian package fonts-comfortaa; scripts/install-deps installs it)");
        }
    }
    ~Library()
    {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

// The glyph's coverage, white, over its rim: the coverage grown by the rim's
// width, dark. The picture is the glyph's box widened by the rim all round.
Bitmap rimmedGlyph(const FT_Bitmap& coverage)
{
    const int width = static_cast<int>(coverage.width) + 2 * kRim;
    const int height = static_cast<int>(coverage.rows) + 2 * kRim;
    Bitmap glyph(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    const auto covered = [&](int x, int y) -> int {
        x -= kRim;
        y -= kRim;
        if (x < 0 || y < 0 || x >= static_cast<int>(coverage.width) || y >= static_cast<int>(coverage.rows)) {
            return 0;
        }
        return coverage.buffer[y * coverage.pitch + x];
    };
    // A pixel's alpha is the strongest coverage within a disc of radius kRim, which grows the
    // glyph outward by the rim. Its colour blends the rim colour toward white by the pixel's own
    // coverage. At coverage 128, a channel of 45 becomes (45 × 127 + 255 × 128) / 255 = 150. The
    // disc includes the pixel itself, so alpha never falls below the white's coverage.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int rim = 0;
            for (int dy = -kRim; dy <= kRim; ++dy) {
                for (int dx = -kRim; dx <= kRim; ++dx) {
                    if (dx * dx + dy * dy <= kRim * kRim) {
                        rim = std::max(rim, covered(x + dx, y + dy));
                    }
                }
            }
            const int white = covered(x, y);
            uint8_t* p = glyph.pixel(static_cast<unsigned int>(x), static_cast<unsigned int>(y));
            // White over the rim: straight colour, the rim's alpha.
            for (int c = 0; c < 3; ++c) {
                // Where rim is 0 the pixel stays transparent black.
                p[c] = static_cast<uint8_t>(rim == 0 ? 0 : (kRimColour[c] * (255 - white) + 255 * white) / 255);
            }
            p[3] = static_cast<uint8_t>(rim);
        }
    }
    return glyph;
}

void pasteGlyph(Bitmap& page, const Bitmap& glyph, unsigned int x, unsigned int y)
{
    for (unsigned int row = 0; row < glyph.height; ++row) {
        // Overwrites whole RGBA rows, with no bounds checks and no blending; the callers check
        // that the glyph fits and leave a pixel between glyphs.
        std::copy_n(glyph.pixel(0, row), glyph.width * 4, page.pixel(x, y + row));
    }
}

void writeFont(const Output& out, FT_Face face)
{
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    // The line height grows by the rim above and below.
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6) + 2 * kRim;
    Bitmap page(kPageSize, kPageSize);
    std::string chars;
    unsigned int count = 0;
    unsigned int penX = 1;
    unsigned int penY = 1;
    unsigned int rowHeight = 0;
    std::vector<Profile> profiles;
    for (char code = kFirst; code <= kLast; ++code) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) {
            throw std::runtime_error(std::string("the rounded font has no glyph for '") + code + "'");
        }
        const FT_GlyphSlot slot = face->glyph;
        profiles.push_back(profileOf(slot, ascender, lineHeight));
        const Bitmap glyph = rimmedGlyph(slot->bitmap);
        // Shelf packing: glyphs go left to right with a one-pixel gap. When a row is full, a new
        // shelf starts below the tallest glyph so far, and running out of height throws.
        if (penX + glyph.width + 1 > kPageSize) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + glyph.height + 1 > kPageSize) {
            throw std::runtime_error("the rounded font's glyphs do not fit on one page");
        }
        pasteGlyph(page, glyph, penX, penY);
        // xoffset moves left by kRim because the rimmed picture extends that far left of the
        // coverage.
        chars += "char id=" + std::to_string(static_cast<int>(code)) + " x=" + std::to_string(penX) +
                 " y=" + std::to_string(penY) + " width=" + std::to_string(glyph.width) +
                 " height=" + std::to_string(glyph.height) + " xoffset=" + std::to_string(slot->bitmap_left - kRim) +
                 " yoffset=" + std::to_string(ascender - slot->bitmap_top) +
                 " xadvance=" + std::to_string(slot->advance.x >> 6) + " page=0 chnl=15\n";
        ++count;
        penX += glyph.width + 1;
        rowHeight = std::max(rowHeight, glyph.height);
    }

    std::string kernings;
    unsigned int pairs = 0;
    // Letters are drawn together by most of the white they show beyond the
    // white between two plain stems.
    const auto profile = [&profiles](char code) -> const Profile& {
        return profiles[static_cast<size_t>(code - kFirst)];
    };
    // The gap between two n stems is the baseline, and a pair is kerned only by the white it shows
    // beyond that gap.
    const int usual = gapBetween(profile('n'), profile('n'));
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Starting at kFirst + 1 skips the space, and isLetter then limits the pairs to ASCII letters.
    for (char left = kFirst + 1; left <= kLast; ++left) {
        for (char right = kFirst + 1; right <= kLast; ++right) {
            if (!isLetter(left) || !isLetter(right)) {
                continue;
            }
            const int extra = gapBetween(profile(left), profile(right)) - usual;
            // Pairs within 3 pixels of the usual gap are left alone, and a gap of kNoInk marks
            // pairs whose ink never shares a row.
            if (extra < 3 || extra == kNoInk - usual) {
                continue;
            }
            // Closes two thirds of the extra white, at most kPixelSize / 5 = 8 pixels: extra 6
            // gives -4 and extra 15 gives -8.
            const int amount = -std::min(extra * 2 / 3, static_cast<int>(kPixelSize) / 5);
            kernings += "kerning first=" + std::to_string(static_cast<int>(left)) +
                        " second=" + std::to_string(static_cast<int>(right)) + " amount=" + std::to_string(amount) +
                        "\n";
            ++pairs;
        }
    }

    std::string fnt = "info face=\"Rounded\" size=" + std::to_string(kPixelSize) +
                      " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n"
                      "common lineHeight=" +
                      std::to_string(lineHeight) + " base=" + std::to_string(ascender) +
                      " scaleW=" + std::to_string(kPageSize) + " scaleH=" + std::to_string(kPageSize) +
                      " pages=1 packed=0\n"
                      "page id=0 file=\"rounded.png\"\n"
                      "chars count=" +
                      std::to_string(count) + "\n" + chars + "kernings count=" + std::to_string(pairs) + "\n" +
                      kernings;
    writePNG(out, "tour/rounded.png", page, true);
    out.writeBytes("tour/rounded.fnt", std::vector<uint8_t>(fnt.begin(), fnt.end()));
}

// Each digit centred in its cell on a common base line.
void writeDigits(const Output& out, FT_Face face)
{
    FT_Set_Pixel_Sizes(face, 0, kDigitPixelSize);
    // The base line sits kRim + 2 pixels above the cell's bottom: 32 - 3 - 2 = row 27.
    const int base = static_cast<int>(kDigitHeight) - kRim - 2;
    Bitmap map(kDigitWidth * 10, kDigitHeight);
    for (int digit = 0; digit < 10; ++digit) {
        if (FT_Load_Char(face, static_cast<FT_ULong>('0' + digit), FT_LOAD_RENDER) != 0) {
            throw std::runtime_error("the rounded font has no digit " + std::to_string(digit));
        }
        const Bitmap glyph = rimmedGlyph(face->glyph->bitmap);
        // Centres the rimmed glyph in its cell: a glyph 20 pixels wide in cell 3 starts at 72 + 2
        // = 74.
        const int left =
            static_cast<int>(digit * kDigitWidth) + (static_cast<int>(kDigitWidth) - static_cast<int>(glyph.width)) / 2;
        // The rimmed picture starts kRim above the coverage, so the coverage's top lands at base -
        // bitmap_top and every digit sits on row 27.
        const int top = base - face->glyph->bitmap_top - kRim;
        // A digit that would spill out of its cell throws instead of overwriting its neighbour.
        if (left < 0 || top < 0 || glyph.width > kDigitWidth || top + glyph.height > kDigitHeight) {
            throw std::runtime_error("the digit " + std::to_string(digit) + " does not fit its cell");
        }
        pasteGlyph(map, glyph, static_cast<unsigned int>(left), static_cast<unsigned int>(top));
    }
    writePNG(out, "tour/digits.png", map, true);
}

}  // namespace

void writeRoundedFont(const Output& out)
{
    // font must outlive both writers, since they render through its face.
    Library font;
    writeFont(out, font.face);
    writeDigits(out, font.face);
}

}  // namespace resources
