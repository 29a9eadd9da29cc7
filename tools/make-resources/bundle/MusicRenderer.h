#pragma once

#include <string>
#include <vector>

#include "formats/Output.h"

namespace resources {

// One note of a tune: a MIDI key on a channel, from a beat for some beats.
struct TuneNote {
    int channel = 0;
    int key = 60;
    int velocity = 100;
    double startBeat = 0;
    double beats = 1;
};

struct TuneVoice {
    std::string name;
    int channel = 0;
    int program = 0;
    int velocity = 100;
};

// A tune read from its plain-text source (see music/*.tune).
struct Tune {
    double tempo = 120;  // beats a minute
    double loopBeats = 0;
    std::vector<TuneVoice> voices;
    std::vector<TuneNote> notes;

    double seconds() const { return loopBeats * 60.0 / tempo; }
};

Tune parseTune(const std::string& text, const std::string& where);

// Every music/NAME.tune becomes NAME.mp3: rendered with the General MIDI
// sound font, one loop long, so that it repeats without a seam.
void writeMusic(const Output& out, const std::string& musicDir);

}  // namespace resources
