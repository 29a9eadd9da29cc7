/*
 * Generates the tile-map fixtures: a 4 by 2 sheet of numbered coloured tiles and a set of TMX
 * maps. Each map is built by joining XML strings from small helpers. mapElement wraps content made
 * by tilesetElement, layerElement and propertiesElement. layerElement calls tileData, which packs
 * the GIDs as little-endian 32-bit words, optionally deflates them and then encodes them as
 * base64. Every value is inserted into the XML as given, so it must not contain quotes or angle
 * brackets. writeTileMaps writes the tile sheet first and then each map, all under "maps/".
 */
#include "samples/TileMaps.h"

#include "formats/Base64.h"
#include "formats/Bitmap.h"
#include "formats/CompressedWriter.h"
#include "formats/ImageWriter.h"

namespace resources {

namespace {

// Tile k's colour (GID k + 1); the tests read these back from the screen.
const uint8_t kTileColours[8][4] = {
    {220, 40, 40, 255},  {40, 200, 60, 255},  {50, 90, 230, 255},  {240, 210, 40, 255},
    {200, 60, 200, 255}, {40, 200, 210, 255}, {240, 140, 30, 255}, {120, 70, 200, 255},
};

// Eight 32 by 32 tiles, four a row: each in its colour with k + 1 white
// dots along its top edge from the left, so that its number and any flip show.
Bitmap tileImage()
{
    constexpr unsigned int kTile = 32;
    Bitmap image(kTile * 4, kTile * 2);
    const uint8_t white[4] = {255, 255, 255, 255};
    for (unsigned int k = 0; k < 8; ++k) {
        // Tiles fill the sheet row-major; for example, k = 5 gives left 32 and top 32, the second
        // tile of the second row.
        const unsigned int left = k % 4 * kTile;
        const unsigned int top = k / 4 * kTile;
        image.fillRect(left, top, kTile, kTile, kTileColours[k]);
        // Tile k gets k + 1 dots, each 2 by 2 and 3 pixels apart; tile 7's eighth dot ends at x
        // left + 25, still inside the tile.
        for (unsigned int dot = 0; dot <= k; ++dot) {
            image.fillRect(left + 2 + dot * 3, top + 2, 2, 2, white);
        }
    }
    return image;
}

std::vector<uint32_t> diagonalGids(int width, int height)
{
    std::vector<uint32_t> gids;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row-major, one GID per cell, so cells on the same diagonal share a tile; x 3, y 6
            // gives 1 + 9 % 8 = 2. The values stay within 1 to 8, the eight tiles of a tileset
            // with firstgid 1.
            gids.push_back(static_cast<uint32_t>(1 + (x + y) % 8));
        }
    }
    return gids;
}

}  // namespace

std::string tileData(const std::vector<uint32_t>& gids, const std::string& compression)
{
    std::vector<uint8_t> bytes;
    for (uint32_t gid : gids) {
        // Lowest byte first: GID 68 becomes 44 00 00 00 in hex, and any flag bits set at the top
        // land in the fourth byte.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(gid >> shift));
        }
    }
    if (!compression.empty()) {
        // Only the exact name "gzip" passes true; any other non-empty name, such as "zlib", passes
        // false and still appears verbatim in the attribute.
        bytes = deflateBytes(bytes, compression == "gzip");
    }
    // An empty name gives no compression attribute, which leaves plain base64 data.
    const std::string attributes = compression.empty() ? "" : " compression=\"" + compression + "\"";
    return "  <data encoding=\"base64\"" + attributes + ">\n   " + base64Encode(bytes) + "\n  </data>\n";
}

std::string mapElement(const std::string& orientation, int width, int height, int tileWidth, int tileHeight,
                       const std::string& content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" +
           std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) + "\">\n" + content + "</map>\n";
}

std::string tilesetElement(int firstGid, int tileWidth, int tileHeight, const std::string& content,
                           const std::string& image, int imageWidth, int imageHeight)
{
    // The default image "tiles.png" at 128 by 64 matches tileImage's 4 by 2 grid of 32-pixel
    // tiles, and the name attribute is always "tiles".
    return " <tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"tiles\" tilewidth=\"" +
           std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) + "\">\n  <image source=\"" +
           image + "\" width=\"" + std::to_string(imageWidth) + "\" height=\"" + std::to_string(imageHeight) +
           "\"/>\n" + content + " </tileset>\n";
}

std::string layerElement(const std::string& name, int width, int height, const std::vector<uint32_t>& gids,
                         const std::string& compression, const std::string& attributes, const std::string& inner)
{
    // The attributes string must begin with a space, as in " visible=\"0\"", because it is
    // appended directly after the height attribute's closing quote.
    return " <layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"" + attributes + ">\n" + inner + tileData(gids, compression) + " </layer>\n";
}

std::string propertiesElement(const std::string& name, const std::string& value)
{
    return "  <properties>\n   <property name=\"" + name + "\" value=\"" + value + "\"/>\n  </properties>\n";
}

