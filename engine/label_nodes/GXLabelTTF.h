#pragma once

#include <string>

#include "engine/label_nodes/GXFontDefinition.h"
#include "engine/label_nodes/GXLabelProtocol.h"
#include "engine/sprite_nodes/GXSprite.h"

namespace gx {

// A text drawn with a TrueType font into a texture of its own, shown as a
// sprite. The texture is drawn again only when the text or a font setting
// really changes, and never for an empty text. Sizes are in points.
class GXLabelTTF : public GXSprite, public GXLabelProtocol {
public:
    GXLabelTTF();
    ~GXLabelTTF() override;

    // An empty label in "Helvetica" 12, aligned left and top.
    static GXLabelTTF* create();
    // Centred lines, no box.
    static GXLabelTTF* create(const char* string, const char* fontName, float fontSize);
    static GXLabelTTF* create(const char* string, const char* fontName, float fontSize, const GXSize& dimensions,
                              int hAlignment, int vAlignment);

    bool init() override;
    // Left-aligned lines, no box.
    bool initWithString(const char* string, const char* fontName, float fontSize);
    bool initWithString(const char* string, const char* fontName, float fontSize, const GXSize& dimensions,
                        int hAlignment, int vAlignment);

    void setString(const char* label) override;
    const char* getString() override;

    int getHorizontalAlignment() const { return m_hAlignment; }
    void setHorizontalAlignment(int alignment);
    int getVerticalAlignment() const { return m_vAlignment; }
    void setVerticalAlignment(int verticalAlignment);
    const GXSize& getDimensions() const { return m_tDimensions; }
    void setDimensions(const GXSize& dim);
    float getFontSize() const { return m_fFontSize; }
    void setFontSize(float fontSize);
    const char* getFontName() const { return m_pFontName ? m_pFontName->c_str() : ""; }
    void setFontName(const char* fontName);

    // Turns the shadow on; the texture is drawn again when update is true
    // and something changed.
    void enableShadow(const GXSize& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture = true);

protected:
    // Draws the text into a new texture and shows all of it.
    bool updateTexture();
    // The label's settings as a font definition, in pixels when scaled.
    _gxFontDefinition prepareTextDefinition(bool adjustForResolution = false);

    GXSize m_tDimensions;
    int m_hAlignment;
    int m_vAlignment;
    std::string* m_pFontName;
    float m_fFontSize;
    std::string m_string;

    bool m_shadowEnabled;
    GXSize m_shadowOffset;
    float m_shadowOpacity;
    float m_shadowBlur;

    bool m_strokeEnabled;
    _gxColor3B m_strokeColor;
    float m_strokeSize;

    _gxColor3B m_textFillColor;
};

}  // namespace gx
