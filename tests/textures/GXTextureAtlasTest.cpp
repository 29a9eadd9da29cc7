/*
 * Tests GXTextureAtlas: the index pattern it generates, the bookkeeping of quad slots on update,
 * insert and remove, and resizing. It also tests how often it uploads its buffer and draws, and
 * its switch to 32-bit indices once the capacity passes kMaxQuadsWithShortIndices. Every atlas
 * samples the white test texture. Tests identify quads through marked, which writes a mark into a
 * quad's bottom-left x. GXGLCallCounter counts the GL calls of each kind made while it lives, and
 * g_uDrawCalls counts draws across the engine.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLExtensions.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureAtlas.h"
#include "tests/harness/GXGLCallCounter.h"
#include "tests/harness/GXTestGL.h"
#include "tests/harness/GXTestTextures.h"
#include "tests/textures/AtlasTestSupport.h"
#include "tests/textures/TextureTestSupport.h"

namespace gx {
namespace {

using test::GXGLCall;
using test::GXGLCallCounter;
using test::GXTestPixel;

class TextureAtlasTest : public test::TextureGLTest {
protected:
    // Purges the shared shader cache so programs built by atlas draws do not carry over into the
    // next test.
    void TearDown() override
    {
        GXShaderCache::purgeSharedShaderCache();
        test::TextureGLTest::TearDown();
    }

    // Gives a 1 by 1 quad at (mark, mark) with a fixed colour; tests read bl.vertices.x to tell
    // which quad sits in a slot.
    static _gxV3F_C4B_T2F_Quad marked(float mark) { return test::atlasQuad(mark, mark, 1, 1, {1, 2, 3, 4}); }

    // Reads the atlas's raw index array as Index and widens each value; there are 6 indices for
    // every slot of capacity, not only for the quads in use.
    template <typename Index>
    static std::vector<unsigned int> indices(const GXTextureAtlas* atlas)
    {
        const auto* first = static_cast<const Index*>(atlas->getIndices());
        return std::vector<unsigned int>(first, first + atlas->getCapacity() * 6);
    }
};

// Quad q uses vertices 4q to 4q+3 and two triangles, (4q, 4q+1, 4q+2) and (4q+3, 4q+2, 4q+1). A
// capacity of 2 therefore gives 12 indices, stored as 16-bit values.
TEST_F(TextureAtlasTest, EveryQuadOfCapacityHasItsTwoTriangles)
{
    GXTextureAtlas* atlas = GXTextureAtlas::create(test::gxTestWhiteTexture(), 2);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getIndexType(), static_cast<GLenum>(GL_UNSIGNED_SHORT));
    EXPECT_EQ(indices<GLushort>(atlas), (std::vector<unsigned int>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5}));
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    EXPECT_EQ(atlas->getCapacity(), 2u);
}

// Updating slot 5 of an empty atlas raises the total to 6 (index plus one) and leaves slots 0 to 4
// zeroed.
TEST_F(TextureAtlasTest, QuadsMoveAsTheyAreInsertedAndRemoved)
{
    GXTextureAtlas* atlas = GXTextureAtlas::create(test::gxTestWhiteTexture(), 10);
    _gxV3F_C4B_T2F_Quad five = marked(5);
    atlas->updateQuad(&five, 5);
    EXPECT_EQ(atlas->getTotalQuads(), 6u);
    const _gxV3F_C4B_T2F_Quad zero = {};
    EXPECT_EQ(std::memcmp(&atlas->getQuads()[2], &zero, sizeof zero), 0) << "slots before stay zeroed";

    atlas->removeAllQuads();
    for (unsigned int i = 0; i < 3; ++i) {
        _gxV3F_C4B_T2F_Quad q = marked(static_cast<float>(i));
        atlas->updateQuad(&q, i);
    }
    _gxV3F_C4B_T2F_Quad inserted = marked(9);
    // Inserting at 0 moves the quads marked 0, 1 and 2 up one slot each.
    atlas->insertQuad(&inserted, 0);
    ASSERT_EQ(atlas->getTotalQuads(), 4u);
    const float afterInsert[] = {9, 0, 1, 2};
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(atlas->getQuads()[i].bl.vertices.x, afterInsert[i]) << "slot " << i;
    }

    // Removing slot 1 from [9, 0, 1, 2] leaves [9, 1, 2]; removing slot 2 from that leaves [9, 1].
    atlas->removeQuadAtIndex(1);
    atlas->removeQuadAtIndex(2);
    ASSERT_EQ(atlas->getTotalQuads(), 2u);
    EXPECT_EQ(atlas->getQuads()[0].bl.vertices.x, 9);
    EXPECT_EQ(atlas->getQuads()[1].bl.vertices.x, 1);
}

TEST_F(TextureAtlasTest, ResizingKeepsQuadsZeroesNewSlotsAndRewritesIndices)
{
    GXTextureAtlas* atlas = GXTextureAtlas::create(test::gxTestWhiteTexture(), 10);
    for (unsigned int i = 0; i < 8; ++i) {
        _gxV3F_C4B_T2F_Quad q = marked(static_cast<float>(i + 1));
        atlas->updateQuad(&q, i);
    }
    // Shrinking to 5 cuts the total from 8 to 5. Growing back to 20 keeps those 5 quads, zeroes
    // slots 5 to 19, and writes indices for all 20 slots.
    ASSERT_TRUE(atlas->resizeCapacity(5));
    EXPECT_EQ(atlas->getTotalQuads(), 5u);
    ASSERT_TRUE(atlas->resizeCapacity(20));
    EXPECT_EQ(atlas->getTotalQuads(), 5u);
    EXPECT_EQ(atlas->getCapacity(), 20u);
    EXPECT_EQ(atlas->getQuads()[4].bl.vertices.x, 5) << "kept through both resizes";
    const _gxV3F_C4B_T2F_Quad zero = {};
    for (unsigned int i = 5; i < 20; ++i) {
        EXPECT_EQ(std::memcmp(&atlas->getQuads()[i], &zero, sizeof zero), 0) << "slot " << i;
    }
    std::vector<unsigned int> all = indices<GLushort>(atlas);
    ASSERT_EQ(all.size(), 120u);
    // The last slot is 19, whose vertices start at 19 × 4 = 76, so its indices are 76, 77, 78, 79,
    // 78, 77.
    EXPECT_EQ(std::vector<unsigned int>(all.end() - 6, all.end()), (std::vector<unsigned int>{76, 77, 78, 79, 78, 77}));
    // Resizing to the current capacity still reports success.
    EXPECT_TRUE(atlas->resizeCapacity(20)) << "same capacity";
}

// Two quads fill the left half red and the right half green of an 8 by 8 framebuffer. The first
// draw uploads once and the second draw uploads nothing, yet both reach glDrawElements and both
// add to g_uDrawCalls.
TEST_F(TextureAtlasTest, OneUploadAndOneDrawCallAFrame)
{
    ASSERT_TRUE(gxGLHasMapBuffer()) << "Mesa maps buffers; the upload below goes through a mapping";
    test::GXTestFramebuffer framebuffer(8, 8);
    test::prepareAtlasDrawing(8, 8);
    GXTextureAtlas* atlas = GXTextureAtlas::create(test::gxTestWhiteTexture(), 4);
    _gxV3F_C4B_T2F_Quad red = test::atlasQuad(0, 0, 4, 8, {255, 0, 0, 255});
    _gxV3F_C4B_T2F_Quad green = test::atlasQuad(4, 0, 4, 8, {0, 255, 0, 255});
    atlas->updateQuad(&red, 0);
    atlas->updateQuad(&green, 1);

    GXGLCallCounter calls;
    const unsigned int drawsBefore = g_uDrawCalls;
    atlas->drawQuads();
    EXPECT_EQ(calls.count(GXGLCall::BufferData), 1u) << "one orphaning upload of an empty buffer, then the mapping";
    atlas->drawQuads();
    EXPECT_EQ(calls.count(GXGLCall::BufferData), 1u) << "unchanged quads are not uploaded again";
    EXPECT_EQ(calls.count(GXGLCall::DrawElements), 2u);
    EXPECT_EQ(g_uDrawCalls - drawsBefore, 2u);
    // glFinish makes sure the draws are done before pixels are read back.
    glFinish();
    EXPECT_TRUE(framebuffer.pixelNear(1, 4, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(framebuffer.pixelNear(6, 4, {0, 255, 0, 255}, 0));

    // Writing through getQuads marks the atlas dirty, so the next draw uploads.
    atlas->getQuads()[1].bl.colors = {0, 0, 255, 255};
    // The other three corners of quad 1 are recoloured too, so the whole right half turns blue.
    for (_gxV3F_C4B_T2F* v : {&atlas->getQuads()[1].br, &atlas->getQuads()[1].tl, &atlas->getQuads()[1].tr}) {
        v->colors = {0, 0, 255, 255};
    }
    atlas->drawQuads();
    glFinish();
    EXPECT_EQ(calls.count(GXGLCall::BufferData), 2u);
    EXPECT_TRUE(framebuffer.pixelNear(6, 4, {0, 0, 255, 255}, 0));

    // The counts are cleared so the next check sees only the calls made by drawNumberOfQuads.
    calls.reset();
    atlas->drawNumberOfQuads(0, 0);
    EXPECT_EQ(calls.total(), 0u) << "nothing to draw, no GL call";
}

// With kMaxQuadsWithShortIndices + 2 quads, the last quad's vertex numbers go past what the 16-bit
// index limit allows for. Without the 32-bit index extension, create with that capacity returns
// null and a resize to it fails. With the extension, the indices switch to GL_UNSIGNED_INT.
TEST_F(TextureAtlasTest, QuadsPast16384DrawWithWideIndicesOrAreRefused)
{
    constexpr unsigned int kCapacity = GXTextureAtlas::kMaxQuadsWithShortIndices + 2;
    if (!gxGLHasElementIndexUint()) {
        EXPECT_EQ(GXTextureAtlas::create(test::gxTestWhiteTexture(), kCapacity), nullptr);
        GXTextureAtlas* atlas = GXTextureAtlas::create(test::gxTestWhiteTexture(), 4);
        EXPECT_FALSE(atlas->resizeCapacity(kCapacity));
        EXPECT_EQ(atlas->getCapacity(), 4u) << "a refused resize changes nothing";
        return;
    }
    test::GXTestFramebuffer framebuffer(8, 8);
    test::prepareAtlasDrawing(8, 8);
    GXTextureAtlas* atlas = GXTextureAtlas::create(test::gxTestWhiteTexture(), 4);
    ASSERT_TRUE(atlas->resizeCapacity(kCapacity));
    EXPECT_EQ(atlas->getIndexType(), static_cast<GLenum>(GL_UNSIGNED_INT));
    // Each quad's index pattern ends with 4q+1, so the final index is (capacity − 1) × 4 + 1.
    EXPECT_EQ(indices<GLuint>(atlas).back(), (kCapacity - 1) * 4 + 1);

    // Every quad off screen but the last, whose vertices 16-bit indices could
    // not reach: it alone must cover the right half.
    _gxV3F_C4B_T2F_Quad offscreen = test::atlasQuad(-100, -100, 1, 1, {0, 0, 0, 255});
    for (unsigned int i = 0; i < kCapacity - 1; ++i) {
        atlas->updateQuad(&offscreen, i);
    }
    _gxV3F_C4B_T2F_Quad last = test::atlasQuad(4, 0, 4, 8, {255, 255, 0, 255});
    atlas->updateQuad(&last, kCapacity - 1);
    // The framebuffer is cleared first, so the left half must read transparent black: nothing was
    // drawn there, because the other quads sit at -100.
    framebuffer.clear();
    atlas->drawQuads();
    glFinish();
    EXPECT_TRUE(framebuffer.pixelNear(6, 4, {255, 255, 0, 255}, 0));
    EXPECT_TRUE(framebuffer.pixelNear(1, 4, {0, 0, 0, 0}, 0));
}

}  // namespace
}  // namespace gx
