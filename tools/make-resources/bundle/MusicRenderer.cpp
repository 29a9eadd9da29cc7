/*
 * Turns plain-text tune sources into looping stereo MP3s. parseTune reads a tune line by line into
 * a Tune: tempo and loop lines; voice lines that fix a channel, program and velocity; and note
 * lines that add TuneNotes at each voice's running beat count, which must land exactly on the loop
 * length. render plays those notes through a fluidsynth synthesizer with the sound font loaded. It
 * plays the loop twice, keeps the second pass and scales it to a fixed peak. writeMusic runs both
 * steps over every .tune file in sorted order and passes the samples to writeStereo.
 */
#include "bundle/MusicRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "formats/AudioWriter.h"
#include "formats/SourceTable.h"

namespace resources {

namespace {

// This one rate is used for the synthesizer, the frame arithmetic in render and the MP3 writer, so
// they stay in step.
constexpr int kSampleRate = 44100;
constexpr char kSoundFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// Notes let go a little before their time is up, so repeated notes stay apart.
constexpr double kHeld = 0.92;
// Headroom for the encoder, whose output can overshoot its input a little.
constexpr float kPeak = 0.8f;

// "c4" is middle C (MIDI 60); "c#4" and "db4" are a semitone up; "n36" is key 36.
int keyOf(const std::string& text, const std::string& where)
{
    auto fail = [&]() { return std::runtime_error(where + ": '" + text + "' is not a note"); };
    // The "n" form takes a raw key number: the rest must parse completely as an integer from 0 to
    // 127, so "n36" gives 36 and "n3x" fails.
    if (text.size() > 1 && text[0] == 'n') {
        size_t used = 0;
        int key = 0;
        try {
            key = std::stoi(text.substr(1), &used);
        } catch (const std::exception&) {
            throw fail();
        }
        if (used != text.size() - 1 || key < 0 || key > 127) {
            throw fail();
        }
        return key;
    }
    // Semitones above C within an octave.
    static const std::map<char, int> kSteps = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5}, {'g', 7}, {'a', 9}, {'b', 11}};
    if (text.size() < 2 || !kSteps.count(text[0])) {
        throw fail();
    }
    int key = kSteps.at(text[0]);
    size_t at = 1;
    // A '#' raises the note a semitone, and a 'b' after the letter lowers it, as in "db4" or
    // "bb4"; "cb" alone is too short to be a flat.
    if (text[at] == '#') {
        ++key;
        ++at;
    } else if (text[at] == 'b' && text.size() > 2) {
        --key;
        ++at;
    }
    // Exactly one octave digit must follow, so octaves run from 0 to 9.
    if (at + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) {
        throw fail();
    }
    // Octave n starts at key 12 * (n + 1): "c4" gives 0 + 60 = 60, and "db4" gives 2 - 1 + 60 =
    // 61.
    key += 12 * (text[at] - '0' + 1);
    // High notes can pass the MIDI range, for example "a9" gives 9 + 120 = 129, and are refused.
    if (key < 0 || key > 127) {
        throw fail();
    }
    return key;
}

// The length must parse completely and lie in (0, 64]. Writing !(beats > 0) also refuses "nan",
// since NaN fails every comparison.
double beatsOf(const std::string& text, const std::string& where)
{
    size_t used = 0;
    double beats = 0;
    try {
        beats = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !(beats > 0) || beats > 64) {
        throw std::runtime_error(where + ": ':" + text + "' is not a length in beats");
    }
    return beats;
}

// Passed to fluidsynth in render so its messages at those levels are dropped.
void quietLog(int, const char*, void*) {}

}  // namespace

