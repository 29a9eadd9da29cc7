/*
 * Turns text tables of sound parameters into short synthesized sounds in the bundle.
 * writeSynthSounds lists the folder's .txt tables and rejects any name given twice.
 * parseSynthVoice turns each line's key=value fields into a SynthVoice, using small readers that
 * accept only whole non-negative numbers. synthesize builds the sound one sample at a time. A
 * pitch shaped by slide, jump, notes and vibrato drives a phase-accumulating wave, and the
 * loudness comes from the envelope, the notes and the tremolo. Each sample passes optional noise,
 * vowel resonances and a two-stage low-pass, then the signal is scaled so its peak equals the
 * volume.
 */
#include "bundle/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "formats/AudioWriter.h"
#include "formats/SourceTable.h"

namespace resources {

namespace {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 6.28318530717958647692;

// Parses the whole text as one double: stod reports how many characters it used, so trailing text
// such as "3x" fails the length test. Infinities, NaN and negatives fail as well. A parse
// exception zeroes used, which then fails the length test for any text that has characters.
double number(const std::string& text, const std::string& key, const std::string& where)
{
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(value) || value < 0) {
        throw std::runtime_error(where + ": " + key + "=" + text + " is not a number of zero or more");
    }
    return value;
}

// Splits at every separator and keeps empty pieces, so there is always one more part than there
// are separators: "a/b" gives two parts and "a" gives one.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, begin)) {
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    parts.push_back(text.substr(begin));
    return parts;
}

// "a/b/...": exactly count numbers.
std::vector<double> numbers(const std::string& text, size_t count, const std::string& key, const std::string& where)
{
    const std::vector<std::string> parts = split(text, '/');
    if (parts.size() != count) {
        throw std::runtime_error(where + ": " + key + " takes " + std::to_string(count) + " numbers split by '/'");
    }
    std::vector<double> values;
    for (const std::string& part : parts) {
        values.push_back(number(part, key, where));
    }
    return values;
}

// "a/b" into two numbers.
void readPair(const std::string& text, const std::string& key, const std::string& where, double& first, double& second)
{
    const std::vector<double> values = numbers(text, 2, key, where);
    first = values[0];
    second = values[1];
}

// "FROM" or "FROM>TO"; to is 0 when nothing slides.
void readSlide(const std::string& text, const std::string& key, const std::string& where, double& from, double& to)
{
    // Without a '>', find gives npos, so substr(0, npos) takes the whole text and to stays 0,
    // meaning no slide; "440>880" gives from 440 and to 880.
    const size_t arrow = text.find('>');
    from = number(text.substr(0, arrow), key, where);
    to = arrow == std::string::npos ? 0 : number(text.substr(arrow + 1), key, where);
}

// "STEP/SEMITONES/SEMITONES/...": a note length, then each note's distance
// from the sound's pitch, which may be below it.
void readNotes(const std::string& text, SynthVoice& voice, const std::string& where)
{
    const std::vector<std::string> parts = split(text, '/');
    voice.noteSeconds = number(parts[0], "notes", where);
    voice.notes.clear();
    for (size_t i = 1; i < parts.size(); ++i) {
        // number refuses negatives, so a leading '-' is stripped here and the sign restored;
        // "0.1/0/4/-5" gives a 0.1 s step and the notes 0, 4 and -5.
        const bool below = !parts[i].empty() && parts[i][0] == '-';
        const double semitones = number(below ? parts[i].substr(1) : parts[i], "notes", where);
        voice.notes.push_back(below ? -semitones : semitones);
    }
    if (voice.noteSeconds <= 0 || voice.notes.empty()) {
        throw std::runtime_error(where + ": notes takes a length above zero and at least one note, split by '/'");
    }
}

// The first two resonances of a sung vowel, in Hz.
struct Formants {
    double first, second;
};

// Any character other than a, e, i or o falls to the last case, which serves 'u'; vowelOf has
// already limited the input to the five vowels.
Formants formantsOf(char vowel)
{
    switch (vowel) {
    case 'a':
        return {750, 1200};
    case 'e':
        return {500, 1850};
    case 'i':
        return {300, 2300};
    case 'o':
        return {500, 850};
    default:
        return {320, 750};
    }
}

char vowelOf(const std::string& text, const std::string& where)
{
    if (text.size() != 1 || std::string("aeiou").find(text[0]) == std::string::npos) {
        throw std::runtime_error(where + ": vowel=" + text + " is not one of a, e, i, o, u");
    }
    return text[0];
}

