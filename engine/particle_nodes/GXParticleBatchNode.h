#pragma once

#include "engine/base_nodes/GXNode.h"

namespace gx {

class GXTexture2D;
class GXTextureAtlas;

// The quads of batched particle systems: each system writes its particles
// into this atlas from its own atlas index on, and a retired particle's quad
// is collapsed so that it shows nothing.
class GXParticleBatchNode : public GXNode {
public:
    GXParticleBatchNode();
    ~GXParticleBatchNode() override;

    // Null when the atlas cannot hold that many quads.
    static GXParticleBatchNode* createWithTexture(GXTexture2D* texture, unsigned int capacity);
    bool initWithTexture(GXTexture2D* texture, unsigned int capacity);

    GXTextureAtlas* getTextureAtlas();
    GXTexture2D* getTexture();

    // Zeroes the x and y of the quad's four vertices.
    void disableParticle(unsigned int particleIndex);

private:
    GXTextureAtlas* m_pTextureAtlas;
};

}  // namespace gx