Tune parseTune(const std::string& text, const std::string& source)
{
    Tune tune;
    std::map<std::string, double> ends;  // where each voice has got to, in beats
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string where = source + ":" + std::to_string(number);
        // Comments are removed before splitting, so a line that is only a comment is skipped as
        // blank.
        line = withoutComment(line);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) {
            continue;
        }
        // For example, "tempo 90" or "loop 32"; zero, negative or missing values are refused.
        if (first == "tempo" || first == "loop") {
            double value = 0;
            if (!(words >> value) || value <= 0) {
                throw std::runtime_error(where + ": " + first + " needs a number above zero");
            }
            (first == "tempo" ? tune.tempo : tune.loopBeats) = value;
        } else if (first == "voice") {
            TuneVoice voice;
            if (!(words >> voice.name)) {
                throw std::runtime_error(where + ": a voice needs a name");
            }
            std::string key;
            int value = 0;
            // Options come as name and number pairs, such as "program 33 channel 2", read until
            // the words run out.
            while (words >> key >> value) {
                if (key == "program" && value >= 0 && value < 128) {
                    voice.program = value;
                } else if (key == "channel" && value >= 0 && value < 16) {
                    voice.channel = value;
                } else if (key == "velocity" && value > 0 && value < 128) {
                    voice.velocity = value;
                } else {
                    throw std::runtime_error(where + ": " + key + " " + std::to_string(value) + " is not allowed");
                }
            }
            // Channel 0 means none was named. Voices are then numbered by their position, but from
            // the tenth voice on they move up one, so the automatic numbering never gives channel
            // 9, which General MIDI keeps for percussion.
            if (voice.channel == 0) {
                // Each voice gets a channel of its own unless it names one.
                voice.channel = static_cast<int>(tune.voices.size()) < 9 ? static_cast<int>(tune.voices.size())
                                                                         : static_cast<int>(tune.voices.size()) + 1;
            }
            tune.voices.push_back(voice);
            ends[voice.name] = 0;
        } else if (first.back() == ':') {
            const std::string name = first.substr(0, first.size() - 1);
            auto voice = std::find_if(tune.voices.begin(), tune.voices.end(),
                                      [&](const TuneVoice& v) { return v.name == name; });
            if (voice == tune.voices.end()) {
                throw std::runtime_error(where + ": no voice called " + name);
            }
            // A reference, so advancing at also advances that voice's total in ends.
            double& at = ends[name];
            for (std::string token; words >> token;) {
                if (token == "|") {
                    // A bar line must fall on a multiple of four beats, within 1e-9: at 4.0 it
                    // passes, and at 3.5 it throws.
                    if (std::fmod(at, 4.0) > 1e-9) {
                        throw std::runtime_error(where + ": a bar line at beat " + std::to_string(at) +
                                                 ", inside a bar of four");
                    }
                    continue;
                }
                const size_t colon = token.find(':');
                // A token with no colon lasts one beat; "c4:0.5" lasts half a beat.
                const double beats = colon == std::string::npos ? 1.0 : beatsOf(token.substr(colon + 1), where);
                const std::string notes = token.substr(0, colon);
                // A rest "r" only moves time on. A chord such as "c4+e4+g4:2" adds three notes
                // with the same start and length.
                if (notes != "r") {
                    std::istringstream chord(notes);
                    for (std::string note; std::getline(chord, note, '+');) {
                        tune.notes.push_back({voice->channel, keyOf(note, where), voice->velocity, at, beats});
                    }
                }
                at += beats;
            }
        } else {
            throw std::runtime_error(where + ": unknown line '" + first + "'");
        }
    }
    if (tune.loopBeats <= 0) {
        throw std::runtime_error(source + ": the tune needs a loop length");
    }
    // Every declared voice must end exactly at the loop, including a voice with no note line,
    // which stays at 0.
    for (const auto& [name, end] : ends) {
        if (std::fabs(end - tune.loopBeats) > 1e-9) {
            throw std::runtime_error(source + ": the voice " + name + " lasts " + std::to_string(end) +
                                     " beats, the loop " + std::to_string(tune.loopBeats));
        }
    }
    return tune;
}

