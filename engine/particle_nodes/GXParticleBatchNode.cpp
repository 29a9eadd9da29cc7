/*
 * Holds the texture atlas that batched particle systems write their quads into, made from a
 * texture and a quad capacity. A system retires a particle's quad through disableParticle, using
 * the atlas index it owns.
 */
#include "engine/particle_nodes/GXParticleBatchNode.h"

#include "engine/platform/GXPlatformMacros.h"
#include "engine/textures/GXTextureAtlas.h"

namespace gx {

GXParticleBatchNode::GXParticleBatchNode() : m_pTextureAtlas(nullptr) {}

GXParticleBatchNode::~GXParticleBatchNode()
{
    GX_SAFE_RELEASE(m_pTextureAtlas);
}

GXParticleBatchNode* GXParticleBatchNode::createWithTexture(GXTexture2D* texture, unsigned int capacity)
{
    auto* node = new GXParticleBatchNode();
    // A failed init deletes the node at once; only a node that initialised is autoreleased.
    if (!node->initWithTexture(texture, capacity)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool GXParticleBatchNode::initWithTexture(GXTexture2D* texture, unsigned int capacity)
{
    // Re-initialising releases any earlier atlas first, and a failed atlas init leaves the node
    // with none.
    GX_SAFE_RELEASE_NULL(m_pTextureAtlas);
    m_pTextureAtlas = new GXTextureAtlas();
    if (!m_pTextureAtlas->initWithTexture(texture, capacity)) {
        GX_SAFE_RELEASE_NULL(m_pTextureAtlas);
        return false;
    }
    return true;
}

GXTextureAtlas* GXParticleBatchNode::getTextureAtlas()
{
    return m_pTextureAtlas;
}

GXTexture2D* GXParticleBatchNode::getTexture()
{
    // Null until an atlas exists.
    return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr;
}

void GXParticleBatchNode::disableParticle(unsigned int particleIndex)
{
    // Moving all four corners to the origin leaves a quad with no area that draws nothing, while
    // its colours and texture coordinates stay as they were.
    _gxV3F_C4B_T2F_Quad* quad = &m_pTextureAtlas->getQuads()[particleIndex];
    quad->br.vertices.x = quad->br.vertices.y = 0.0f;
    quad->tr.vertices.x = quad->tr.vertices.y = 0.0f;
    quad->tl.vertices.x = quad->tl.vertices.y = 0.0f;
    quad->bl.vertices.x = quad->bl.vertices.y = 0.0f;
}

}  // namespace gx
