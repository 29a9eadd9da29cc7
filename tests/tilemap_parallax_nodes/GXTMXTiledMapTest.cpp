/*
 * Builds tiled-map nodes from bundled TMX files on a live GL context and checks where each
 * orientation places its cells, how layers become tagged children, vertex Z, the null result and
 * log line of every broken map, and the pixels that tiles and their flips draw. The fixture clears
 * the GL state cache and gathers GPU info before each test. Afterwards it drains the autorelease
 * pool and purges the shared texture and shader caches, so no texture or shader loaded in one test
 * carries into the next. Layers are reached as children by tag, the tag being the layer's place
 * among the layers that got a node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GXConfiguration.h"
#include "engine/GXDirector.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/support/data_support/gxCArray.h"
#include "engine/textures/GXTextureAtlas.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/tilemap_parallax_nodes/GXTMXLayer.h"
#include "engine/tilemap_parallax_nodes/GXTMXTiledMap.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTestGL.h"

namespace gx::test {
namespace {

class TMXTiledMapTest : public GXGLTest {
protected:
    void SetUp() override
    {
        GXGLTest::SetUp();
        gxGLInvalidateStateCache();
        GXConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
    void TearDown() override
    {
        GXAutoreleasePoolManager::sharedManager()->popPool();
        GXTextureCache::purgeSharedTextureCache();
        GXShaderCache::purgeSharedShaderCache();
    }

    static GXTMXTiledMap* map(const std::string& name)
    {
        GXTMXTiledMap* tiledMap = GXTMXTiledMap::create(resourcePath("maps/" + name).c_str());
        EXPECT_NE(tiledMap, nullptr) << name;
        return tiledMap;
    }
    static GXTMXLayer* layer(GXTMXTiledMap* tiledMap, int tag)
    {
        return static_cast<GXTMXLayer*>(tiledMap->getChildByTag(tag));
    }
};

::testing::AssertionResult at(const GXPoint& actual, float x, float y)
{
    // Returning an AssertionResult lets a failing EXPECT_TRUE print the point actually found.
    if (actual.equals(GXPoint(x, y))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ")";
}

TEST_F(TMXTiledMapTest, EachOrientationPlacesItsCells)
{
    GXTMXLayer* ortho = layer(map("ortho_zlib.tmx"), 0);
    // Cells are 32 x 32 and row 0 is the top row of 8, so cell (0, 0) sits at y = 7 x 32 = 224 and
    // cell (9, 7) at (288, 0).
    EXPECT_TRUE(at(ortho->positionAt(GXPoint(0, 0)), 0, 224));
    EXPECT_TRUE(at(ortho->positionAt(GXPoint(9, 7)), 288, 0));
    EXPECT_EQ(ortho->getContentSize().width, 320.0f);
    EXPECT_EQ(ortho->getContentSize().height, 256.0f);
    EXPECT_EQ(ortho->getTextureAtlas()->getTotalQuads(), 80u) << "one quad a cell, one draw for the layer";

    GXTMXLayer* iso = layer(map("iso.tmx"), 0);
    EXPECT_TRUE(at(iso->positionAt(GXPoint(0, 0)), 96, 96));
    // Stepping both coordinates by 3 moves the isometric cell straight down by 96, while x stays
    // at 96.
    EXPECT_TRUE(at(iso->positionAt(GXPoint(3, 3)), 96, 0));

    GXTMXLayer* hex = layer(map("hex.tmx"), 0);
    EXPECT_EQ(hex->positionAt(GXPoint(1, 0)).y, hex->positionAt(GXPoint(0, 0)).y - 16) << "odd columns sit lower";
    EXPECT_EQ(hex->positionAt(GXPoint(2, 0)).y, hex->positionAt(GXPoint(0, 0)).y);
}

TEST_F(TMXTiledMapTest, AnInvisibleLayerGetsNoNodeAndTheNextTakesItsOrder)
{
    GXTMXTiledMap* tiledMap = map("layers.tmx");
    // The map's invisible layer gets no child node, leaving two.
    ASSERT_EQ(tiledMap->getChildrenCount(), 2u);
    EXPECT_EQ(layer(tiledMap, 0)->getLayerName(), "back");
    EXPECT_EQ(layer(tiledMap, 1)->getLayerName(), "front");
    EXPECT_EQ(layer(tiledMap, 1)->getZOrder(), 1);
    EXPECT_EQ(layer(tiledMap, 1)->getTextureAtlas()->getTotalQuads(), 1u);
    EXPECT_EQ(layer(tiledMap, 1)->getAtlasIndexArray()->num, 1u);
    // Each atlas index entry holds its cell index in the pointer value itself, so it is read back
    // as an integer: the single quad belongs to cell 3.
    EXPECT_EQ(reinterpret_cast<intptr_t>(layer(tiledMap, 1)->getAtlasIndexArray()->items[0]), 3)
        << "the quad records its cell";
}

TEST_F(TMXTiledMapTest, VertexZComesFromTheLayerProperty)
{
    GXTMXTiledMap* tiledMap = map("vertexz.tmx");
    GXTMXLayer* fixed = layer(tiledMap, 0);
    GXTMXLayer* automatic = layer(tiledMap, 1);
    EXPECT_EQ(fixed->getVertexZValue(), -5);
    // Quad 17 lies in row 1 of the fixed layer; every row of that layer takes the same z, -5.
    EXPECT_EQ(fixed->getTextureAtlas()->getQuads()[17].tl.vertices.z, -5.0f);
    ASSERT_TRUE(automatic->usesAutomaticVertexZ());
    const _gxV3F_C4B_T2F_Quad* quads = automatic->getTextureAtlas()->getQuads();
    // Automatic z counts up from the top row: with 8 rows, row r gets r - 8, so quad 0 (row 0) is
    // -8 and quad 79 (row 7) is -1.
    EXPECT_EQ(quads[0].tl.vertices.z, -8.0f) << "row 0";
    EXPECT_EQ(quads[79].tl.vertices.z, -1.0f) << "row 7";
}

// A map under maps/broken and a fragment of the log line its load must write.
struct BrokenMap {
    const char* name;
    const char* log;
};

TEST_F(TMXTiledMapTest, EachBrokenMapGivesNullAndSaysWhy)
{
    const std::vector<BrokenMap> cases = {
        {"missing.tmx", "does not load"},
        {"csv.tmx", "Only base64 and/or gzip/zlib maps are supported"},
        {"compression.tmx", "TMX: unsupported compression method"},
        {"no-tileset.tmx", "has no tileset"},
        {"layer-size.tmx", "layer 'ground' of 0 x 1 tiles"},
        {"layer-overflow.tmx", "layer 'ground' of 2000000000 x 2000000000 tiles"},
        {"number-range.tmx", "width \"99999999999\" is out of range"},
        {"tile-size.tmx", "tileset 'tiles' has tiles of size 0"},
        {"two-tilesets.tmx", "Only 1 tileset per layer is supported"},
        {"data-first.tmx", "tile data outside any layer"},
        {"object-first.tmx", "an object outside any object group"},
        {"polygon-first.tmx", "a polygon outside any object"},
        {"tile-first.tmx", "a tile outside any tileset"},
        {"image-first.tmx", "an image outside any tileset"},
        {"self-tileset.tmx", "the tileset file names another tileset file, self.tsx"},
        {"hex-offset.tmx", "offset for hexagonal map not implemented yet"},
        {"hex-vertexz.tmx", "TMX Hexa zOrder not supported"},
    };
    for (const BrokenMap& c : cases) {
        GXLogCapture log;
        EXPECT_EQ(GXTMXTiledMap::create(resourcePath(std::string("maps/broken/") + c.name).c_str()), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.log)) << c.name;
    }
}

TEST_F(TMXTiledMapTest, TileDataOfTheWrongLengthLeavesAnEmptyLayerInItsPlace)
{
    GXLogCapture log;
    GXTMXTiledMap* tiledMap = map("broken/short-data.tmx");
    ASSERT_NE(tiledMap, nullptr);
    // The data holds 4 bytes where the layer's cells need 8; the layer node stays, with no atlas,
    // and drawing it must still run.
    EXPECT_TRUE(log.contains("gx: TiledMap: layer 'ground' has 4 bytes of tiles, not 8"));
    EXPECT_TRUE(log.contains("gx: Warning: TMX Layer 'ground' has no tiles"));
    ASSERT_NE(layer(tiledMap, 0), nullptr);
    EXPECT_EQ(layer(tiledMap, 0)->getTextureAtlas(), nullptr);
    tiledMap->drawSubtree();
}

// Cell i of the flipped map's row: tile 1 with its white dot in the top-left
// corner, then flipped sideways, flipped upside down, and turned a quarter
// clockwise; the dot shows each.
TEST_F(TMXTiledMapTest, AnOrthogonalMapShowsEachTileInItsCellWithItsFlips)
{
    GXTestFramebuffer framebuffer(320, 256);
    gxTestLoadPixelProjection(320, 256);
    GXTMXTiledMap* tiledMap = map("ortho_zlib.tmx");
    // The counter is reset so the check below sees only this frame's draws, one for the whole
    // layer.
    g_uDrawCalls = 0;
    framebuffer.drawFrames(1, [&] { tiledMap->drawSubtree(); });
    EXPECT_EQ(g_uDrawCalls, 1u);
    const GXTestPixel colours[8] = {{220, 40, 40, 255},  {40, 200, 60, 255},  {50, 90, 230, 255},  {240, 210, 40, 255},
                                    {200, 60, 200, 255}, {40, 200, 210, 255}, {240, 140, 30, 255}, {120, 70, 200, 255}};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Pixel rows count from the bottom, so map row y is sampled in pixel row (7 - y) x 32
            // + 12; the expected colours cycle along each diagonal by (x + y) % 8.
            EXPECT_TRUE(framebuffer.pixelNear(x * 32 + 16, (7 - y) * 32 + 12, colours[(x + y) % 8])) << x << ", " << y;
        }
    }

    GXTMXTiledMap* flipped = map("flipped.tmx");
    framebuffer.drawFrames(1, [&] { flipped->drawSubtree(); });
    // Each cell is 32 pixels wide with pixel y rising upward, so the dot at (2, 29) is the
    // top-left; flipped sideways it moves to x 29, upside down to y 2, and turned a quarter
    // clockwise to the top-right, leaving the sideways cell's top-left in tile 1's colour.
    const std::vector<PixelCase> dots = {
        {"as it is", 2, 29, kWhite},
        {"sideways", 32 + 29, 29, kWhite},
        {"upside down", 64 + 2, 2, kWhite},
        {"turned", 96 + 29, 29, kWhite},
        {"sideways, not there", 32 + 2, 29, colours[0]},
    };
    for (const PixelCase& dot : dots) {
        EXPECT_TRUE(framebuffer.pixelNear(dot.x, dot.y, dot.expected)) << dot.what;
    }
}

}  // namespace
}  // namespace gx::test
