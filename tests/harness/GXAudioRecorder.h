#pragma once

#include <string>
#include <vector>

#include "audio/AudioEngine.h"

namespace gx::test {

// While it lives, records every effect and piece of music asked of the audio
// facade, in order, with the director's clock time of the request.
class GXAudioRecorder {
public:
    struct Entry {
        gxaudio::AudioEngine::Request kind;
        std::string file;
        double seconds;
    };

    GXAudioRecorder();
    ~GXAudioRecorder();
    GXAudioRecorder(const GXAudioRecorder&) = delete;
    GXAudioRecorder& operator=(const GXAudioRecorder&) = delete;

    const std::vector<Entry>& entries() const { return m_entries; }
    // The names of the effects alone, in order.
    std::vector<std::string> effects() const;
    void clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

}  // namespace gx::test
