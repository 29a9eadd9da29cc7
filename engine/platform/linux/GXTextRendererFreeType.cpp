// Text into bitmaps with FreeType: the host's side of GXImage::initWithString.
#include "engine/platform/linux/gxLinuxOnly.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/GXCommon.h"
#include "engine/platform/GXTextRenderer.h"
#include "engine/platform/linux/GXFontLibrary.h"

namespace gx {

namespace {

// The phone draws text shadows in black at a third of full opacity when no
// colour is asked for, and none is here.
constexpr float kShadowAlpha = 1.0f / 3.0f;

// One character, with the face that has its glyph.
struct GXShapedChar {
    // The code point; a line feed keeps index 0 and advance 0 and only marks a paragraph end for
    // layOut.
    char32_t code = 0;
    // The requested face, or the first fallback face with a glyph for the code; it stays the
    // requested face when none has one.
    FT_Face face = nullptr;
    FT_UInt index = 0;
    // Horizontal advance in whole pixels, FreeType's 26.6 value rounded to nearest; 0 when the
    // glyph failed to load.
    int advance = 0;
};

// A run of characters [begin, end) on one line, and its width without the
// spaces it ends with.
struct GXTextLine {
    size_t begin = 0;
    size_t end = 0;
    // Filled by lineWidth, so trailing spaces and tabs do not count; paint aligns by it and
    // blockWidth takes the largest.
    int width = 0;
};

// Only space and tab are wrap points for layOut; every other character stays attached to its
// neighbours.
bool isBreakingSpace(char32_t code)
{
    return code == ' ' || code == '\t';
}

// The sizes of the chosen face for this drawing, all in whole pixels. The
// line height is FreeType's line spacing at the pixel size, rounded up, so
// that lines of one font always stack the same distance apart.
struct GXFontMetrics {
    int lineHeight = 0;
    int ascender = 0;
};

GXFontMetrics metricsOf(FT_Face face)
{
    GXFontMetrics metrics;
    // FreeType sizes are 26.6 fixed point, so adding 63 before shifting by 6 rounds up: a height
    // of 1217 (19.02 px) gives 20. The ascender becomes each baseline's drop below its line's top
    // in paint.
    metrics.lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);
    metrics.ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    return metrics;
}

// Holds one drawing's state. Calls go shape, then layOut, then blockWidth, blockHeight and paint,
// and the masks are read after paint. The request is held by reference, so it must outlive the
// painter.
class GXTextPainter {
public:
    GXTextPainter(const GXTextRequest& request, FT_Face face) : m_request(request), m_pFace(face) {}

    bool shape(const std::u32string& codes);
    void layOut(int maxWidth);
    int blockWidth() const;
    int blockHeight() const { return static_cast<int>(m_lines.size()) * m_metrics.lineHeight; }
    // Draws the lines into coverage masks of the bitmap's size, the text
    // box's top left at (left, top), each line aligned within boxWidth.
    void paint(int left, int top, int boxWidth, unsigned int width, unsigned int height);
    const std::vector<unsigned char>& fillMask() const { return m_fill; }
    const std::vector<unsigned char>& strokeMask() const { return m_stroke; }

private:
    int kerning(size_t previous, size_t next) const;
    int lineWidth(size_t begin, size_t end) const;
    void drawGlyph(const GXShapedChar& shaped, int penX, int baseline);
    void blit(const FT_Bitmap& source, int left, int top, std::vector<unsigned char>& mask);

    const GXTextRequest& m_request;
    FT_Face m_pFace;
    GXFontMetrics m_metrics;
    std::vector<GXShapedChar> m_chars;
    std::vector<GXTextLine> m_lines;
    // One coverage byte per bitmap pixel, row by row, m_uWidth wide; the stroke mask is sized only
    // when the request enables stroking.
    std::vector<unsigned char> m_fill;
    std::vector<unsigned char> m_stroke;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
};

// The pixel size is set on every fallback face too, as glyphs may come from them; a fallback's
// failure is ignored, and only the requested face's failure stops the drawing.
bool GXTextPainter::shape(const std::u32string& codes)
{
    for (FT_Face face : GXFontLibrary::shared().fallbackFaces()) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(m_request.fontSize));
    }
    if (FT_Set_Pixel_Sizes(m_pFace, 0, static_cast<FT_UInt>(m_request.fontSize)) != 0) {
        gxLog("gx: the font cannot be drawn at size %d", m_request.fontSize);
        return false;
    }
    // Metrics come from the requested face alone, so line spacing does not change when fallbacks
    // supply some glyphs.
    m_metrics = metricsOf(m_pFace);
    m_chars.reserve(codes.size());
    for (char32_t code : codes) {
        GXShapedChar shaped;
        shaped.code = code;
        shaped.face = m_pFace;
        if (code != '\n') {
            shaped.index = FT_Get_Char_Index(m_pFace, code);
            // Fallbacks are tried in the library's order, stopping at the first with a glyph; if
            // none has one, index stays 0 and the requested face's missing-glyph shape is used.
            for (FT_Face fallback : GXFontLibrary::shared().fallbackFaces()) {
                if (shaped.index != 0) {
                    break;
                }
                if (FT_UInt index = FT_Get_Char_Index(fallback, code)) {
                    shaped.face = fallback;
                    shaped.index = index;
                }
            }
            // Loaded here only to read the advance; drawGlyph loads it again to render.
            if (FT_Load_Glyph(shaped.face, shaped.index, FT_LOAD_DEFAULT) == 0) {
                shaped.advance = static_cast<int>((shaped.face->glyph->advance.x + 32) >> 6);
            }
        }
        m_chars.push_back(shaped);
    }
    return true;
}

