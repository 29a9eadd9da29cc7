/*
 * Forwards game sound requests to AUAudioEngine's shared instance, resolving file names through
 * GXFileUtils and clamping volumes on the way. AudioEngine itself holds no state. The request
 * listener lives in a file-level variable and is told of effect and music plays before any
 * resolving.
 */
#include "audio/AudioEngine.h"

#include <string>
#include <utility>

#include "audio/AUAudioEngine.h"
#include "engine/platform/GXFileUtils.h"

namespace gxaudio {

namespace {

// Made by the first sharedEngine call; nothing here deletes it.
AudioEngine* s_sharedEngine = nullptr;
AudioEngine::RequestListener s_requestListener;

void tell(AudioEngine::Request request, const char* pszFilePath)
{
    // A null path is not told, and an empty listener is skipped.
    if (s_requestListener && pszFilePath) {
        s_requestListener(request, pszFilePath);
    }
}

std::string fullPath(const char* pszFilePath)
{
    // Resolution is left wholly to GXFileUtils; nothing here checks that the file exists.
    return gx::GXFileUtils::sharedFileUtils()->fullPathForFilename(pszFilePath);
}

float clampVolume(float fVolume)
{
    double volume = fVolume;
    // Written as a negated comparison so NaN, for which every comparison is false, lands here too.
    // Examples: 1.5 and NaN give 1, -0.2 gives 0, and 0.4 stays.
    if (!(volume < 1.0)) {
        volume = 1.0;
    }
    if (volume < 0.0) {
        volume = 0.0;
    }
    return static_cast<float>(volume);
}

}  // namespace

AudioEngine* AudioEngine::sharedEngine()
{
    if (!s_sharedEngine) {
        s_sharedEngine = new AudioEngine();
    }
    return s_sharedEngine;
}

void AudioEngine::setRequestListener(RequestListener listener)
{
    s_requestListener = std::move(listener);
}

long AudioEngine::getClassTypeHash()
{
    // A fixed name is hashed, so every instance answers the same value.
    return static_cast<long>(hashTypeName("N7gxaudio11AudioEngineE"));
}

unsigned int AudioEngine::playEffect(const char* pszFilePath)
{
    return playEffect(pszFilePath, false);
}

unsigned int AudioEngine::playEffect(const char* pszFilePath, bool bLoop)
{
    tell(Request::kEffect, pszFilePath);
    return AUAudioEngine::sharedEngine()->playEffect(fullPath(pszFilePath), bLoop);
}

void AudioEngine::preloadEffect(const char* pszFilePath)
{
    AUAudioEngine::sharedEngine()->preloadEffect(fullPath(pszFilePath));
}

void AudioEngine::pauseAllEffects()
{
    AUAudioEngine::sharedEngine()->pauseAllEffects();
}

void AudioEngine::resumeAllEffects()
{
    AUAudioEngine::sharedEngine()->resumeAllEffects();
}

void AudioEngine::stopAllEffects()
{
    AUAudioEngine::sharedEngine()->stopAllEffects();
}

void AudioEngine::preloadBackgroundMusic(const char* pszFilePath)
{
    AUAudioEngine::sharedEngine()->preloadBackgroundMusic(fullPath(pszFilePath));
}

void AudioEngine::playBackgroundMusic(const char* pszFilePath, bool bLoop)
{
    tell(Request::kMusic, pszFilePath);
    AUAudioEngine::sharedEngine()->playBackgroundMusic(fullPath(pszFilePath), bLoop);
}

void AudioEngine::stopBackgroundMusic(bool)
{
    AUAudioEngine::sharedEngine()->stopBackgroundMusic();
}

void AudioEngine::pauseBackgroundMusic()
{
    AUAudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    AUAudioEngine::sharedEngine()->resumeBackgroundMusic();
}

float AudioEngine::getBackgroundMusicVolume()
{
    return AUAudioEngine::sharedEngine()->backgroundMusicVolume();
}

void AudioEngine::setBackgroundMusicVolume(float fVolume)
{
    // Both setters clamp here; getBackgroundMusicVolume passes the engine's value through
    // unclamped.
    AUAudioEngine::sharedEngine()->setBackgroundMusicVolume(clampVolume(fVolume));
}

void AudioEngine::setEffectsVolume(float fVolume)
{
    AUAudioEngine::sharedEngine()->setEffectsVolume(clampVolume(fVolume));
}

}  // namespace gxaudio
