/*
 * Turns the lines of a sound table into mono MP3 sound effects. parseSynthVoice reads a "NAME
 * key=value ..." line into a SynthVoice. It checks every value with number or numbers, then checks
 * the whole voice against limits on length, pitch, volume and envelope. synthesize renders the
 * voice sample by sample: pitch, wave, noise, two low-pass stages and the envelope. It then scales
 * the sound so that its loudest sample equals the volume. writeSynthSounds joins these to
 * readSourceTable and writeSignal, names each file after the line's first field and puts file:line
 * into every error.
 */
#include "SoundSynth.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>

#include "AudioWriter.h"
#include "SourceTable.h"

namespace resources {

namespace {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 6.28318530717958647692;

// Accepts only text that stod reads to its end as a finite, non-negative value: "1.5x" stops at 3
// of 4 characters and is refused, and "inf" and "-1" are refused too.
double number(const std::string& text, const std::string& key, const std::string& where)
{
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        // A failed conversion sets used to 0 so that the length check below turns it into this
        // function's own error.
        used = 0;
    }
    if (used != text.size() || !std::isfinite(value) || value < 0) {
        throw std::runtime_error(where + ": " + key + "=" + text + " is not a number of zero or more");
    }
    return value;
}

// "a/b/...": exactly count numbers.
std::vector<double> numbers(const std::string& text, size_t count, const std::string& key, const std::string& where)
{
    // At most count-1 slashes are split. Any extra slashes stay in the last piece, which then
    // fails number: "1/2/3" with count 2 fails on "2/3". Too few pieces fail the size check: "1/2"
    // with count 4 gives 2 values.
    std::vector<double> values;
    size_t begin = 0;
    for (size_t slash = text.find('/'); values.size() + 1 < count && slash != std::string::npos;
         slash = text.find('/', begin)) {
        values.push_back(number(text.substr(begin, slash - begin), key, where));
        begin = slash + 1;
    }
    values.push_back(number(text.substr(begin), key, where));
    if (values.size() != count) {
        throw std::runtime_error(where + ": " + key + " takes " + std::to_string(count) + " numbers split by '/'");
    }
    return values;
}

double waveAt(SynthVoice::Wave wave, double phase, uint32_t& seed)
{
    // Only the fractional part of the running phase matters, a value from 0 up to but not
    // including 1.
    const double cycle = phase - std::floor(phase);
    switch (wave) {
    case SynthVoice::Sine:
        return std::sin(kTwoPi * cycle);
    case SynthVoice::Square:
        return cycle < 0.5 ? 0.8 : -0.8;
    case SynthVoice::Triangle:
        // Rises from -1 at cycle 0 to +1 at cycle 0.5, then falls back to -1.
        return cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle;
    case SynthVoice::Saw:
        return 2 * cycle - 1;
    case SynthVoice::Noise:
        break;
    }
    // A fixed generator, so the same table always makes the same noise.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / (1u << 23) - 1.0;
}

double envelopeAt(const SynthVoice& voice, double t)
{
    // Linear rise to 1 over the attack, linear fall to sustain over the decay, then hold. With the
    // defaults (attack 0.005, decay 0.05, sustain 0.6), t = 0.03 gives 1 - 0.4 × 0.5 = 0.8. The
    // last release seconds then scale the level down to 0 at the end.
    const double releaseStart = voice.seconds - voice.release;
    double level;
    if (t < voice.attack) {
        level = t / voice.attack;
    } else if (t < voice.attack + voice.decay) {
        level = 1.0 - (1.0 - voice.sustain) * (t - voice.attack) / voice.decay;
    } else {
        level = voice.sustain;
    }
    if (t >= releaseStart && voice.release > 0) {
        // max keeps the factor from going negative when t passes seconds.
        level *= std::max(0.0, (voice.seconds - t) / voice.release);
    }
    return level;
}

}  // namespace

