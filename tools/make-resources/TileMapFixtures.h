#pragma once

#include "Output.h"

namespace resources {

// Broken maps for the tests, under "maps/broken/": each fails the map's load
// in its own way, but for short tile data, which leaves its layer empty.
void writeTileMapFixtures(const Output& out);

}  // namespace resources
