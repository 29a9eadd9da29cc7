/*
 * Writes sample data to sound files through libsndfile. writeSignal first copies a single signal
 * onto every channel, and both public functions hand interleaved frames to writeFrames, which
 * opens, writes and closes the file and throws std::runtime_error if the open fails or the write
 * comes up short.
 */
#include "formats/AudioWriter.h"

#include <stdexcept>

namespace resources {

namespace {

void writeFrames(const Output& out, const std::string& name, int format, int channels, int sampleRate,
                 const std::vector<float>& interleaved)
{
    std::string path = out.prepare(name);
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    // In write mode, libsndfile takes the format, channel count and rate from info;
    // sf_strerror(nullptr) reports why the open failed.
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    // A frame holds one sample per channel, so 10 floats on 2 channels make 5 frames; any leftover
    // samples that don't fill a frame are not written.
    auto frames = static_cast<sf_count_t>(interleaved.size() / channels);
    sf_count_t written = sf_writef_float(file, interleaved.data(), frames);
    // The file is closed before the count is checked, so the handle is released even when the
    // write came up short.
    sf_close(file);
    if (written != frames) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

void writeStereo(const Output& out, const std::string& name, int format, int sampleRate,
                 const std::vector<float>& interleaved)
{
    writeFrames(out, name, format, 2, sampleRate, interleaved);
}

void writeSignal(const Output& out, const std::string& name, int format, int channels, int sampleRate,
                 const std::vector<float>& signal)
{
    // Each input sample is repeated once per channel: [a, b] on 3 channels becomes [a, a, a, b, b,
    // b].
    std::vector<float> samples(signal.size() * channels);
    for (size_t i = 0; i < signal.size(); ++i) {
        for (int c = 0; c < channels; ++c) {
            samples[i * channels + c] = signal[i];
        }
    }
    writeFrames(out, name, format, channels, sampleRate, samples);
}

}  // namespace resources
