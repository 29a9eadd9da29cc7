#pragma once

#include <cstdint>

namespace gx {

// The engine's one source of chance. Every random draw of the engine and the
// game comes from here, so seeding it makes a headless run repeat frame for frame.
void gxRandomSeed(uint32_t seed);

// A whole number in [0, 2147483647], the range of the C library's rand().
int32_t gxRandomInt();

// A float in [0, 1).
float gxRandom01();

// A float in [-1, 1).
float gxRandomMinus1To1();

}  // namespace gx
