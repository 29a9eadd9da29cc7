#pragma once

#include "engine/GXTypes.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/sprite_nodes/GXSprite.h"

namespace gx {

class GXTexture2D;
class GXTextureAtlas;

// The capacity a batch node starts with when none is asked for.
const unsigned int kDefaultSpriteBatchCapacity = 29;

// Draws every sprite below it, all of one texture, with one GL draw call. Each
// sprite keeps its quad in the batch node's atlas; the atlas order follows
// the drawing order of the sprite tree, so one indexed draw paints the quads
// in the right order. Only sprites may be added.
class GXSpriteBatchNode : public GXNode, public GXTextureProtocol {
public:
    GXSpriteBatchNode();
    ~GXSpriteBatchNode() override;

    // Null without a texture, or when the GL cannot index that many quads.
    static GXSpriteBatchNode* createWithTexture(GXTexture2D* tex, unsigned int capacity = kDefaultSpriteBatchCapacity);
    // Null when the image does not load.
    static GXSpriteBatchNode* create(const char* fileImage, unsigned int capacity = kDefaultSpriteBatchCapacity);

    // A capacity of 0 becomes the default one; false when there is no batch.
    bool initWithTexture(GXTexture2D* tex, unsigned int capacity);
    bool init() override;

    GXTextureAtlas* getTextureAtlas();

    void addChild(GXNode* child) override;
    void addChild(GXNode* child, int zOrder) override;
    void addChild(GXNode* child, int zOrder, int tag) override;
    using GXNode::removeChild;
    void removeChild(GXNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(GXNode* child, int zOrder) override;
    // Sorts the children and moves the quads into drawing order, only after
    // a reorder.
    void sortAllChildren() override;
    void draw() override;
    void drawSubtree() override;

    // Called by batched sprites for sprites added or removed below them.
    void appendChild(GXSprite* sprite);
    void removeSpriteFromAtlas(GXSprite* sprite);
    void reorderBatch(bool reorder);

    // Puts the sprite's quad at the index without making the sprite a
    // descendant: its caller keeps its own bookkeeping.
    void insertQuadFromSprite(GXSprite* sprite, unsigned int index);

    virtual GXTexture2D* getTexture() override;
    virtual void setTexture(GXTexture2D* texture) override;
    virtual void setBlendFunc(const _gxBlendFunc& blendFunc) override;
    virtual _gxBlendFunc getBlendFunc() override;

protected:
    // The atlas in one draw call: sorted, but the sprites are never walked.
    void drawSubtreeContent() override;
    void increaseAtlasCapacity();
    // Gives the sprite's subtree consecutive atlas indices from *curIndex in
    // drawing order, moving quads by swaps.
    void updateAtlasIndex(GXSprite* sprite, unsigned int* curIndex);
    void swap(unsigned int oldIndex, unsigned int newIndex);

    GXTextureAtlas* m_pobTextureAtlas;
    _gxBlendFunc m_blendFunc;
    // Every sprite in the batch, the one at position i owning atlas quad i.
    GXArray* m_pobDescendants;
};

}  // namespace gx