void writeText(const Output& out, const std::string& name, const std::string& text)
{
    // Writes the string's bytes as they are, with no terminator added.
    out.writeBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

void writeTileMaps(const Output& out)
{
    writePNG(out, "maps/tiles.png", tileImage(), true);
    // 10 by 8 gives 80 GIDs, shared by the orthogonal maps that differ in encoding.
    const std::vector<uint32_t> gids = diagonalGids(10, 8);
    // The same orthogonal map in each encoding; the zlib one also carries
    // properties, objects and a polygon.
    writeText(out, "maps/ortho_zlib.tmx",
              mapElement("orthogonal", 10, 8, 32, 32,
                         tilesetElement(1, 32, 32) +
                             layerElement("ground", 10, 8, gids, "zlib", "", propertiesElement("kind", "grass"))));
    // Objects in a 10 by 10 map: the door at y 32 with height 16 reads 272
    // from the bottom, and 240 in the group one tile down. The second
    // tileset's tile 3 has a property: GID 68.
    const std::string door = "  <object name=\"door\" type=\"exit\" x=\"64\" y=\"32\" width=\"32\" height=\"16\">\n" +
                             propertiesElement("to", "cave") + "  </object>\n";
    // The first tileset's image holds eight tiles, GIDs 1 to 8, so the second tileset's firstgid
    // of 65 leaves the GIDs between them unused; the ground layer is 100 copies of GID 1, one for
    // each cell of the 10 by 10 map.
    writeText(
        out, "maps/objects.tmx",
        mapElement(
            "orthogonal", 10, 10, 32, 32,
            propertiesElement("music", "calm") + tilesetElement(1, 32, 32) +
                tilesetElement(65, 32, 32, "  <tile id=\"3\">\n" + propertiesElement("solid", "yes") + "  </tile>\n") +
                layerElement("ground", 10, 10, std::vector<uint32_t>(100, 1), "zlib") +
                " <objectgroup name=\"plain\">\n" + propertiesElement("kind", "spawns") + door +
                "  <object name=\"pond\" x=\"0\" y=\"0\">\n   <polygon points=\"0,0 32,0 32,32\"/>\n  </object>\n"
                " </objectgroup>\n <objectgroup name=\"lowered\" y=\"1\">\n" +
                door + " </objectgroup>\n"));
    // Has the same tiles as ortho_zlib, but the data is gzip and the layer has no properties.
    writeText(out, "maps/ortho_gzip.tmx",
              mapElement("orthogonal", 10, 8, 32, 32,
                         tilesetElement(1, 32, 32) + layerElement("ground", 10, 8, gids, "gzip")));
    // An empty compression name gives a data element of plain base64 with no compression
    // attribute.
    writeText(
        out, "maps/ortho_base64.tmx",
        mapElement("orthogonal", 10, 8, 32, 32, tilesetElement(1, 32, 32) + layerElement("ground", 10, 8, gids, "")));
    // A hidden layer between two shown ones: the second takes z order 1.
    writeText(out, "maps/layers.tmx",
              mapElement("orthogonal", 4, 2, 32, 32,
                         tilesetElement(1, 32, 32) + layerElement("back", 4, 2, diagonalGids(4, 2), "zlib") +
                             layerElement("hidden", 4, 2, diagonalGids(4, 2), "zlib", " visible=\"0\"") +
                             layerElement("front", 4, 2, {0, 0, 0, 5, 0, 0, 0, 0}, "zlib", " opacity=\"0.5\"")));
    writeText(out, "maps/iso.tmx",
              mapElement("isometric", 4, 4, 64, 32,
                         tilesetElement(1, 64, 32) + layerElement("ground", 4, 4, diagonalGids(4, 4), "zlib")));
    writeText(out, "maps/hex.tmx",
              mapElement("hexagonal", 4, 2, 32, 32,
                         tilesetElement(1, 32, 32) + layerElement("ground", 4, 2, diagonalGids(4, 2), "zlib")));
    // Tile 1 as it is, turned by each combination of flag bits, in one row.
    const uint32_t h = 0x80000000u;
    // With 1 | h, tileData writes the bytes 01 00 00 80.
    const uint32_t v = 0x40000000u;
    const uint32_t d = 0x20000000u;
    // There are five cells for five GIDs: tile 1 plain and then tile 1 with four different
    // combinations of the top three bits.
    writeText(out, "maps/flipped.tmx",
              mapElement("orthogonal", 5, 1, 32, 32,
                         tilesetElement(1, 32, 32) +
                             layerElement("flips", 5, 1, {1, 1 | h, 1 | v, 1 | d | h, 1 | d}, "zlib")));
    // The external tileset file is the same inline element after an XML declaration, so its own
    // firstgid attribute is 1.
    writeText(out, "maps/external.tsx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + tilesetElement(1, 32, 32));
    // The map gives firstgid 10, so the GIDs 10 and 11 are the external tileset's first two tiles.
    writeText(out, "maps/external.tmx",
              mapElement("orthogonal", 2, 1, 32, 32,
                         " <tileset firstgid=\"10\" source=\"external.tsx\"/>\n" +
                             layerElement("ground", 2, 1, {10, 11}, "zlib")));
    // Depth from a layer property.
    writeText(
        out, "maps/vertexz.tmx",
        mapElement("orthogonal", 10, 8, 32, 32,
                   tilesetElement(1, 32, 32) +
                       layerElement("fixed", 10, 8, gids, "zlib", "", propertiesElement("gx_vertexz", "-5")) +
                       layerElement("auto", 10, 8, gids, "zlib", "", propertiesElement("gx_vertexz", "automatic"))));
}

}  // namespace resources
