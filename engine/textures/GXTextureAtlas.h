#pragma once

#include "engine/GXTypes.h"
#include "engine/foundation/GXObject.h"
#include "engine/platform/GXGL.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/textures/gxQuadIndices.h"

namespace gx {

class GXTexture2D;

// Quads that all sample one texture, drawn as any leading run with one indexed
// draw call. The quads live in memory and in a vertex buffer that is refreshed
// from memory, as a whole used range, on the first draw after a change.
//
// Indices are 16-bit, which reaches 16384 quads. A larger capacity takes 32-bit
// indices where the GL offers them (GL_OES_element_index_uint) and is refused
// with a logged error where it does not: 16-bit indices would wrap and draw
// other quads' vertices. Main thread only.
class GXTextureAtlas : public GXObject {
public:
    GXTextureAtlas();
    ~GXTextureAtlas() override;

    // Null when the init fails.
    static GXTextureAtlas* create(GXTexture2D* texture, unsigned int capacity);

    // The texture may be null. False when the quads cannot be allocated or the
    // capacity needs indices the GL does not have.
    bool initWithTexture(GXTexture2D* texture, unsigned int capacity);

    virtual unsigned int getTotalQuads() const;
    virtual unsigned int getCapacity() const;
    virtual GXTexture2D* getTexture() const;
    virtual void setTexture(GXTexture2D* texture);
    // Marks the atlas dirty: callers write into the array.
    virtual _gxV3F_C4B_T2F_Quad* getQuads();
    // Takes the array over without copying; the atlas frees (or reallocates)
    // whatever array it holds, so it must come from malloc.
    virtual void setQuads(_gxV3F_C4B_T2F_Quad* quads);

    // Every dirty batched sprite writes its quad through here each frame:
    // inline, so that the copy is a few vector moves at the caller.
    void updateQuad(const _gxV3F_C4B_T2F_Quad* quad, unsigned int index)
    {
        GXAssert(index < m_uCapacity, "updateQuadWithTexture: Invalid index");
        m_uTotalQuads = index + 1 > m_uTotalQuads ? index + 1 : m_uTotalQuads;
        m_pQuads[index] = *quad;
        m_bDirty = true;
    }
    void insertQuad(const _gxV3F_C4B_T2F_Quad* quad, unsigned int index);
    void removeQuadAtIndex(unsigned int index);
    void removeAllQuads();
    void increaseTotalQuadsBy(unsigned int amount);
    // False when the memory or the indices for the new capacity cannot be had.
    // After a failed allocation the atlas is empty with capacity 0; a capacity
    // refused for want of 32-bit indices leaves the atlas as it was.
    bool resizeCapacity(unsigned int newCapacity);

    void drawQuads();
    void drawNumberOfQuads(unsigned int count, unsigned int start);

    // The six indices of every quad of capacity, of the GL type getIndexType
    // names (GL_UNSIGNED_SHORT, or GL_UNSIGNED_INT past 16384 quads).
    const void* getIndices() const { return m_pIndices; }
    GLenum getIndexType() const { return m_eIndexType; }
    bool isDirty() const { return m_bDirty; }

    // The most quads 16-bit indices can address.
    static constexpr unsigned int kMaxQuadsWithShortIndices = kGXMaxQuadsWithShortIndices;

private:
    void setupIndices();
    void setupVBOandVAO();
    void mapBuffers();
    void uploadQuads(unsigned int count);
    void bindVertexLayout();
    // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT for the capacity; 0, after logging,
    // when the GL cannot address that many vertices.
    static GLenum indexTypeForCapacity(unsigned int capacity);

    void* m_pIndices;
    GLenum m_eIndexType;
    GLuint m_uVAOname;
    GLuint m_pBuffersVBO[2];
    bool m_bDirty;
    unsigned int m_uTotalQuads;
    unsigned int m_uCapacity;
    GXTexture2D* m_pTexture;
    _gxV3F_C4B_T2F_Quad* m_pQuads;
};

}  // namespace gx
