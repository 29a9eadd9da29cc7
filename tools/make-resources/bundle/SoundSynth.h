#pragma once

#include <string>
#include <vector>

#include "formats/Output.h"

namespace resources {

// The parameters of one synthesized sound: a wave whose pitch slides and
// wobbles, or steps through a short run of notes, shaped by an envelope, mixed
// with noise and a second tone, voiced like a vowel and softened by a filter.
struct SynthVoice {
    enum Wave { Sine, Square, Triangle, Saw, Noise };
    Wave wave = Sine;
    double seconds = 0.2;
    double attack = 0.005, decay = 0.05, sustain = 0.6, release = 0.08;
    double frequency = 440, slideTo = 0;       // slideTo 0: no slide
    double jumpRatio = 1, jumpAt = 0;          // the pitch steps by jumpRatio after jumpAt seconds
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    double noteSeconds = 0;                    // each note's length when the sound plays a run of notes
    std::vector<double> notes;                 // semitones above (or below) the pitch, in turn
    double addRatio = 0, addLevel = 0;         // a second tone at addRatio times the pitch
    double tremoloRate = 0, tremoloDepth = 0;  // Hz, 0 to 1 of the loudness
    double noise = 0;                          // how much noise joins the wave, 0 to 1
    char vowel = 0, vowelTo = 0;               // 'a' 'e' 'i' 'o' 'u', gliding to vowelTo; 0 for none
    double lowPass = 0, lowPassTo = 0;         // cutoff in Hz, sliding to lowPassTo; 0 leaves it open
    double volume = 0.7;                       // the loudest sample
};

// The sound at the sample rate: its loudest sample is exactly the voice's volume.
std::vector<float> synthesize(const SynthVoice& voice, int sampleRate);

// Reads one line of the sound table: "NAME key=value ...".
SynthVoice parseSynthVoice(const std::vector<std::string>& fields, const std::string& where);

// The sound tables of a folder (every sounds/*.txt), in name order.
std::vector<std::string> synthSoundTables(const std::string& soundsDir);

// Every line of those tables becomes NAME.mp3 in the bundle; a name may be
// given once only.
void writeSynthSounds(const Output& out, const std::string& soundsDir);

}  // namespace resources