namespace {

// Plays the loop twice and keeps the second time round: its start already
// holds the ringing end of the first, as it will when the player loops it.
std::vector<float> render(const Tune& tune)
{
    // Silences fluidsynth's warning, info and debug messages.
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, quietLog, nullptr);
    }
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    // If the synth cannot be made or the font will not load, whatever was made is freed before
    // throwing.
    if (!synth || fluid_synth_sfload(synth, kSoundFont, 1) == FLUID_FAILED) {
        if (synth) {
            delete_fluid_synth(synth);
        }
        delete_fluid_settings(settings);
        throw std::runtime_error(std::string("cannot load the sound font ") + kSoundFont +
                                 " (Debian package timgm6mb-soundfont; scripts/install-deps installs it)");
    }
    for (const TuneVoice& voice : tune.voices) {
        // Channel 9 is left without a program change because General MIDI plays percussion there.
        if (voice.channel != 9) {
            fluid_synth_program_change(synth, voice.channel, voice.program);
        }
    }

    struct Event {
        long frame;
        bool on;
        const TuneNote* note;
    };
    // At 120 beats a minute this gives 22050 frames a beat, so a 16-beat loop is 352800 frames, or
    // 8 seconds.
    const double framesPerBeat = kSampleRate * 60.0 / tune.tempo;
    const long loopFrames = std::lround(tune.loopBeats * framesPerBeat);
    std::vector<Event> events;
    for (int pass = 0; pass < 2; ++pass) {
        for (const TuneNote& note : tune.notes) {
            // The second pass is the same notes shifted by one loop.
            const long start = pass * loopFrames + std::lround(note.startBeat * framesPerBeat);
            events.push_back({start, true, &note});
            // Each note is released after 92% of its length: a one-beat note at 120 beats a minute
            // sounds for 20286 frames.
            events.push_back({start + std::lround(note.beats * kHeld * framesPerBeat), false, &note});
        }
    }
    // Offs before ons at the same frame, so a repeated key sounds again.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });

    std::vector<float> left(static_cast<size_t>(2 * loopFrames)), right(left.size());
    long frame = 0;
    size_t next = 0;
    // Audio is rendered in chunks that end at the next event, so each note starts and stops on its
    // exact frame.
    while (frame < 2 * loopFrames) {
        while (next < events.size() && events[next].frame <= frame) {
            const Event& event = events[next++];
            if (event.on) {
                fluid_synth_noteon(synth, event.note->channel, event.note->key, event.note->velocity);
            } else {
                fluid_synth_noteoff(synth, event.note->channel, event.note->key);
            }
        }
        // Events past the end of the second pass, such as a release near its close, are never
        // sent; rendering stops at the end.
        const long until = next < events.size() ? std::min(events[next].frame, 2 * loopFrames) : 2 * loopFrames;
        const int count = static_cast<int>(until - frame);
        // Left and right are written into separate buffers at offset frame with a stride of 1.
        fluid_synth_write_float(synth, count, left.data(), static_cast<int>(frame), 1, right.data(),
                                static_cast<int>(frame), 1);
        frame = until;
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);

    // Only the second pass is kept, interleaved left then right, so loopFrames frames fill 2 *
    // loopFrames floats.
    std::vector<float> stereo(static_cast<size_t>(2 * loopFrames));
    float peak = 0;
    for (long i = 0; i < loopFrames; ++i) {
        stereo[2 * i] = left[loopFrames + i];
        stereo[2 * i + 1] = right[loopFrames + i];
        peak = std::max({peak, std::fabs(stereo[2 * i]), std::fabs(stereo[2 * i + 1])});
    }
    // A silent render is refused, since scaling it would divide by zero.
    if (peak == 0) {
        throw std::runtime_error("the tune is silent");
    }
    for (float& sample : stereo) {
        // The loudest sample becomes kPeak: a peak of 0.4 gives a gain of 2.
        sample *= kPeak / peak;
    }
    return stereo;
}

}  // namespace

void writeMusic(const Output& out, const std::string& musicDir)
{
    std::vector<std::filesystem::path> sources;
    // Only files directly in the folder are read, and "title.tune" becomes "title.mp3".
    for (const auto& entry : std::filesystem::directory_iterator(musicDir)) {
        if (entry.path().extension() == ".tune") {
            sources.push_back(entry.path());
        }
    }
    std::sort(sources.begin(), sources.end());
    for (const auto& source : sources) {
        std::ifstream input(source);
        std::stringstream text;
        text << input.rdbuf();
        const Tune tune = parseTune(text.str(), source.string());
        writeStereo(out, source.stem().string() + ".mp3", kMp3, kSampleRate, render(tune));
    }
}

}  // namespace resources
