/*
 * Wraps one OpenAL source for a caller. Pitch, pan, looping and play state go straight to OpenAL
 * by source id, while gain goes through the engine by source index. init must run first, since
 * gain and the buffer attaching reach the engine through the pointer it stores. Mute keeps the
 * wanted gain in _preMuteGain and applies 0, while enabled only gates play.
 */
#include "audio/AUSoundSource.h"

#include <AL/alc.h>

#include "audio/AUAudioTypes.h"
#include "audio/AUSoundEngine.h"
#include "engine/platform/GXNotificationCenter.h"

namespace gxaudio {

bool AUSoundSource::init(ALuint sourceId, int sourceIndex, AUSoundEngine* pSoundEngine)
{
    _sourceId = sourceId;
    _sourceIndex = static_cast<ALuint>(sourceIndex);
    _engine = pSoundEngine;
    enabled_ = true;
    mute_ = false;
    // Read after the flags are set, so gain() asks the engine; an unmute before any setGain then
    // restores this starting gain.
    _preMuteGain = gain();
    return true;
}

AUSoundSource::~AUSoundSource()
{
    // A source never given to init has no engine and tells no one.
    if (_engine) {
        _engine->_soundSourcePreRelease(this);
    }
}

bool AUSoundSource::_recordError()
{
    // alGetError also clears OpenAL's error state, so lastError_ holds only the outcome of the
    // latest call, AL_NO_ERROR included.
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

void AUSoundSource::setPitch(float fPitch)
{
    alSourcef(_sourceId, AL_PITCH, fPitch);
    _recordError();
}

float AUSoundSource::pitch()
{
    float value = 0.0f;
    alGetSourcef(_sourceId, AL_PITCH, &value);
    _recordError();
    return value;
}

void AUSoundSource::setGain(float fGain)
{
    if (mute_) {
        _preMuteGain = fGain;
        return;
    }
    _engine->_setSourceGain(static_cast<int>(_sourceIndex), fGain);
    _recordError();
}

float AUSoundSource::gain()
{
    // While muted this reports the kept gain, not the 0 actually in effect.
    return mute_ ? _preMuteGain : _engine->_sourceGain(static_cast<int>(_sourceIndex));
}

void AUSoundSource::setPan(float fPan)
{
    // Pan is the x position alone: -0.5 puts the source at (-0.5, 0, 0).
    alSource3f(_sourceId, AL_POSITION, fPan, 0.0f, 0.0f);
    _recordError();
}

float AUSoundSource::pan()
{
    float position[3] = {0.0f, 0.0f, 0.0f};
    alGetSourcefv(_sourceId, AL_POSITION, position);
    return _recordError() ? position[0] : 0.0f;
}

void AUSoundSource::setLooping(bool bLooping)
{
    alSourcei(_sourceId, AL_LOOPING, bLooping ? AL_TRUE : AL_FALSE);
    _recordError();
}

bool AUSoundSource::looping()
{
    ALint value = 0;
    alGetSourcei(_sourceId, AL_LOOPING, &value);
    _recordError();
    return value != 0;
}

bool AUSoundSource::isPlaying()
{
    ALint state = 0;
    alGetSourcei(_sourceId, AL_SOURCE_STATE, &state);
    _recordError();
    return state == AL_PLAYING;
}

void AUSoundSource::setSoundId(int soundId)
{
    _engine->_soundSourceAttachToBuffer(this, soundId);
}

float AUSoundSource::durationInSeconds()
{
    return _engine->bufferDurationInSeconds(_soundId);
}

bool AUSoundSource::play()
{
    if (!enabled_) {
        return false;
    }
    alSourcePlay(_sourceId);
    if (!_recordError()) {
        // A failed play with no current context is posted as kCDN_BadAlContext; false is returned
        // either way.
        if (!alcGetCurrentContext()) {
            gx::GXNotificationCenter::sharedNotificationCenter()->postNotification(kCDN_BadAlContext);
        }
        return false;
    }
    return true;
}

bool AUSoundSource::pause()
{
    alSourcePause(_sourceId);
    return _recordError();
}

bool AUSoundSource::stop()
{
    alSourceStop(_sourceId);
    return _recordError();
}

bool AUSoundSource::rewind()
{
    alSourceRewind(_sourceId);
    return _recordError();
}

void AUSoundSource::setMute(bool bMute)
{
    if (bMute == mute_) {
        return;
    }
    if (bMute) {
        // Gain is saved and 0 applied before mute_ is set, since setGain while muted would only
        // store. Example: at 0.8, muting keeps 0.8 and applies 0; setGain(0.5) then only keeps
        // 0.5, which unmute applies.
        _preMuteGain = gain();
        setGain(0.0f);
        mute_ = true;
    } else {
        // Cleared first so that setGain reaches the engine.
        mute_ = false;
        setGain(_preMuteGain);
    }
}

void AUSoundSource::setEnabled(bool bEnabled)
{
    if (bEnabled == enabled_) {
        return;
    }
    enabled_ = bEnabled;
    if (!bEnabled) {
        // Re-enabling does not restart what this stopped.
        stop();
    }
}

}  // namespace gxaudio
