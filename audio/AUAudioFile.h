#pragma once

#include <AL/al.h>

#include <string>
#include <vector>

namespace gxaudio {

// One sound decoded whole: the samples as OpenAL takes them, their OpenAL
// format and their rate in Hz. The size never exceeds what a 32-bit signed
// count holds.
struct AUAudioFileData {
    std::vector<unsigned char> data;
    ALenum format = 0;
    ALsizei sampleRate = 0;
};

// Decodes a sound file. Files named "wav" (any case) or without an extension
// go to the PCM reader, every other file to the converting reader. Each
// answers false, leaving the result untouched, for a file that cannot be
// opened, has a layout it does not take, or is cut short; the log then says
// so in one line naming the file and why, the first time for each file, and
// what the decoding libraries printed meanwhile goes to the log as details.
bool AULoadAudioFileData(const std::string& path, AUAudioFileData& result);

// Little-endian WAV of 8 or 16 bits and at most 2 channels, its sample bytes
// taken as stored.
bool AULoadLinearPcmFile(const std::string& path, AUAudioFileData& result);

// Any file of at most 2 channels that libsndfile reads (MP3 for the game),
// converted to 16-bit samples at the file's own rate.
bool AULoadConvertedAudioFile(const std::string& path, AUAudioFileData& result);

}  // namespace gxaudio
