/*
 * Builds and draws the vertices of the part of a sprite that a percentage uncovers. Shapes are
 * worked out as points of the unit square ("alpha points"), and each point is turned into a
 * texture coordinate and a position by interpolating between the bottom-left and top-right corners
 * of the sprite's quad. A changed percentage rebuilds the vertices through updateRadial or
 * updateBar. A change of sprite or type clears them, so nothing is drawn until the percentage next
 * changes. draw sends the vertices as a triangle fan for the radial type and as a triangle strip
 * for the bar type.
 */
#include "engine/misc_nodes/GXProgressTimer.h"

#include <cfloat>

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/shaders/gxVertexAttribs.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXPointMath.h"
#include "engine/textures/GXTexture2D.h"

namespace gx {

namespace {

// The unit square's corners clockwise from the top right, two bits each (x then y).
constexpr unsigned kProgressTextureCoords = 0x4B;
// The number of corners of the unit square that boundaryTexCoord can return.
constexpr int kProgressTextureCoordsCount = 4;
constexpr float kTwoPi = 6.2831855f;

}  // namespace

GXProgressTimer::GXProgressTimer()
    : m_eType(kGXProgressTimerTypeRadial),
      m_fPercentage(0.0f),
      m_pSprite(nullptr),
      m_tMidpoint(0.0f, 0.0f),
      m_tBarChangeRate(0.0f, 0.0f),
      m_bReverseDirection(false)
{
}

GXProgressTimer::~GXProgressTimer()
{
    freeVertexData();
    GX_SAFE_RELEASE(m_pSprite);
}

GXProgressTimer* GXProgressTimer::create(GXSprite* sp)
{
    return gxCreate<GXProgressTimer>([&](GXProgressTimer* p) { return p->initWithSprite(sp); });
}

bool GXProgressTimer::initWithSprite(GXSprite* sp)
{
    if (!sp) {
        gxLog("GXProgressTimer: a progress timer needs a sprite");
        return false;
    }
    // No sprite is set yet, so nothing is built here. The freeVertexData that follows leaves no
    // shape until the first percentage change.
    setPercentage(0.0f);
    freeVertexData();
    setAnchorPoint(GXPoint(0.5f, 0.5f));
    m_eType = kGXProgressTimerTypeRadial;
    m_bReverseDirection = false;
    setMidpoint(GXPoint(0.5f, 0.5f));
    setBarChangeRate(GXPoint(1.0f, 1.0f));
    setSprite(sp);
    setShaderProgram(GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionTextureColor));
    return true;
}

void GXProgressTimer::setPercentage(float fPercentage)
{
    // The unclamped input is compared with the stored value. For example, 150 is stored as 100,
    // and setting 150 again rebuilds again.
    if (m_fPercentage != fPercentage) {
        m_fPercentage = gxClampFloat(fPercentage, 0.0f, 100.0f);
        updateProgress();
    }
}

void GXProgressTimer::setSprite(GXSprite* pSprite)
{
    GXAssert(pSprite != nullptr, "GXProgressTimer: the sprite must not be null");
    if (m_pSprite == pSprite) {
        return;
    }
    // The new sprite is retained before the old one is released, and the node takes the new
    // sprite's size.
    pSprite->retain();
    GX_SAFE_RELEASE(m_pSprite);
    m_pSprite = pSprite;
    setContentSize(m_pSprite->getContentSize());
    // The old vertices belong to the old sprite's quad. The shape returns at the next percentage
    // change.
    freeVertexData();
}

void GXProgressTimer::setType(int type)
{
    if (type != m_eType) {
        // Radial and bar vertex counts and layouts differ, so the old data is dropped and nothing
        // is drawn until a rebuild.
        freeVertexData();
        m_eType = type;
    }
}

void GXProgressTimer::setColor(const _gxColor3B& color)
{
    // Colour and opacity live on the sprite. updateColor copies the sprite's colour into the
    // timer's own vertices.
    m_pSprite->setColor(color);
    updateColor();
}

void GXProgressTimer::setOpacity(std::uint8_t opacity)
{
    m_pSprite->setOpacity(opacity);
    updateColor();
}

const _gxColor3B& GXProgressTimer::getColor()
{
    return m_pSprite->getColor();
}

std::uint8_t GXProgressTimer::getOpacity()
{
    return m_pSprite->getOpacity();
}

GXPoint GXProgressTimer::getMidpoint()
{
    return m_tMidpoint;
}

void GXProgressTimer::setMidpoint(const GXPoint& point)
{
    m_tMidpoint = gxPointClamp(point, GXPoint(0.0f, 0.0f), GXPoint(1.0f, 1.0f));
}

GXPoint GXProgressTimer::getBarChangeRate()
{
    return m_tBarChangeRate;
}

void GXProgressTimer::setBarChangeRate(const GXPoint& rate)
{
    m_tBarChangeRate = rate;
}

