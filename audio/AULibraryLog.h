#pragma once

#include <cstdio>

namespace gxaudio {

// What the sound libraries print while one of these lives (OpenAL's own
// errors, ALSA's and PulseAudio's complaints about a machine without a sound
// card or without a home folder) is held back from the terminal and goes to
// the engine's log as details when it ends, one line each: a user reads it
// with --verbose, and a normal run is not buried in it. Nothing is lost when
// stderr cannot be redirected: the libraries then print as they would.
class AULibraryLog {
public:
    AULibraryLog();
    ~AULibraryLog();
    AULibraryLog(const AULibraryLog&) = delete;
    AULibraryLog& operator=(const AULibraryLog&) = delete;

private:
    std::FILE* m_pFile = nullptr;
    int m_nSavedStderr = -1;
};

}  // namespace gxaudio
