/*
 * advanceFrames renders 735 frames, then steps the director's unpausable targets by 1/60 s, for
 * each frame asked.
 */
#include "tests/audio/MusicTestSupport.h"

#include <cmath>

#include "audio/AULoopback.h"
#include "engine/GXDirector.h"

namespace gxaudio::test {

double advanceFrames(int frames)
{
    double sum = 0;
    long count = 0;
    for (int i = 0; i < frames; ++i) {
        for (float sample : AULoopback::render(735)) {
            sum += sample * sample;
            ++count;
        }
        gx::GXDirector::sharedDirector()->updateUnpausableTargets(1.0f / 60);
    }
    // Samples of both channels are counted together, giving one level for the whole mix, or 0 if
    // nothing was rendered.
    return count ? std::sqrt(sum / count) : 0.0;
}

}  // namespace gxaudio::test
