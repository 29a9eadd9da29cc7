#pragma once

#include <AL/alc.h>

#include <vector>

namespace gxaudio {

// Output into memory instead of a sound card, for tests and machines without
// one. While it is on, each new sound engine opens a loopback device that mixes
// only when asked, as 32-bit float stereo (so nothing is dithered), and a test
// reads exactly what was mixed, frame by frame.
class AULoopback {
public:
    static void setEnabled(bool bEnabled);
    static bool isEnabled();

    // Mixes the next frames of the current OpenAL context's device: left and
    // right samples interleaved. Empty when that is not a loopback device.
    static std::vector<float> render(int frames);

    // For the sound engine: the loopback device, or null when OpenAL has none,
    // and the attributes its context must be created with (ending in 0).
    static ALCdevice* openDevice();
    static std::vector<ALCint> contextAttributes(int sampleRate);
};

}  // namespace gxaudio
