/*
 * Turns each live particle of the base system into a textured quad and draws them all with one
 * indexed call. Initialisation allocates the quads and their indices, fills the indices, creates
 * the vertex and index buffers and picks the position-texture-colour shader. Each update writes
 * live particles through updateQuadWithParticle, and postStep uploads the quad array that draw
 * then renders. The quads, indices and GL buffers belong to the system only while it has no batch
 * node; setBatchNode moves the quads into the batch's atlas or builds them again, and
 * setTotalParticles grows every array together.
 */
#include "engine/particle_nodes/GXParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/GXDirector.h"
#include "engine/particle_nodes/GXParticleBatchNode.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLExtensions.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/shaders/gxVertexAttribs.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureAtlas.h"
#include "engine/textures/gxQuadIndices.h"

namespace gx {

namespace {

// Pi over 180, so degrees times this gives radians.
constexpr float kDegreesToRadians = 0.01745329238f;

// A channel in 0..1 as a byte: truncated, keeping the low 8 bits. Colours are
// not clamped while they change, so a value far outside the range (or not a
// number, after a zero life) is folded to 0 instead of overflowing the cast.
std::uint8_t colourByte(float channel)
{
    const float scaled = channel * 255.0f;
    // Outside the int32 range the float-to-int cast is undefined, and NaN fails both comparisons,
    // so both fall to 0. For example, 1.5 scales to 382.5, truncates to 382 and keeps 126; -0.1
    // gives -25, kept as 231.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) {
        return 0;
    }
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(scaled) & 0xff);
}

}  // namespace

// Null arrays and zero buffer names let the destructor and deleteBuffers run before any
// initialisation.
GXParticleSystemQuad::GXParticleSystemQuad()
    : m_pQuads(nullptr), m_pIndices(nullptr), m_eIndexType(GL_UNSIGNED_SHORT), m_uVAOname(0), m_pBuffersVBO{0, 0}
{
}

GXParticleSystemQuad::~GXParticleSystemQuad()
{
    // A batched system's quads live in the batch atlas and its own arrays were already freed when
    // it joined, so only an unbatched system frees here.
    if (!m_pBatchNode) {
        std::free(m_pQuads);
        std::free(m_pIndices);
        deleteBuffers();
    }
}

GXParticleSystemQuad* GXParticleSystemQuad::create(const char* plistFile)
{
    // Only a system that initialised is autoreleased; a failed one is deleted at once.
    auto* system = new GXParticleSystemQuad();
    if (!system->initWithFile(plistFile)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool GXParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles)
{
    // The base call sets m_uTotalParticles, which allocMemory sizes from, so it must run first.
    if (!GXParticleSystem::initWithTotalParticles(numberOfParticles) || !allocMemory()) {
        return false;
    }
    initIndices();
    setupVBOandVAO();
    setShaderProgram(GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionTextureColor));
    return true;
}

bool GXParticleSystemQuad::allocMemory()
{
    GXAssert(!m_pQuads && !m_pIndices, "Memory already alloced");
    GXAssert(!m_pBatchNode, "Memory should not be alloced when not using batchNode");
    const GLenum indexType = gxQuadIndexType(m_uTotalParticles);
    // A zero index type means the count needs 32-bit indices and this GL has none.
    if (indexType == 0) {
        gxLog("gx: Particle system: %u particles need 32-bit indices, which this GL lacks; at most %u",
              m_uTotalParticles, kGXMaxQuadsWithShortIndices);
        return false;
    }
    m_pQuads = static_cast<_gxV3F_C4B_T2F_Quad*>(std::calloc(m_uTotalParticles, sizeof(_gxV3F_C4B_T2F_Quad)));
    // Six indices per quad, for its two triangles.
    m_pIndices = std::calloc(static_cast<std::size_t>(m_uTotalParticles) * 6, gxQuadIndexBytes(indexType));
    // With a total of zero, calloc may return null, which is not a failure.
    if (m_uTotalParticles != 0 && (!m_pQuads || !m_pIndices)) {
        gxLog("gx: Particle system: not enough memory");
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        return false;
    }
    m_eIndexType = indexType;
    return true;
}

