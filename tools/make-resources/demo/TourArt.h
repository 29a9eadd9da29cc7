#pragma once

#include "formats/Output.h"

namespace resources {

// The demo's pictures, each drawn at the size the demo shows it: a sheet
// with a fish (upright, and stored turned and trimmed), a pinwheel that
// spins, and a sun, a gauge and a flower under progress timers.
void writeTourArt(const Output& out);

}  // namespace resources