// A band-pass at a resonance that may move from sample to sample.
class Resonance {
public:
    explicit Resonance(double q) : m_q(q) {}

    // Recomputes the band-pass coefficients from the frequency on every call, so the centre can
    // glide while the last two inputs and outputs carry over. The input terms are scaled by alpha,
    // which gives unit gain at the centre, and a larger q narrows the band.
    double process(double input, double frequency, int sampleRate)
    {
        const double w = kTwoPi * frequency / sampleRate;
        const double alpha = std::sin(w) / (2 * m_q);
        const double a0 = 1 + alpha;
        const double output = (alpha * input - alpha * m_in2 + 2 * std::cos(w) * m_out1 - (1 - alpha) * m_out2) / a0;
        m_in2 = m_in1;
        m_in1 = input;
        m_out2 = m_out1;
        m_out1 = output;
        return output;
    }

private:
    double m_q;
    double m_in1 = 0, m_in2 = 0, m_out1 = 0, m_out2 = 0;
};

double waveAt(SynthVoice::Wave wave, double phase, uint32_t& seed)
{
    // Only the fractional part of the phase matters, so the phase may grow without bound; 3.25
    // acts as 0.25, a quarter of the way through a cycle.
    const double cycle = phase - std::floor(phase);
    switch (wave) {
    case SynthVoice::Sine:
        return std::sin(kTwoPi * cycle);
    case SynthVoice::Square:
        return cycle < 0.5 ? 0.8 : -0.8;
    case SynthVoice::Triangle:
        // Rises from -1 at the cycle's start to 1 at its middle and falls back; 0.25 and 0.75 both
        // give 0.
        return cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle;
    case SynthVoice::Saw:
        return 2 * cycle - 1;
    case SynthVoice::Noise:
        break;
    }
    // A fixed generator, so the same table always makes the same noise.
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits of the seed, 0 to 16777215, divided by 2^23 give 0 to just under 2, so the
    // noise lies in [-1, 1). Noise ignores the phase and only advances the shared seed.
    return static_cast<double>(seed >> 8) / (1u << 23) - 1.0;
}

// The level rises linearly over the attack, falls linearly to sustain over the decay, then holds.
// With the defaults (attack 0.005, decay 0.05, sustain 0.6), t = 0.03 gives 1 - 0.4 × 0.5 = 0.8. A
// zero decay skips its branch, so the code never divides by it.
double envelopeAt(const SynthVoice& voice, double t)
{
    const double releaseStart = voice.seconds - voice.release;
    double level;
    if (t < voice.attack) {
        level = t / voice.attack;
    } else if (t < voice.attack + voice.decay) {
        level = 1.0 - (1.0 - voice.sustain) * (t - voice.attack) / voice.decay;
    } else {
        level = voice.sustain;
    }
    // The release scales whatever stage is current; with seconds 0.2 and release 0.08 it starts at
    // 0.12 and halves the level at 0.16.
    if (t >= releaseStart && voice.release > 0) {
        level *= std::max(0.0, (voice.seconds - t) / voice.release);
    }
    return level;
}

}  // namespace

