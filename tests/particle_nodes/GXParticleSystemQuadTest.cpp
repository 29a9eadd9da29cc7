/*
 * Checks what GXParticleSystemQuad writes into its quads and how it finds its texture. Colour
 * bytes, texture coordinates and rotated corners are read straight from getQuads after addParticle
 * and updateWithNoTime. Other tests rewrite lists in temporary folders to see where textures and
 * embedded images are looked up. The rest check the log line for each broken list, the index type
 * as the total grows, the arrays kept on resizing, and how quads pass to and from a batch node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particle_nodes/GXParticleBatchNode.h"
#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureAtlas.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"
#include "tests/particle_nodes/ParticleTestSupport.h"

namespace gx::test {
namespace {

using ParticleSystemQuadTest = ParticleGLTest;

TEST_F(ParticleSystemQuadTest, OpacityModifiesTheColourBytes)
{
    // The start and end colours match, so the colour stays the same over the particle's life.
    GXParticleSystemQuad* system = stillSystem(4, 1);
    system->setStartColor({1, 0.5f, 0, 0.5f});
    system->setEndColor({1, 0.5f, 0, 0.5f});
    system->setOpacityModifyRGB(true);
    system->addParticle();
    system->updateWithNoTime();
    const _gxColor4B colour = system->getQuads()[0].tr.colors;
    // Opacity scales red and green by alpha before conversion to bytes. 1 x 0.5 x 255 = 127.5
    // gives 127, 0.5 x 0.5 x 255 = 63.75 gives 63, and alpha 0.5 x 255 gives 127.
    EXPECT_EQ((std::vector<int>{colour.r, colour.g, colour.b, colour.a}), (std::vector<int>{127, 63, 0, 127}));
}

TEST_F(ParticleSystemQuadTest, ATextureRectangleSetsEveryQuadsCoordinatesWithVZeroAtTheTop)
{
    std::vector<unsigned char> pixels(64 * 64 * 4, 255);
    auto* texture = new GXTexture2D();
    texture->initWithData(pixels.data(), kGXTexture2DPixelFormat_RGBA8888, 64, 64, GXSize(64, 64));
    texture->autorelease();
    GXParticleSystemQuad* system = stillSystem(3, 1);
    // A 16 x 16 rectangle at x 16 in a 64-wide texture spans u from 16/64 = 0.25 to 32/64 = 0.5.
    // It spans v from 0 at its top to 16/64 = 0.25 at its bottom.
    system->setTextureWithRect(texture, GXRect(16, 0, 16, 16));
    // No particle is added: every slot's quad gets the coordinates as soon as the texture is set.
    for (unsigned int i = 0; i < 3; ++i) {
        const _gxV3F_C4B_T2F_Quad& quad = system->getQuads()[i];
        EXPECT_FLOAT_EQ(quad.tl.texCoords.u, 0.25f);
        EXPECT_FLOAT_EQ(quad.tl.texCoords.v, 0.0f);
        EXPECT_FLOAT_EQ(quad.tr.texCoords.u, 0.5f);
        EXPECT_FLOAT_EQ(quad.bl.texCoords.v, 0.25f);
        EXPECT_FLOAT_EQ(quad.br.texCoords.u, 0.5f);
        EXPECT_FLOAT_EQ(quad.br.texCoords.v, 0.25f);
    }
}

// A rotation of exactly 0 takes the square as it is; 90 turns it clockwise,
// which for a square moves each corner to the next one clockwise.
TEST_F(ParticleSystemQuadTest, APositiveRotationTurnsTheSquareClockwise)
{
    GXParticleSystemQuad* system = stillSystem(1, 1);
    system->setStartSpin(90);
    system->setEndSpin(90);
    system->setPositionType(kGXPositionTypeGrouped);
    system->addParticle();
    system->updateWithNoTime();
    const _gxV3F_C4B_T2F_Quad& quad = system->getQuads()[0];
    // Size 4 about the origin: the bottom-left corner (-2, -2) goes to the top-left.
    EXPECT_NEAR(quad.bl.vertices.x, -2.0f, 1e-5f);
    EXPECT_NEAR(quad.bl.vertices.y, 2.0f, 1e-5f);
    // The top-right corner (2, 2) likewise moves to the bottom-right, (2, -2).
    EXPECT_NEAR(quad.tr.vertices.x, 2.0f, 1e-5f);
    EXPECT_NEAR(quad.tr.vertices.y, -2.0f, 1e-5f);
}

// A list path, the texture name written into that list, and where the PNG is placed, which is also
// the cache key expected.
struct TexturePathCase {
    const char* plist;
    const char* textureFileName;
    const char* loaded;
};

// The texture is always looked for beside the list.
TEST_F(ParticleSystemQuadTest, TheTextureIsLookedForBesideTheList)
{
    // Only the base name of textureFileName is kept and joined to the list's folder. So
    // img/fire.png in fx/fire.plist loads fx/fire.png, and fx/fire.png there also gives
    // fx/fire.png rather than fx/fx/fire.png.
    const std::vector<TexturePathCase> cases = {
        {"fx/fire.plist", "img/fire.png", "fx/fire.png"},
        {"fire.plist", "img/fire.png", "fire.png"},
        {"fx/fire.plist", "fire.png", "fx/fire.png"},
        {"fx/fire.plist", "fx/fire.png", "fx/fire.png"},
    };
    const std::string list = readFile(resourcePath("particles/fire.plist"));
    const std::string png = readFile(resourcePath("particles/fire.png"));
    GXFileUtils* files = GXFileUtils::sharedFileUtils();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    for (const TexturePathCase& c : cases) {
        SCOPED_TRACE(std::string(c.plist) + " naming " + c.textureFileName);
        GXTempDir dir;
        const std::string marker = "<string>fire.png</string>";
        std::string named = list;
        // The fire list's own texture entry is swapped for the case's name.
        named.replace(named.find(marker), marker.size(), std::string("<string>") + c.textureFileName + "</string>");
        dir.write(c.plist, named);
        dir.write(c.loaded, png);
        // Each case's folder is the only search path, and cached lookups from the previous case
        // are purged.
        files->setSearchPaths({dir.path()});
        files->purgeCachedEntries();
        GXParticleSystemQuad* system = GXParticleSystemQuad::create(c.plist);
        ASSERT_NE(system, nullptr);
        // The loaded texture must be the one cached under the path where the PNG was placed.
        EXPECT_EQ(system->getTexture(), GXTextureCache::sharedTextureCache()->textureForKey(c.loaded));
    }
    // The search paths are restored for the tests that follow.
    files->setSearchPaths(searchPaths);
}

TEST_F(ParticleSystemQuadTest, AnEmbeddedTextureLoads)
{
    GXParticleSystemQuad* system = GXParticleSystemQuad::create(list("swirl.plist").c_str());
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    // The embedded image is 16 pixels wide, and the list selects radius mode.
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 16u);
    EXPECT_EQ(system->getEmitterMode(), kGXParticleModeRadius);
}

// The swirl names a file that is not there and carries its image: the
// fallback is quiet. Without a name, opened bare or from a folder, the image
// is kept under a key of its own, never under the folder's name or none.
TEST_F(ParticleSystemQuadTest, AnEmbeddedImageNeedsNoFileName)
{
    {
        GXLogCapture log;
        ASSERT_NE(GXParticleSystemQuad::create(list("swirl.plist").c_str()), nullptr);
        EXPECT_FALSE(log.contains("Get data from file"));
    }
    const std::string named = readFile(list("swirl.plist"));
    const std::string marker = "<string>swirl.png</string>";
    ASSERT_NE(named.find(marker), std::string::npos);
    std::string unnamed = named;
    // The same list with an empty texture name, so only the embedded image can supply the texture.
    unnamed.replace(unnamed.find(marker), marker.size(), "<string></string>");
    GXFileUtils* files = GXFileUtils::sharedFileUtils();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    for (const char* name : {"swirl.plist", "fx/swirl.plist"}) {
        SCOPED_TRACE(name);
        GXTempDir dir;
        dir.write(name, unnamed);
        files->setSearchPaths({dir.path()});
        files->purgeCachedEntries();
        GXParticleSystemQuad* system = GXParticleSystemQuad::create(name);
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 16u);
        // fx/ is the key that the folder plus an empty name would give.
        EXPECT_NE(system->getTexture(), GXTextureCache::sharedTextureCache()->textureForKey("fx/"));
    }
    files->setSearchPaths(searchPaths);
}

struct BrokenList {
    const char* name;
    const char* log;
};

TEST_F(ParticleSystemQuadTest, EachBrokenListGivesNullAndSaysWhy)
{
    const std::vector<BrokenList> cases = {
        {"broken/missing.plist", "Particles: file not found"},
        {"broken/emitter-type.plist", "Invalid emitterType in config file"},
        {"broken/negative-count.plist", "maxParticles -5 is negative"},
        {"broken/no-texture.plist", "GXParticleSystem: error loading the texture"},
        {"broken/not-base64.plist", "GXParticleSystem: error decoding textureImageData"},
        {"broken/not-compressed.plist", "GXParticleSystem: error ungzipping textureImageData"},
        {"broken/not-an-image.plist", "GXParticleSystem: error init image with Data"},
    };
    // A fresh capture per case keeps one list's message from passing for another's.
    for (const BrokenList& c : cases) {
        GXLogCapture log;
        EXPECT_EQ(GXParticleSystemQuad::create(list(c.name).c_str()), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.log)) << c.name;
    }
}

// Past 16384 quads the indices must be 32-bit, or quads beyond would be drawn
// with other quads' vertices; the refusal without them is tested where the GL
// lacks them.
TEST_F(ParticleSystemQuadTest, MoreQuadsThan16BitIndicesReachTake32BitOnes)
{
    GXParticleSystemQuad* system = stillSystem(100, 1);
    // 100 quads fit 16-bit indices.
    EXPECT_EQ(system->getIndexType(), GLenum(GL_UNSIGNED_SHORT));
    system->setTotalParticles(20000);
    EXPECT_EQ(system->getTotalParticles(), 20000u);
    // setTotalParticles alone switches the index type, before any update or draw.
    EXPECT_EQ(system->getIndexType(), GLenum(GL_UNSIGNED_INT));
}

TEST_F(ParticleSystemQuadTest, GrowingKeepsTheTextureCoordinatesAndShrinkingKeepsTheArrays)
{
    GXParticleSystemQuad* system = stillSystem(2, 1);
    // The expected u values of 0.5 and 1 mean this rect is the right half of a texture 2 pixels
    // wide.
    system->setTextureWithRect(system->getTexture(), GXRect(1, 0, 1, 1));
    system->setTotalParticles(5);
    EXPECT_EQ(system->getTotalParticles(), 5u);
    // Quads 2 to 4, added by growing, carry the same coordinates as the first two.
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(system->getQuads()[i].br.texCoords.u, 1.0f) << "quad " << i;
        EXPECT_FLOAT_EQ(system->getQuads()[i].bl.texCoords.u, 0.5f) << "quad " << i;
    }
    const _gxV3F_C4B_T2F_Quad* quads = system->getQuads();
    system->setTotalParticles(3);
    EXPECT_EQ(system->getTotalParticles(), 3u);
    // Shrinking reuses the same quad array and leaves the system active.
    EXPECT_EQ(system->getQuads(), quads);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemQuadTest, ABatchedSystemWritesIntoTheBatchAndGetsItsOwnQuadsBackOnLeaving)
{
    // 4 particles with a life of 0.75 give a rate of 4 / 0.75, about 5.3 a second, so half a
    // second gives the 2 particles asserted below.
    GXParticleSystemQuad* system = stillSystem(4, 0.75f);
    system->setPositionType(kGXPositionTypeGrouped);
    system->setPosition(GXPoint(100, 50));
    GXParticleBatchNode* batch = GXParticleBatchNode::createWithTexture(system->getTexture(), 10);
    ASSERT_NE(batch, nullptr);
    // The atlas index is set first, so the quads are copied into slots 2 and 3 of the batch's
    // atlas.
    system->setAtlasIndex(2);
    system->setBatchNode(batch);
    // While batched, the system holds no quads of its own.
    EXPECT_EQ(system->getQuads(), nullptr);
    const _gxV3F_C4B_T2F_Quad* atlas = batch->getTextureAtlas()->getQuads();
    EXPECT_FLOAT_EQ(atlas[2].tr.texCoords.u, 1.0f) << "the quads were copied in at the atlas index";

    system->update(0.5f);
    ASSERT_EQ(system->getParticleCount(), 2u);
    // Size 4 about the node's position (100, 50): the first particle's bottom-left x is 98, and
    // the second particle's top-right y is 52.
    EXPECT_FLOAT_EQ(atlas[2].bl.vertices.x, 98.0f) << "batched particles are placed with the node's position";
    EXPECT_FLOAT_EQ(atlas[3].tr.vertices.y, 52.0f);
    system->stopSystem();
    system->update(0.5f);
    ASSERT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(atlas[2].bl.vertices.x, 0.0f) << "a retired particle's quad is collapsed";
    EXPECT_EQ(atlas[3].tr.vertices.y, 0.0f);

    // Leaving the batch gives the system its own quads back, with the batch's texture and its
    // texture coordinates filled in again.
    system->setBatchNode(nullptr);
    ASSERT_NE(system->getQuads(), nullptr);
    EXPECT_EQ(system->getTexture(), batch->getTexture());
    EXPECT_FLOAT_EQ(system->getQuads()[3].tr.texCoords.u, 1.0f);
}

}  // namespace
}  // namespace gx::test