// Kerning applies only between two characters from the same face, shifted from 26.6 units to whole
// pixels.
int GXTextPainter::kerning(size_t previous, size_t next) const
{
    const GXShapedChar& a = m_chars[previous];
    const GXShapedChar& b = m_chars[next];
    if (a.face != b.face || !FT_HAS_KERNING(a.face)) {
        return 0;
    }
    FT_Vector delta{};
    if (FT_Get_Kerning(a.face, a.index, b.index, FT_KERNING_DEFAULT, &delta) != 0) {
        return 0;
    }
    return static_cast<int>(delta.x >> 6);
}

// Trailing spaces and tabs are dropped before summing advances and kernings, matching layOut's
// rule that they may hang past the box; a negative sum from kerning becomes 0.
int GXTextPainter::lineWidth(size_t begin, size_t end) const
{
    while (end > begin && isBreakingSpace(m_chars[end - 1].code)) {
        --end;
    }
    int width = 0;
    for (size_t i = begin; i < end; ++i) {
        width += m_chars[i].advance + (i > begin ? kerning(i - 1, i) : 0);
    }
    return std::max(width, 0);
}

// Splits at line feeds, then wraps each paragraph greedily at the last space
// that fits; a word wider than the box is broken between characters. Spaces
// at a line's end may hang past the box, as they draw nothing.
void GXTextPainter::layOut(int maxWidth)
{
    size_t paragraph = 0;
    const size_t count = m_chars.size();
    // The <= makes an empty text, or one ending in a line feed, yield a final empty line: "a\n"
    // gives [0,1) and [2,2).
    while (paragraph <= count) {
        size_t paragraphEnd = paragraph;
        while (paragraphEnd < count && m_chars[paragraphEnd].code != '\n') {
            ++paragraphEnd;
        }
        size_t begin = paragraph;
        // do-while so that each paragraph, even an empty one, gives at least one line.
        do {
            size_t end = paragraphEnd;
            // A width of 0 turns wrapping off: each paragraph is one line.
            if (maxWidth > 0) {
                int pen = 0;
                size_t wordStart = begin;
                bool sawInk = false;
                for (size_t i = begin; i < paragraphEnd; ++i) {
                    const bool space = isBreakingSpace(m_chars[i].code);
                    const int advance = m_chars[i].advance + (i > begin ? kerning(i - 1, i) : 0);
                    // The first character of a line is always taken, so each line holds at least
                    // one character and the loop always advances.
                    if (!space && i > begin && pen + advance > maxWidth) {
                        // Breaks before the current word if a space after ink began it, else
                        // mid-word at i. With maxWidth 50 and advances of 10, "abc defg" overflows
                        // at 'e' (pen 60), so the line is "abc " of width 30 and the next starts
                        // at 'd'.
                        end = sawInk && wordStart > begin ? wordStart : i;
                        break;
                    }
                    pen += advance;
                    // Only spaces after ink mark a word start, so leading spaces never become a
                    // break point that would leave an empty line.
                    if (space && sawInk) {
                        wordStart = i + 1;
                    }
                    sawInk = sawInk || !space;
                }
            }
            m_lines.push_back({begin, end, lineWidth(begin, end)});
            begin = end;
        } while (begin < paragraphEnd);
        // Steps past the line feed, which belongs to no line.
        paragraph = paragraphEnd + 1;
    }
}

// The widest line; 0 when every line is empty.
int GXTextPainter::blockWidth() const
{
    int width = 0;
    for (const GXTextLine& line : m_lines) {
        width = std::max(width, line.width);
    }
    return width;
}

