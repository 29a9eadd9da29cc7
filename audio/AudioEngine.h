#pragma once

#include <functional>

#include "audio/TypeInfo.h"

namespace gxaudio {

// The one door through which game code reaches sound: effects played from
// files (decoded whole, on first use) and one piece of background music.
// File names resolve through the engine's file utilities. Every call goes to
// the sound system, which the first call creates; without a sound device
// effects are refused and music stays silent, and the game runs on.
class AudioEngine : public TypeInfo {
public:
    static AudioEngine* sharedEngine();

    // Every effect and piece of music asked for is told to the listener, by
    // its name as the caller gave it and before the sound system is reached,
    // so tests check sounds by name even where nothing can be heard. One
    // listener at a time; an empty one stops the telling.
    enum class Request { kEffect, kMusic };
    using RequestListener = std::function<void(Request, const char* pszFilePath)>;
    static void setRequestListener(RequestListener listener);

    long getClassTypeHash() override;

    // The OpenAL source that plays, or kCDPlayRefused / kCDNoFreeSource.
    unsigned int playEffect(const char* pszFilePath);
    unsigned int playEffect(const char* pszFilePath, bool bLoop);
    void preloadEffect(const char* pszFilePath);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop);
    // The flag is not looked at.
    void stopBackgroundMusic(bool bReleaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    // Volumes from 0 to 1; values outside are clamped, NaN counts as 1.
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float fVolume);
    void setEffectsVolume(float fVolume);
};

}  // namespace gxaudio
