#include "demo/TourTiles.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"
#include "formats/Painting.h"
#include "samples/TileMaps.h"

namespace resources {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kKinds = 4;

// The meadow's kinds of ground, in their GID order.
enum Ground { kGrass, kFlowers, kPath, kWater };

// One shape of tile: its size, and which of its pixels it covers.
struct TileShape {
    const char* name;
    const char* orientation;
    int width;
    int height;
    std::function<bool(double x, double y)> covers;
};

Colour mix(Colour a, Colour b, double t)
{
    const auto channel = [t](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(std::lround(from + (to - from) * t));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

// A ground's colour at a point given in the tile's own units (0 to 1 across
// and down), so that one kind looks alike in every shape. The patterns are
// whole periods across a tile, so that neighbours meet without a seam.
Colour groundAt(Ground ground, double u, double v)
{
    const Colour grass = {110, 200, 80, 255};
    const Colour grassLight = {150, 225, 95, 255};
    const double ripple = 0.5 + 0.5 * std::sin(2 * kPi * (2 * u + v)) * std::cos(2 * kPi * (u - 2 * v));
    switch (ground) {
    case kGrass:
        return mix(grass, grassLight, ripple * 0.6);
    case kFlowers: {
        const double blossoms[3][2] = {{0.28, 0.3}, {0.7, 0.45}, {0.42, 0.75}};
        for (const auto& blossom : blossoms) {
            const double d = std::hypot(u - blossom[0], v - blossom[1]);
            if (d < 0.045) {
                return {255, 220, 60, 255};
            }
            if (d < 0.1) {
                return {255, 130, 190, 255};
            }
        }
        return mix(grass, grassLight, ripple * 0.6);
    }
    case kPath: {
        const double pebbles[2][2] = {{0.3, 0.62}, {0.68, 0.3}};
        for (const auto& pebble : pebbles) {
            if (std::hypot(u - pebble[0], (v - pebble[1]) * 1.4) < 0.06) {
                return {205, 170, 120, 255};
            }
        }
        return mix({240, 210, 150, 255}, {250, 225, 170, 255}, ripple);
    }
    case kWater: {
        const double wave = std::sin(2 * kPi * (3 * u + 0.5 * std::sin(2 * kPi * v)));
        const Colour deep = {60, 150, 235, 255};
        if (wave > 0.92) {
            return {200, 240, 255, 255};
        }
        return mix(deep, {95, 185, 245, 255}, 0.5 + 0.5 * std::sin(2 * kPi * v));
    }
    }
    return grass;
}

// The four kinds side by side.
Bitmap tileset(const TileShape& shape)
{
    Bitmap sheet(static_cast<unsigned int>(shape.width * kKinds), static_cast<unsigned int>(shape.height));
    for (int kind = 0; kind < kKinds; ++kind) {
        Bitmap tile(static_cast<unsigned int>(shape.width), static_cast<unsigned int>(shape.height));
        fillShape(tile, shape.covers, [&](double x, double y) {
            return groundAt(static_cast<Ground>(kind), x / shape.width, y / shape.height);
        });
        paste(sheet, tile, static_cast<unsigned int>(kind * shape.width), 0);
    }
    return sheet;
}

// The meadow, a letter a tile: grass, flowers, path, water.
std::vector<uint32_t> meadow(const std::vector<std::string>& rows)
{
    std::vector<uint32_t> gids;
    for (const std::string& row : rows) {
        for (char c : row) {
            gids.push_back(c == 'F' ? 2 : c == 'P' ? 3 : c == 'W' ? 4 : 1);
        }
    }
    return gids;
}

void writeMap(const Output& out, const TileShape& shape, const std::vector<std::string>& rows)
{
    const std::string image = std::string("meadow_") + shape.name + ".png";
    writePNG(out, "tour/" + image, tileset(shape), true);
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    writeText(out, "tour/meadow_" + std::string(shape.name) + ".tmx",
              mapElement(shape.orientation, width, height, shape.width, shape.height,
                         tilesetElement(1, shape.width, shape.height, "", image, shape.width * kKinds, shape.height) +
                             layerElement("meadow", width, height, meadow(rows), "zlib")));
}

}  // namespace

void writeTourTiles(const Output& out)
{
    const TileShape square = {"square", "orthogonal", 48, 48, [](double, double) { return true; }};
    // The diamond's corners touch the middles of its box's sides.
    const TileShape diamond = {"diamond", "isometric", 64, 32,
                               [](double x, double y) { return std::abs(x - 32) / 32 + std::abs(y - 16) / 16 <= 1.0; }};
    // Flat top and bottom, points left and right; columns overlap by a quarter.
    const TileShape hexagon = {"hexagon", "hexagonal", 64, 56, [](double x, double y) {
                                   return std::abs(y - 28) <= 28 && std::abs(x - 32) <= 32 - std::abs(y - 28) * 16 / 28;
                               }};
    writeMap(out, square, {"GGGGFGGGG", "GPPPPGGWW", "GPGGPGWWW", "GPGFPPPWW", "GPGGGGPGG", "GPPPPPPGF", "GGFGGGGGG"});
    writeMap(out, diamond, {"GGFGGG", "GPPPPG", "GPWWPG", "GPWWPF", "GPPPPG", "FGGGGG"});
    writeMap(out, hexagon, {"GGFGGGG", "GPPPGWW", "GPGPPWW", "FPGGPGF", "GGGGPPG"});
}

}  // namespace resources
