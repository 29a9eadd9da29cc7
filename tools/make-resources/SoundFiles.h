#pragma once

#include "Output.h"

namespace resources {

// Short tones in every layout the audio file reader meets: the formats it
// takes and the ones it must refuse.
void writeSoundFiles(const Output& out);

}  // namespace resources
