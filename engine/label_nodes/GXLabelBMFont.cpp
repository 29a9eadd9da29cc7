/*
 * Lays out bitmap-font text as one sprite child per character index under a sprite batch node.
 * Font configurations are parsed once per file and kept in a shared dictionary. setString with
 * update stores the given text and calls updateLabel. updateLabel first draws that text unwrapped
 * through createFontChars, then, when a width is set, measures the placed glyphs to build a text
 * with line feeds and draws that. Last, it shifts the sprites of each line to match the alignment.
 * Colour and opacity are pushed to the glyph sprites directly by the overrides at the end.
 */
#include "engine/label_nodes/GXLabelBMFont.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/GXDirector.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXBMFontConfiguration.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/gxContentScale.h"
#include "engine/support/gxUTF8.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"

namespace gx {

namespace {

// Keyed by .fnt path. It is created on the first load and emptied and dropped by purgeCachedData.
GXDictionary* s_pConfigurations = nullptr;

const unsigned short kLineFeed = '\n';

std::vector<unsigned short> terminatedCopy(const unsigned short* text)
{
    // Appends a 0 so that data() can be passed back as a terminated text. A null text gives a
    // vector holding only the terminator, which createFontChars sees as length 0.
    std::vector<unsigned short> copy = text ? gxUtf16VectorFromString(text) : std::vector<unsigned short>();
    copy.push_back(0);
    return copy;
}

// Ends the current line, without the blanks that end it, unless it is empty.
// A line feed is never trimmed: an empty line the text asked for stays.
void breakLine(std::vector<unsigned short>& text)
{
    // For example, "ab  " loses both blanks and becomes "ab\n". In "ab\n " only the blank goes,
    // and no second feed is added after the existing one.
    while (!text.empty() && text.back() != kLineFeed && gxIsUnicodeSpace(text.back())) {
        text.pop_back();
    }
    if (!text.empty() && text.back() != kLineFeed) {
        text.push_back(kLineFeed);
    }
}

}  // namespace

// A hit returns the cached object without retaining it; initWithString retains the result itself.
// A failed parse caches nothing, so the next call tries the file again.
GXBMFontConfiguration* GXLabelBMFont::loadConfiguration(const char* fntFile)
{
    if (!s_pConfigurations) {
        s_pConfigurations = new GXDictionary();
    }
    auto* configuration = static_cast<GXBMFontConfiguration*>(s_pConfigurations->objectForKey(fntFile));
    if (!configuration) {
        configuration = GXBMFontConfiguration::create(fntFile);
        if (configuration) {
            s_pConfigurations->setObject(configuration, fntFile);
        }
    }
    return configuration;
}

void GXLabelBMFont::purgeCachedData()
{
    if (s_pConfigurations) {
        s_pConfigurations->removeAllObjects();
        // Only the dictionary's hold is dropped here. Labels that retained a configuration in
        // initWithString keep using it.
        s_pConfigurations->release();
        s_pConfigurations = nullptr;
    }
}

// One terminator and no characters, so the text length counts as 0. A width of -1 means no
// wrapping.
GXLabelBMFont::GXLabelBMFont()
    : m_sString(1, 0),
      m_sInitialString(1, 0),
      m_pAlignment(kAlignmentLeft),
      m_fWidth(-1.0f),
      m_pConfiguration(nullptr),
      m_bLineBreakWithoutSpaces(false),
      m_tImageOffset(GXPointZero),
      m_bIsOpacityModifyRGB(false)
{
}

GXLabelBMFont::~GXLabelBMFont()
{
    GX_SAFE_RELEASE(m_pConfiguration);
}

GXLabelBMFont* GXLabelBMFont::create()
{
    return gxCreate<GXLabelBMFont>([](GXLabelBMFont* label) { return label->init(); });
}

bool GXLabelBMFont::init()
{
    return initWithString(nullptr, nullptr, -1.0f, kAlignmentLeft, GXPointZero);
}

bool GXLabelBMFont::initWithString(const char* text, const char* fntFile, float width, int alignment,
                                   const GXPoint& imageOffset)
{
    // A label can be given a font only once, because m_pConfiguration stays set after the first
    // success.
    GXAssert(m_pConfiguration == nullptr, "re-init is no longer supported");
    GXAssert((text && fntFile) || (!text && !fntFile), "Invalid params for GXLabelBMFont");

    GXTexture2D* texture = nullptr;
    if (fntFile) {
        GXBMFontConfiguration* configuration = loadConfiguration(fntFile);
        if (!configuration) {
            gxLog("gx: WARNING. GXLabelBMFont: Impossible to create font. Please check file: '%s'", fntFile);
            return false;
        }
        texture = GXTextureCache::sharedTextureCache()->addImage(configuration->getAtlasName());
        if (!texture) {
            return false;
        }
        configuration->retain();
        m_pConfiguration = configuration;
        m_sFntFile = fntFile;
    } else {
        // Without a font, an empty texture lets the batch node initialise. createFontChars then
        // draws nothing, because m_pConfiguration is null.
        texture = new GXTexture2D();
        texture->autorelease();
    }

    if (!text) {
        text = "";
    }
    // The starting capacity is the UTF-8 byte count of the text.
    if (!initWithTexture(texture, static_cast<unsigned int>(std::strlen(text)))) {
        return false;
    }

    m_fWidth = width;
    m_pAlignment = alignment;
    // These are set before setString because createFontChars copies the displayed colour, the
    // opacity and the opacity-modify flag into each sprite it creates.
    m_cDisplayedOpacity = m_cRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = kWhite;
    m_bCascadeOpacityEnabled = m_bCascadeColorEnabled = true;
    m_obContentSize = GXSizeZero;
    m_bIsOpacityModifyRGB = texture->hasPremultipliedAlpha();
    m_obAnchorPoint = GXPoint(0.5f, 0.5f);
    m_tImageOffset = imageOffset;

    setString(text, true);
    return true;
}

void GXLabelBMFont::setString(const char* text)
{
    setString(text, true);
}

void GXLabelBMFont::setCString(const char* text)
{
    setString(text, true);
}

void GXLabelBMFont::setString(const char* text, bool update)
{
    if (!text) {
        text = "";
    }
    if (update) {
        // Only the caller's text is kept here, so getString never returns the wrapped version.
        m_sInitialStringUTF8 = text;
    }
    // Ill-formed UTF-8 converts to nothing and is drawn as an empty text.
    std::unique_ptr<unsigned short[]> utf16(gxUtf8ToUtf16(text));
    setString(utf16.get(), update);
}

void GXLabelBMFont::setString(const unsigned short* text, bool update)
{
    if (update) {
        // The stored text is the source for every re-layout run by updateLabel and the setters.
        m_sInitialString = terminatedCopy(text);
        updateLabel();
        return;
    }
    m_sString = terminatedCopy(text);
    // Every sprite is hidden first, and createFontChars shows again only those it places. Sprites
    // for indices past the new text stay hidden.
    GXObject* child = nullptr;
    GXARRAY_FOREACH(m_pChildren, child)
    {
        static_cast<GXNode*>(child)->setVisible(false);
    }
    createFontChars();
}

const char* GXLabelBMFont::getString()
{
    return m_sInitialStringUTF8.c_str();
}

int GXLabelBMFont::kerningAmount(unsigned short first, unsigned short second) const
{
    return m_pConfiguration ? m_pConfiguration->kerningAmountForPair(first, second) : 0;
}

void GXLabelBMFont::createFontChars()
{
    // The terminator is not counted.
    const int length = static_cast<int>(m_sString.size()) - 1;
    if (length <= 0 || !m_pConfiguration) {
        setContentSize(GXSizeZero);
        return;
    }

    const float scale = GXDirector::sharedDirector()->getContentScaleFactor();
    const int commonHeight = m_pConfiguration->m_nCommonHeight;
    // A line feed that ends the text opens no line.
    const int lines = 1 + static_cast<int>(std::count(m_sString.begin(), m_sString.begin() + length - 1, kLineFeed));
    // For "ab\ncd", length is 5, the scan covers indices 0 to 3, finds the feed at 2 and gives 2
    // lines. For "ab\n" the scan covers 0 to 1 and gives 1 line.
    const int totalHeight = commonHeight * lines;
    int nextFontPositionX = 0;
    // The pen starts on the top line, with y measured up from the label's bottom. For example, a
    // common height of 32 and 2 lines give a total of 64, so the first line is at y = 32.
    int nextFontPositionY = totalHeight - commonHeight;
    int longestLine = 0;
    // 0xFFFF stands for "no previous character" in the kerning lookup for the first glyph.
    unsigned short prev = 0xFFFF;
    const gxBMFontDef* lastPlaced = nullptr;
    GXTexture2D* texture = getTexture();

    for (int i = 0; i < length; ++i) {
        const unsigned short c = m_sString[i];
        if (c == kLineFeed) {
            nextFontPositionX = 0;
            nextFontPositionY -= commonHeight;
            continue;
        }
        // Skipped characters get no sprite and no advance, so glyphAt returns null for their
        // index.
        if (m_pConfiguration->getCharacterSet()->count(c) == 0) {
            gxLog("%s : gx::GXLabelBMFont: Attempted to use character not defined in this bitmap: %d",
                  "createFontChars", c);
            continue;
        }
        const int kerning = kerningAmount(prev, c);
        const gxBMFontDef* fontDef = m_pConfiguration->fontDefForCharacter(c);
        if (!fontDef) {
            gxLog("%s : gx::GXLabelBMFont: characer not found %d", "createFontChars", c);
            continue;
        }

        GXRect rect = gxRectPixelsToPoints(GXRect(fontDef->x, fontDef->y, fontDef->width, fontDef->height));
        rect.origin.x += m_tImageOffset.x;
        rect.origin.y += m_tImageOffset.y;

        // The sprite tagged i is reused across texts. Only a new one copies the label's colour,
        // opacity and opacity-modify flag; a reused one keeps what the last update pushed to it.
        auto* fontChar = static_cast<GXSprite*>(getChildByTag(i));
        if (fontChar) {
            fontChar->setVisible(true);
        } else {
            fontChar = new GXSprite();
            fontChar->initWithTexture(texture, rect);
            addChild(fontChar, i, i);
            fontChar->release();
            fontChar->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
            fontChar->updateDisplayedColor(m_tDisplayedColor);
            fontChar->updateDisplayedOpacity(m_cDisplayedOpacity);
        }
        // The rect is always reset, because a reused sprite may have shown another character.
        fontChar->setTextureRect(rect, false, rect.size);

        const int yOffset = commonHeight - fontDef->yOffset;
        // The position is the sprite's centre in pixels, converted to points below. For example,
        // pen 10, xOffset 1, width 20 and kerning -2 give x = 10 + 1 + 10 - 2 = 19.
        const GXPoint fontPos(
            static_cast<float>(nextFontPositionX + fontDef->xOffset) + fontDef->width * 0.5f + kerning,
            static_cast<float>(nextFontPositionY + yOffset) - rect.size.height * 0.5f * scale);
        fontChar->setPosition(gxPointPixelsToPoints(fontPos));

        nextFontPositionX += fontDef->xAdvance + kerning;
        prev = c;
        lastPlaced = fontDef;
        // The longest line is measured at the pen after each glyph, advance and kerning included.
        longestLine = std::max(longestLine, nextFontPositionX);
    }

    float width = static_cast<float>(longestLine);
    // A glyph that reaches past its advance widens the label to its edge.
    if (lastPlaced && lastPlaced->xAdvance < lastPlaced->width) {
        // For example, an advance of 18 and a width of 22 add 4.
        width += lastPlaced->width - lastPlaced->xAdvance;
    }
    setContentSize(gxSizePixelsToPoints(GXSize(width, static_cast<float>(totalHeight))));
}

GXSprite* GXLabelBMFont::glyphAt(int index)
{
    auto* sprite = static_cast<GXSprite*>(getChildByTag(index));
    // A hidden sprite is left over from a longer text and counts as absent.
    return sprite && sprite->isVisible() ? sprite : nullptr;
}

void GXLabelBMFont::updateLabel()
{
    // The unwrapped text is drawn first so that wrappedText has glyph positions to measure. The 0
    // appended below is needed because setString reads its argument as a terminated text.
    setString(m_sInitialString.data(), false);
    if (m_fWidth > 0) {
        std::vector<unsigned short> wrapped = wrappedText();
        wrapped.push_back(0);
        setString(wrapped.data(), false);
    }
    // Alignment runs last, on the final positions and line feeds.
    if (m_pAlignment != kAlignmentLeft) {
        alignLines();
    }
}

std::vector<unsigned short> GXLabelBMFont::wrappedText()
{
    // Sprite i shows character i, so every character is visited once, in
    // order, and only line feeds are added or trailing blanks dropped.
    // A character without a glyph takes no room and goes along with its word.
    const std::vector<unsigned short> whole = gxUtf16VectorFromString(m_sString.data());
    // Positions and widths are scaled, so the wrap width is compared against the label's on-screen
    // extent.
    const float scaleX = getScaleX();
    std::vector<unsigned short> out;
    std::vector<unsigned short> word;
    bool wordStarted = false;
    bool lineStarted = false;
    float wordStart = 0.0f;
    float lineStart = 0.0f;
    // Whether a glyph already stands on the line: a line always takes at
    // least one, or a glyph wider than the wrap width would never be placed.
    bool lineHasGlyph = false;

    for (size_t i = 0; i < whole.size(); ++i) {
        const unsigned short c = whole[i];
        if (c == kLineFeed) {
            out.insert(out.end(), word.begin(), word.end());
            out.push_back(kLineFeed);
            word.clear();
            wordStarted = lineStarted = lineHasGlyph = false;
            continue;
        }
        GXSprite* sprite = glyphAt(static_cast<int>(i));
        float left = 0.0f;
        float right = 0.0f;
        if (sprite) {
            // Content width times anchor x is half the width for the usual 0.5 anchor. left and
            // right are then the glyph's edges.
            const float halfWidth = sprite->getContentSize().width * scaleX * sprite->getAnchorPoint().x;
            left = sprite->getPosition().x * scaleX - halfWidth;
            right = sprite->getPosition().x * scaleX + halfWidth;
            if (!wordStarted) {
                wordStart = left;
                wordStarted = true;
            }
            // lineStart is the left edge of the first measured word on the line. Breaking moves it
            // to the word or glyph that opens the next line.
            if (!lineStarted) {
                lineStart = wordStart;
                lineStarted = true;
            }
        }
        // A blank ends the word: the word and the blank go out together, and a blank never causes
        // a break itself.
        if (gxIsUnicodeSpace(c)) {
            word.push_back(c);
            out.insert(out.end(), word.begin(), word.end());
            word.clear();
            wordStarted = false;
            continue;
        }
        if (!sprite) {
            word.push_back(c);
            continue;
        }

        // For example, with a width of 100 and a line starting at 0, a glyph whose right edge is
        // at 104 breaks the line.
        if (lineHasGlyph && right - lineStart > m_fWidth) {
            if (m_bLineBreakWithoutSpaces) {
                // The line ends before this glyph, inside its word.
                out.insert(out.end(), word.begin(), word.end());
                word.clear();
                breakLine(out);
                // The glyph that overflowed opens the new line and a new word, so both starts move
                // to its left edge.
                wordStart = lineStart = left;
            } else {
                // The line ends before the word; the word opens the next one.
                breakLine(out);
                // A word wider than the width tests again at later glyphs, but breakLine adds
                // nothing while out already ends with a feed, so the word stays whole on its own
                // line.
                lineStart = wordStart;
            }
        }
        word.push_back(c);
        lineHasGlyph = true;
    }
    // The last word has no blank or feed after it to flush it.
    out.insert(out.end(), word.begin(), word.end());
    return out;
}

void GXLabelBMFont::alignLines()
{
    const float labelWidth = getContentSize().width;
    const int length = static_cast<int>(m_sString.size()) - 1;
    int lineBegin = 0;
    // p == length closes the last line, which has no feed of its own.
    for (int p = 0; p <= length; ++p) {
        if (p < length && m_sString[p] != kLineFeed) {
            continue;
        }
        // The line's width ends at its last drawn glyph.
        GXSprite* last = nullptr;
        for (int k = p - 1; k >= lineBegin && !last; --k) {
            last = glyphAt(k);
        }
        if (last) {
            const float lineWidth = last->getPosition().x + last->getContentSize().width / 2.0f;
            float shift = 0.0f;
            if (m_pAlignment == kAlignmentRight) {
                shift = labelWidth - lineWidth;
            } else if (m_pAlignment == kAlignmentCenter) {
                shift = labelWidth / 2.0f - lineWidth / 2.0f;
            }
            if (shift != 0.0f) {
                for (int k = lineBegin; k < p; ++k) {
                    if (GXSprite* sprite = glyphAt(k)) {
                        sprite->setPosition(GXPoint(sprite->getPosition().x + shift, sprite->getPosition().y));
                    }
                }
            }
        }
        // The next line starts after the feed at p.
        lineBegin = p + 1;
    }
}

void GXLabelBMFont::setAlignment(int alignment)
{
    m_pAlignment = alignment;
    // Each setter here stores its value and reruns the whole layout, the unwrapped draw included.
    updateLabel();
}

void GXLabelBMFont::setWidth(float width)
{
    m_fWidth = width;
    updateLabel();
}

void GXLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    m_bLineBreakWithoutSpaces = breakWithoutSpace;
    updateLabel();
}

