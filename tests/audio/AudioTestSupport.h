#pragma once

#include <gtest/gtest.h>

#include <string>

#include "audio/AUSoundEngine.h"

namespace gxaudio::test {

// A fresh sound engine on the loopback device for each test: nothing is heard,
// and the mix advances only when a test renders it.
class LoopbackEngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a generated test sound into a buffer id, failing the test if it cannot.
    void loadTone(int soundId, const std::string& name = "tone_mono16.wav");

    AUSoundEngine* engine = nullptr;
};

// Root mean square of each channel over frames of the mix, once the last
// changes have settled.
struct MixLevels {
    double left;
    double right;
    double both() const { return (left + right) / 2; }
};
MixLevels renderMix(int frames = 2048);

// The full path of a generated test sound.
std::string testSound(const std::string& name);

}  // namespace gxaudio::test
