#pragma once

#include "formats/Output.h"

namespace resources {

// The demo's tune ("music/tour.mp3") and its effects under "sounds/".
void writeSoundFiles(const Output& out);
// Short tones under "test-sounds/" in every layout the audio file reader
// meets: the formats it takes and the ones it must refuse.
void writeSoundFixtures(const Output& out);

}  // namespace resources
