/*
 * Implements the audio facade as a lazily created singleton that forwards music calls to the
 * shared audio manager and effect calls to that manager's sound engine, loading effect files
 * through a buffer manager it creates. The collaborators live in file-level pointers filled by
 * init. end tears them down under the same lock that sharedEngine takes, so every forwarding
 * method assumes sharedEngine has run and end has not.
 */
#include "audio/AUAudioEngine.h"

#include <mutex>

#include "audio/AUAudioManager.h"
#include "audio/AUBufferManager.h"
#include "audio/AUSoundEngine.h"
#include "audio/AUSoundSource.h"

namespace gxaudio {

namespace {

// Guards only creation and teardown; the forwarding methods read the pointers without it.
std::mutex s_classMutex;
AUAudioEngine* s_sharedEngine = nullptr;
AUAudioManager* s_audioManager = nullptr;
AUSoundEngine* s_soundEngine = nullptr;
AUBufferManager* s_bufferManager = nullptr;

}  // namespace

AUAudioEngine* AUAudioEngine::sharedEngine()
{
    std::lock_guard<std::mutex> lock(s_classMutex);
    if (!s_sharedEngine) {
        // init runs while the lock is held, so a concurrent caller waits and then sees a fully
        // initialised engine.
        s_sharedEngine = new AUAudioEngine();
        s_sharedEngine->init();
    }
    return s_sharedEngine;
}

void AUAudioEngine::end()
{
    std::lock_guard<std::mutex> lock(s_classMutex);
    // Only the pointer is cleared here; AUAudioManager::end releases the manager itself, after
    // waiting for any asynchronous creation.
    s_audioManager = nullptr;
    AUAudioManager::end();
    if (s_bufferManager) {
        s_bufferManager->release();
        s_bufferManager = nullptr;
    }
    if (s_sharedEngine) {
        s_sharedEngine->release();
        s_sharedEngine = nullptr;
    }
}

bool AUAudioEngine::init()
{
    s_audioManager = AUAudioManager::sharedManager();
    s_soundEngine = s_audioManager->soundEngine();
    // The buffer manager is owned here and released in end; it needs the manager's sound engine,
    // which the two lines above obtain first.
    s_bufferManager = new AUBufferManager();
    s_bufferManager->initWithEngine(s_soundEngine);
    mute_ = false;
    enabled_ = true;
    return true;
}

// Clears the shared pointers without releasing anything, since releasing is done by end.
AUAudioEngine::~AUAudioEngine()
{
    s_audioManager = nullptr;
    s_soundEngine = nullptr;
    s_bufferManager = nullptr;
}

void AUAudioEngine::preloadBackgroundMusic(const std::string& filePath)
{
    s_audioManager->preloadBackgroundMusic(filePath);
}

void AUAudioEngine::playBackgroundMusic(const std::string& filePath)
{
    s_audioManager->playBackgroundMusic(filePath, true);
}

void AUAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop)
{
    s_audioManager->playBackgroundMusic(filePath, loop);
}

void AUAudioEngine::stopBackgroundMusic()
{
    s_audioManager->stopBackgroundMusic();
}

void AUAudioEngine::pauseBackgroundMusic()
{
    s_audioManager->pauseBackgroundMusic();
}

void AUAudioEngine::resumeBackgroundMusic()
{
    s_audioManager->resumeBackgroundMusic();
}

void AUAudioEngine::rewindBackgroundMusic()
{
    s_audioManager->rewindBackgroundMusic();
}

bool AUAudioEngine::isBackgroundMusicPlaying()
{
    return s_audioManager->isBackgroundMusicPlaying();
}

bool AUAudioEngine::willPlayBackgroundMusic()
{
    return s_audioManager->willPlayBackgroundMusic();
}

unsigned int AUAudioEngine::playEffect(const std::string& filePath, bool loop)
{
    // Defaults of pitch 1, pan 0 and gain 1.
    return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}

unsigned int AUAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain)
{
    // -1 from the buffer manager means the file gave no buffer; the play is then refused with
    // kCDPlayRefused without reaching the engine.
    int soundId = s_bufferManager->bufferForFile(filePath, true);
    if (soundId == -1) {
        return kCDPlayRefused;
    }
    // The returned value is what callers later pass to stopEffect and the like, which hand it
    // straight to the engine.
    return s_soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void AUAudioEngine::stopEffect(unsigned int soundId)
{
    s_soundEngine->stopSound(soundId);
}

void AUAudioEngine::pauseEffect(unsigned int soundId)
{
    s_soundEngine->pauseSound(soundId);
}

void AUAudioEngine::resumeEffect(unsigned int soundId)
{
    s_soundEngine->resumeSound(soundId);
}

void AUAudioEngine::pauseAllEffects()
{
    s_soundEngine->pauseAllSounds();
}

void AUAudioEngine::resumeAllEffects()
{
    s_soundEngine->resumeAllSounds();
}

void AUAudioEngine::stopAllEffects()
{
    s_soundEngine->stopAllSounds();
}

void AUAudioEngine::preloadEffect(const std::string& filePath)
{
    // The same lookup as playEffect with its result discarded, so that a later play finds the
    // buffer already loaded.
    s_bufferManager->bufferForFile(filePath, true);
}

void AUAudioEngine::unloadEffect(const std::string& filePath)
{
    s_bufferManager->releaseBufferForFile(filePath);
}

AUSoundSource* AUAudioEngine::soundSourceForFile(const std::string& filePath)
{
    int soundId = s_bufferManager->bufferForFile(filePath, true);
    // Group 0 as in playEffect; null when the file gave no buffer.
    return soundId == -1 ? nullptr : s_soundEngine->soundSourceForSound(soundId, 0);
}

void AUAudioEngine::setMute(bool bMute)
{
    // Only a change is passed down, and the manager in turn passes it to its sound engine and both
    // music channels.
    if (bMute != mute_) {
        mute_ = bMute;
        s_audioManager->setMute(bMute);
    }
}

void AUAudioEngine::setEnabled(bool bEnabled)
{
    if (bEnabled != enabled_) {
        enabled_ = bEnabled;
        s_audioManager->setEnabled(bEnabled);
    }
}

float AUAudioEngine::backgroundMusicVolume()
{
    // Music volume belongs to the manager's channel-0 source, not to the sound engine.
    return s_audioManager->backgroundMusic()->volume();
}

void AUAudioEngine::setBackgroundMusicVolume(float fVolume)
{
    s_audioManager->backgroundMusic()->setVolume(fVolume);
}

float AUAudioEngine::effectsVolume()
{
    // Effects volume is the engine's master gain, so it scales every sound that engine plays.
    return s_soundEngine->masterGain();
}

void AUAudioEngine::setEffectsVolume(float fVolume)
{
    s_soundEngine->setMasterGain(fVolume);
}

}  // namespace gxaudio
