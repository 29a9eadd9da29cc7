#pragma once

#include "tests/audio/AudioTestSupport.h"

namespace gxaudio::test {

// Plays the mix forward by a number of 60 Hz frames, refilling every music
// player once a frame as the director would; the level of the whole stretch.
double advanceFrames(int frames);

}  // namespace gxaudio::test
