// Feeds arbitrary bytes to both audio file readers: the PCM reader, which
// trusts nothing a WAV header says about its size, and the converting reader
// (MP3 and everything else libsndfile knows), and to the music player's
// streaming decoder. A result never claims more
// bytes than a 32-bit count holds.
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/AUAudioFile.h"
#include "audio/AUMusicStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("sound", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    gxaudio::AUAudioFileData pcm, converted;
    if (gxaudio::AULoadLinearPcmFile(path, pcm) && pcm.data.size() > INT_MAX) {
        std::abort();
    }
    if (gxaudio::AULoadConvertedAudioFile(path, converted) && converted.data.size() > INT_MAX) {
        std::abort();
    }
    // The music player's decoder, a piece at a time, to the end and once more from the start.
    gxaudio::AUMusicStream stream;
    if (stream.open(path)) {
        std::vector<short> samples;
        for (int piece = 0; piece < 64 && stream.read(samples, 1024) > 0; ++piece) {
        }
        if (stream.seek(0)) {
            stream.read(samples, 1024);
        }
    }
    return 0;
}
