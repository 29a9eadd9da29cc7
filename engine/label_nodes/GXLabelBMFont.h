#pragma once

#include <string>
#include <vector>

#include "engine/base_nodes/GXRGBANode.h"
#include "engine/label_nodes/GXLabelProtocol.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"

namespace gx {

class GXBMFontConfiguration;

// Text drawn with the glyphs of a bitmap font, in one draw call: a batch node
// over the font's page whose child sprite with tag i shows the character at
// index i of the text. Sprites are made once per index and only hidden when
// the text gets shorter, so a changing text (a score) allocates nothing.
// Lines can be wrapped to a width and aligned left, centre or right.
//
// The label pushes its colour and opacity to its glyphs itself, and answers
// that it cascades neither, so that a child which sets its own colour is
// never overridden by it.
class GXLabelBMFont : public GXRGBANode<GXSpriteBatchNode>, public GXLabelProtocol {
public:
    enum {
        kAlignmentLeft = 0,
        kAlignmentCenter = 1,
        kAlignmentRight = 2,
    };

    GXLabelBMFont();
    ~GXLabelBMFont() override;

    // An empty label without a font; give it one with initWithString.
    static GXLabelBMFont* create();

    bool init() override;
    // text and fntFile are both given or both null; a width above 0 wraps.
    // False, with the label unchanged, when the font cannot be had.
    bool initWithString(const char* text, const char* fntFile, float width, int alignment, const GXPoint& imageOffset);

    // The cached configuration, parsed and cached on a miss; null on failure.
    static GXBMFontConfiguration* loadConfiguration(const char* fntFile);
    // Empties and releases the cache; the next load parses again.
    static void purgeCachedData();

    void setString(const char* text) override;
    virtual void setString(const char* text, bool update);
    // The text as last given, before wrapping.
    const char* getString() override;
    virtual void setCString(const char* text);
    // Lays the text out again: wraps it, then aligns its lines.
    virtual void updateLabel();
    virtual void setAlignment(int alignment);
    virtual void setWidth(float width);
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);

    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    void setOpacityModifyRGB(bool modify) override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return false; }
    void updateDisplayedColor(const _gxColor3B& parentColor) override;
    bool isCascadeColorEnabled() override { return false; }

    // Without update only the drawn text changes: wrapping hands its result back this way.
    virtual void setString(const unsigned short* text, bool update);

    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    using GXNode::setScale;
    void setAnchorPoint(const GXPoint& point) override;

    // The drawn text, line feeds of the wrapping included, ending with 0.
    const unsigned short* getDrawnText() const { return m_sString.data(); }
    GXBMFontConfiguration* getConfiguration() const { return m_pConfiguration; }
    const std::string& getFntFile() const { return m_sFntFile; }
    int getAlignment() const { return m_pAlignment; }
    float getWidth() const { return m_fWidth; }
    bool isLineBreakWithoutSpace() const { return m_bLineBreakWithoutSpaces; }

protected:
    // Places one sprite per glyph of the drawn text and sizes the label.
    void createFontChars();
    int kerningAmount(unsigned short first, unsigned short second) const;

private:
    // The drawn text with line feeds inserted where lines get too wide.
    std::vector<unsigned short> wrappedText();
    void alignLines();
    // The visible glyph sprite of index i, or null when that character
    // (a line feed, a glyph the font lacks) has none.
    GXSprite* glyphAt(int index);

    std::vector<unsigned short> m_sString;
    std::string m_sFntFile;
    std::vector<unsigned short> m_sInitialString;
    std::string m_sInitialStringUTF8;
    int m_pAlignment;
    float m_fWidth;
    GXBMFontConfiguration* m_pConfiguration;
    bool m_bLineBreakWithoutSpaces;
    GXPoint m_tImageOffset;
    bool m_bIsOpacityModifyRGB;
};

}  // namespace gx
