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
bool gxBenchMatch();
std::vector<std::string> gxBenchMatchNames();

// The sprite comparison's interleaved rounds (3 by default) and timed frames
// per case (0, the default, picks them by the number of sprites).
void gxBenchSetSpriteRounds(int rounds);
void gxBenchSetSpriteFrames(int frames);
// The rounds of each match (3 by default): the row is their median.
void gxBenchSetMatchRounds(int rounds);

}  // namespace gx::bench
