/*
 * Rounds up by setting every bit below the top bit of x - 1, then adding one: 5 becomes 8.
 */
#include "engine/support/gxUtils.h"

namespace gx {

std::uint64_t gxNextPowerOfTwo(std::uint64_t x)
{
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    return x + 1;
}

}  // namespace gx