std::vector<float> synthesize(const SynthVoice& voice, int sampleRate)
{
    // Truncated to whole frames: 0.2 s at 44100 Hz gives 8820.
    const auto frames = static_cast<size_t>(voice.seconds * sampleRate);
    std::vector<double> signal(frames);
    // A fixed start seed, so the same voice always renders the same noise.
    uint32_t seed = 22222u;
    // The phases accumulate cycles rather than being derived from t, so pitch changes stay
    // continuous; low1 and low2 hold the two low-pass stages.
    double phase = 0, addPhase = 0, low1 = 0, low2 = 0;
    Resonance first(5), second(8);
    // With no vowelTo the target is the start vowel, so the formants stay put.
    const Formants from = formantsOf(voice.vowel), to = formantsOf(voice.vowelTo ? voice.vowelTo : voice.vowel);
    // A fresh note starts from silence within a few milliseconds, so that a
    // run of notes is heard as notes rather than as one tone that jumps.
    constexpr double kNoteAttack = 0.004;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Runs from 0 at the start to just under 1 at the end; the slide, the formant glide and
        // the cutoff glide all move along it.
        const double along = t / voice.seconds;
        double frequency = voice.frequency;
        double level = envelopeAt(voice, t);
        if (voice.slideTo > 0) {
            // An exponential glide that is even in pitch: with 440>880 the pitch is 440 × √2 ≈ 622
            // Hz halfway.
            frequency *= std::pow(voice.slideTo / voice.frequency, along);
        }
        if (voice.jumpAt > 0 && t >= voice.jumpAt) {
            frequency *= voice.jumpRatio;
        }
        if (!voice.notes.empty()) {
            // The note index is the elapsed step count clamped to the last note, so a sound longer
            // than its run holds the last note. With 0.1 s steps, t = 0.25 is note 2, 0.05 s into
            // it.
            const size_t note = std::min(voice.notes.size() - 1, static_cast<size_t>(t / voice.noteSeconds));
            const double intoNote = t - static_cast<double>(note) * voice.noteSeconds;
            // Each note moves the pitch by 2^(semitones/12): 12 doubles it and -12 halves it.
            frequency *= std::pow(2.0, voice.notes[note] / 12.0);
            // Every note after the first ramps in over kNoteAttack, and each note sinks linearly
            // to 0.7 of its level by its end; the first note relies on the envelope's attack.
            level *= (note > 0 ? std::min(1.0, intoNote / kNoteAttack) : 1.0) *
                     (1.0 - 0.3 * std::min(1.0, intoNote / voice.noteSeconds));
        }
        if (voice.vibratoDepth > 0) {
            frequency *= std::pow(2.0, voice.vibratoDepth / 12.0 * std::sin(kTwoPi * voice.vibratoRate * t));
        }
        if (voice.tremoloDepth > 0) {
            // Scales the level between 1 and 1 - tremoloDepth: at depth 0.5 it dips to 0.5 half a
            // tremolo cycle in.
            level *= 1.0 - voice.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * voice.tremoloRate * t));
        }
        phase += frequency / sampleRate;
        double sample = waveAt(voice.wave, phase, seed);
        if (voice.addLevel > 0) {
            addPhase += frequency * voice.addRatio / sampleRate;
            sample += voice.addLevel * waveAt(voice.wave, addPhase, seed);
        }
        if (voice.noise > 0) {
            // A crossfade: noise 0.3 keeps 0.7 of the tone and adds 0.3 of noise.
            sample = (1.0 - voice.noise) * sample + voice.noise * waveAt(SynthVoice::Noise, 0, seed);
        }
        if (voice.vowel) {
            // Both formant filters take the same sample in parallel, with the second mixed in at
            // 0.7, and their sum replaces the sample; their centres glide linearly from one
            // vowel's formants to the other's.
            sample = first.process(sample, from.first + (to.first - from.first) * along, sampleRate) +
                     0.7 * second.process(sample, from.second + (to.second - from.second) * along, sampleRate);
        }
        // Two one-pole stages: a gentle slope that takes the fizz off square and
        // noise without ringing.
        double cutoff = voice.lowPass;
        if (voice.lowPass > 0 && voice.lowPassTo > 0) {
            cutoff *= std::pow(voice.lowPassTo / voice.lowPass, along);
        }
        // The one-pole coefficient 1 - e^(-2π fc / fs): 2000 Hz at 44100 Hz gives about 0.25. A
        // cutoff of 0 gives 1, so both stages pass the sample unchanged.
        const double smoothing = cutoff > 0 ? 1.0 - std::exp(-kTwoPi * cutoff / sampleRate) : 1.0;
        low1 += smoothing * (sample - low1);
        low2 += smoothing * (low1 - low2);
        signal[i] = low2 * level;
    }
    double peak = 0;
    for (double sample : signal) {
        peak = std::max(peak, std::fabs(sample));
    }
    // A zero peak would divide by zero below; this also catches a sound with no frames.
    if (peak == 0) {
        throw std::runtime_error("the sound is silent");
    }
    std::vector<float> result(frames);
    for (size_t i = 0; i < frames; ++i) {
        // Dividing by the peak and multiplying by the volume makes the loudest sample exactly the
        // volume, whatever the filters did to the gain.
        result[i] = static_cast<float>(signal[i] * voice.volume / peak);
    }
    return result;
}

