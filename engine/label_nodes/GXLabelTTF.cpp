/*
 * Shows text as a sprite whose texture is the text rendered with a named font. Setters for text,
 * font, size, dimensions and alignment store the new value. When there is text, they call
 * updateTexture, which builds a font definition in pixels through prepareTextDefinition, renders a
 * new texture and fits the sprite's rect to it. Shadow and stroke settings are read only at that
 * render, so they take effect on the next updateTexture.
 */
#include "engine/label_nodes/GXLabelTTF.h"

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/textures/GXTexture2D.h"

namespace gx {

// These are the defaults before init; initWithString overwrites the alignment, the font name and
// the size.
GXLabelTTF::GXLabelTTF()
    : m_hAlignment(kGXTextAlignmentCenter),
      m_vAlignment(kGXVerticalTextAlignmentTop),
      m_pFontName(nullptr),
      m_fFontSize(0.0f),
      m_string(""),
      m_shadowEnabled(false),
      m_shadowOpacity(0.0f),
      m_shadowBlur(0.0f),
      m_strokeEnabled(false),
      m_strokeColor({0, 0, 0}),
      m_strokeSize(0.0f),
      m_textFillColor({255, 255, 255})
{
}

GXLabelTTF::~GXLabelTTF()
{
    // m_pFontName is a heap string owned by this label; deleting null does nothing.
    delete m_pFontName;
}

GXLabelTTF* GXLabelTTF::create()
{
    return gxCreate<GXLabelTTF>([](GXLabelTTF* label) { return label->init(); });
}

GXLabelTTF* GXLabelTTF::create(const char* string, const char* fontName, float fontSize)
{
    return create(string, fontName, fontSize, GXSizeZero, kGXTextAlignmentCenter, kGXVerticalTextAlignmentTop);
}

GXLabelTTF* GXLabelTTF::create(const char* string, const char* fontName, float fontSize, const GXSize& dimensions,
                               int hAlignment, int vAlignment)
{
    return gxCreate<GXLabelTTF>([&](GXLabelTTF* label) {
        return label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool GXLabelTTF::init()
{
    // The default label has empty text, so setString does not render a texture during init.
    return initWithString("", "Helvetica", 12);
}

bool GXLabelTTF::initWithString(const char* string, const char* fontName, float fontSize)
{
    // This form aligns left, while the three-argument create aligns centre.
    return initWithString(string, fontName, fontSize, GXSizeZero, kGXTextAlignmentLeft, kGXVerticalTextAlignmentTop);
}

bool GXLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const GXSize& dimensions,
                                int hAlignment, int vAlignment)
{
    if (!GXSprite::init()) {
        return false;
    }
    setShaderProgram(GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionTextureColor));
    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    // The previous name is freed so that running initWithString again replaces it rather than
    // leaking it.
    delete m_pFontName;
    m_pFontName = new std::string(fontName ? fontName : "");
    m_fFontSize = fontSize;
    // setString renders only when the text differs from m_string, which starts empty. An empty
    // text therefore leaves the plain sprite without a rendered texture.
    setString(string);
    return true;
}

void GXLabelTTF::setString(const char* label)
{
    GXAssert(label != nullptr, "Invalid string");
    // An unchanged text is not rendered again.
    if (m_string != label) {
        m_string = label;
        updateTexture();
    }
}

const char* GXLabelTTF::getString()
{
    return m_string.c_str();
}

void GXLabelTTF::setHorizontalAlignment(int alignment)
{
    if (alignment != m_hAlignment) {
        m_hAlignment = alignment;
        // With no text only the value is stored, and the next non-empty setString renders with it.
        if (!m_string.empty()) {
            updateTexture();
        }
    }
}

void GXLabelTTF::setVerticalAlignment(int verticalAlignment)
{
    if (verticalAlignment != m_vAlignment) {
        m_vAlignment = verticalAlignment;
        if (!m_string.empty()) {
            updateTexture();
        }
    }
}

void GXLabelTTF::setDimensions(const GXSize& dim)
{
    if (dim.width != m_tDimensions.width || dim.height != m_tDimensions.height) {
        m_tDimensions = dim;
        if (!m_string.empty()) {
            updateTexture();
        }
    }
}

void GXLabelTTF::setFontSize(float fontSize)
{
    if (m_fFontSize != fontSize) {
        m_fFontSize = fontSize;
        if (!m_string.empty()) {
            updateTexture();
        }
    }
}

void GXLabelTTF::setFontName(const char* fontName)
{
    const char* name = fontName ? fontName : "";
    // A null name counts as empty, and the name is replaced only when it differs.
    if (!m_pFontName || *m_pFontName != name) {
        delete m_pFontName;
        m_pFontName = new std::string(name);
        if (!m_string.empty()) {
            updateTexture();
        }
    }
}

// The values are always stored. A render happens only when one changed and mustUpdateTexture is
// true; otherwise they wait for the next updateTexture.
void GXLabelTTF::enableShadow(const GXSize& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture)
{
    bool valueChanged = false;
    if (!m_shadowEnabled) {
        m_shadowEnabled = true;
        valueChanged = true;
    }
    if (m_shadowOffset.width != shadowOffset.width || m_shadowOffset.height != shadowOffset.height) {
        m_shadowOffset = shadowOffset;
        valueChanged = true;
    }
    if (m_shadowOpacity != shadowOpacity) {
        m_shadowOpacity = shadowOpacity;
        valueChanged = true;
    }
    if (m_shadowBlur != shadowBlur) {
        m_shadowBlur = shadowBlur;
        valueChanged = true;
    }
    if (valueChanged && mustUpdateTexture) {
        updateTexture();
    }
}

bool GXLabelTTF::updateTexture()
{
    // Every call renders a new texture, however small the change.
    auto* texture = new GXTexture2D();
    const _gxFontDefinition definition = prepareTextDefinition(true);
    texture->initWithString(m_string.c_str(), definition);
    setTexture(texture);
    texture->release();
    GXRect rect;
    // The rect spans the whole rendered image, so the sprite's size follows the text.
    rect.size = texture->getContentSize();
    setTextureRect(rect);
    return true;
}

_gxFontDefinition GXLabelTTF::prepareTextDefinition(bool adjustForResolution)
{
    // Sizes are turned into pixels for rendering, and the font size is truncated to an int. For
    // example, 12 at scale 2 gives 24, and 12.5 at scale 1.5 gives 18.
    const float scale = adjustForResolution ? GXDirector::sharedDirector()->getContentScaleFactor() : 1.0f;
    _gxFontDefinition definition;
    definition.m_fontSize = static_cast<int>(m_fFontSize * scale);
    definition.m_fontName = getFontName();
    definition.m_alignment = m_hAlignment;
    definition.m_vertAlignment = m_vAlignment;
    definition.m_dimensions = GXSize(m_tDimensions.width * scale, m_tDimensions.height * scale);
    if (m_strokeEnabled) {
        definition.m_stroke.m_strokeEnabled = true;
        definition.m_stroke.m_strokeColor = m_strokeColor;
        definition.m_stroke.m_strokeSize = m_strokeSize * scale;
    }
    if (m_shadowEnabled) {
        definition.m_shadow.m_shadowEnabled = true;
        // Blur and opacity are passed unscaled; only the shadow offset and the stroke size are
        // multiplied by the scale.
        definition.m_shadow.m_shadowBlur = m_shadowBlur;
        definition.m_shadow.m_shadowOpacity = m_shadowOpacity;
        definition.m_shadow.m_shadowOffset = GXSize(m_shadowOffset.width * scale, m_shadowOffset.height * scale);
    }
    // The fill colour is always set, whether or not stroke or shadow are enabled.
    definition.m_fontFillColor = m_textFillColor;
    return definition;
}

}  // namespace gx
