#pragma once

#include <string>
#include <vector>

#include "Output.h"

namespace resources {

// The parameters of one synthesized sound: a wave whose pitch slides and
// wobbles, shaped by an envelope, mixed with noise and softened by a filter.
struct SynthVoice {
    enum Wave { Sine, Square, Triangle, Saw, Noise };
    Wave wave = Sine;
    double seconds = 0.2;
    double attack = 0.005, decay = 0.05, sustain = 0.6, release = 0.08;
    double frequency = 440, slideTo = 0;       // slideTo 0: no slide
    double jumpRatio = 1, jumpAt = 0;          // the pitch steps by jumpRatio after jumpAt seconds
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    double noise = 0;                          // how much noise joins the wave, 0 to 1
    double lowPass = 0;                        // cutoff in Hz; 0 leaves it open
    double volume = 0.7;                       // the loudest sample
};

// The sound at the sample rate: its loudest sample is exactly the voice's volume.
std::vector<float> synthesize(const SynthVoice& voice, int sampleRate);

// Reads one line of the sound table: "NAME key=value ...".
SynthVoice parseSynthVoice(const std::vector<std::string>& fields, const std::string& where);

// Every line of sounds/effects.txt becomes NAME.mp3 in the bundle.
void writeSynthSounds(const Output& out, const std::string& tablePath);

}  // namespace resources
