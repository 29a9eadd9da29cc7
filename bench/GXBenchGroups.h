#pragma once

#include <string>
#include <vector>

namespace gx::bench {

// Each group prints its rows into the one table; false when it could not run.
// Its names are those of its rows, which --only matches against.
bool gxBenchNodes();
std::vector<std::string> gxBenchNodeNames();
bool gxBenchSprites();
std::vector<std::string> gxBenchSpriteNames();
bool gxBenchContainers();
std::vector<std::string> gxBenchContainerNames();

// The sprite comparison's interleaved rounds (3 by default) and timed frames
// per case (0, the default, picks them by the number of sprites).
void gxBenchSetSpriteRounds(int rounds);
void gxBenchSetSpriteFrames(int frames);

}  // namespace gx::bench