// fields[0] is the sound's name and is skipped. A key given twice keeps its last value, unset keys
// keep SynthVoice's defaults, and the checks at the end run on the combined result.
SynthVoice parseSynthVoice(const std::vector<std::string>& fields, const std::string& where)
{
    static const std::map<std::string, SynthVoice::Wave> kWaves = {{"sine", SynthVoice::Sine},
                                                                   {"square", SynthVoice::Square},
                                                                   {"triangle", SynthVoice::Triangle},
                                                                   {"saw", SynthVoice::Saw},
                                                                   {"noise", SynthVoice::Noise}};
    SynthVoice voice;
    for (size_t i = 1; i < fields.size(); ++i) {
        const size_t equals = fields[i].find('=');
        if (equals == std::string::npos) {
            throw std::runtime_error(where + ": '" + fields[i] + "' is not key=value");
        }
        const std::string key = fields[i].substr(0, equals);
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
            readSlide(value, key, where, voice.frequency, voice.slideTo);
        } else if (key == "jump") {
            // Ratio first, then time: "1.5/0.1" multiplies the pitch by 1.5 after 0.1 s.
            readPair(value, key, where, voice.jumpRatio, voice.jumpAt);
        } else if (key == "vib") {
            readPair(value, key, where, voice.vibratoRate, voice.vibratoDepth);
        } else if (key == "notes") {
            readNotes(value, voice, where);
        } else if (key == "add") {
            readPair(value, key, where, voice.addRatio, voice.addLevel);
        } else if (key == "trem") {
            readPair(value, key, where, voice.tremoloRate, voice.tremoloDepth);
            // The depth is capped at 1 so that the tremolo's lowest level never goes below zero.
            voice.tremoloDepth = std::min(1.0, voice.tremoloDepth);
        } else if (key == "vowel") {
            const size_t arrow = value.find('>');
            voice.vowel = vowelOf(value.substr(0, arrow), where);
            // "a>i" glides from a to i; a plain "o" leaves vowelTo at 0, which synthesize reads as
            // no glide.
            voice.vowelTo = arrow == std::string::npos ? 0 : vowelOf(value.substr(arrow + 1), where);
        } else if (key == "noise") {
            voice.noise = std::min(1.0, number(value, key, where));
        } else if (key == "lp") {
            readSlide(value, key, where, voice.lowPass, voice.lowPassTo);
        } else if (key == "vol") {
            voice.volume = number(value, key, where);
        } else {
            throw std::runtime_error(where + ": unknown key " + key);
        }
    }
    if (voice.seconds <= 0 || voice.frequency <= 0 || voice.volume <= 0 || voice.volume > 0.95) {
        throw std::runtime_error(where + ": a sound needs len > 0, f > 0 and 0 < vol <= 0.95");
    }
    // The attack must be above zero because envelopeAt divides by it. The three stages must also
    // fit within len, so the release never starts before the decay ends.
    if (voice.attack <= 0 || voice.attack + voice.decay + voice.release > voice.seconds) {
        throw std::runtime_error(where + ": the envelope needs an attack and must fit in len");
    }
    return voice;
}

std::vector<std::string> synthSoundTables(const std::string& soundsDir)
{
    std::vector<std::string> tables;
    // Lists only the folder's own entries, not its subfolders. Sorting makes the order the same on
    // every system, and with it which occurrence of a repeated name is reported.
    for (const auto& entry : std::filesystem::directory_iterator(soundsDir)) {
        if (entry.path().extension() == ".txt") {
            tables.push_back(entry.path().string());
        }
    }
    std::sort(tables.begin(), tables.end());
    return tables;
}

void writeSynthSounds(const Output& out, const std::string& soundsDir)
{
    // Keyed on the name across all tables, so a name repeated in another file fails just as one
    // repeated in the same file does.
    std::map<std::string, std::string> seen;  // each name, and where it was first given
    for (const std::string& table : synthSoundTables(soundsDir)) {
        for (const SourceLine& line : readSourceTable(table)) {
            const std::string where = line.file + ":" + std::to_string(line.number);
            auto [first, fresh] = seen.emplace(line.fields[0], where);
            if (!fresh) {
                throw std::runtime_error(where + ": " + line.fields[0] + " is given already at " + first->second);
            }
            const SynthVoice voice = parseSynthVoice(line.fields, where);
            // Each sound is written as soon as its line is read, so a later bad line stops the run
            // after the earlier sounds have been written.
            writeSignal(out, line.fields[0] + ".mp3", kMp3, 1, kSampleRate, synthesize(voice, kSampleRate));
        }
    }
}

}  // namespace resources
