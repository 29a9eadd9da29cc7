#include "samples/SoundFiles.h"

#include <cmath>
#include <vector>

#include "formats/AudioWriter.h"

namespace resources {

namespace {

// A sine at half of full scale.
std::vector<float> tone(int sampleRate, int frames, double frequency)
{
    std::vector<float> signal(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        signal[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * frequency * i / sampleRate));
    }
    return signal;
}

// Notes one after another without a gap in the sound: the phase runs on from
// note to note. Each note is (frequency in Hz, seconds); a soft attack and
// release shape every note when shaped is true.
std::vector<float> melody(int sampleRate, const std::vector<std::pair<double, double>>& notes, bool shaped)
{
    std::vector<float> signal;
    double phase = 0.0;
    for (const auto& [frequency, seconds] : notes) {
        int frames = static_cast<int>(seconds * sampleRate);
        for (int i = 0; i < frames; ++i) {
            double envelope = 1.0;
            if (shaped) {
                double t = static_cast<double>(i) / frames;
                envelope = std::min(1.0, t * 20.0) * (1.0 - 0.6 * t);
            }
            // A little of the octave above makes it rounder than a bare sine.
            signal.push_back(static_cast<float>(0.4 * envelope * (std::sin(phase) + 0.25 * std::sin(2.0 * phase))));
            phase += 2.0 * M_PI * frequency / sampleRate;
        }
    }
    return signal;
}

// A short sound whose pitch glides from one frequency to another and fades out.
std::vector<float> glide(int sampleRate, double seconds, double from, double to)
{
    int frames = static_cast<int>(seconds * sampleRate);
    std::vector<float> signal(static_cast<size_t>(frames));
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / frames;
        signal[i] = static_cast<float>(0.5 * std::min(1.0, t * 40.0) * (1.0 - t) * std::sin(phase));
        phase += 2.0 * M_PI * (from + (to - from) * t) / sampleRate;
    }
    return signal;
}

}  // namespace

void writeSoundFixtures(const Output& out)
{
    writeSignal(out, "test-sounds/tone_mono8.wav", kWav8, 1, 22050, tone(22050, 1000, 441.0));
    writeSignal(out, "test-sounds/tone_stereo8.wav", kWav8, 2, 22050, tone(22050, 1000, 441.0));
    writeSignal(out, "test-sounds/tone_mono16.wav", kWav16, 1, 44100, tone(44100, 11025, 441.0));
    writeSignal(out, "test-sounds/tone_stereo16.wav", kWav16, 2, 44100, tone(44100, 11025, 441.0));
    writeSignal(out, "test-sounds/tone_24bit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 44100,
                tone(44100, 1000, 441.0));
    writeSignal(out, "test-sounds/tone_bigendian.wav", kWav16 | SF_ENDIAN_BIG, 1, 44100, tone(44100, 1000, 441.0));
    writeSignal(out, "test-sounds/tone_3ch.wav", kWav16, 3, 44100, tone(44100, 1000, 441.0));
    writeSignal(out, "test-sounds/tone_stereo.mp3", kMp3, 2, 22050, tone(22050, 11025, 441.0));
    // Two seconds of steady sound, far longer than a music player queues at once.
    writeSignal(out, "test-sounds/tune.mp3", kMp3, 1, 22050,
                melody(22050, {{392.0, 0.5}, {440.0, 0.5}, {494.0, 0.5}, {523.0, 0.5}}, false));
}

void writeSoundFiles(const Output& out)
{
    // The tour's tune: eight bars of a bright pentatonic melody that loops
    // back to where it began.
    const double C = 523.25, D = 587.33, E = 659.26, G = 783.99, A = 880.0, lowG = 392.0;
    const double q = 0.25, h = 0.5;
    writeSignal(out, "music/tour.mp3", kMp3, 2, 44100,
                melody(44100, {{C, q}, {E, q}, {G, q}, {E, q}, {A, h}, {G, h}, {E, q},    {D, q},
                               {C, q}, {D, q}, {E, h}, {D, h}, {C, q}, {E, q}, {G, q},    {A, q},
                               {G, h}, {E, h}, {D, q}, {E, q}, {D, q}, {C, q}, {lowG, h}, {C, h}},
                       true));
    writeSignal(out, "sounds/tap.mp3", kMp3, 1, 44100, glide(44100, 0.15, 600.0, 1200.0));
    writeSignal(out, "sounds/pop.mp3", kMp3, 1, 44100, glide(44100, 0.1, 900.0, 300.0));
    writeSignal(out, "sounds/chime.mp3", kMp3, 1, 44100, melody(44100, {{E * 2, 0.6}}, true));
    // The reward of a watched video: a quick rising arpeggio.
    writeSignal(out, "CS_InApp.mp3", kMp3, 1, 44100,
                melody(44100, {{C * 2, 0.08}, {E * 2, 0.08}, {G * 2, 0.24}}, true));
}

}  // namespace resources