void GXParticleSystemQuad::initIndices()
{
    gxFillQuadIndices(m_pIndices, m_eIndexType, m_uTotalParticles);
}

void GXParticleSystemQuad::deleteBuffers()
{
    // GL ignores zero buffer names, so this also runs safely before any buffers exist.
    glDeleteBuffers(2, m_pBuffersVBO);
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
    gxGLDeleteVertexArrays(1, &m_uVAOname);
    m_uVAOname = 0;
    gxGLBindVAO(0);
}

void GXParticleSystemQuad::bindVertexLayout()
{
    // The attribute pointers are offsets into the bound array buffer, so it must be bound before
    // them.
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    gxGLVertexAttribPointersPosColorTex<_gxV3F_C4B_T2F>(nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
}

void GXParticleSystemQuad::setupVBOandVAO()
{
    // Deleting first keeps repeated calls, on growth or on leaving a batch, from leaking names.
    deleteBuffers();
    gxGLGenVertexArrays(1, &m_uVAOname);
    gxGLBindVAO(m_uVAOname);
    glGenBuffers(2, m_pBuffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    // The vertex buffer is dynamic because postStep rewrites it after every update; the index
    // pattern never changes, so it is static.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(_gxV3F_C4B_T2F_Quad) * m_uTotalParticles), m_pQuads,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(gxQuadIndexBytes(m_eIndexType) * 6 * m_uTotalParticles), m_pIndices,
                 GL_STATIC_DRAW);
    // Without vertex array objects the layout is set at every draw instead.
    if (m_uVAOname != 0) {
        glEnableVertexAttribArray(kGXVertexAttrib_Position);
        glEnableVertexAttribArray(kGXVertexAttrib_Color);
        glEnableVertexAttribArray(kGXVertexAttrib_TexCoords);
        bindVertexLayout();
    }
    // The vertex array is unbound before the element buffer, because unbinding the element buffer
    // while the array is bound would detach it from the array.
    gxGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GX_CHECK_GL_ERROR_DEBUG();
}

void GXParticleSystemQuad::setTexture(GXTexture2D* texture)
{
    // A null texture gives an empty rectangle.
    const GXSize size = texture ? texture->getContentSize() : GXSize();
    setTextureWithRect(texture, GXRect(0, 0, size.width, size.height));
}

void GXParticleSystemQuad::setTextureWithRect(GXTexture2D* texture, const GXRect& rect)
{
    // The base setter runs only when the GL texture changes; the same texture with a new rectangle
    // only rewrites coordinates.
    if (!m_pTexture || !texture || texture->getName() != m_pTexture->getName()) {
        GXParticleSystem::setTexture(texture);
    }
    initTexCoordsWithRect(rect);
}

void GXParticleSystemQuad::initTexCoordsWithRect(const GXRect& rect)
{
    m_tTextureRect = rect;
    // The rectangle is in points and becomes texture coordinates in pixels: at scale 2, x 16 and
    // width 32 on a 128-pixel texture give left 0.25 and right 0.75.
    const float scale = GXDirector::sharedDirector()->getContentScaleFactor();
    const GXRect pixels(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                        rect.size.height * scale);
    float wide = rect.size.width;
    float high = rect.size.height;
    if (m_pTexture) {
        wide = static_cast<float>(m_pTexture->getPixelsWide());
        high = static_cast<float>(m_pTexture->getPixelsHigh());
    }
    const float left = pixels.origin.x / wide;
    const float right = left + pixels.size.width / wide;
    // Texture rows run downwards: the rectangle's top is the smaller v.
    const float top = pixels.origin.y / high;
    const float bottom = top + pixels.size.height / high;

    _gxV3F_C4B_T2F_Quad* quads = m_pQuads;
    // A batched system's quads start at its atlas index.
    if (m_pBatchNode) {
        quads = m_pBatchNode->getTextureAtlas()->getQuads() + m_uAtlasIndex;
    }
    // No quads exist yet, so there is nothing to write.
    if (!quads) {
        return;
    }
    for (unsigned int i = 0; i < m_uTotalParticles; ++i) {
        quads[i].bl.texCoords = {left, bottom};
        quads[i].br.texCoords = {right, bottom};
        quads[i].tl.texCoords = {left, top};
        quads[i].tr.texCoords = {right, top};
    }
}

void GXParticleSystemQuad::updateQuadWithParticle(tGXParticle* particle, const GXPoint& newPosition)
{
    _gxV3F_C4B_T2F_Quad* quad = nullptr;
    if (m_pBatchNode) {
        // A batched particle keeps its own atlas slot; unbatched, m_uParticleIdx is the slot this
        // update is filling, so the written quads stay packed from zero and draw uses that count.
        quad = &m_pBatchNode->getTextureAtlas()->getQuads()[m_uAtlasIndex + particle->atlasIndex];
    } else {
        quad = &m_pQuads[m_uParticleIdx];
    }
    const _gxColor4F& c = particle->color;
    // With opacity modifying RGB the colour is premultiplied: r 1 and a 0.5 give 127 for both.
    const _gxColor4B colour =
        m_bOpacityModifyRGB
            ? _gxColor4B{colourByte(c.r * c.a), colourByte(c.g * c.a), colourByte(c.b * c.a), colourByte(c.a)}
            : _gxColor4B{colourByte(c.r), colourByte(c.g), colourByte(c.b), colourByte(c.a)};
    quad->bl.colors = quad->br.colors = quad->tl.colors = quad->tr.colors = colour;

    // The quad is a square of the particle's size, centred on its new position.
    const float h = particle->size / 2;
    const float x = newPosition.x;
    const float y = newPosition.y;
    if (particle->rotation != 0.0f) {
        // A positive rotation turns the square clockwise on screen.
        const float r = -particle->rotation * kDegreesToRadians;
        const float cr = std::cos(r);
        const float sr = std::sin(r);
        auto corner = [&](_gxV3F_C4B_T2F& vertex, float dx, float dy) {
            vertex.vertices.x = x + dx * cr - dy * sr;
            vertex.vertices.y = y + dx * sr + dy * cr;
        };
        corner(quad->bl, -h, -h);
        corner(quad->br, h, -h);
        corner(quad->tr, h, h);
        corner(quad->tl, -h, h);
    } else {
        quad->bl.vertices.x = x - h;
        quad->bl.vertices.y = y - h;
        quad->br.vertices.x = x + h;
        quad->br.vertices.y = y - h;
        quad->tl.vertices.x = x - h;
        quad->tl.vertices.y = y + h;
        quad->tr.vertices.x = x + h;
        quad->tr.vertices.y = y + h;
    }
}

void GXParticleSystemQuad::postStep()
{
    // The whole array is uploaded, not only the quads this update wrote.
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(_gxV3F_C4B_T2F_Quad) * m_uTotalParticles),
                    m_pQuads);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GX_CHECK_GL_ERROR_DEBUG();
}

