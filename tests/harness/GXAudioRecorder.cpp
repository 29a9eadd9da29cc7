/*
 * Records audio requests by installing a listener on the audio engine for the recorder's lifetime
 * and removing it in the destructor. Each request is stored with its kind, its file name and the
 * director's clock time, and effects() keeps only the effect names.
 */
#include "tests/harness/GXAudioRecorder.h"

#include "engine/GXDirector.h"

namespace gx::test {

namespace {

double clockSeconds()
{
    GXClock* clock = GXDirector::sharedDirector()->getClock();
    // With no clock set, each request is stamped 0.
    if (!clock) {
        return 0.0;
    }
    GXTimeVal now{};
    clock->getTimeOfDay(&now);
    // Whole seconds plus microseconds / 1e6; for example, 3 s and 250000 us gives 3.25.
    return static_cast<double>(now.tv_sec) + now.tv_usec / 1e6;
}

}  // namespace

GXAudioRecorder::GXAudioRecorder()
{
    // The listener captures this, which is why the destructor clears it before the entries go.
    gxaudio::AudioEngine::setRequestListener([this](gxaudio::AudioEngine::Request kind, const char* file) {
        m_entries.push_back({kind, file, clockSeconds()});
    });
}

GXAudioRecorder::~GXAudioRecorder()
{
    gxaudio::AudioEngine::setRequestListener(nullptr);
}

std::vector<std::string> GXAudioRecorder::effects() const
{
    std::vector<std::string> names;
    for (const Entry& entry : m_entries) {
        if (entry.kind == gxaudio::AudioEngine::Request::kEffect) {
            names.push_back(entry.file);
        }
    }
    return names;
}

}  // namespace gx::test