void GXTextPainter::blit(const FT_Bitmap& source, int left, int top, std::vector<unsigned char>& mask)
{
    // Only 8-bit grey bitmaps are copied; any other pixel mode draws nothing.
    if (source.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return;
    }
    const int pitch = source.pitch;
    for (int row = 0; row < static_cast<int>(source.rows); ++row) {
        const int y = top + row;
        if (y < 0 || y >= static_cast<int>(m_uHeight)) {
            continue;
        }
        // With a negative pitch the buffer starts with the bottom row, so a visual row is read
        // from the mirrored position.
        const unsigned char* from =
            pitch >= 0 ? source.buffer + row * pitch : source.buffer + (source.rows - 1 - row) * -pitch;
        unsigned char* to = mask.data() + static_cast<size_t>(y) * m_uWidth;
        for (int column = 0; column < static_cast<int>(source.width); ++column) {
            const int x = left + column;
            if (x >= 0 && x < static_cast<int>(m_uWidth)) {
                // Overlapping glyphs combine by maximum coverage, so shared edges never exceed
                // 255; pixels outside the bitmap are clipped.
                to[x] = std::max(to[x], from[column]);
            }
        }
    }
}

void GXTextPainter::drawGlyph(const GXShapedChar& shaped, int penX, int baseline)
{
    // Loaded again because the slot holds only the glyph loaded last; the stroke copy is taken
    // before rendering, while the slot still holds the outline that FT_Glyph_Stroke needs.
    if (FT_Load_Glyph(shaped.face, shaped.index, FT_LOAD_DEFAULT) != 0) {
        return;
    }
    FT_GlyphSlot slot = shaped.face->glyph;
    FT_Stroker stroker = GXFontLibrary::shared().stroker();
    if (m_request.strokeEnabled && stroker && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(slot, &glyph) == 0) {
            // The line is centred on the outline, half of it on either side.
            const auto radius = static_cast<FT_Fixed>(m_request.strokeSize * 32.0f);
            // A size of 4 gives a radius of 128, two pixels in 26.6 units.
            FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // Both calls replace glyph in place and free the one they replace, so the single
            // FT_Done_Glyph below releases whatever remains, even after a failure.
            if (FT_Glyph_Stroke(&glyph, stroker, 1) == 0 &&
                FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
                auto* stroked = reinterpret_cast<FT_BitmapGlyph>(glyph);
                blit(stroked->bitmap, penX + stroked->left, baseline - stroked->top, m_stroke);
            }
            FT_Done_Glyph(glyph);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
        blit(slot->bitmap, penX + slot->bitmap_left, baseline - slot->bitmap_top, m_fill);
    }
}

void GXTextPainter::paint(int left, int top, int boxWidth, unsigned int width, unsigned int height)
{
    // Masks are cleared on each call; the stroke mask only when stroking is enabled, which is also
    // the only case in which composite reads it.
    m_uWidth = width;
    m_uHeight = height;
    const size_t size = static_cast<size_t>(width) * height;
    m_fill.assign(size, 0);
    if (m_request.strokeEnabled) {
        m_stroke.assign(size, 0);
    }
    // The low four bits choose the horizontal placement: 2 puts the line's end at the box's right
    // edge, 3 centres it, and any other value starts it at left.
    const int horizontal = m_request.alignment & 0x0F;
    for (size_t n = 0; n < m_lines.size(); ++n) {
        const GXTextLine& line = m_lines[n];
        int penX = left;
        if (horizontal == 2) {
            // Example: boxWidth 100 and a line of 60 move the pen 40 right here, or 20 when
            // centred.
            penX += boxWidth - line.width;
        } else if (horizontal == 3) {
            penX += (boxWidth - line.width) / 2;
        }
        // With lineHeight 20, ascender 15 and top 0, the third line (n = 2) has its baseline at
        // 55.
        const int baseline = top + static_cast<int>(n) * m_metrics.lineHeight + m_metrics.ascender;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) {
                penX += kerning(i - 1, i);
            }
            drawGlyph(m_chars[i], penX, baseline);
            penX += m_chars[i].advance;
        }
    }
}

