#pragma once

#include <AL/al.h>

#include "audio/AUAudioInterruptProtocol.h"

namespace gxaudio {

class AUSoundEngine;

// One source of the sound engine handed to a caller for its own use: it
// attaches a buffer, sets pitch, pan, gain and looping and plays, pauses,
// stops and rewinds it. While the object lives its source is locked in its
// group, so effects played on the group pass it by. Every OpenAL call leaves
// its error in lastError; nothing raises.
class AUSoundSource : public AUAudioInterruptProtocol {
public:
    AUSoundSource() = default;
    ~AUSoundSource() override;
    bool init(ALuint sourceId, int sourceIndex, AUSoundEngine* pSoundEngine);

    void setPitch(float fPitch);
    float pitch();
    // While muted only stored, and applied on unmute.
    void setGain(float fGain);
    float gain();
    void setPan(float fPan);
    float pan();
    void setLooping(bool bLooping);
    bool looping();
    bool isPlaying();
    // Attaches the buffer through the engine.
    void setSoundId(int soundId);
    int soundId() const { return _soundId; }
    float durationInSeconds();
    int lastError() const { return lastError_; }

    bool play();
    bool pause();
    bool stop();
    bool rewind();

    bool mute() override { return mute_; }
    void setMute(bool bMute) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool bEnabled) override;

private:
    friend class AUSoundEngine;

    bool _recordError();

    int lastError_ = 0;
    ALuint _sourceId = 0;
    ALuint _sourceIndex = 0;
    AUSoundEngine* _engine = nullptr;
    int _soundId = 0;
    float _preMuteGain = 1.0f;
    bool enabled_ = true;
    bool mute_ = false;
};

}  // namespace gxaudio
