/*
 * Computes per-corner colours for a linear gradient on top of the coloured rectangle. Each
 * corner's share of the start colour comes from where that corner lies along the normalised
 * direction vector. The start colour is the layer's own displayed colour, while the end colour and
 * both opacities are stored here. Every setter stores its value and calls updateColor, so the
 * vertex colours keep up with each change.
 */
#include "engine/layers_scenes_transitions_nodes/GXLayerGradient.h"

#include <cmath>

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"

namespace gx {

GXLayerGradient::GXLayerGradient()
    : m_endColor{0, 0, 0}, m_cStartOpacity(0), m_cEndOpacity(0), m_bCompressedInterpolation(false)
{
}

GXLayerGradient* GXLayerGradient::create()
{
    return gxCreate<GXLayerGradient>([&](GXLayerGradient* p) { return p->init(); });
}

bool GXLayerGradient::init()
{
    return initWithColor(_gxColor4B{0, 0, 0, 255}, _gxColor4B{0, 0, 0, 255});
}

bool GXLayerGradient::initWithColor(const _gxColor4B& start, const _gxColor4B& end)
{
    return initWithColor(start, end, GXPoint(0.0f, -1.0f));
}

bool GXLayerGradient::initWithColor(const _gxColor4B& start, const _gxColor4B& end, const GXPoint& v)
{
    // These are set before the base init because its updateColor call dispatches to this class and
    // reads them.
    m_endColor = _gxColor3B{end.r, end.g, end.b};
    m_cEndOpacity = end.a;
    m_cStartOpacity = start.a;
    m_AlongVector = v;
    m_bCompressedInterpolation = true;
    const GXSize winSize = GXDirector::sharedDirector()->getWinSize();
    // The base colour is passed as opaque, so the displayed opacity starts at 255 and the start
    // alpha comes from the stored start opacity. The size is always the window's.
    return GXLayerColor::initWithColor(_gxColor4B{start.r, start.g, start.b, 255}, winSize.width, winSize.height);
}

void GXLayerGradient::updateColor()
{
    GXLayerColor::updateColor();

    const float h = m_AlongVector.getLength();
    // A zero vector keeps the flat colour the base just wrote.
    if (h == 0.0f) {
        return;
    }
    const float c = 1.4142135f;
    GXPoint u(m_AlongVector.x / h, m_AlongVector.y / h);
    if (m_bCompressedInterpolation) {
        // Compression scales u so that |u.x| + |u.y| equals the square root of two. (0, -1)
        // becomes (0, -1.414), which gives shares 0, 0, 1 and 1, so the top corners get the pure
        // start colour. A unit diagonal is left unchanged.
        u = u * (c / (std::fabs(u.x) + std::fabs(u.y)));
    }

    // The displayed opacity scales the alpha at both ends. At 128 with a start opacity of 255, the
    // start alpha is about 0.5.
    const float opacity = m_cDisplayedOpacity / 255.0f;
    const _gxColor4F S{m_tDisplayedColor.r / 255.0f, m_tDisplayedColor.g / 255.0f, m_tDisplayedColor.b / 255.0f,
                       opacity * m_cStartOpacity / 255.0f};
    const _gxColor4F E{m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                       opacity * m_cEndOpacity / 255.0f};

    // The share of the start colour at each corner, from its position along u.
    const float twoC = 2.828427f;
    // Without compression, (0, -1) gives shares of 0.146 and 0.854, so no corner reaches either
    // pure colour.
    const float f[4] = {
        (c + u.x + u.y) / twoC,
        (c - u.x + u.y) / twoC,
        (c + u.x - u.y) / twoC,
        (c - u.x - u.y) / twoC,
    };
    for (int i = 0; i < 4; ++i) {
        m_pSquareColors[i] = _gxColor4F{E.r + (S.r - E.r) * f[i], E.g + (S.g - E.g) * f[i], E.b + (S.b - E.b) * f[i],
                                        E.a + (S.a - E.a) * f[i]};
    }
}

const _gxColor3B& GXLayerGradient::getStartColor()
{
    return m_tRealColor;
}

void GXLayerGradient::setStartColor(const _gxColor3B& color)
{
    // setColor reaches this class's updateColor through GXLayerColor's override.
    setColor(color);
}

const _gxColor3B& GXLayerGradient::getEndColor()
{
    return m_endColor;
}

void GXLayerGradient::setEndColor(const _gxColor3B& color)
{
    m_endColor = color;
    updateColor();
}

std::uint8_t GXLayerGradient::getStartOpacity()
{
    return m_cStartOpacity;
}

void GXLayerGradient::setStartOpacity(std::uint8_t opacity)
{
    m_cStartOpacity = opacity;
    updateColor();
}

std::uint8_t GXLayerGradient::getEndOpacity()
{
    return m_cEndOpacity;
}

void GXLayerGradient::setEndOpacity(std::uint8_t opacity)
{
    m_cEndOpacity = opacity;
    updateColor();
}

const GXPoint& GXLayerGradient::getVector()
{
    return m_AlongVector;
}

void GXLayerGradient::setVector(const GXPoint& var)
{
    m_AlongVector = var;
    updateColor();
}

void GXLayerGradient::setCompressedInterpolation(bool bCompressedInterpolation)
{
    m_bCompressedInterpolation = bCompressedInterpolation;
    updateColor();
}

bool GXLayerGradient::isCompressedInterpolation()
{
    return m_bCompressedInterpolation;
}

}  // namespace gx