// A Gaussian blur of a coverage plane in place, one pass per axis; the
// spread follows the phone's blur value, about twice the deviation.
void blurPlane(std::vector<float>& plane, unsigned int width, unsigned int height, float blur)
{
    // Blur values under 0.5 give sigma under 0.25 and are skipped. The radius is three sigma
    // rounded up: blur 4 gives sigma 2, radius 6 and 13 taps, with weights normalised to sum to 1.
    // Taps beyond the edge are dropped without renormalising, so coverage fades near the borders.
    const float sigma = blur / 2.0f;
    if (sigma < 0.25f) {
        return;
    }
    const int radius = static_cast<int>(std::ceil(sigma * 3.0f));
    std::vector<float> kernel(static_cast<size_t>(radius) * 2 + 1);
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        kernel[static_cast<size_t>(i + radius)] = std::exp(-(i * i) / (2.0f * sigma * sigma));
        sum += kernel[static_cast<size_t>(i + radius)];
    }
    for (float& weight : kernel) {
        weight /= sum;
    }
    std::vector<float> scratch(plane.size());
    const auto pass = [&](const std::vector<float>& from, std::vector<float>& to, bool across) {
        const int w = static_cast<int>(width);
        const int h = static_cast<int>(height);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float value = 0.0f;
                for (int k = -radius; k <= radius; ++k) {
                    const int sx = across ? x + k : x;
                    const int sy = across ? y : y + k;
                    if (sx >= 0 && sx < w && sy >= 0 && sy < h) {
                        value += kernel[static_cast<size_t>(k + radius)] * from[static_cast<size_t>(sy) * width + sx];
                    }
                }
                to[static_cast<size_t>(y) * width + x] = value;
            }
        }
    };
    // Horizontal pass into scratch, then vertical back into plane; the two 1-D passes together
    // give the 2-D blur.
    pass(plane, scratch, true);
    pass(scratch, plane, false);
}

unsigned char toByte(float value)
{
    // Clamps, then rounds half away from zero: 0.5 gives 127.5 and so 128.
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Fill under stroke, as the stroke is drawn over the filled glyph, and the
// whole over its shadow; premultiplied, so no colour exceeds its alpha.
void composite(const GXTextRequest& request, const GXTextPainter& painter, GXDecodedBitmap& bitmap)
{
    const size_t count = static_cast<size_t>(bitmap.width) * bitmap.height;
    const std::vector<unsigned char>& fill = painter.fillMask();
    const std::vector<unsigned char>& stroke = painter.strokeMask();
    // Colours within 0 to 1 keep every colour byte at or below its alpha.
    const auto unit = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    const float fillRGB[] = {unit(request.fillR), unit(request.fillG), unit(request.fillB)};
    const float strokeRGB[] = {unit(request.strokeR), unit(request.strokeG), unit(request.strokeB)};
    std::vector<float> alpha(count);
    std::vector<float> red(count), green(count), blue(count);
    for (size_t i = 0; i < count; ++i) {
        const float f = fill[i] / 255.0f;
        const float s = request.strokeEnabled ? stroke[i] / 255.0f : 0.0f;
        // Stroke over fill: full fill under half stroke gives alpha 1 and a red of half the
        // stroke's plus half the fill's.
        alpha[i] = s + f * (1.0f - s);
        red[i] = strokeRGB[0] * s + fillRGB[0] * f * (1.0f - s);
        green[i] = strokeRGB[1] * s + fillRGB[1] * f * (1.0f - s);
        blue[i] = strokeRGB[2] * s + fillRGB[2] * f * (1.0f - s);
    }
    std::vector<float> shadow;
    if (request.shadowEnabled) {
        // Offsets are the phone's: x to the right, y upwards, so a positive y
        // moves the shadow towards the top rows.
        const int dx = static_cast<int>(request.shadowOffsetX);
        // Example: shadowOffsetY 3 gives dy -3, so row y copies row y + 3 and the shadow sits
        // three rows higher.
        const int dy = -static_cast<int>(request.shadowOffsetY);
        shadow.assign(count, 0.0f);
        for (int y = 0; y < static_cast<int>(bitmap.height); ++y) {
            const int sy = y - dy;
            if (sy < 0 || sy >= static_cast<int>(bitmap.height)) {
                continue;
            }
            for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
                const int sx = x - dx;
                if (sx >= 0 && sx < static_cast<int>(bitmap.width)) {
                    shadow[static_cast<size_t>(y) * bitmap.width + x] =
                        alpha[static_cast<size_t>(sy) * bitmap.width + sx];
                }
            }
        }
        // Blurred after shifting, so the blur spreads around the offset shape.
        blurPlane(shadow, bitmap.width, bitmap.height, request.shadowBlur);
    }
    unsigned char* out = bitmap.pixels.get();
    for (size_t i = 0; i < count; ++i) {
        // The shadow is black, so premultiplied it adds only alpha: where the text has alpha 0 and
        // the shadow full coverage, alpha is 85.
        const float under = shadow.empty() ? 0.0f : shadow[i] * kShadowAlpha;
        out[i * 4 + 0] = toByte(red[i]);
        out[i * 4 + 1] = toByte(green[i]);
        out[i * 4 + 2] = toByte(blue[i]);
        out[i * 4 + 3] = toByte(alpha[i] + under * (1.0f - alpha[i]));
    }
}

}  // namespace

