#pragma once

namespace gx::bench {

// Each group prints its rows into the one table; false when it could not run.
bool gxBenchNodes();
bool gxBenchSprites();
bool gxBenchContainers();

// The sprite comparison's interleaved rounds (3 by default) and timed frames
// per case (0, the default, picks them by the number of sprites).
void gxBenchSetSpriteRounds(int rounds);
void gxBenchSetSpriteFrames(int frames);

}  // namespace gx::bench