_gxTex2F GXProgressTimer::textureCoordFromAlphaPoint(GXPoint alpha)
{
    if (!m_pSprite) {
        return _gxTex2F{0.0f, 0.0f};
    }
    const _gxV3F_C4B_T2F_Quad& quad = m_pSprite->getQuad();
    const GXPoint min(quad.bl.texCoords.u, quad.bl.texCoords.v);
    const GXPoint max(quad.tr.texCoords.u, quad.tr.texCoords.v);
    // A rotated frame lies turned in the texture: its x runs along the texture's v.
    if (m_pSprite->isTextureRectRotated()) {
        alpha = GXPoint(alpha.y, alpha.x);
    }
    // Linear in each axis between the quad's corners. For example, u from 0 to 0.5 and v from 0 to
    // 1 with alpha (0.5, 0.25) give (0.25, 0.25).
    return _gxTex2F{min.x * (1.0f - alpha.x) + max.x * alpha.x, min.y * (1.0f - alpha.y) + max.y * alpha.y};
}

_gxVertex2F GXProgressTimer::vertexFromAlphaPoint(GXPoint alpha)
{
    if (!m_pSprite) {
        return _gxVertex2F{0.0f, 0.0f};
    }
    const _gxV3F_C4B_T2F_Quad& quad = m_pSprite->getQuad();
    const GXPoint min(quad.bl.vertices.x, quad.bl.vertices.y);
    const GXPoint max(quad.tr.vertices.x, quad.tr.vertices.y);
    // For example, quad corners (0, 0) and (100, 40) with alpha (0.5, 0.5) give (50, 20).
    return _gxVertex2F{min.x * (1.0f - alpha.x) + max.x * alpha.x, min.y * (1.0f - alpha.y) + max.y * alpha.y};
}

GXPoint GXProgressTimer::boundaryTexCoord(char index)
{
    // An index outside 0..3 gives the origin.
    if (index < 0 || index >= kProgressTextureCoordsCount) {
        return GXPoint(0.0f, 0.0f);
    }
    // Index i reads bit 2i+1 for x and bit 2i for y.
    const float x = static_cast<float>((kProgressTextureCoords >> (2 * index + 1)) & 1);
    const float y = static_cast<float>((kProgressTextureCoords >> (2 * index)) & 1);
    return GXPoint(x, y);
}

void GXProgressTimer::updateColor()
{
    if (!m_pSprite || m_vertexData.empty()) {
        return;
    }
    // One colour, taken from the quad's top-left vertex, is used for every vertex.
    const _gxColor4B color = m_pSprite->getQuad().tl.colors;
    for (_gxV2F_C4B_T2F& vertex : m_vertexData) {
        vertex.colors = color;
    }
}

void GXProgressTimer::updateProgress()
{
    switch (m_eType) {
    case kGXProgressTimerTypeRadial:
        updateRadial();
        break;
    case kGXProgressTimerTypeBar:
        updateBar();
        break;
    default:
        break;
    }
}

void GXProgressTimer::freeVertexData()
{
    m_vertexData.clear();
}

void GXProgressTimer::resizeVertexData(int count)
{
    if (!m_vertexData.empty() && static_cast<int>(m_vertexData.size()) == count) {
        return;
    }
    // A new count gives fresh zeroed vertices. Callers then write every field they need.
    m_vertexData.assign(static_cast<size_t>(count), _gxV2F_C4B_T2F{});
}

void GXProgressTimer::setVertex(int index, const GXPoint& alpha)
{
    // The same alpha point drives both fields, so the texture stays fixed to the sprite's image.
    m_vertexData[index].texCoords = textureCoordFromAlphaPoint(alpha);
    m_vertexData[index].vertices = vertexFromAlphaPoint(alpha);
}