void GXParticleSystemQuad::draw()
{
    // Without a texture nothing is drawn.
    if (!m_pTexture) {
        return;
    }
    GXAssert(!m_pBatchNode, "draw should not be called when added to a particleBatchNode");
    gxGLEnableServerState(m_eGLServerState);
    GXAssert(getShaderProgram() != nullptr, "No shader program set for this node");
    getShaderProgram()->use();
    getShaderProgram()->setUniformsForBuiltins();
    gxGLBindTexture2D(m_pTexture->getName());
    gxGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);

    // Only the quads the last update wrote: a system hidden during its update
    // and shown since has fewer of them than live particles.
    const GLsizei indexCount = static_cast<GLsizei>(m_uParticleIdx * 6);
    // A vertex array already holds the layout and buffers; otherwise they are bound for this call
    // and unbound after it, so later draws do not inherit them.
    if (m_uVAOname != 0) {
        gxGLBindVAO(m_uVAOname);
        glDrawElements(GL_TRIANGLES, indexCount, m_eIndexType, nullptr);
    } else {
        gxGLEnableVertexAttribs(kGXVertexAttribFlag_PosColorTex);
        bindVertexLayout();
        glDrawElements(GL_TRIANGLES, indexCount, m_eIndexType, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ++g_uDrawCalls;
    GX_CHECK_GL_ERROR_DEBUG();
}

void GXParticleSystemQuad::setTotalParticles(unsigned int totalParticles)
{
    // Only growth reallocates; a smaller total keeps the memory and the allocated count.
    if (totalParticles > m_uAllocatedParticles) {
        const GLenum indexType = gxQuadIndexType(totalParticles);
        if (indexType == 0) {
            gxLog("gx: Particle system: %u particles need 32-bit indices, which this GL lacks; at most %u",
                  totalParticles, kGXMaxQuadsWithShortIndices);
            return;
        }
        // Each block that could be had is kept, so nothing leaks and the old
        // total still fits them all when another one fails.
        bool resized = true;
        if (auto* particles =
                static_cast<tGXParticle*>(std::realloc(m_pParticles, sizeof(tGXParticle) * totalParticles))) {
            m_pParticles = particles;
        } else {
            resized = false;
        }
        // A batched system keeps its quads in the batch's atlas.
        if (!m_pBatchNode) {
            if (auto* quads = static_cast<_gxV3F_C4B_T2F_Quad*>(
                    std::realloc(m_pQuads, sizeof(_gxV3F_C4B_T2F_Quad) * totalParticles))) {
                m_pQuads = quads;
            } else {
                resized = false;
            }
            if (void* indices = std::realloc(m_pIndices, gxQuadIndexBytes(indexType) * 6 * totalParticles)) {
                m_pIndices = indices;
                m_eIndexType = indexType;
            } else {
                resized = false;
            }
        }
        if (!resized) {
            gxLog("Particle system: out of memory");
            return;
        }
        // Every particle slot is reset, since the system restarts below.
        std::fill_n(m_pParticles, totalParticles, tGXParticle());
        m_uAllocatedParticles = m_uTotalParticles = totalParticles;
        if (m_pBatchNode) {
            for (unsigned int i = 0; i < totalParticles; ++i) {
                // A batched system's particles take atlas slots 0 upward, offset later by the
                // system's atlas index.
                m_pParticles[i].atlasIndex = i;
            }
        } else {
            // The zeroed quads lose old positions and colours before the buffers are rebuilt at
            // the new size.
            std::memset(m_pQuads, 0, sizeof(_gxV3F_C4B_T2F_Quad) * totalParticles);
            initIndices();
            setupVBOandVAO();
            // The zeroed quads need their texture coordinates again.
            if (m_pTexture) {
                initTexCoordsWithRect(m_tTextureRect);
            }
        }
    } else {
        m_uTotalParticles = totalParticles;
    }
    // Both paths restart emission so live particles fit the new total.
    resetSystem();
}

void GXParticleSystemQuad::setBatchNode(GXParticleBatchNode* batchNode)
{
    // The same batch again changes nothing.
    if (m_pBatchNode == batchNode) {
        return;
    }
    GXParticleBatchNode* oldBatch = m_pBatchNode;
    GXParticleSystem::setBatchNode(batchNode);
    // The base setter runs first because allocMemory asserts there is no batch; the texture comes
    // from the old batch and writes coordinates into the new quads before setupVBOandVAO uploads
    // them.
    if (!batchNode) {
        if (!allocMemory()) {
            return;
        }
        initIndices();
        setTexture(oldBatch->getTexture());
        setupVBOandVAO();
    } else if (!oldBatch) {
        // Joining from unbatched, the existing quads are copied into the atlas at the system's
        // index before the system's own arrays and buffers are released.
        std::memcpy(batchNode->getTextureAtlas()->getQuads() + m_uAtlasIndex, m_pQuads,
                    sizeof(_gxV3F_C4B_T2F_Quad) * m_uTotalParticles);
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        deleteBuffers();
    }
}

}  // namespace gx
