#pragma once

#include <functional>
#include <string>

#include "audio/AUAudioInterruptProtocol.h"
#include "audio/AUAudioSession.h"
#include "audio/AULongAudioSource.h"
#include "engine/actions/GXActionInstant.h"

namespace gxaudio {

class AUSoundEngine;

enum {
    kCDModeAmbient = 0,
    kCDModeSoloAmbient = 1,
    kCDModeSoloAmbientUnlessOtherAudio = 2,
    kCDModePlayback = 3,
    kCDModePlayAndRecord = 4,
};

enum { kCDResignNone = 0, kCDResignStopAndResume = 1, kCDResignStop = 2 };

enum { kCDManagerUninitialised = 0, kCDManagerInitialising = 1, kCDManagerInitialised = 2 };

// The application's voice to the audio session: its mode picks the session
// category and whether background music may play at all (never over music the
// user plays elsewhere). It owns the sound engine and two long audio sources,
// the first of them the background music; it passes mute and enabled down to
// all of them, releases and restores the OpenAL context around interruptions,
// and can stop and resume music around the application's resign and
// become-active events.
class AUAudioManager : public AUAudioInterruptProtocol,
                       public AULongAudioSourceDelegate,
                       public AUAudioSessionDelegate {
public:
    static AUAudioManager* sharedManager();
    static int sharedManagerState();
    // The mode for a manager created later.
    static void configure(int mode);
    // Creates the manager, the sound engine and OpenAL on a thread of their own.
    static void initAsynchronously(int mode);
    static void end();
    // What waits between attempts to reactivate the session: a sleep of the
    // given seconds on the calling thread, unless a test puts something else.
    static void setRetrySleep(std::function<void(double)> sleep);

    AUAudioManager() = default;
    ~AUAudioManager() override;
    bool init(int mode);

    void setMode(int mode);
    bool audioSessionSetActive(bool bActive);
    bool audioSessionSetCategory(const std::string& category);
    bool isOtherAudioPlaying();
    bool isDeviceMuted();

    // Channel 0 (the music) or 1; null for any other.
    AULongAudioSource* audioSourceForChannel(int channel);
    AULongAudioSource* audioSourceLoad(const std::string& filePath, int channel);

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    void setBackgroundMusicCompletionListener(gx::GXObject* pListener, gx::GXCallFuncSelector selector);

    AUSoundEngine* soundEngine() const { return soundEngine_; }
    AULongAudioSource* backgroundMusic() const { return backgroundMusic_; }
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }

    bool mute() override { return _mute; }
    void setMute(bool bMute) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool bEnabled) override;

    void setResignBehavior(int resignBehavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    void beginInterruption() override;
    void endInterruption() override;
    void audioSessionInterrupted();
    void audioSessionResumed();
    void badAlContextHandler();

    void cdAudioSourceDidFinishPlaying(AULongAudioSource* pSource) override;

private:
    AUSoundEngine* soundEngine_ = nullptr;
    AULongAudioSource* backgroundMusic_ = nullptr;
    AULongAudioSource* audioSourceChannels_[2] = {nullptr, nullptr};
    std::string _audioSessionCategory;
    int _mode = kCDModeSoloAmbientUnlessOtherAudio;
    gx::GXCallFuncSelector backgroundMusicCompletionSelector = nullptr;
    gx::GXObject* backgroundMusicCompletionListener = nullptr;
    bool willPlayBackgroundMusic_ = false;
    bool _mute = false;
    bool enabled_ = true;
    bool _resigned = false;
    bool _interrupted = false;
    bool _audioSessionActive = false;
    bool _isObservingAppEvents = false;
    int _resignBehavior = kCDResignNone;
};

}  // namespace gxaudio