std::vector<float> synthesize(const SynthVoice& voice, int sampleRate)
{
    // Truncates: 0.2 s at 44100 Hz gives 8820 frames.
    const auto frames = static_cast<size_t>(voice.seconds * sampleRate);
    std::vector<double> signal(frames);
    // A fixed starting seed makes each render repeat the same noise.
    uint32_t seed = 22222u;
    double phase = 0, low1 = 0, low2 = 0;
    // Two one-pole stages: a gentle slope that takes the fizz off square and
    // noise without ringing.
    const double smoothing = voice.lowPass > 0 ? 1.0 - std::exp(-kTwoPi * voice.lowPass / sampleRate) : 1.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double frequency = voice.frequency;
        if (voice.slideTo > 0) {
            // Exponential slide: "f=440>880" over 0.2 s reaches 440 × 2^0.5, about 622 Hz, at 0.1
            // s.
            frequency *= std::pow(voice.slideTo / voice.frequency, t / voice.seconds);
        }
        if (voice.jumpAt > 0 && t >= voice.jumpAt) {
            // Applied on top of the slide. A jumpAt of 0 means no jump, so a jump cannot happen at
            // time zero.
            frequency *= voice.jumpRatio;
        }
        if (voice.vibratoDepth > 0) {
            // Depth is in semitones: a depth of 1 swings the pitch by a factor of 2^(±1/12), about
            // ±5.9%.
            frequency *= std::pow(2.0, voice.vibratoDepth / 12.0 * std::sin(kTwoPi * voice.vibratoRate * t));
        }
        // Adding up phase, rather than computing it from t, keeps the wave continuous while the
        // frequency changes.
        phase += frequency / sampleRate;
        double sample = waveAt(voice.wave, phase, seed);
        if (voice.noise > 0) {
            // Each mixed noise sample advances the shared seed, so a Noise wave with noise > 0
            // draws two values per sample.
            sample = (1.0 - voice.noise) * sample + voice.noise * waveAt(SynthVoice::Noise, 0, seed);
        }
        low1 += smoothing * (sample - low1);
        low2 += smoothing * (low1 - low2);
        // The envelope is applied after the filter, so the filter's state never sees the envelope.
        signal[i] = low2 * envelopeAt(voice, t);
    }
    double peak = 0;
    for (double sample : signal) {
        peak = std::max(peak, std::fabs(sample));
    }
    // A silent result would make the scaling below divide by zero.
    if (peak == 0) {
        throw std::runtime_error("the sound is silent");
    }
    std::vector<float> result(frames);
    for (size_t i = 0; i < frames; ++i) {
        // The loudest sample becomes exactly voice.volume, for example 0.7 by default.
        result[i] = static_cast<float>(signal[i] * voice.volume / peak);
    }
    return result;
}

SynthVoice parseSynthVoice(const std::vector<std::string>& fields, const std::string& where)
{
    static const std::map<std::string, SynthVoice::Wave> kWaves = {{"sine", SynthVoice::Sine},
                                                                   {"square", SynthVoice::Square},
                                                                   {"triangle", SynthVoice::Triangle},
                                                                   {"saw", SynthVoice::Saw},
                                                                   {"noise", SynthVoice::Noise}};
    SynthVoice voice;
    // Field 0 is the sound's name, so parsing starts at field 1.
    for (size_t i = 1; i < fields.size(); ++i) {
        const size_t equals = fields[i].find('=');
        if (equals == std::string::npos) {
            throw std::runtime_error(where + ": '" + fields[i] + "' is not key=value");
        }
        const std::string key = fields[i].substr(0, equals);
        // Only the first '=' splits the field; any later '=' stays in the value.
        const std::string value = fields[i].substr(equals + 1);
        if (key == "wave") {
            auto wave = kWaves.find(value);
            if (wave == kWaves.end()) {
                throw std::runtime_error(where + ": no wave called " + value);
            }
            voice.wave = wave->second;
        } else if (key == "len") {
            voice.seconds = number(value, key, where);
        } else if (key == "adsr") {
            const std::vector<double> envelope = numbers(value, 4, key, where);
            voice.attack = envelope[0];
            voice.decay = envelope[1];
            voice.sustain = envelope[2];
            voice.release = envelope[3];
        } else if (key == "f") {
            // Without '>' the whole value is the frequency and slideTo stays 0, which means no
            // slide.
            const size_t arrow = value.find('>');
            voice.frequency = number(value.substr(0, arrow), key, where);
            voice.slideTo = arrow == std::string::npos ? 0 : number(value.substr(arrow + 1), key, where);
        } else if (key == "jump") {
            const std::vector<double> jump = numbers(value, 2, key, where);
            voice.jumpRatio = jump[0];
            voice.jumpAt = jump[1];
        } else if (key == "vib") {
            const std::vector<double> vibrato = numbers(value, 2, key, where);
            voice.vibratoRate = vibrato[0];
            voice.vibratoDepth = vibrato[1];
        } else if (key == "noise") {
            // Values above 1 are clamped, so noise at most replaces the wave entirely.
            voice.noise = std::min(1.0, number(value, key, where));
        } else if (key == "lp") {
            voice.lowPass = number(value, key, where);
        } else if (key == "vol") {
            voice.volume = number(value, key, where);
        } else {
            throw std::runtime_error(where + ": unknown key " + key);
        }
    }
    if (voice.seconds <= 0 || voice.frequency <= 0 || voice.volume <= 0 || voice.volume > 0.95) {
        throw std::runtime_error(where + ": a sound needs len > 0, f > 0 and 0 < vol <= 0.95");
    }
    // The default voice fits: 0.005 + 0.05 + 0.08 = 0.135 is at most 0.2. The attack must be above
    // 0 because envelopeAt divides by it.
    if (voice.attack <= 0 || voice.attack + voice.decay + voice.release > voice.seconds) {
        throw std::runtime_error(where + ": the envelope needs an attack and must fit in len");
    }
    return voice;
}

void writeSynthSounds(const Output& out, const std::string& tablePath)
{
    for (const SourceLine& line : readSourceTable(tablePath)) {
        const std::string where = line.file + ":" + std::to_string(line.number);
        const SynthVoice voice = parseSynthVoice(line.fields, where);
        // Each voice is rendered at kSampleRate and written as a single-channel MP3 named after
        // field 0.
        writeSignal(out, line.fields[0] + ".mp3", kMp3, 1, kSampleRate, synthesize(voice, kSampleRate));
    }
}

}  // namespace resources
