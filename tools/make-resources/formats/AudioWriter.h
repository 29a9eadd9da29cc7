#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

#include "formats/Output.h"

namespace resources {

constexpr int kWav8 = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

// Writes one signal through libsndfile, the same on every channel.
void writeSignal(const Output& out, const std::string& name, int format, int channels, int sampleRate,
                 const std::vector<float>& signal);
// Writes frames of two channels, left and right alternating.
void writeStereo(const Output& out, const std::string& name, int format, int sampleRate,
                 const std::vector<float>& interleaved);

}  // namespace resources