void GXLabelBMFont::setScaleX(float scaleX)
{
    GXSpriteBatchNode::setScaleX(scaleX);
    // Scale changes the measured glyph extents that wrapping depends on, so the text is laid out
    // again.
    updateLabel();
}

void GXLabelBMFont::setScaleY(float scaleY)
{
    GXSpriteBatchNode::setScaleY(scaleY);
    updateLabel();
}

void GXLabelBMFont::setScale(float scale)
{
    GXSpriteBatchNode::setScale(scale);
    updateLabel();
}

void GXLabelBMFont::setAnchorPoint(const GXPoint& point)
{
    // The check skips a full re-layout when the point is unchanged.
    if (point.equals(m_obAnchorPoint)) {
        return;
    }
    GXSpriteBatchNode::setAnchorPoint(point);
    updateLabel();
}

void GXLabelBMFont::setOpacityModifyRGB(bool modify)
{
    m_bIsOpacityModifyRGB = modify;
    GXObject* child = nullptr;
    GXARRAY_FOREACH(m_pChildren, child)
    {
        // Only children that take colour are updated; any other child is left alone.
        if (auto* rgba = dynamic_cast<GXRGBAProtocol*>(child)) {
            rgba->setOpacityModifyRGB(modify);
        }
    }
}

void GXLabelBMFont::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    // The label's real opacity is combined with its parent's, then passed to each glyph sprite
    // directly.
    m_cDisplayedOpacity = gxCombineColorChannel(m_cRealOpacity, parentOpacity);
    GXObject* child = nullptr;
    GXARRAY_FOREACH(m_pChildren, child)
    {
        if (auto* rgba = dynamic_cast<GXRGBAProtocol*>(child)) {
            rgba->updateDisplayedOpacity(m_cDisplayedOpacity);
        }
    }
}

void GXLabelBMFont::updateDisplayedColor(const _gxColor3B& parentColor)
{
    m_tDisplayedColor.r = gxCombineColorChannel(m_tRealColor.r, parentColor.r);
    m_tDisplayedColor.g = gxCombineColorChannel(m_tRealColor.g, parentColor.g);
    m_tDisplayedColor.b = gxCombineColorChannel(m_tRealColor.b, parentColor.b);
    GXObject* child = nullptr;
    GXARRAY_FOREACH(m_pChildren, child)
    {
        if (auto* rgba = dynamic_cast<GXRGBAProtocol*>(child)) {
            rgba->updateDisplayedColor(m_tDisplayedColor);
        }
    }
}

}  // namespace gx
