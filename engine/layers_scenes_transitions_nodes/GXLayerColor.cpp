/*
 * Draws a flat rectangle as a four-vertex triangle strip. Its corners are kept in node space and
 * its four colours mirror the displayed colour and opacity. setContentSize moves the corners,
 * setColor and setOpacity recolour them through updateColor, and draw sends both arrays and the
 * blend function to the position-colour shader.
 */
#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"

namespace gx {

// Corners and colours start zeroed until initWithColor fills them; initWithColor also replaces
// this blend function with source-alpha blending.
GXLayerColor::GXLayerColor() : m_pSquareVertices{}, m_pSquareColors{}, m_tBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} {}

GXLayerColor* GXLayerColor::create()
{
    return gxCreate<GXLayerColor>([&](GXLayerColor* p) { return p->init(); });
}

GXLayerColor* GXLayerColor::create(const _gxColor4B& color)
{
    const GXSize winSize = GXDirector::sharedDirector()->getWinSize();
    return gxCreate<GXLayerColor>(
        [&](GXLayerColor* p) { return p->initWithColor(color, winSize.width, winSize.height); });
}

bool GXLayerColor::init()
{
    const GXSize winSize = GXDirector::sharedDirector()->getWinSize();
    // Fully transparent black, window-sized.
    return initWithColor(_gxColor4B{0, 0, 0, 0}, winSize.width, winSize.height);
}

bool GXLayerColor::initWithColor(const _gxColor4B& color, float width, float height)
{
    if (!GXLayer::init()) {
        return false;
    }
    // Straight-alpha blending: the vertex colours carry unpremultiplied alpha.
    m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    m_tDisplayedColor = m_tRealColor = _gxColor3B{color.r, color.g, color.b};
    m_cDisplayedOpacity = m_cRealOpacity = color.a;
    // Zeroing every corner leaves vertex 0 at (0, 0) and sets the zero coordinates that
    // setContentSize never writes.
    for (_gxVertex2F& vertex : m_pSquareVertices) {
        vertex = _gxVertex2F{0.0f, 0.0f};
    }
    // updateColor is virtual, so a subclass such as the gradient computes its own corner colours
    // here.
    updateColor();
    setContentSize(GXSize(width, height));
    setShaderProgram(GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionColor));
    return true;
}

bool GXLayerColor::initWithColor(const _gxColor4B& color)
{
    const GXSize winSize = GXDirector::sharedDirector()->getWinSize();
    return initWithColor(color, winSize.width, winSize.height);
}

_gxBlendFunc GXLayerColor::getBlendFunc()
{
    return m_tBlendFunc;
}

void GXLayerColor::setBlendFunc(const _gxBlendFunc& blendFunc)
{
    m_tBlendFunc = blendFunc;
}

void GXLayerColor::updateColor()
{
    const _gxColor4F color = gxColor4FFromColor4B(
        _gxColor4B{m_tDisplayedColor.r, m_tDisplayedColor.g, m_tDisplayedColor.b, m_cDisplayedOpacity});
    for (_gxColor4F& corner : m_pSquareColors) {
        corner = color;
    }
}

void GXLayerColor::setContentSize(const GXSize& size)
{
    // Only the width and height coordinates change. For a 100 by 50 size the strip becomes (0,0),
    // (100,0), (0,50), (100,50).
    m_pSquareVertices[1].x = size.width;
    m_pSquareVertices[2].y = size.height;
    m_pSquareVertices[3].x = size.width;
    m_pSquareVertices[3].y = size.height;
    GXLayerRGBA::setContentSize(size);
}

void GXLayerColor::draw()
{
    gxGLEnableServerState(m_eGLServerState);
    GXAssert(getShaderProgram() != nullptr, "No shader program set for this node");
    getShaderProgram()->use();
    getShaderProgram()->setUniformsForBuiltins();

    gxGLEnableVertexAttribs(kGXVertexAttribFlag_Position | kGXVertexAttribFlag_Color);
    // Client-side arrays with stride 0: two floats per corner position and four per corner colour.
    glVertexAttribPointer(kGXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pSquareVertices);
    glVertexAttribPointer(kGXVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_pSquareColors);
    gxGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Counts one draw call per coloured layer.
    ++g_uDrawCalls;
}

void GXLayerColor::setOpacity(std::uint8_t opacity)
{
    GXLayerRGBA::setOpacity(opacity);
    updateColor();
}

void GXLayerColor::setColor(const _gxColor3B& color)
{
    GXLayerRGBA::setColor(color);
    updateColor();
}

}  // namespace gx
