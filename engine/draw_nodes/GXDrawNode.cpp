/*
 * Collects filled, optionally bordered polygons as triangles in one heap buffer of vertices and
 * draws them with a single call. drawPolygon reserves room through ensureCapacity, writes the fill
 * and the edge bands after the existing vertices, and marks the node dirty; clear only resets the
 * count. At draw time the program and blend function are set. render then uploads the buffer when
 * it is dirty and draws it, through a vertex array object when one exists and otherwise by binding
 * the layout each time.
 */
#include "engine/draw_nodes/GXDrawNode.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLExtensions.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/shaders/gxVertexAttribs.h"

namespace gx {

namespace {

constexpr unsigned int kInitialCapacity = 512;

// Assumes channels from 0 to 1 and truncates: 0.5 becomes 127.5, stored as 127.
_gxColor4B toBytes(const _gxColor4F& color)
{
    return _gxColor4B{static_cast<std::uint8_t>(color.r * 255), static_cast<std::uint8_t>(color.g * 255),
                      static_cast<std::uint8_t>(color.b * 255), static_cast<std::uint8_t>(color.a * 255)};
}

_gxV2F_C4B_T2F vertex(const GXPoint& position, const _gxColor4B& color, const GXPoint& texCoord)
{
    return _gxV2F_C4B_T2F{{position.x, position.y}, color, {texCoord.x, texCoord.y}};
}

// The unit normal on the left of the edge from a to b. The bands reach as far
// to either side, so the polygon's winding does not matter.
GXPoint edgeNormal(const GXPoint& a, const GXPoint& b)
{
    // Example: from (0, 0) to (1, 0) the normal is (0, 1).
    return GXPoint(-(b.y - a.y), b.x - a.x).normalize();
}

}  // namespace

// GL names start at 0 and the buffer at null, so destroying a node whose init never ran deletes
// and frees nothing.
GXDrawNode::GXDrawNode()
    : m_uVao(0),
      m_uVbo(0),
      m_uBufferCapacity(0),
      m_uBufferCount(0),
      m_pBuffer(nullptr),
      m_sBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
      m_bDirty(false)
{
}

GXDrawNode::~GXDrawNode()
{
    std::free(m_pBuffer);
    m_pBuffer = nullptr;
    glDeleteBuffers(1, &m_uVbo);
    m_uVbo = 0;
    gxGLDeleteVertexArrays(1, &m_uVao);
    gxGLBindVAO(0);
    m_uVao = 0;
}

GXDrawNode* GXDrawNode::create()
{
    return gxCreate<GXDrawNode>([&](GXDrawNode* p) { return p->init(); });
}

bool GXDrawNode::init()
{
    m_sBlendFunc = _gxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    setShaderProgram(GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionLengthTextureColor));
    if (!ensureCapacity(kInitialCapacity)) {
        return false;
    }

