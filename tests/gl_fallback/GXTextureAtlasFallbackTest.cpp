/*
 * On the plain GL ES 2 context, a texture atlas uploads its quads with glBufferData and draws them
 * without mapping or vertex array objects. Afterwards no buffer is left bound, so a sprite drawing
 * from its own memory works. Capacities above kMaxQuadsWithShortIndices are refused both directly
 * and through a sprite batch node, and a refused resize leaves an existing atlas as it was.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/GXConfiguration.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLExtensions.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/textures/GXTextureAtlas.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/gl_fallback/FallbackTestSupport.h"
#include "tests/harness/GXGLCallCounter.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTestGL.h"
#include "tests/harness/GXTestTextures.h"
#include "tests/textures/AtlasTestSupport.h"

namespace gx::test {
namespace {

using AtlasFallbackTest = PlainGLES2Test;

TEST_F(AtlasFallbackTest, QuadsUploadAndDrawWithoutMappingOrVertexArrayObjects)
{
    GXTestFramebuffer framebuffer(8, 8);
    prepareAtlasDrawing(8, 8);
    GXTextureAtlas* atlas = GXTextureAtlas::create(gxTestWhiteTexture(), 2);
    // Two 4-by-8 quads split the 8-by-8 framebuffer into a red left half and a green right half,
    // as the pixel checks at (1, 4) and (6, 4) confirm.
    _gxV3F_C4B_T2F_Quad red = atlasQuad(0, 0, 4, 8, {255, 0, 0, 255});
    _gxV3F_C4B_T2F_Quad green = atlasQuad(4, 0, 4, 8, {0, 255, 0, 255});
    atlas->updateQuad(&red, 0);
    atlas->updateQuad(&green, 1);

    // The counter starts after the updates, so it sees only the two draws; a single BufferData
    // means the second draw reuses the data already uploaded.
    GXGLCallCounter calls;
    atlas->drawQuads();
    atlas->drawQuads();
    EXPECT_EQ(calls.count(GXGLCall::BufferData), 1u) << "one upload with the data, for both draws";
    // Finishing before the pixel reads makes sure every queued draw has reached the framebuffer.
    glFinish();
    EXPECT_TRUE(framebuffer.pixelNear(1, 4, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(framebuffer.pixelNear(6, 4, {0, 255, 0, 255}, 0));

    // A sprite drawing from its own memory right after: the atlas has let go
    // of its buffers, so the sprite's pointers are not read as buffer offsets.
    GXSprite* sprite = GXSprite::createWithTexture(gxTestWhiteTexture());
    // The blue sprite covers only the left 4 columns, so red turns blue while the green half must
    // stay green.
    sprite->setTextureRect(GXRect(0, 0, 4, 8));
    sprite->setColor({0, 0, 255});
    sprite->draw();
    glFinish();
    EXPECT_TRUE(framebuffer.pixelNear(1, 4, {0, 0, 255, 255}, 0));
    EXPECT_TRUE(framebuffer.pixelNear(6, 4, {0, 255, 0, 255}, 0));
}

TEST_F(AtlasFallbackTest, MoreQuadsThan16BitIndicesReachAreRefused)
{
    // One quad past the limit; the logged capacity of 16385 gives the limit as 16384.
    constexpr unsigned int kTooMany = GXTextureAtlas::kMaxQuadsWithShortIndices + 1;
    GXLogCapture log;
    EXPECT_EQ(GXTextureAtlas::create(gxTestWhiteTexture(), kTooMany), nullptr);
    EXPECT_TRUE(
        log.contains("gx: GXTextureAtlas: capacity 16385 needs 32-bit indices, which this GL lacks; at most "
                     "16384 quads"));
    // The batch node fails because it cannot get an atlas of that size, and it logs that instead.
    EXPECT_EQ(GXSpriteBatchNode::createWithTexture(gxTestWhiteTexture(), kTooMany), nullptr);
    EXPECT_TRUE(log.contains("gx: GXSpriteBatchNode: no atlas of 16385 quads"));

    GXTextureAtlas* atlas = GXTextureAtlas::create(gxTestWhiteTexture(), GXTextureAtlas::kMaxQuadsWithShortIndices);
    ASSERT_NE(atlas, nullptr) << "16384 quads still fit";
    _gxV3F_C4B_T2F_Quad quad = atlasQuad(0, 0, 8, 8, {255, 255, 0, 255});
    atlas->updateQuad(&quad, 0);
    // A resize past the limit returns false and must keep the capacity, the one quad already
    // stored and the 16-bit index type.
    EXPECT_FALSE(atlas->resizeCapacity(kTooMany));
    EXPECT_EQ(atlas->getCapacity(), GXTextureAtlas::kMaxQuadsWithShortIndices) << "a refused resize changes nothing";
    EXPECT_EQ(atlas->getTotalQuads(), 1u);
    EXPECT_EQ(atlas->getIndexType(), static_cast<GLenum>(GL_UNSIGNED_SHORT));
}

}  // namespace
}  // namespace gx::test