void GXProgressTimer::updateRadial()
{
    if (!m_pSprite) {
        return;
    }
    // For example, 25% gives alpha 0.25 and an angle of 1.5 pi, three quarters of a turn.
    const float alpha = m_fPercentage / 100.0f;
    const float angle = kTwoPi * (1.0f - alpha);

    // Rotating twelve o'clock counter-clockwise by the part still hidden
    // makes the sweep grow clockwise with the percentage.
    const GXPoint topMid(m_tMidpoint.x, 1.0f);
    const GXPoint percentagePt = gxPointRotateByAngle(topMid, m_tMidpoint, angle);

    int index = 0;
    GXPoint hit;
    // The ends skip the search. At 0, index 0 gives three vertices on one line, so nothing is
    // drawn. At 1, index 4 lists every corner and closes back at the top middle.
    if (alpha == 0.0f) {
        hit = topMid;
        index = 0;
    } else if (alpha == 1.0f) {
        hit = topMid;
        index = 4;
    } else {
        float min_t = FLT_MAX;
        // Five passes, i = 0..4, each over the edge from corner i (mod 4) to the corner before it.
        // Passes 0 and 4 both cover the top edge.
        for (int i = 0; i <= kProgressTextureCoordsCount; ++i) {
            const int pIndex = (i + (kProgressTextureCoordsCount - 1)) % kProgressTextureCoordsCount;
            GXPoint edgeStart = boundaryTexCoord(static_cast<char>(i % kProgressTextureCoordsCount));
            GXPoint edgeEnd = boundaryTexCoord(static_cast<char>(pIndex));

            // The top edge is split at the midpoint's x: its right part
            // comes first in the sweep, its left part last.
            if (i == 0) {
                // Lerping by 1 - midpoint.x runs along the top edge from its first corner to the
                // midpoint's x. For example, a midpoint x of 0.3 stops it at x 0.3.
                edgeEnd = gxPointLerp(edgeStart, edgeEnd, 1.0f - m_tMidpoint.x);
            } else if (i == 4) {
                edgeStart = gxPointLerp(edgeStart, edgeEnd, 1.0f - m_tMidpoint.x);
            }

            float s = 0.0f;
            float t = 0.0f;
            // Parallel lines give no intersection. s runs along the edge, and t runs along the ray
            // from the midpoint through percentagePt.
            if (!gxPointLineIntersect(edgeStart, edgeEnd, m_tMidpoint, percentagePt, &s, &t)) {
                continue;
            }
            // Both top halves lie on one line and would report the same t. The s check keeps only
            // the half that the ray really crosses.
            if ((i == 0 || i == 4) && !(0.0f <= s && s <= 1.0f)) {
                continue;
            }
            // From a point inside the square, the nearest crossing ahead (t >= 0) lies on the
            // boundary. The strict comparison keeps the earlier edge on a tie.
            if (t >= 0.0f && t < min_t) {
                min_t = t;
                index = i;
            }
        }
        // t scales the ray and can exceed 1, since percentagePt is only as far from the midpoint
        // as the top middle is.
        hit = m_tMidpoint + (percentagePt - m_tMidpoint) * min_t;
    }

    // Every vertex is written each time, so a midpoint or a sprite frame
    // changed since the last build shows in full.
    resizeVertexData(index + 3);
    // Colours are set right after the resize, which zeroes them, and positions follow.
    updateColor();
    setVertex(0, m_tMidpoint);
    setVertex(1, topMid);
    for (int i = 0; i < index; ++i) {
        setVertex(i + 2, boundaryTexCoord(static_cast<char>(i)));
    }
    setVertex(index + 2, hit);
}

void GXProgressTimer::updateBar()
{
    if (!m_pSprite) {
        return;
    }
    const float alpha = m_fPercentage / 100.0f;
    // Half the size of the bar on each axis. For example, rate (1, 0) at 50% gives an offset of
    // (0.25, 0.5), so a centred midpoint spans x 0.25..0.75 and all of y. A rate of 0 keeps that
    // axis full.
    const GXPoint alphaOffset = GXPoint(1.0f - m_tBarChangeRate.x + alpha * m_tBarChangeRate.x,
                                        1.0f - m_tBarChangeRate.y + alpha * m_tBarChangeRate.y) *
                                0.5f;
    GXPoint min = m_tMidpoint - alphaOffset;
    GXPoint max = m_tMidpoint + alphaOffset;

    // Shifted back inside the unit square, not shrunk, so a bar anchored at
    // an edge still grows by the full amount.
    if (min.x < 0.0f) {
        // For example, midpoint x 0 at 50% gives min -0.25 and max 0.25, which shifts to 0..0.5,
        // still half the width.
        max.x += -min.x;
        min.x = 0.0f;
    }
    if (max.x > 1.0f) {
        min.x -= max.x - 1.0f;
        max.x = 1.0f;
    }
    if (min.y < 0.0f) {
        max.y += -min.y;
        min.y = 0.0f;
    }
    if (max.y > 1.0f) {
        min.y -= max.y - 1.0f;
        max.y = 1.0f;
    }

    resizeVertexData(4);
    // Top-left, bottom-left, top-right, bottom-right is the order that makes two triangles of the
    // strip cover the rectangle.
    setVertex(0, GXPoint(min.x, max.y));
    setVertex(1, GXPoint(min.x, min.y));
    setVertex(2, GXPoint(max.x, max.y));
    setVertex(3, GXPoint(max.x, min.y));
    // Run after the resize, which may have zeroed the colours.
    updateColor();
}

void GXProgressTimer::draw()
{
    // No vertices means a rebuild is still pending after a change of sprite or type.
    if (m_vertexData.empty() || !m_pSprite) {
        return;
    }
    GXAssert(getShaderProgram() != nullptr, "No shader program set for this node");
    getShaderProgram()->use();
    getShaderProgram()->setUniformsForBuiltins();

    // Drawn with the sprite's blend function and texture. A sprite without a texture binds 0.
    const _gxBlendFunc blend = m_pSprite->getBlendFunc();
    gxGLBlendFunc(blend.src, blend.dst);
    gxGLEnableVertexAttribs(kGXVertexAttribFlag_PosColorTex);
    GXTexture2D* pTexture = m_pSprite->getTexture();
    gxGLBindTexture2D(pTexture ? pTexture->getName() : 0);

    gxGLVertexAttribPointersPosColorTex<_gxV2F_C4B_T2F>(m_vertexData.data());

    if (m_eType == kGXProgressTimerTypeRadial) {
        glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(m_vertexData.size()));
    } else if (m_eType == kGXProgressTimerTypeBar) {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_vertexData.size()));
    }
    ++g_uDrawCalls;
}

}  // namespace gx
