#pragma once

#include "formats/Output.h"

namespace resources {

// The demo's meadow: grass, flowers, a sandy path and a pond as tiles in
// three shapes (squares, diamonds, flat-topped hexagons), and a map of the
// same meadow in each orientation, under "tour/".
void writeTourTiles(const Output& out);

}  // namespace resources
