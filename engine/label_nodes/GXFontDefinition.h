#pragma once

#include <string>

#include "engine/GXTypes.h"
#include "engine/foundation/GXGeometry.h"

namespace gx {

// Horizontal alignment of text lines in their box.
enum {
    kGXTextAlignmentLeft = 0,
    kGXTextAlignmentCenter = 1,
    kGXTextAlignmentRight = 2,
};

// Vertical alignment of a text block in its box.
enum {
    kGXVerticalTextAlignmentTop = 0,
    kGXVerticalTextAlignmentCenter = 1,
    kGXVerticalTextAlignmentBottom = 2,
};

struct _gxFontShadow {
    bool m_shadowEnabled = false;
    GXSize m_shadowOffset;
    float m_shadowBlur = 0.0f;
    float m_shadowOpacity = 0.0f;
};

struct _gxFontStroke {
    bool m_strokeEnabled = false;
    _gxColor3B m_strokeColor = {0, 0, 0};
    float m_strokeSize = 0.0f;
};

// Everything a text texture is drawn from, in pixels. Blur, opacity and the
// stroke's colour and size count only while their part is enabled.
struct _gxFontDefinition {
    std::string m_fontName;
    int m_fontSize = 0;
    int m_alignment = kGXTextAlignmentCenter;
    int m_vertAlignment = kGXVerticalTextAlignmentTop;
    GXSize m_dimensions;
    _gxColor3B m_fontFillColor = {255, 255, 255};
    _gxFontShadow m_shadow;
    _gxFontStroke m_stroke;
};

}  // namespace gx
