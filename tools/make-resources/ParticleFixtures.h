#pragma once

#include "Output.h"

namespace resources {

// Broken particle lists for the tests, under "particles/broken/": each one
// fails the system's init in its own way.
void writeParticleFixtures(const Output& out);

}  // namespace resources
