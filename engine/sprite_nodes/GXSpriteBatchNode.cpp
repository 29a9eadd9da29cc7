/*
 * Batches sprites of one texture into a single texture atlas so that they draw with one call.
 * Sprites join through addChild, which appends them and their sprite subtree to the descendant
 * list and the atlas. When the reorder flag is set, sortAllChildren renumbers them so that atlas
 * order matches drawing order. Each draw first asks every direct child to update its transform,
 * which rewrites its quad in the atlas, and then draws the whole atlas. The descendant list and
 * the atlas stay parallel: slot i of each belongs to the sprite whose atlas index is i.
 */
#include "engine/sprite_nodes/GXSpriteBatchNode.h"

#include "engine/effects/GXGrid.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/gxCreate.h"
#include "engine/gxmath/src/GL/matrix.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureAtlas.h"
#include "engine/textures/GXTextureCache.h"

namespace gx {

namespace {

// The colour of a premultiplied texture is already scaled by alpha, so the source is taken as is.
// A straight-alpha texture is scaled by its alpha here instead.
const _gxBlendFunc kPremultipliedBlend = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
const _gxBlendFunc kStraightAlphaBlend = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

// How far ahead of its update a sprite's memory is asked for, and in what steps.
constexpr unsigned int kPrefetchAhead = 4;
// Each prefetch step covers one line of this size, so a sprite object spanning n bytes costs n/64
// prefetches, rounded up.
constexpr size_t kCacheLineBytes = 64;

}  // namespace

// The atlas and the descendant list stay null until initWithTexture creates them.
GXSpriteBatchNode::GXSpriteBatchNode()
    : m_pobTextureAtlas(nullptr), m_blendFunc(kPremultipliedBlend), m_pobDescendants(nullptr)
{
}

// Both were created with new by initWithTexture, so the batch holds a reference to each.
GXSpriteBatchNode::~GXSpriteBatchNode()
{
    GX_SAFE_RELEASE(m_pobTextureAtlas);
    GX_SAFE_RELEASE(m_pobDescendants);
}

GXSpriteBatchNode* GXSpriteBatchNode::createWithTexture(GXTexture2D* tex, unsigned int capacity)
{
    return gxCreate<GXSpriteBatchNode>([&](GXSpriteBatchNode* p) { return p->initWithTexture(tex, capacity); });
}

GXSpriteBatchNode* GXSpriteBatchNode::create(const char* fileImage, unsigned int capacity)
{
    GXTexture2D* texture = GXTextureCache::sharedTextureCache()->addImage(fileImage);
    // Without a texture there is nothing to batch against, and no alpha
    // convention to pick the blend function from.
    if (!texture) {
        gxLog("gx: GXSpriteBatchNode: cannot load the image %s", fileImage ? fileImage : "(null)");
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

// The steps also serve a second init: the blend function is reset and the old atlas and arrays are
// released before new ones replace them.
bool GXSpriteBatchNode::initWithTexture(GXTexture2D* tex, unsigned int capacity)
{
    // Every sprite of the batch is checked against the atlas's texture, and
    // the blend function comes from it: without one there is no batch.
    if (!tex) {
        gxLog("gx: GXSpriteBatchNode: no texture to batch");
        return false;
    }
    m_blendFunc = kPremultipliedBlend;
    // Zero means no size was asked for, not an empty batch.
    if (capacity == 0) {
        capacity = kDefaultSpriteBatchCapacity;
    }
    GX_SAFE_RELEASE(m_pobTextureAtlas);
    m_pobTextureAtlas = new GXTextureAtlas();
    if (!m_pobTextureAtlas->initWithTexture(tex, capacity)) {
        gxLog("gx: GXSpriteBatchNode: no atlas of %u quads", capacity);
        return false;
    }
    if (!m_pobTextureAtlas->getTexture()->hasPremultipliedAlpha()) {
        m_blendFunc = kStraightAlphaBlend;
    }

    // Children and descendants are presized to the atlas capacity, so a batch filled up to that
    // capacity does not grow them.
    GX_SAFE_RELEASE(m_pChildren);
    m_pChildren = new GXArray();
    m_pChildren->initWithCapacity(capacity);
    GX_SAFE_RELEASE(m_pobDescendants);
    m_pobDescendants = new GXArray();
    m_pobDescendants->initWithCapacity(capacity);

    setShaderProgram(GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionTextureColor));
    return true;
}

// An empty texture with the default capacity, because initWithTexture refuses a null texture.
bool GXSpriteBatchNode::init()
{
    auto* texture = new GXTexture2D();
    texture->autorelease();
    return initWithTexture(texture, 0);
}

GXTextureAtlas* GXSpriteBatchNode::getTextureAtlas()
{
    return m_pobTextureAtlas;
}

void GXSpriteBatchNode::addChild(GXNode* child)
{
    GXNode::addChild(child);
}

void GXSpriteBatchNode::addChild(GXNode* child, int zOrder)
{
    GXNode::addChild(child, zOrder);
}

void GXSpriteBatchNode::addChild(GXNode* child, int zOrder, int tag)
{
    GXAssert(child != nullptr, "child should not be null");
    auto* sprite = dynamic_cast<GXSprite*>(child);
    GXAssert(sprite != nullptr, "GXSpriteBatchNode only supports GXSprites as children");
    // Texture names are compared rather than texture objects, so two objects sharing one texture
    // name still batch together.
    GXAssert(sprite->getTexture()->getName() == m_pobTextureAtlas->getTexture()->getName(),
             "GXSprite is not using the same texture id");
    GXNode::addChild(child, zOrder, tag);
    // The sprite and its subtree land at the end of the atlas whatever their z. The reorder flag
    // set by appendChild moves them at the next sort.
    appendChild(sprite);
}

void GXSpriteBatchNode::removeChild(GXNode* child, bool cleanup)
{
    if (!child) {
        return;
    }
    GXAssert(m_pChildren->containsObject(child), "sprite batch node should contain the child");
    // The quads and descendant entries are removed first, while the sprite and its subtree are
    // still its children.
    removeSpriteFromAtlas(static_cast<GXSprite*>(child));
    GXNode::removeChild(child, cleanup);
}

void GXSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    GXObject* object = nullptr;
    // Every descendant, not only the direct children, loses its batch node before the tree is
    // taken apart.
    GXARRAY_FOREACH(m_pobDescendants, object)
    {
        static_cast<GXSprite*>(object)->setBatchNode(nullptr);
    }
    GXNode::removeAllChildrenWithCleanup(cleanup);
    m_pobDescendants->removeAllObjects();
    m_pobTextureAtlas->removeAllQuads();
}

void GXSpriteBatchNode::reorderChild(GXNode* child, int zOrder)
{
    GXAssert(child != nullptr, "the child should not be null");
    GXAssert(m_pChildren->containsObject(child), "Child doesn't belong to Sprite");
    // Atlas slots are not touched here; they follow at the next sortAllChildren.
    if (zOrder == child->getZOrder()) {
        return;
    }
    GXNode::reorderChild(child, zOrder);
}

void GXSpriteBatchNode::sortAllChildren()
{
    if (!m_bReorderChildDirty) {
        return;
    }
    // The node's sort orders the children by z and arrival and clears the flag.
    GXNode::sortAllChildren();
    if (m_pChildren->count() == 0) {
        return;
    }
    GXObject* object = nullptr;
    // Each sprite sorts its own subtree before any atlas index is assigned, because the index walk
    // reads the children in their sorted order.
    GXARRAY_FOREACH(m_pChildren, object)
    {
        static_cast<GXSprite*>(object)->sortAllChildren();
    }
    // One counter shared across all children, starting at slot 0, numbers the whole batch in
    // drawing order.
    unsigned int index = 0;
    GXARRAY_FOREACH(m_pChildren, object)
    {
        updateAtlasIndex(static_cast<GXSprite*>(object), &index);
    }
}

// Takes the next index for sprite and its subtree in drawing order. Example with curIndex 0 and
// children A (z -1), B (0) and C (2): A gets 0, the sprite gets 1 just before B, B gets 2 and C
// gets 3. If every child is negative, the sprite takes the last index after the loop.
void GXSpriteBatchNode::updateAtlasIndex(GXSprite* sprite, unsigned int* curIndex)
{
    bool needsIndex = true;
    auto takeIndex = [&]() {
        const unsigned int oldIndex = sprite->getAtlasIndex();
        sprite->setAtlasIndex(*curIndex);
        sprite->setOrderOfArrival(0);
        // Slots below *curIndex already hold their final sprites, so the sprite found at *curIndex
        // has not been placed yet and moves to the old slot.
        if (oldIndex != *curIndex) {
            swap(oldIndex, *curIndex);
        }
        ++*curIndex;
        needsIndex = false;
    };

    GXArray* children = sprite->getChildren();
    if (!children || children->count() == 0) {
        takeIndex();
        return;
    }
    // A sprite is drawn after its children of negative z and before the others.
    if (static_cast<GXSprite*>(children->objectAtIndex(0))->getZOrder() >= 0) {
        takeIndex();
    }
    GXObject* object = nullptr;
    GXARRAY_FOREACH(children, object)
    {
        auto* child = static_cast<GXSprite*>(object);
        if (needsIndex && child->getZOrder() >= 0) {
            takeIndex();
        }
        updateAtlasIndex(child, curIndex);
    }
    if (needsIndex) {
        takeIndex();
    }
}

void GXSpriteBatchNode::swap(unsigned int oldIndex, unsigned int newIndex)
{
    // Moves the sprite and quad at oldIndex to newIndex and the former occupant of newIndex to
    // oldIndex, renumbering only that former occupant. The caller has already set the moved
    // sprite's index. Example: swap(5, 2) gives slot 2's sprite index 5.
    GXObject** descendants = m_pobDescendants->begin();
    _gxV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->getQuads();

    GXObject* movedSprite = descendants[oldIndex];
    // Copied by value before slot oldIndex is overwritten on the next lines.
    const _gxV3F_C4B_T2F_Quad movedQuad = quads[oldIndex];

    static_cast<GXSprite*>(descendants[newIndex])->setAtlasIndex(oldIndex);
    descendants[oldIndex] = descendants[newIndex];
    quads[oldIndex] = quads[newIndex];

    descendants[newIndex] = movedSprite;
    quads[newIndex] = movedQuad;
}

void GXSpriteBatchNode::reorderBatch(bool reorder)
{
    // sortAllChildren does nothing while this flag is false.
    m_bReorderChildDirty = reorder;
}

void GXSpriteBatchNode::draw()
{
    if (m_pobTextureAtlas->getTotalQuads() == 0) {
        return;
    }
    gxGLEnableServerState(m_eGLServerState);
    GXAssert(getShaderProgram() != nullptr, "No shader program set for this node");
    getShaderProgram()->use();
    getShaderProgram()->setUniformsForBuiltins();

    // Every sprite is visited every frame, and past a few thousand of them
    // they no longer stay in the cache from one frame to the next: the walk
    // asks for a sprite's memory a few sprites before it gets there.
    GXObject* const* children = m_pChildren ? m_pChildren->begin() : nullptr;
    // Only direct children are visited. The loop also stops at the first null entry.
    const unsigned int count = m_pChildren ? m_pChildren->count() : 0;
    for (unsigned int i = 0; i < count && children[i] != nullptr; ++i) {
        // With 10 children, child 4 is prefetched at i = 0. From i = 6 onward nothing is
        // prefetched, because 6 + 4 is not below 10.
        if (i + kPrefetchAhead < count) {
            const auto* ahead = reinterpret_cast<const char*>(children[i + kPrefetchAhead]);
            for (size_t offset = 0; offset < sizeof(GXSprite); offset += kCacheLineBytes) {
                __builtin_prefetch(ahead + offset);
            }
        }
        static_cast<GXSprite*>(children[i])->updateTransform();
    }
    gxGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pobTextureAtlas->drawQuads();
}

void GXSpriteBatchNode::drawSubtree()
{
    drawSubtreeFrame(true);
}

void GXSpriteBatchNode::drawSubtreeContent()
{
    // Sorting first puts atlas indices in drawing order before the sprites write their quads and
    // the atlas draws.
    sortAllChildren();
    draw();
}

void GXSpriteBatchNode::increaseAtlasCapacity()
{
    const unsigned int capacity = m_pobTextureAtlas->getCapacity();
    // This grows the capacity by at least one for any value: 0 becomes 1, 2 becomes 4, 29 becomes
    // 40.
    const unsigned int newCapacity = (capacity + 1) * 4 / 3;
    gxLogDetail("gx: GXSpriteBatchNode: resizing TextureAtlas capacity from [%lu] to [%lu].",
                static_cast<unsigned long>(capacity), static_cast<unsigned long>(newCapacity));
    if (!m_pobTextureAtlas->resizeCapacity(newCapacity)) {
        gxLog("%s : %s", "increaseAtlasCapacity", "gx: WARNING: Not enough memory to resize the atlas");
        GXAssert(false, "Not enough memory to resize the atlas");
    }
}

void GXSpriteBatchNode::appendChild(GXSprite* sprite)
{
    m_bReorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    // The atlas is grown before the insert, so a full atlas never receives a quad.
    if (m_pobTextureAtlas->getTotalQuads() == m_pobTextureAtlas->getCapacity()) {
        increaseAtlasCapacity();
    }
    m_pobDescendants->addObject(sprite);
    // The sprite goes to the end of the parallel arrays: with three descendants, it gets index 3.
    const unsigned int index = m_pobDescendants->count() - 1;
    sprite->setAtlasIndex(index);
    const _gxV3F_C4B_T2F_Quad quad = sprite->getQuad();
    // The sprite is dirty, so its next updateTransform rewrites this slot in the batch node's
    // space.
    m_pobTextureAtlas->insertQuad(&quad, index);

    // A sprite that gathered other nodes while it drew itself cannot bring
    // them into the batch: only sprites have a quad.
    GXObject* object = nullptr;
    // Children follow their parent in the arrays regardless of z. The reorder flag set above
    // corrects the order at the next sort.
    GXARRAY_FOREACH(sprite->getChildren(), object)
    {
        auto* child = dynamic_cast<GXSprite*>(object);
        GXAssert(child != nullptr, "GXSprite only supports GXSprites as children when using GXSpriteBatchNode");
        appendChild(child);
    }
}

void GXSpriteBatchNode::removeSpriteFromAtlas(GXSprite* sprite)
{
    m_pobTextureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    sprite->setBatchNode(nullptr);

    const unsigned int position = m_pobDescendants->indexOfObject(sprite);
    if (position != GX_INVALID_INDEX) {
        m_pobDescendants->removeObjectAtIndex(position);
        // Each later descendant moves down one slot, matching the shift of the atlas, so the two
        // lists stay parallel.
        for (unsigned int i = position; i < m_pobDescendants->count(); ++i) {
            auto* later = static_cast<GXSprite*>(m_pobDescendants->objectAtIndex(i));
            later->setAtlasIndex(later->getAtlasIndex() - 1);
        }
    }

    GXObject* object = nullptr;
    GXARRAY_FOREACH(sprite->getChildren(), object)
    {
        // Children are removed after their parent's entry is gone, so each child's index has
        // already been shifted.
        removeSpriteFromAtlas(static_cast<GXSprite*>(object));
    }
}

void GXSpriteBatchNode::insertQuadFromSprite(GXSprite* sprite, unsigned int index)
{
    GXAssert(sprite != nullptr, "Argument must be non-NULL");
    // The atlas grows until the index fits and there is a free quad; each growth adds at least one
    // slot.
    while (index >= m_pobTextureAtlas->getCapacity() ||
           m_pobTextureAtlas->getCapacity() == m_pobTextureAtlas->getTotalQuads()) {
        increaseAtlasCapacity();
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    const _gxV3F_C4B_T2F_Quad quad = sprite->getQuad();
    m_pobTextureAtlas->insertQuad(&quad, index);
    // The quad is written again, now transformed into the batch node's space.
    sprite->setDirty(true);
    sprite->updateTransform();
}

GXTexture2D* GXSpriteBatchNode::getTexture()
{
    return m_pobTextureAtlas->getTexture();
}

// A missing or straight-alpha texture switches to straight-alpha blending. A premultiplied texture
// leaves the current blend function as it is.
void GXSpriteBatchNode::setTexture(GXTexture2D* texture)
{
    m_pobTextureAtlas->setTexture(texture);
    if (!texture || !texture->hasPremultipliedAlpha()) {
        m_blendFunc = kStraightAlphaBlend;
    }
}

void GXSpriteBatchNode::setBlendFunc(const _gxBlendFunc& blendFunc)
{
    m_blendFunc = blendFunc;
}

_gxBlendFunc GXSpriteBatchNode::getBlendFunc()
{
    return m_blendFunc;
}

}  // namespace gx
