#pragma once

#include "engine/foundation/GXGeometry.h"
#include "engine/particle_nodes/GXParticleSystem.h"
#include "engine/platform/GXGL.h"

namespace gx {

// The particle system that draws: one textured quad per particle, kept in
// memory and mirrored in a vertex buffer, all drawn with one call per frame.
// Inside a particle batch node the quads live in the batch's atlas instead,
// and the batch draws them.
//
// Up to 16384 quads take 16-bit indices; more take 32-bit indices where the GL
// offers them and are refused, with a log line, where it does not.
class GXParticleSystemQuad : public GXParticleSystem {
public:
    GXParticleSystemQuad();
    ~GXParticleSystemQuad() override;

    // Null, after a log line, when the list cannot make a system.
    static GXParticleSystemQuad* create(const char* plistFile);

    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    // Uses one rectangle of the texture, in points, for every particle.
    void setTextureWithRect(GXTexture2D* texture, const GXRect& rect);
    void initTexCoordsWithRect(const GXRect& rect);
    void initIndices();
    bool allocMemory();
    void setupVBOandVAO();

    void draw() override;
    void setBatchNode(GXParticleBatchNode* batchNode) override;
    void setTotalParticles(unsigned int totalParticles) override;
    void setTexture(GXTexture2D* texture) override;
    void updateQuadWithParticle(tGXParticle* particle, const GXPoint& newPosition) override;
    void postStep() override;

    const _gxV3F_C4B_T2F_Quad* getQuads() const { return m_pQuads; }
    GLenum getIndexType() const { return m_eIndexType; }

private:
    void bindVertexLayout();
    void deleteBuffers();

    _gxV3F_C4B_T2F_Quad* m_pQuads;
    void* m_pIndices;
    GLenum m_eIndexType;
    GLuint m_uVAOname;
    GLuint m_pBuffersVBO[2];
    // The rectangle the texture coordinates come from, kept so that a grown
    // system can write them again.
    GXRect m_tTextureRect;
};

}  // namespace gx
