#pragma once

#include <cstring>
#include <string>

#include "engine/foundation/GXArray.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureAtlas.h"
#include "tests/harness/GXResources.h"

namespace gx::test {

// A batch node that shows its descendants list and its reorder flag.
class BatchProbe : public GXSpriteBatchNode {
public:
    static BatchProbe* create(GXTexture2D* texture, unsigned int capacity)
    {
        auto* batch = new BatchProbe();
        batch->initWithTexture(texture, capacity);
        batch->autorelease();
        return batch;
    }
    GXArray* descendants() { return m_pobDescendants; }
    bool isReorderDirty() const { return m_bReorderChildDirty; }
};

// The crowd sheet of the bundle: frames "crowd_0.png" to "crowd_7.png".
inline void loadCrowdSheet()
{
    GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(resourcePath("CrowdSheet.plist").c_str());
}

inline GXSprite* crowdSprite(int frame)
{
    return GXSprite::createWithSpriteFrameName(("crowd_" + std::to_string(frame) + ".png").c_str());
}

// The invariant the batch node keeps after a sort: descendant i holds atlas
// index i and atlas quad i is its quad; the atlas holds nothing more.
inline ::testing::AssertionResult atlasFollowsDescendants(BatchProbe* batch)
{
    GXArray* descendants = batch->descendants();
    GXTextureAtlas* atlas = batch->getTextureAtlas();
    if (atlas->getTotalQuads() != descendants->count()) {
        return ::testing::AssertionFailure()
               << atlas->getTotalQuads() << " quads for " << descendants->count() << " descendants";
    }
    const _gxV3F_C4B_T2F_Quad* quads = atlas->getQuads();
    for (unsigned int i = 0; i < descendants->count(); ++i) {
        auto* sprite = static_cast<GXSprite*>(descendants->objectAtIndex(i));
        if (sprite->getAtlasIndex() != i) {
            return ::testing::AssertionFailure()
                   << "descendant " << i << " has atlas index " << sprite->getAtlasIndex();
        }
        if (std::memcmp(&quads[i], &sprite->getQuad(), sizeof(quads[i])) != 0) {
            return ::testing::AssertionFailure() << "quad " << i << " is not its descendant's";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace gx::test
