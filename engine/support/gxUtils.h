#pragma once

#include <cstdint>

namespace gx {

// The smallest power of two not below x, for 1 <= x <= 2^32; 0 gives 0.
// Texture sizes only: larger arguments have no defined result.
std::uint64_t gxNextPowerOfTwo(std::uint64_t x);

}  // namespace gx
