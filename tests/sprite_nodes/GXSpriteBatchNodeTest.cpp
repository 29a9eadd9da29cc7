/*
 * Checks GXSpriteBatchNode through BatchProbe, which exposes its descendants list and reorder
 * flag: how atlas indices follow z order once a draw sorts them, how the atlas grows, how removal
 * and hiding change quads, how batched sprites are marked dirty, how raw quads are inserted, how
 * the blend function is chosen and which calls fail or abort. The fixture loads the crowd sheet
 * and keeps its texture, so every batch and sprite share one texture. drawFrame draws one frame of
 * a batch node, which is when pending reorders are applied, and atlasFollowsDescendants checks
 * after each step that atlas slots match the descendants list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GXDirector.h"
#include "engine/foundation/GXString.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/sprite_nodes/BatchTestSupport.h"
#include "tests/sprite_nodes/SpriteTestSupport.h"

namespace gx::test {
namespace {

class SpriteBatchNodeTest : public SpriteGLTest {
protected:
    void SetUp() override
    {
        SpriteGLTest::SetUp();
        loadCrowdSheet();
        // Every crowd frame shares this texture, which a batch node demands of its sprites.
        m_pTexture = crowdSprite(0)->getTexture();
    }

    // Capacity 0 is the default; the node then starts with an atlas of 29 quads.
    BatchProbe* batch(unsigned int capacity = 0) { return BatchProbe::create(m_pTexture, capacity); }

    // Sprites told apart by their frame, each at its own place.
    std::vector<GXSprite*> sprites(int count)
    {
        std::vector<GXSprite*> made;
        for (int i = 0; i < count; ++i) {
            GXSprite* sprite = crowdSprite(i % 8);
            // Each sprite has its own place, so no two quads are equal and the byte comparisons
            // can tell them apart.
            sprite->setPosition(GXPoint(10.0f * i, 5.0f * i));
            made.push_back(sprite);
        }
        return made;
    }

    // A frame of the batch node alone, as the scene walk would draw it.
    static void drawFrame(GXSpriteBatchNode* node)
    {
        GXTestFramebuffer framebuffer(32, 32);
        // Drawing is what sorts the children by z and rewrites the atlas, so tests draw before
        // checking the order.
        framebuffer.drawFrames(1, [node] { node->drawSubtree(); });
    }

    static std::vector<GXObject*> objects(GXArray* array)
    {
        // Copies the pointers so that orders can be compared with ==.
        return std::vector<GXObject*>(array->begin(), array->end());
    }

    GXTexture2D* m_pTexture = nullptr;
};

TEST_F(SpriteBatchNodeTest, NewChildrenAreAppendedThenSortedIntoDrawingOrder)
{
    BatchProbe* node = batch();
    std::vector<GXSprite*> s = sprites(3);
    node->addChild(s[0], 3);
    node->addChild(s[1], 1);
    node->addChild(s[2], 2);

    // Before a draw, sprites take indices in the order they were added, whatever their z.
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(s[i]->getAtlasIndex(), i);
        EXPECT_EQ(s[i]->getBatchNode(), node);
        EXPECT_EQ(s[i]->getTextureAtlas(), node->getTextureAtlas());
    }
    EXPECT_TRUE(atlasFollowsDescendants(node));

    // The draw sorts by z 1, 2, 3, giving s1, s2, s0 in both the children and the descendants
    // lists.
    drawFrame(node);
    EXPECT_EQ(objects(node->getChildren()), (std::vector<GXObject*>{s[1], s[2], s[0]}));
    EXPECT_EQ(objects(node->descendants()), (std::vector<GXObject*>{s[1], s[2], s[0]}));
    EXPECT_EQ(s[1]->getAtlasIndex(), 0u);
    EXPECT_EQ(s[2]->getAtlasIndex(), 1u);
    EXPECT_EQ(s[0]->getAtlasIndex(), 2u);
    EXPECT_TRUE(atlasFollowsDescendants(node));
    EXPECT_FALSE(node->isReorderDirty());

    // Reordering to the same z is no change at all.
    node->reorderChild(s[2], 2);
    EXPECT_FALSE(node->isReorderDirty());
    // A new z sets the flag; the next draw moves s2 with z 5 behind s0's z 3.
    node->reorderChild(s[2], 5);
    EXPECT_TRUE(node->isReorderDirty());
    drawFrame(node);
    EXPECT_EQ(objects(node->descendants()), (std::vector<GXObject*>{s[1], s[0], s[2]}));
    EXPECT_TRUE(atlasFollowsDescendants(node));
}

TEST_F(SpriteBatchNodeTest, ASpriteTakesItsIndexBetweenItsChildrenBehindAndInFront)
{
    // Building the tree before or after it joins the batch must give the same order.
    for (bool childrenFirst : {true, false}) {
        BatchProbe* node = batch();
        std::vector<GXSprite*> s = sprites(5);
        GXSprite* parent = s[0];
        GXSprite* behind = s[1];
        GXSprite* inFront = s[2];
        GXSprite* grandchild = s[3];
        GXSprite* sibling = s[4];
        if (childrenFirst) {
            parent->addChild(inFront, 1);
            parent->addChild(behind, -1);
            inFront->addChild(grandchild, -2);
            node->addChild(parent, 0);
        } else {
            node->addChild(parent, 0);
            parent->addChild(inFront, 1);
            parent->addChild(behind, -1);
            inFront->addChild(grandchild, -2);
        }
        node->addChild(sibling, -1);

        drawFrame(node);
        // The order walks the tree: sibling at z -1 first, then parent's child behind it, parent,
        // and inFront's subtree with its grandchild at z -2 before inFront itself.
        EXPECT_EQ(objects(node->descendants()), (std::vector<GXObject*>{sibling, behind, parent, grandchild, inFront}))
            << (childrenFirst ? "children added first" : "children added in the batch");
        EXPECT_TRUE(atlasFollowsDescendants(node));
    }
}

TEST_F(SpriteBatchNodeTest, TheAtlasGrowsByAThirdWhenFull)
{
    GXLogCapture log;
    BatchProbe* node = batch(0);
    // A capacity of 0 asked for gives an atlas of 29.
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 29u);
    std::vector<GXSprite*> s = sprites(41);
    // Each pair is sprites added and expected capacity: 29 fill the atlas, the 30th grows it to
    // 40, 40 fill it, the 41st grows it to 54. Both steps equal (old capacity + 1) × 4 / 3 rounded
    // down: 30 × 4 / 3 = 40, 41 × 4 / 3 = 54.
    const unsigned int expected[][2] = {{29, 29}, {30, 40}, {40, 40}, {41, 54}};
    unsigned int added = 0;
    for (const auto& [count, capacity] : expected) {
        for (; added < count; ++added) {
            node->addChild(s[added]);
        }
        EXPECT_EQ(node->getTextureAtlas()->getCapacity(), capacity) << count << " sprites";
    }
    // Each resize is logged with the old and the new capacity.
    EXPECT_TRUE(log.contains("gx: GXSpriteBatchNode: resizing TextureAtlas capacity from [29] to [40]."));
    EXPECT_TRUE(log.contains("gx: GXSpriteBatchNode: resizing TextureAtlas capacity from [40] to [54]."));
    EXPECT_TRUE(atlasFollowsDescendants(node));
}

TEST_F(SpriteBatchNodeTest, RemovingASpriteTakesItsSubtreeOutAndShiftsTheRest)
{
    BatchProbe* node = batch();
    std::vector<GXSprite*> s = sprites(6);
    node->addChild(s[0]);
    node->addChild(s[1], 1);
    s[1]->addChild(s[2]);
    s[1]->addChild(s[3], -1);
    node->addChild(s[4], 2);
    node->addChild(s[5], 3);
    drawFrame(node);
    // The sorted order is s0, then s1's subtree as s3 at z -1, s1, s2, then s4 and s5, which puts
    // s4 at 4 and s5 at 5.
    EXPECT_EQ(s[4]->getAtlasIndex(), 4u);
    EXPECT_EQ(s[5]->getAtlasIndex(), 5u);

    // Removing s1 takes its whole subtree, three quads, out, so s4 and s5 shift down by three to 1
    // and 2.
    node->removeChild(s[1], true);
    EXPECT_EQ(objects(node->descendants()), (std::vector<GXObject*>{s[0], s[4], s[5]}));
    EXPECT_EQ(s[4]->getAtlasIndex(), 1u);
    EXPECT_EQ(s[5]->getAtlasIndex(), 2u);
    EXPECT_TRUE(atlasFollowsDescendants(node));
    // A removed sprite has no batch node and the invalid atlas index.
    const unsigned int notInAnAtlas = GXSprite::kInvalidAtlasIndex;
    for (GXSprite* gone : {s[1], s[2], s[3]}) {
        EXPECT_EQ(gone->getBatchNode(), nullptr);
        EXPECT_EQ(gone->getAtlasIndex(), notInAnAtlas);
    }

    // A batched sprite removing its own child does the same.
    GXSprite* child = crowdSprite(7);
    // A child added to a batched sprite goes into the atlas at once, making four quads.
    s[4]->addChild(child);
    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 4u);
    s[4]->removeChild(child, true);
    EXPECT_EQ(objects(node->descendants()), (std::vector<GXObject*>{s[0], s[4], s[5]}));
    EXPECT_TRUE(atlasFollowsDescendants(node));

    // Nothing that is not its child leaves the batch through it.
    s[4]->removeChild(s[5], true);
    s[4]->removeChild(nullptr, true);
    EXPECT_EQ(objects(node->descendants()), (std::vector<GXObject*>{s[0], s[4], s[5]}));
    EXPECT_EQ(s[5]->getBatchNode(), node);
    EXPECT_TRUE(atlasFollowsDescendants(node));
}

TEST_F(SpriteBatchNodeTest, RemovingEverythingLeavesAnEmptyAtlasThatDrawsNothing)
{
    BatchProbe* node = batch();
    std::vector<GXSprite*> s = sprites(3);
    node->addChild(s[0]);
    node->addChild(s[1]);
    s[1]->addChild(s[2]);
    // Removal with cleanup also unlinks grandchildren from the batch, not just the direct
    // children.
    node->removeAllChildrenWithCleanup(true);

    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_EQ(node->descendants()->count(), 0u);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(s[2]->getBatchNode(), nullptr);
    const unsigned int before = g_uDrawCalls;
    // An empty atlas draws nothing, so the draw call count does not move.
    drawFrame(node);
    EXPECT_EQ(g_uDrawCalls, before);
}

TEST_F(SpriteBatchNodeTest, AnInvisibleSpriteKeepsItsSlotWithACollapsedQuad)
{
    BatchProbe* node = batch();
    std::vector<GXSprite*> s = sprites(3);
    node->addChild(s[0]);
    node->addChild(s[1]);
    s[1]->addChild(s[2]);
    drawFrame(node);

    // Hiding s1 hides its child too; both keep their slots, so three quads remain, but the draw
    // writes their corners as zero positions while s0 keeps its quad.
    s[1]->setVisible(false);
    drawFrame(node);
    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 3u);
    EXPECT_TRUE(atlasFollowsDescendants(node));
    const _gxV3F_C4B_T2F_Quad* quads = node->getTextureAtlas()->getQuads();
    for (unsigned int index : {s[1]->getAtlasIndex(), s[2]->getAtlasIndex()}) {
        for (const _gxV3F_C4B_T2F* corner : {&quads[index].bl, &quads[index].br, &quads[index].tl, &quads[index].tr}) {
            EXPECT_EQ(corner->vertices.x, 0.0f);
            EXPECT_EQ(corner->vertices.y, 0.0f);
        }
    }
    EXPECT_NE(quads[s[0]->getAtlasIndex()].tr.vertices.x, 0.0f);

    // Made visible again, the child's quad is written back with real positions on the next draw.
    s[1]->setVisible(true);
    drawFrame(node);
    EXPECT_NE(quads[s[2]->getAtlasIndex()].tr.vertices.x, 0.0f);
}

TEST_F(SpriteBatchNodeTest, ABatchedSpriteMarksItsSubtreeOnceAFrameAndWritesItsColourAtOnce)
{
    BatchProbe* node = batch();
    std::vector<GXSprite*> s = sprites(2);
    GXSprite* parent = s[0];
    GXSprite* child = s[1];
    node->addChild(parent);
    parent->addChild(child);
    drawFrame(node);
    ASSERT_FALSE(parent->isDirty());
    ASSERT_FALSE(child->isDirty());

    // Moving a batched sprite marks its whole subtree dirty.
    parent->setPosition(GXPoint(20, 20));
    EXPECT_TRUE(parent->isDirty());
    EXPECT_TRUE(child->isDirty());
    // Until the next draw the subtree counts as marked: it is not walked again.
    child->setDirty(false);
    parent->setRotation(90);
    EXPECT_FALSE(child->isDirty());
    drawFrame(node);
    parent->setScale(2);
    EXPECT_TRUE(child->isDirty());

    // A colour goes straight into the sprite's atlas slot.
    drawFrame(node);
    // A colour is written straight into the sprite's quad without marking it dirty.
    child->setColor({0, 255, 0});
    const _gxV3F_C4B_T2F_Quad& quad = node->getTextureAtlas()->getQuads()[child->getAtlasIndex()];
    EXPECT_EQ(quad.tl.colors.r, 0);
    EXPECT_EQ(quad.tl.colors.g, 255);
    EXPECT_FALSE(child->isDirty());

    // Only sprites can join a batched sprite; a sprite drawing itself takes any node.
    EXPECT_DEATH(parent->addChild(GXNode::create(), 0, 0),
                 "GXSprite only supports GXSprites as children when using GXSpriteBatchNode");
    // Without a batch node the same call does not abort.
    crowdSprite(2)->addChild(GXNode::create(), 0, 0);
}

TEST_F(SpriteBatchNodeTest, InsertedQuadsGrowTheAtlasWithoutMakingDescendants)
{
    // Capacity 2, so the third insert finds the atlas full.
    BatchProbe* node = batch(2);
    std::vector<GXSprite*> s = sprites(3);
    // Inserting writes only the quad and the sprite's batch node and index; the sprite joins
    // neither the children nor the descendants.
    node->insertQuadFromSprite(s[0], 0);
    node->insertQuadFromSprite(s[1], 1);
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 2u);
    // Full: room is made before the quad goes in.
    node->insertQuadFromSprite(s[2], 1);
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 4u);
    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 3u);
    EXPECT_EQ(node->descendants()->count(), 0u);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(s[2]->getBatchNode(), node);
    EXPECT_EQ(s[2]->getAtlasIndex(), 1u);
    // The quad at the index is the sprite's, already in the batch node's space.
    const _gxV3F_C4B_T2F_Quad* quads = node->getTextureAtlas()->getQuads();
    EXPECT_EQ(std::memcmp(&quads[1], &s[2]->getQuad(), sizeof(quads[1])), 0);
    // The quad's bottom left x is the sprite's position minus 16, so its corners are in the batch
    // node's coordinates.
    EXPECT_FLOAT_EQ(quads[1].bl.vertices.x, s[2]->getPositionX() - 16);
    EXPECT_EQ(std::memcmp(&quads[2], &s[1]->getQuad(), sizeof(quads[2])), 0);
}

TEST_F(SpriteBatchNodeTest, AnInsertPastTheCapacityGrowsTheAtlasUntilTheIndexFits)
{
    BatchProbe* node = batch(0);
    GXSprite* sprite = crowdSprite(3);
    // Index 45 is past capacity 29, so the atlas grows 29 to 40 to 54, the first size where 45
    // fits.
    node->insertQuadFromSprite(sprite, 45);
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 54u);
    EXPECT_EQ(sprite->getAtlasIndex(), 45u);
    const _gxV3F_C4B_T2F_Quad* quads = node->getTextureAtlas()->getQuads();
    EXPECT_EQ(std::memcmp(&quads[45], &sprite->getQuad(), sizeof(quads[45])), 0);
}

TEST_F(SpriteBatchNodeTest, BlendFunctionFollowsTheTexturesAlphaConvention)
{
    // A jpg texture without premultiplied alpha, against the crowd texture asserted below to be
    // premultiplied.
    GXTexture2D* straight =
        GXTextureCache::sharedTextureCache()->addImage(resourcePath("images/quadrants.jpg").c_str());
    ASSERT_NE(straight, nullptr);
    ASSERT_TRUE(m_pTexture->hasPremultipliedAlpha());

    struct Blend {
        GLenum src, dst;
    };
    auto blendOf = [](GXSpriteBatchNode* node) { return Blend{node->getBlendFunc().src, node->getBlendFunc().dst}; };
    GXSpriteBatchNode* premultiplied = batch();
    // A premultiplied texture gives GL_ONE as source; a straight one gives GL_SRC_ALPHA and
    // GL_ONE_MINUS_SRC_ALPHA.
    EXPECT_EQ(blendOf(premultiplied).src, GLenum(GL_ONE));
    GXSpriteBatchNode* node = GXSpriteBatchNode::createWithTexture(straight);
    EXPECT_EQ(blendOf(node).src, GLenum(GL_SRC_ALPHA));
    EXPECT_EQ(blendOf(node).dst, GLenum(GL_ONE_MINUS_SRC_ALPHA));
    // A premultiplied texture later keeps the blend function as it was.
    node->setTexture(m_pTexture);
    EXPECT_EQ(node->getTexture(), m_pTexture);
    EXPECT_EQ(blendOf(node).src, GLenum(GL_SRC_ALPHA));
    premultiplied->setTexture(straight);
    EXPECT_EQ(blendOf(premultiplied).src, GLenum(GL_SRC_ALPHA));
}

TEST_F(SpriteBatchNodeTest, AnImageThatDoesNotLoadMakesNoBatchNode)
{
    GXLogCapture log;
    // An image that does not load, or a null texture, gives nullptr and a log line instead of a
    // node.
    EXPECT_EQ(GXSpriteBatchNode::create(resourcePath("images/missing.png").c_str(), 9), nullptr);
    EXPECT_TRUE(log.contains("cannot load the image"));
    EXPECT_EQ(GXSpriteBatchNode::createWithTexture(nullptr), nullptr);
    EXPECT_TRUE(log.contains("gx: GXSpriteBatchNode: no texture to batch"));

    // The sheet loaded by its path resolves to the very texture the crowd sprites use, and the
    // asked capacity is kept.
    GXSpriteBatchNode* node = GXSpriteBatchNode::create(resourcePath("CrowdSheet.png").c_str(), 9);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 9u);
    EXPECT_EQ(node->getTexture(), m_pTexture);
}

TEST_F(SpriteBatchNodeTest, CallerErrorsStopTheProgram)
{
    GXSpriteBatchNode* node = batch();
    GXTexture2D* other = GXTextureCache::sharedTextureCache()->addImage(resourcePath("images/quadrants.jpg").c_str());
    // Each caller error aborts with its own message: a null child, a child that is not a sprite, a
    // sprite with another texture, a sprite holding a plain node, and removing, reordering or
    // inserting what does not belong.
    EXPECT_DEATH(node->addChild(nullptr, 0, 0), "child should not be null");
    EXPECT_DEATH(node->addChild(GXNode::create(), 0, 0), "GXSpriteBatchNode only supports GXSprites as children");
    EXPECT_DEATH(node->addChild(GXSprite::createWithTexture(other), 0, 0), "GXSprite is not using the same texture id");
    GXSprite* withANode = crowdSprite(0);
    withANode->addChild(GXNode::create());
    EXPECT_DEATH(node->addChild(withANode, 0, 0), "GXSprite only supports GXSprites as children when using");
    EXPECT_DEATH(node->removeChild(crowdSprite(0), true), "sprite batch node should contain the child");
    EXPECT_DEATH(node->reorderChild(crowdSprite(0), 1), "Child doesn't belong to Sprite");
    EXPECT_DEATH(node->insertQuadFromSprite(nullptr, 0), "Argument must be non-NULL");
}

}  // namespace
}  // namespace gx::test
