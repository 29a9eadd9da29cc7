/*
 * Keeps a fixed-capacity array of textured, coloured quads in client memory and mirrors it into
 * two GL buffers: a dynamic vertex buffer and a static index buffer that holds six indices for
 * every quad slot. Callers change quads through updateQuad, insertQuad, removeQuadAtIndex or
 * getQuads, and each of these raises the dirty flag. The next drawNumberOfQuads then copies the
 * used leading range to the vertex buffer once and issues a single glDrawElements call.
 * resizeCapacity reallocates both arrays, rewrites the indices and recreates both GL stores
 * through mapBuffers. Where vertex array objects exist, the layout is recorded once; otherwise it
 * is rebound at every draw.
 */
#include "engine/textures/GXTextureAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "engine/shaders/gxGLExtensions.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/shaders/gxVertexAttribs.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/gxQuadIndices.h"

namespace gx {

namespace {

constexpr GLsizeiptr kQuadBytes = sizeof(_gxV3F_C4B_T2F_Quad);

GLsizeiptr indexBytes(GLenum indexType)
{
    // Bytes per index of the given GL type, e.g. 2 for GL_UNSIGNED_SHORT; all index buffer sizes
    // and draw offsets are multiples of it.
    return static_cast<GLsizeiptr>(gxQuadIndexBytes(indexType));
}

}  // namespace

GXTextureAtlas::GXTextureAtlas()
    : m_pIndices(nullptr),
      m_eIndexType(GL_UNSIGNED_SHORT),
      m_uVAOname(0),
      m_pBuffersVBO{0, 0},
      m_bDirty(false),
      m_uTotalQuads(0),
      m_uCapacity(0),
      m_pTexture(nullptr),
      m_pQuads(nullptr)
{
}

GXTextureAtlas::~GXTextureAtlas()
{
    // GL ignores names that are 0 in glDeleteBuffers, so an atlas whose init failed before its
    // buffers were made is destroyed without error.
    std::free(m_pQuads);
    std::free(m_pIndices);
    glDeleteBuffers(2, m_pBuffersVBO);
    gxGLDeleteVertexArrays(1, &m_uVAOname);
    gxGLBindVAO(0);
    GX_SAFE_RELEASE(m_pTexture);
}

GXTextureAtlas* GXTextureAtlas::create(GXTexture2D* texture, unsigned int capacity)
{
    return gxCreate<GXTextureAtlas>([&](GXTextureAtlas* p) { return p->initWithTexture(texture, capacity); });
}

GLenum GXTextureAtlas::indexTypeForCapacity(unsigned int capacity)
{
    // A result of 0 means the capacity needs wider indices than this GL can draw with.
    const GLenum indexType = gxQuadIndexType(capacity);
    if (indexType != 0) {
        return indexType;
    }
    gxLog("gx: GXTextureAtlas: capacity %u needs 32-bit indices, which this GL lacks; at most %u quads", capacity,
          kMaxQuadsWithShortIndices);
    return 0;
}

bool GXTextureAtlas::initWithTexture(GXTexture2D* texture, unsigned int capacity)
{
    // A second init would leak the arrays and GL objects made by the first.
    GXAssert(m_pQuads == nullptr && m_pIndices == nullptr, "A texture atlas is initialised only once");
    const GLenum indexType = indexTypeForCapacity(capacity);
    if (indexType == 0) {
        return false;
    }
    m_uCapacity = capacity;
    m_uTotalQuads = 0;
    m_eIndexType = indexType;
    m_pTexture = texture;
    // The atlas holds its own reference, which the destructor and setTexture release.
    GX_SAFE_RETAIN(m_pTexture);

    m_pQuads = static_cast<_gxV3F_C4B_T2F_Quad*>(std::calloc(capacity, kQuadBytes));
    m_pIndices = std::calloc(static_cast<size_t>(capacity) * 6, indexBytes(indexType));
    // With capacity 0, calloc may return null legitimately, so null counts as a failure only when
    // something was requested.
    if (capacity != 0 && (!m_pQuads || !m_pIndices)) {
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        GX_SAFE_RELEASE_NULL(m_pTexture);
        return false;
    }

    // Indices come first because setupVBOandVAO copies them into the static element buffer.
    setupIndices();
    setupVBOandVAO();
    // Forces the first draw to upload the vertex buffer even though it was already filled with the
    // zeroed quads.
    m_bDirty = true;
    return true;
}

unsigned int GXTextureAtlas::getTotalQuads() const
{
    return m_uTotalQuads;
}

unsigned int GXTextureAtlas::getCapacity() const
{
    return m_uCapacity;
}

GXTexture2D* GXTextureAtlas::getTexture() const
{
    return m_pTexture;
}

void GXTextureAtlas::setTexture(GXTexture2D* texture)
{
    // Retaining before releasing keeps the texture alive when the same texture is set again.
    GX_SAFE_RETAIN(texture);
    GX_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

_gxV3F_C4B_T2F_Quad* GXTextureAtlas::getQuads()
{
    // The caller may write through the pointer, so the next draw must re-upload.
    m_bDirty = true;
    return m_pQuads;
}

void GXTextureAtlas::setQuads(_gxV3F_C4B_T2F_Quad* quads)
{
    m_pQuads = quads;
}

void GXTextureAtlas::setupIndices()
{
    gxFillQuadIndices(m_pIndices, m_eIndexType, m_uCapacity);
}

void GXTextureAtlas::bindVertexLayout()
{
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    // The null base means the attribute offsets are relative to the start of the bound vertex
    // buffer.
    gxGLVertexAttribPointersPosColorTex<_gxV3F_C4B_T2F>(nullptr);
    // When a VAO is bound, this binding is recorded in it, so VAO draws need no element buffer
    // bind.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
}

void GXTextureAtlas::setupVBOandVAO()
{
    gxGLGenVertexArrays(1, &m_uVAOname);
    gxGLBindVAO(m_uVAOname);

    glGenBuffers(2, m_pBuffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, kQuadBytes * m_uCapacity, m_pQuads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes(m_eIndexType) * 6 * m_uCapacity, m_pIndices, GL_STATIC_DRAW);

    // Without vertex array objects the layout is set at every draw instead,
    // and the default attribute state stays the state cache's to manage.
    if (m_uVAOname != 0) {
        glEnableVertexAttribArray(kGXVertexAttrib_Position);
        glEnableVertexAttribArray(kGXVertexAttrib_Color);
        glEnableVertexAttribArray(kGXVertexAttrib_TexCoords);
        bindVertexLayout();
    }

    // The VAO is unbound before the buffers: unbinding the element buffer while the VAO is still
    // bound would erase the VAO's record of it.
    gxGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GX_CHECK_GL_ERROR_DEBUG();
}

void GXTextureAtlas::mapBuffers()
{
    // Binding VAO 0 first keeps these binds and unbinds from changing the element buffer recorded
    // in the atlas's own VAO.
    gxGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, kQuadBytes * m_uCapacity, m_pQuads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes(m_eIndexType) * 6 * m_uCapacity, m_pIndices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GX_CHECK_GL_ERROR_DEBUG();
}

void GXTextureAtlas::insertQuad(const _gxV3F_C4B_T2F_Quad* quad, unsigned int index)
{
    GXAssert(index < m_uCapacity, "insertQuadWithTexture: Invalid index");
    ++m_uTotalQuads;
    GXAssert(m_uTotalQuads <= m_uCapacity, "invalid totalQuads");
    // An index past the last quad (the tile-map layer places quads by its
    // own bookkeeping) moves nothing.
    const unsigned int oldTotal = m_uTotalQuads - 1;
    if (index < oldTotal) {
        // Example: with 5 quads and index 2, quads 2 to 4 move to 3 to 5, so 3 quads are moved
        // before the new quad is written at 2.
        std::memmove(&m_pQuads[index + 1], &m_pQuads[index], kQuadBytes * (oldTotal - index));
    }
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void GXTextureAtlas::removeQuadAtIndex(unsigned int index)
{
    GXAssert(index < m_uTotalQuads, "removeQuadAtIndex: Invalid index");
    // Example: with 5 quads and index 1, remaining is 3, and quads 2 to 4 slide down to 1 to 3.
    const unsigned int remaining = m_uTotalQuads - 1 - index;
    if (remaining > 0) {
        std::memmove(&m_pQuads[index], &m_pQuads[index + 1], kQuadBytes * remaining);
    }
    --m_uTotalQuads;
    m_bDirty = true;
}

void GXTextureAtlas::removeAllQuads()
{
    // Only the count is reset; the quad memory keeps its contents.
    m_uTotalQuads = 0;
}

void GXTextureAtlas::increaseTotalQuadsBy(unsigned int amount)
{
    // No bound check is made here, so the caller must keep the total within capacity.
    m_uTotalQuads += amount;
}

bool GXTextureAtlas::resizeCapacity(unsigned int newCapacity)
{
    if (newCapacity == m_uCapacity) {
        return true;
    }
    const GLenum indexType = indexTypeForCapacity(newCapacity);
    if (indexType == 0) {
        return false;
    }
    const unsigned int oldCapacity = m_uCapacity;
    // Shrinking drops the quads past the new end from the drawn range.
    m_uTotalQuads = std::min(m_uTotalQuads, newCapacity);
    m_uCapacity = newCapacity;

    // The quads keep their contents; the indices are rewritten whole below, so
    // a fresh block serves them even when their width changes.
    auto* newQuads = static_cast<_gxV3F_C4B_T2F_Quad*>(std::realloc(m_pQuads, kQuadBytes * newCapacity));
    void* newIndices = std::calloc(static_cast<size_t>(newCapacity) * 6, indexBytes(indexType));
    if (newCapacity != 0 && (!newQuads || !newIndices)) {
        gxLog("gx: GXTextureAtlas: not enough memory");
        // A failed realloc leaves the old block in place.
        std::free(newQuads ? newQuads : m_pQuads);
        std::free(newIndices);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        m_uCapacity = 0;
        m_uTotalQuads = 0;
        return false;
    }
    m_pQuads = newQuads;
    if (newCapacity > oldCapacity) {
        // New slots are zeroed, as calloc zeroed them at init, so unwritten quads upload as zeros.
        std::memset(&m_pQuads[oldCapacity], 0, kQuadBytes * (newCapacity - oldCapacity));
    }
    std::free(m_pIndices);
    m_pIndices = newIndices;
    m_eIndexType = indexType;

    setupIndices();
    // Both GL stores are recreated at the new capacity; the element buffer is reloaded with the
    // rewritten indices.
    mapBuffers();
    m_bDirty = true;
    return true;
}

void GXTextureAtlas::drawQuads()
{
    drawNumberOfQuads(m_uTotalQuads, 0);
}

void GXTextureAtlas::uploadQuads(unsigned int count)
{
    // Orphaning first hands the driver a fresh store, so the copy never waits
    // for a draw that still reads the old one.
    const GLsizeiptr bytes = kQuadBytes * count;
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    void* target = nullptr;
    if (gxGLHasMapBuffer()) {
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
        target = gxGLMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
    }
    bool written = false;
    if (target) {
        std::memcpy(target, m_pQuads, bytes);
        // An unmap that fails means the store was lost meanwhile.
        written = gxGLUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
    }
    if (!written) {
        glBufferData(GL_ARRAY_BUFFER, bytes, m_pQuads, GL_DYNAMIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GXTextureAtlas::drawNumberOfQuads(unsigned int count, unsigned int start)
{
    if (count == 0) {
        return;
    }
    gxGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);

    if (m_bDirty) {
        // Indices address quads from slot 0, so every quad before start is uploaded as well as the
        // drawn ones.
        uploadQuads(start + count);
        m_bDirty = false;
    }

    const GLvoid* firstIndex =
        reinterpret_cast<const GLvoid*>(static_cast<uintptr_t>(start) * 6 * indexBytes(m_eIndexType));
    if (m_uVAOname != 0) {
        gxGLBindVAO(m_uVAOname);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), m_eIndexType, firstIndex);
    } else {
        // Without a VAO the attributes are enabled through the state cache and the layout is bound
        // for every draw.
        gxGLEnableVertexAttribs(kGXVertexAttribFlag_PosColorTex);
        bindVertexLayout();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), m_eIndexType, firstIndex);
        // Client-memory draws (self-rendering sprites) must not see these bound.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Counts one draw call per batch for the engine's statistics.
    ++g_uDrawCalls;
    GX_CHECK_GL_ERROR_DEBUG();
}

}  // namespace gx
