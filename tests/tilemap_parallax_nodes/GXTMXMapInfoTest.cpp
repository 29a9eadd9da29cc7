/*
 * Checks how TMX files become map info: tile GIDs from each data encoding, object coordinates and
 * polygon points, properties attached to the element that owns them, external tilesets, and the
 * refusal of tile data or layers too large for their bounds. The fixture either loads a bundled
 * map by name or writes a copy of the zlib map, with one text swapped, into its own temporary
 * folder. Tests then read the returned info's layers, tilesets and dictionaries directly. TearDown
 * pops the autorelease pool, and the two memory tests also pop it after each iteration, so one
 * case's objects are gone before the next loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/tilemap_parallax_nodes/GXTMXObjectGroup.h"
#include "engine/tilemap_parallax_nodes/GXTMXXMLParser.h"
#include "tests/harness/GXCompressedFiles.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXPeakAllocation.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"

namespace gx::test {
namespace {

class TMXMapInfoTest : public ::testing::Test {
protected:
    // Frees the objects the loader autoreleased while the test ran.
    void TearDown() override { GXAutoreleasePoolManager::sharedManager()->popPool(); }

    static GXTMXMapInfo* load(const std::string& name)
    {
        return GXTMXMapInfo::formatWithTMXFile(resourcePath("maps/" + name).c_str());
    }
    // The bundle's zlib map with one text replaced, written to a folder of its own.
    GXTMXMapInfo* loadChanged(const std::string& from, const std::string& to)
    {
        std::string map = readFile(resourcePath("maps/ortho_zlib.tmx"));
        // Only the first occurrence is swapped; from must be in the file, since find gives npos
        // otherwise and replace throws std::out_of_range.
        map.replace(map.find(from), from.size(), to);
        return GXTMXMapInfo::formatWithTMXFile(m_dir.write("map.tmx", map).c_str());
    }
    static std::string text(GXDictionary* dictionary, const char* key)
    {
        // A missing key or a value that is not a string yields "(none)", so a failed comparison
        // still prints readable text.
        auto* value = dynamic_cast<GXString*>(dictionary->objectForKey(key));
        return value ? value->getCString() : "(none)";
    }

    GXTempDir m_dir;
};

TEST_F(TMXMapInfoTest, EveryEncodingGivesTheSameLittleEndianGIDs)
{
    for (const char* name : {"ortho_zlib.tmx", "ortho_gzip.tmx", "ortho_base64.tmx"}) {
        SCOPED_TRACE(name);
        GXTMXMapInfo* info = load(name);
        ASSERT_NE(info, nullptr);
        auto* layer = static_cast<GXTMXLayerInfo*>(info->getLayers()->objectAtIndex(0));
        ASSERT_NE(layer->m_pTiles, nullptr);
        EXPECT_EQ(layer->m_tLayerSize.width, 10.0f);
        EXPECT_EQ(layer->m_tLayerSize.height, 8.0f);
        // Tiles are stored row by row, 10 to a row, so index 10 is the first cell of row 1 and 79
        // the last of the 10 x 8 layer; every encoding must decode to the same GIDs.
        EXPECT_EQ(
            (std::vector<uint32_t>{layer->m_pTiles[0], layer->m_pTiles[1], layer->m_pTiles[10], layer->m_pTiles[79]}),
            (std::vector<uint32_t>{1, 2, 2, 1}));
    }
    GXTMXMapInfo* twoByOne = load("external.tmx");
    ASSERT_NE(twoByOne, nullptr);
    auto* layer = static_cast<GXTMXLayerInfo*>(twoByOne->getLayers()->objectAtIndex(0));
    // GIDs are numbered across the map, so with the tileset's firstgid at 10 its first two tiles
    // read 10 and 11.
    EXPECT_EQ((std::vector<uint32_t>{layer->m_pTiles[0], layer->m_pTiles[1]}), (std::vector<uint32_t>{10, 11}));
}

TEST_F(TMXMapInfoTest, AnotherVersionLoadsWithALogLineAndAnUnknownOrientationIsKept)
{
    GXLogCapture log;
    // The map tag's version and orientation change together; loading still succeeds, both are
    // logged, and the orientation reads back as orthogonal.
    GXTMXMapInfo* info =
        loadChanged("version=\"1.0\" orientation=\"orthogonal\"", "version=\"1.1\" orientation=\"staggered\"");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(log.contains("gx: TMXFormat: Unsupported TMX version: 1.1"));
    EXPECT_TRUE(log.contains("gx: TMXFomat: Unsupported orientation: 0"));
    EXPECT_EQ(info->getOrientation(), GXTMXOrientationOrtho);
}

TEST_F(TMXMapInfoTest, ObjectsArePlacedFromTheBottomAndPropertiesReachTheirOwners)
{
    GXTMXMapInfo* info = load("objects.tmx");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getObjectGroups()->count(), 2u);
    auto* plain = static_cast<GXTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(0));
    auto* lowered = static_cast<GXTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(1));
    auto* door = static_cast<GXDictionary*>(plain->getObjects()->objectAtIndex(0));
    // Object attributes are kept as strings, so coordinates compare as text.
    EXPECT_EQ(text(door, "x"), "64");
    EXPECT_EQ(text(door, "y"), "272");
    EXPECT_EQ(text(door, "name"), "door");
    EXPECT_EQ(text(door, "type"), "exit");
    EXPECT_EQ(text(door, "to"), "cave") << "an object's property";
    EXPECT_EQ(text(static_cast<GXDictionary*>(lowered->getObjects()->objectAtIndex(0)), "y"), "240");

    auto* pond = static_cast<GXDictionary*>(plain->getObjects()->objectAtIndex(1));
    // A polygon's points are an array of dictionaries, one per point, in file order, each with
    // string x and y.
    auto* points = dynamic_cast<GXArray*>(pond->objectForKey("points"));
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->count(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {{"0", "0"}, {"32", "0"}, {"32", "32"}};
    for (unsigned int i = 0; i < 3; ++i) {
        auto* point = static_cast<GXDictionary*>(points->objectAtIndex(i));
        EXPECT_EQ(text(point, "x"), expected[i].first);
        EXPECT_EQ(text(point, "y"), expected[i].second);
    }

    EXPECT_EQ(text(info->getProperties(), "music"), "calm");
    EXPECT_EQ(text(plain->getProperties(), "kind"), "spawns");
    // Tile properties are keyed by GID, the tileset's firstgid plus the tile's local id: 65 + 3 =
    // 68.
    auto* tile = dynamic_cast<GXDictionary*>(info->getTileProperties()->objectForKey(68));
    ASSERT_NE(tile, nullptr) << "tile 3 of the tileset starting at 65";
    EXPECT_EQ(text(tile, "solid"), "yes");
}

TEST_F(TMXMapInfoTest, APropertyWithoutAnOwnerIsLoggedAndDropped)
{
    GXLogCapture log;
    // The stray property lands right after the first layer closes, where no element may own it;
    // the layer keeps only its own properties.
    GXTMXMapInfo* info = loadChanged(" </layer>\n", " </layer>\n <property name=\"stray\" value=\"x\"/>\n");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(
        log.contains("TMX tile map: Parent element is unsupported. Cannot add property named 'stray' with "
                     "value 'x'"));
    auto* layer = static_cast<GXTMXLayerInfo*>(info->getLayers()->objectAtIndex(0));
    EXPECT_EQ(layer->getProperties()->objectForKey("stray"), nullptr);
    EXPECT_EQ(text(layer->getProperties(), "kind"), "grass");
}

TEST_F(TMXMapInfoTest, AnExternalTilesetTakesItsFirstGIDFromTheMap)
{
    GXTMXMapInfo* info = load("external.tmx");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets()->count(), 1u);
    auto* tileset = static_cast<GXTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(0));
    EXPECT_EQ(tileset->m_uFirstGid, 10u);
    // The tileset's image path comes back joined to the maps folder.
    EXPECT_EQ(tileset->m_sSourceImage, resourcePath("maps/tiles.png"));
}

}  // namespace
}  // namespace gx::test

namespace gx::test {
namespace {

// A layer's tiles take width x height x 4 bytes: data that inflates to more
// is refused as soon as it shows it, however much more it holds.
TEST_F(TMXMapInfoTest, TileDataInflatingPastItsLayerIsRefusedEarly)
{
    // Swaps the zlib layer's payload for deflated zeros of a chosen length and checks that the
    // loader stops once inflation passes the layer's size.
    const std::string map = readFile(resourcePath("maps/ortho_zlib.tmx"));
    const std::string open = "compression=\"zlib\">\n   ";
    // The payload starts after the data tag and the indentation that follows it, and ends before
    // the newline of the closing tag.
    const size_t start = map.find(open) + open.size();
    const size_t end = map.find("\n  </data>", start);
    // A 10 x 8 layer of 4-byte GIDs: 320 bytes, the size named in the log line.
    const size_t layerBytes = 10 * 8 * 4;
    // One byte over the layer (321) and 200 MiB: both must be refused, the second without ever
    // being inflated in full.
    for (size_t length : {layerBytes + 1, size_t(200) * 1024 * 1024}) {
        std::string changed = map;
        changed.replace(start, end - start, base64Of(deflatedZeros(length, 15)));
        const std::string path = m_dir.write("bomb.tmx", changed);
        GXLogCapture log;
        size_t peak = 0;
        {
            GXPeakAllocation measure;
            GXTMXMapInfo::formatWithTMXFile(path.c_str());
            peak = measure.peakBytes();
        }
        // A peak under 100 MiB shows the 200 MiB stream was never inflated whole.
        EXPECT_LT(peak, size_t(100) * 1024 * 1024) << length;
        EXPECT_TRUE(
            log.contains("gx: ZipUtils: the tile data of layer 'ground' inflates to more than 320 bytes: "
                         "refused"))
            << length;
        GXAutoreleasePoolManager::sharedManager()->popPool();
    }
}

// The tiles of all layers together are bounded, not each layer's alone:
// sixteen layers, each of a size one layer may have, refuse the map at the
// layer that passes the bound, before its data is read.
TEST_F(TMXMapInfoTest, LayersPastTheMapsTileBoundAreRefusedWithinBudget)
{
    // layers and side shape the generated map; refusedLayer names the layer the log must blame, or
    // is null when the map must load.
    struct Case {
        int layers;
        int side;
        const char* refusedLayer;
    };
    // The bound is 4194304 = 2048 x 2048 tiles. One 8192 x 8192 layer (67108864 tiles) passes it
    // alone, so layer 0 is blamed; 1024 x 1024 layers take 1048576 each, so four reach exactly the
    // bound and load, while a fifth, layer 4, would make 5242880.
    const std::vector<Case> cases = {
        {16, 8192, "0"},
        {16, 1024, "4"},
        {4, 1024, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layers) + " layers of " + std::to_string(c.side));
        const std::string side = std::to_string(c.side);
        // Each layer's payload inflates to exactly side x side x 4 bytes; for 8192 that is 256
        // MiB, which the 150 MiB peak shows is never inflated.
        const std::string data = base64Of(deflatedZeros(size_t(c.side) * c.side * 4, 15));
        std::string map =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" "
            "width=\"" +
            side + "\" height=\"" + side +
            "\" tilewidth=\"32\" tileheight=\"32\">\n"
            " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"32\" tileheight=\"32\">\n"
            "  <image source=\"tiles.png\" width=\"128\" height=\"64\"/>\n </tileset>\n";
        // Layers are named by their index, which is how the log line names the refused one.
        for (int i = 0; i < c.layers; ++i) {
            map += " <layer name=\"" + std::to_string(i) + "\" width=\"" + side + "\" height=\"" + side +
                   "\">\n  <data encoding=\"base64\" compression=\"zlib\">" + data + "</data>\n </layer>\n";
        }
        map += "</map>\n";
        const std::string path = m_dir.write("layers.tmx", map);
        GXLogCapture log;
        GXTMXMapInfo* info = nullptr;
        size_t peak = 0;
        {
            GXPeakAllocation measure;
            info = GXTMXMapInfo::formatWithTMXFile(path.c_str());
            peak = measure.peakBytes();
        }
        EXPECT_LT(peak, size_t(150) * 1024 * 1024);
        if (c.refusedLayer) {
            EXPECT_EQ(info, nullptr);
            EXPECT_TRUE(log.contains(std::string("gx: TMXFormat: layer '") + c.refusedLayer + "' of " + side + " x " +
                                     side + " tiles takes the map's layers past 4194304 tiles"));
        } else {
            ASSERT_NE(info, nullptr);
            ASSERT_EQ(info->getLayers()->count(), size_t(c.layers));
            auto* last = static_cast<GXTMXLayerInfo*>(info->getLayers()->lastObject());
            // The last of the four loaded layers holds every cell: 1024 x 1024 tiles.
            EXPECT_EQ(last->tileCount(), size_t(c.side) * c.side);
        }
        GXAutoreleasePoolManager::sharedManager()->popPool();
    }
}

}  // namespace
}  // namespace gx::test
