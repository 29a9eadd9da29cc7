/*
 * Writes short sine tones through libsndfile under "test-sounds/" with several sample widths,
 * channel counts and byte orders, plus one stereo MP3. writeTone fills interleaved float frames
 * and lets libsndfile convert them to each file's sample format. An open or write that fails
 * throws with the path in the message.
 */
#include "SoundFiles.h"

#include <sndfile.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace resources {

namespace {

// A sine at half of full scale, the same on every channel.
void writeTone(const Output& out, const std::string& name, int format, int channels, int sampleRate, int frames,
               double frequency)
{
    std::string path = out.prepare(name);
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        // sf_strerror(nullptr) reports the most recent library error, since a failed open leaves
        // no handle.
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    // Interleaved: frame i's channels sit at i*channels to i*channels+channels-1.
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        // 441 Hz gives exactly 50 samples per cycle at 22050 Hz and 100 at 44100 Hz.
        float value = static_cast<float>(0.5 * std::sin(2.0 * M_PI * frequency * i / sampleRate));
        for (int c = 0; c < channels; ++c) {
            samples[static_cast<size_t>(i) * channels + c] = value;
        }
    }
    sf_count_t written = sf_writef_float(file, samples.data(), frames);
    // The file is closed before the count check, so a short write still closes it before throwing.
    sf_close(file);
    if (written != frames) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

void writeSoundFiles(const Output& out)
{
    const int kWav8 = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    const int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    writeTone(out, "test-sounds/tone_mono8.wav", kWav8, 1, 22050, 1000, 441.0);
    writeTone(out, "test-sounds/tone_stereo8.wav", kWav8, 2, 22050, 1000, 441.0);
    // 11025 frames at 44100 Hz last 0.25 s, while 1000 frames at 22050 Hz last about 45 ms.
    writeTone(out, "test-sounds/tone_mono16.wav", kWav16, 1, 44100, 11025, 441.0);
    writeTone(out, "test-sounds/tone_stereo16.wav", kWav16, 2, 44100, 11025, 441.0);
    writeTone(out, "test-sounds/tone_24bit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 44100, 1000, 441.0);
    writeTone(out, "test-sounds/tone_bigendian.wav", kWav16 | SF_ENDIAN_BIG, 1, 44100, 1000, 441.0);
    writeTone(out, "test-sounds/tone_3ch.wav", kWav16, 3, 44100, 1000, 441.0);
    writeTone(out, "test-sounds/tone_stereo.mp3", kMp3, 2, 22050, 11025, 441.0);
}

}  // namespace resources
