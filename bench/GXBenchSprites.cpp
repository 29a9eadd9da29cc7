#include "bench/GXBenchGroups.h"

namespace gx::bench {

bool gxBenchSprites()
{
    return true;
}

}  // namespace gx::bench
