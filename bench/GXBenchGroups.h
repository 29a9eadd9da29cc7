#pragma once

namespace gx::bench {

// Each group prints its rows into the one table; false when it could not run.
bool gxBenchNodes();
bool gxBenchSprites();
bool gxBenchContainers();

}  // namespace gx::bench
