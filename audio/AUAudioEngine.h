#pragma once

#include <string>

#include "audio/AUAudioInterruptProtocol.h"

namespace gxaudio {

class AUAudioManager;
class AUBufferManager;
class AUSoundEngine;
class AUSoundSource;

// The sound system behind the facade: the shared audio manager (session,
// modes, music), its sound engine (effects) and a buffer manager that loads
// effect files on first use. Effects all play on source group 0, which holds
// every source. Paths arrive resolved.
class AUAudioEngine : public AUAudioInterruptProtocol {
public:
    static AUAudioEngine* sharedEngine();
    static void end();

    ~AUAudioEngine() override;
    bool init();

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic();

    unsigned int playEffect(const std::string& filePath, bool loop);
    unsigned int playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain);
    void stopEffect(unsigned int soundId);
    void pauseEffect(unsigned int soundId);
    void resumeEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);
    // A source of the caller's own playing the file, or null.
    AUSoundSource* soundSourceForFile(const std::string& filePath);

    bool mute() override { return mute_; }
    void setMute(bool bMute) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool bEnabled) override;

    float backgroundMusicVolume();
    void setBackgroundMusicVolume(float fVolume);
    float effectsVolume();
    void setEffectsVolume(float fVolume);

private:
    bool mute_ = false;
    bool enabled_ = true;
};

}  // namespace gxaudio