// Returns false for a size under 1, an unknown font, failed shaping, or an empty or over-large
// bitmap, leaving bitmap untouched; a failed allocation resets its width and height to 0.
bool gxRenderText(const GXTextRequest& request, unsigned int maxSide, GXDecodedBitmap& bitmap)
{
    if (request.fontSize < 1) {
        gxLog("gx: cannot draw text at font size %d", request.fontSize);
        return false;
    }
    FT_Face face = GXFontLibrary::shared().faceForName(request.fontName);
    if (!face) {
        return false;
    }
    GXTextPainter painter(request, face);
    if (!painter.shape(request.text)) {
        return false;
    }
    // A negative width or height counts as 0: no wrapping, and a height taken from the text.
    const int width = std::max(request.width, 0);
    const int height = std::max(request.height, 0);
    painter.layOut(width);
    const int blockWidth = painter.blockWidth();
    const int blockHeight = painter.blockHeight();

    int top = 0;
    // The high four bits choose the vertical placement, applied only when the box is taller than
    // the text: with height 100 and a block of 60, 3 gives top 20 and 2 gives top 40.
    const int vertical = request.alignment >> 4;
    if (height > blockHeight) {
        if (vertical == 3) {
            top = (height - blockHeight) / 2;
        } else if (vertical == 2) {
            top = height - blockHeight;
        }
    }
    // The requested size, unless it is 0 or the text overflows it: width 0 with a block 120 wide
    // gives a box 120 wide.
    const int boxWidth = width > 0 && width >= blockWidth ? width : blockWidth;
    const int boxHeight = height > 0 && height >= blockHeight ? height : blockHeight;

    int marginX = 0;
    int marginY = 0;
    // The bitmap grows by the larger of the stroke size and the shadow offset on each axis: stroke
    // 2.5 and shadow offset (-4, 1) give marginX 4 and marginY 3.
    if (request.strokeEnabled) {
        marginX = marginY = static_cast<int>(std::ceil(request.strokeSize));
    }
    if (request.shadowEnabled) {
        marginX = std::max(marginX, std::abs(static_cast<int>(request.shadowOffsetX)));
        marginY = std::max(marginY, std::abs(static_cast<int>(request.shadowOffsetY)));
    }
    // Summed as long long so the addition cannot overflow int before the maxSide check.
    const long long bitmapWidth = static_cast<long long>(boxWidth) + marginX;
    const long long bitmapHeight = static_cast<long long>(boxHeight) + marginY;
    // An empty text without a requested width has a block 0 pixels wide, so it ends here with
    // nothing drawn.
    if (bitmapWidth <= 0 || bitmapHeight <= 0) {
        return false;
    }
    if (bitmapWidth > maxSide || bitmapHeight > maxSide) {
        gxLog("gx: a text bitmap of %lld x %lld pixels is larger than %u on a side; not drawn", bitmapWidth,
              bitmapHeight, maxSide);
        return false;
    }
    bitmap.width = static_cast<unsigned int>(bitmapWidth);
    bitmap.height = static_cast<unsigned int>(bitmapHeight);
    bitmap.sourceHasAlpha = true;
    bitmap.pixels = gxAllocateRGBA(bitmap.width, bitmap.height, bitmap.failure);
    if (!bitmap.pixels) {
        gxLog("gx: no memory for a text bitmap of %lld x %lld pixels", bitmapWidth, bitmapHeight);
        bitmap.width = bitmap.height = 0;
        return false;
    }

    // The text box sits right of the margin when the shadow falls left, and
    // below it when the shadow rises, so that the shadow lands in the margin.
    const int left = request.shadowEnabled && request.shadowOffsetX < 0 ? marginX : 0;
    // With a shadow offset y of 3 and marginY 3, the box moves down three rows and the raised
    // shadow lands in rows 0 to 2.
    const int boxTop = request.shadowEnabled && request.shadowOffsetY > 0 ? top + marginY : top;
    // The painter gets the bitmap's full size, so its masks match bitmap.pixels pixel for pixel in
    // composite.
    painter.paint(left, boxTop, boxWidth, bitmap.width, bitmap.height);
    composite(request, painter, bitmap);
    return true;
}

}  // namespace gx
