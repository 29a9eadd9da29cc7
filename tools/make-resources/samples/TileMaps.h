#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/Output.h"

namespace resources {

// The tile maps of the bundle, under "maps/": a tileset of numbered coloured
// tiles, maps in each orientation and encoding, one with an external tileset,
// objects, polygons and properties, and one with flipped tiles.
void writeTileMaps(const Output& out);

// A layer's data element: the GIDs as little-endian bytes in base64,
// compressed first with "zlib" or "gzip", or not at all with "".
std::string tileData(const std::vector<uint32_t>& gids, const std::string& compression);

// A map element around its content, with the given orientation and sizes.
std::string mapElement(const std::string& orientation, int width, int height, int tileWidth, int tileHeight,
                       const std::string& content);

// An inline tileset of the bundle's tile image, named from the map's folder.
std::string tilesetElement(int firstGid, int tileWidth, int tileHeight, const std::string& content = "",
                           const std::string& image = "tiles.png", int imageWidth = 128, int imageHeight = 64);

// A layer element with its data; attributes go into its start tag, inner
// elements before the data.
std::string layerElement(const std::string& name, int width, int height, const std::vector<uint32_t>& gids,
                         const std::string& compression, const std::string& attributes = "",
                         const std::string& inner = "");

// A properties element with one property.
std::string propertiesElement(const std::string& name, const std::string& value);

void writeText(const Output& out, const std::string& name, const std::string& text);

}  // namespace resources