    gxGLGenVertexArrays(1, &m_uVao);
    gxGLBindVAO(m_uVao);
    glGenBuffers(1, &m_uVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(_gxV2F_C4B_T2F) * m_uBufferCapacity, m_pBuffer, GL_STREAM_DRAW);
    // Without vertex array objects the layout is set at every draw instead,
    // and the default attribute state stays the state cache's to manage.
    if (m_uVao != 0) {
        glEnableVertexAttribArray(kGXVertexAttrib_Position);
        glEnableVertexAttribArray(kGXVertexAttrib_Color);
        glEnableVertexAttribArray(kGXVertexAttrib_TexCoords);
        bindVertexLayout();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    gxGLBindVAO(0);
    GX_CHECK_GL_ERROR_DEBUG();

    m_bDirty = true;
    return true;
}

void GXDrawNode::bindVertexLayout()
{
    gxGLVertexAttribPointersPosColorTex<_gxV2F_C4B_T2F>(nullptr);
}

bool GXDrawNode::ensureCapacity(unsigned int count)
{
    if (m_uBufferCapacity >= m_uBufferCount + count) {
        return true;
    }
    // Doubles the capacity unless the request alone is larger. That always leaves room, because
    // the count never exceeds the capacity. At 512 with 500 used, a request for 100 grows to 1024;
    // a request for 2000 grows to 2512.
    const unsigned int capacity = m_uBufferCapacity + std::max(m_uBufferCapacity, count);
    void* pBuffer = std::realloc(m_pBuffer, sizeof(_gxV2F_C4B_T2F) * capacity);
    // A failed growth keeps the shapes there are; the caller adds nothing.
    if (pBuffer == nullptr) {
        gxLog("gx: GXDrawNode: cannot grow the vertex buffer to %u vertices", capacity);
        return false;
    }
    m_pBuffer = static_cast<_gxV2F_C4B_T2F*>(pBuffer);
    m_uBufferCapacity = capacity;
    return true;
}

void GXDrawNode::drawPolygon(const GXPoint* verts, unsigned int count, const _gxColor4F& fillColor, float borderWidth,
                             const _gxColor4F& borderColor)
{
    // The fill needs n - 2 triangles and the edges wrap around: fewer than two
    // points would write more vertices than are reserved.
    if (verts == nullptr || count < 2) {
        gxLog("gx: GXDrawNode: a polygon needs at least 2 points, got %u", verts == nullptr ? 0 : count);
        return;
    }

    struct Extrude {
        GXPoint offset;
        GXPoint normal;
    };
    std::vector<Extrude> extrude(count);
    for (unsigned int i = 0; i < count; ++i) {
        const GXPoint& prev = verts[(i + count - 1) % count];
        const GXPoint& here = verts[i];
        const GXPoint& next = verts[(i + 1) % count];
        const GXPoint incoming = edgeNormal(prev, here);
        const GXPoint outgoing = edgeNormal(here, next);
        // This is the miter scale: the offset dotted with either normal is 1, so it lands one unit
        // from both edge lines. At a right angle, normals (1, 0) and (0, 1) give scale 1 and
        // offset (1, 1). On a straight run the scale is 0.5 and the offset is the normal itself.
        const double scale =
            1.0 / (static_cast<double>(incoming.x) * outgoing.x + static_cast<double>(incoming.y) * outgoing.y + 1.0);
        extrude[i] = Extrude{(incoming + outgoing) * static_cast<float>(scale), outgoing};
    }

    const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
    // There are n - 2 fill triangles and two triangles per edge: 3(n - 2) + 6n = 3(3n - 2)
    // vertices, so a square takes 30 (6 for the fill, 24 for the bands).
    const unsigned int vertexCount = 3 * (3 * count - 2);
    if (!ensureCapacity(vertexCount)) {
        return;
    }

    _gxV2F_C4B_T2F* pCursor = m_pBuffer + m_uBufferCount;
    const GXPoint origin(0.0f, 0.0f);
    const _gxColor4B fill = toBytes(fillColor);
    // Without a border the fill shrinks half a unit, so the half-unit band straddles the true edge
    // and fades outward from it. With a border the fill reaches the edge and the border covers it.
    const float inset = outline ? 0.0f : 0.5f;
    for (unsigned int i = 0; i + 2 < count; ++i) {
        *pCursor++ = vertex(verts[0] - extrude[0].offset * inset, fill, origin);
        *pCursor++ = vertex(verts[i + 1] - extrude[i + 1].offset * inset, fill, origin);
        *pCursor++ = vertex(verts[i + 2] - extrude[i + 2].offset * inset, fill, origin);
    }

    const _gxColor4B band = outline ? toBytes(borderColor) : fill;
    // The band reaches extent to both sides of the edge, so a border is twice borderWidth thick,
    // centred on the outline.
    const float extent = outline ? borderWidth : 0.5f;
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int j = (i + 1) % count;
        const GXPoint normal = extrude[i].normal;
        // With a border, both sides carry unit-length coordinates that pass through zero on the
        // edge line, so both sides are soft. Without one, the inner side is zero and only the
        // outer side fades.
        const GXPoint innerTex = outline ? -normal : origin;
        const _gxV2F_C4B_T2F inner0 = vertex(verts[i] - extrude[i].offset * extent, band, innerTex);
        const _gxV2F_C4B_T2F inner1 = vertex(verts[j] - extrude[j].offset * extent, band, innerTex);
        const _gxV2F_C4B_T2F outer0 = vertex(verts[i] + extrude[i].offset * extent, band, normal);
        const _gxV2F_C4B_T2F outer1 = vertex(verts[j] + extrude[j].offset * extent, band, normal);
        *pCursor++ = inner0;
        *pCursor++ = inner1;
        *pCursor++ = outer1;
        *pCursor++ = inner0;
        *pCursor++ = outer0;
        *pCursor++ = outer1;
    }

    m_uBufferCount += vertexCount;
    m_bDirty = true;
}

void GXDrawNode::clear()
{
    // The vertices stay allocated and are overwritten by the next polygon.
    m_uBufferCount = 0;
    m_bDirty = true;
}

void GXDrawNode::draw()
{
    gxGLEnableServerState(m_eGLServerState);
    GXAssert(getShaderProgram() != nullptr, "No shader program set for this node");
    getShaderProgram()->use();
    getShaderProgram()->setUniformsForBuiltins();
    gxGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    render();
}

void GXDrawNode::render()
{
    if (m_bDirty) {
        glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
        // Uploads the whole capacity, not just the count, so the GL buffer grows along with the
        // heap buffer.
        glBufferData(GL_ARRAY_BUFFER, sizeof(_gxV2F_C4B_T2F) * m_uBufferCapacity, m_pBuffer, GL_STREAM_DRAW);
        m_bDirty = false;
    }
    if (m_uVao != 0) {
        gxGLBindVAO(m_uVao);
    } else {
        // Without a vertex array object, the attributes are enabled through the state cache and
        // the layout is bound at each draw; the null pointer is an offset of zero into the bound
        // buffer.
        gxGLEnableVertexAttribs(kGXVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
        bindVertexLayout();
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_uBufferCount));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++g_uDrawCalls;
    GX_CHECK_GL_ERROR_DEBUG();
}

}  // namespace gx
