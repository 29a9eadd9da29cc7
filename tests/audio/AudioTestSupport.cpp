/*
 * Shared fixture and helpers for the audio tests: SetUp enables loopback, then builds and
 * initialises an AUSoundEngine, which TearDown releases before turning loopback off.
 */
#include "tests/audio/AudioTestSupport.h"

#include <cmath>

#include "audio/AULoopback.h"
#include "tests/harness/GXResources.h"

namespace gxaudio::test {

void LoopbackEngineTest::SetUp()
{
    AULoopback::setEnabled(true);
    engine = new AUSoundEngine();
    engine->init();
    // An ASSERT in SetUp ends the test at once if the engine did not start.
    ASSERT_TRUE(engine->functioning());
}

void LoopbackEngineTest::TearDown()
{
    engine->release();
    AULoopback::setEnabled(false);
}

void LoopbackEngineTest::loadTone(int soundId, const std::string& name)
{
    ASSERT_TRUE(engine->loadBuffer(soundId, testSound(name))) << name;
}

MixLevels renderMix(int frames)
{
    // The mixer fades every change of gain or position in over its next
    // update; only what follows is measured.
    AULoopback::render(1024);
    // Samples come interleaved as left, right, so each pair is summed into its own channel.
    std::vector<float> samples = AULoopback::render(frames);
    double left = 0, right = 0;
    // The bound i + 1 < size skips a trailing unpaired sample.
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        left += samples[i] * samples[i];
        right += samples[i + 1] * samples[i + 1];
    }
    // Dividing by the frame count gives each channel's RMS; zero frames divide by 1 instead of 0.
    double n = frames > 0 ? frames : 1;
    return {std::sqrt(left / n), std::sqrt(right / n)};
}

std::string testSound(const std::string& name)
{
    return gx::test::resourcePath("test-sounds/" + name);
}

}  // namespace gxaudio::test
