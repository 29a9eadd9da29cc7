#pragma once

#include <string>

#include "engine/platform/GXImageDecoder.h"

namespace gx {

// Fonts are the platform's: each one provides gxRenderText with whatever
// text rendering it has (on Linux FreeType).

// One text to draw into a bitmap: what GXImage::initWithString asks of the
// platform's fonts. Colours are 0 to 1; a width or height of 0 leaves that side
// unconstrained.
struct GXTextRequest {
    std::u32string text;
    const char* fontName = nullptr;
    int fontSize = 0;
    int width = 0;
    int height = 0;
    // High nibble vertical (1 top, 3 centre, 2 bottom), low nibble
    // horizontal (1 left, 3 centre, 2 right).
    unsigned char alignment = 0x11;
    float fillR = 1.0f, fillG = 1.0f, fillB = 1.0f;
    bool shadowEnabled = false;
    float shadowOffsetX = 0.0f, shadowOffsetY = 0.0f;
    float shadowBlur = 0.0f;
    bool strokeEnabled = false;
    float strokeR = 0.0f, strokeG = 0.0f, strokeB = 0.0f;
    float strokeSize = 0.0f;
};

// Measures, wraps, aligns and draws the text with its margins for stroke and
// shadow. False for a text that measures nothing (an empty text without a
// box); false with a log line for a font that cannot be had, and a bitmap wider or taller than maxSide, which is
// refused before anything of its size is allocated. The pixels come premultiplied.
bool gxRenderText(const GXTextRequest& request, unsigned int maxSide, GXDecodedBitmap& bitmap);

}  // namespace gx
