/*
 * Writes broken TMX maps under "maps/broken/" from the TileMaps helpers, each with one part wrong.
 * Faults include an unsupported encoding or compression, a zero width, sizes whose product or
 * value is too large, a missing or second tileset, elements out of place, a tileset that points at
 * itself and too little tile data. Most are 2 x 1 orthogonal maps of 32-pixel tiles. The two
 * hexagonal maps add a layer x offset or a "gx_vertexz" property of "automatic". self.tsx is
 * written last, for the self-tileset case.
 */
#include "TileMapFixtures.h"

#include <string>
#include <utility>
#include <vector>

#include "TileMaps.h"

namespace resources {

void writeTileMapFixtures(const Output& out)
{
    // Tileset with firstgid 1 and 32 x 32 tiles; "../tiles.png" is resolved from the maps/broken
    // directory.
    const std::string tileset = tilesetElement(1, 32, 32, "", "../tiles.png");
    // A valid 2 x 1 layer holding gids 1 and 2 in zlib data, plus the same data on its own for the
    // misplaced-element cases.
    const std::string layer = layerElement("ground", 2, 1, {1, 2}, "zlib");
    const std::string data = tileData({1, 2}, "zlib");
    // Each entry pairs a file name with the body placed inside an orthogonal 2 x 1 map element by
    // the loop below.
    const std::vector<std::pair<std::string, std::string>> maps = {
        {"csv.tmx",
         tileset +
             " <layer name=\"ground\" width=\"2\" height=\"1\">\n  <data encoding=\"csv\">1,2</data>\n </layer>\n"},
        {"compression.tmx", tileset + " <layer name=\"ground\" width=\"2\" height=\"1\">\n  <data encoding=\"base64\" "
                                      "compression=\"zstd\">AAAA</data>\n </layer>\n"},
        {"no-tileset.tmx", layer},
        {"layer-size.tmx", tileset + " <layer name=\"ground\" width=\"0\" height=\"1\">\n" + data + " </layer>\n"},
        {"layer-overflow.tmx",
         tileset + " <layer name=\"ground\" width=\"2000000000\" height=\"2000000000\">\n" + data + " </layer>\n"},
        {"tile-size.tmx", tilesetElement(1, 0, 32, "", "../tiles.png") + layer},
        {"number-range.tmx",
         tileset + " <layer name=\"ground\" width=\"99999999999\" height=\"1\">\n" + data + " </layer>\n"},
        {"two-tilesets.tmx",
         tileset + tilesetElement(9, 32, 32, "", "../tiles.png") + layerElement("ground", 2, 1, {1, 9}, "zlib")},
        {"data-first.tmx", tileset + data + layer},
        {"object-first.tmx", tileset + layer + " <object name=\"stray\" x=\"0\" y=\"0\"/>\n"},
        {"polygon-first.tmx",
         tileset + layer + " <objectgroup name=\"g\">\n  <polygon points=\"0,0 1,1\"/>\n </objectgroup>\n"},
        {"tile-first.tmx", " <tile id=\"1\"/>\n" + tileset + layer},
        {"image-first.tmx", " <image source=\"tiles.png\"/>\n" + tileset + layer},
        {"self-tileset.tmx", " <tileset firstgid=\"1\" source=\"self.tsx\"/>\n" + layer},
        {"short-data.tmx",
         tileset + " <layer name=\"ground\" width=\"2\" height=\"1\">\n" + tileData({1}, "zlib") + " </layer>\n"},
    };
    for (const auto& [name, content] : maps) {
        writeText(out, "maps/broken/" + name, mapElement("orthogonal", 2, 1, 32, 32, content));
    }
    writeText(
        out, "maps/broken/hex-offset.tmx",
        mapElement("hexagonal", 2, 1, 32, 32, tileset + layerElement("ground", 2, 1, {1, 2}, "zlib", " x=\"1\"")));
    writeText(out, "maps/broken/hex-vertexz.tmx",
              mapElement("hexagonal", 2, 1, 32, 32,
                         tileset + layerElement("ground", 2, 1, {1, 2}, "zlib", "",
                                                propertiesElement("gx_vertexz", "automatic"))));
    writeText(out, "maps/broken/self.tsx",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset firstgid=\"1\" source=\"self.tsx\"/>\n");
}

}  // namespace resources
