#pragma once

#include "formats/Output.h"

namespace resources {

// The tournament podium's two bursts, "Particle0.plist" and "Particle1.plist"
// with their textures: stars thrown up from the left and glowing confetti
// from the right, falling back over the winners.
void writePodiumParticles(const Output& out);

}  // namespace resources
