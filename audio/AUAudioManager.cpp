/*
 * Implements the audio manager as a singleton created on first use or on a background thread, with
 * its mode, creation state and initialiser thread held in file-level statics under one recursive
 * mutex. Creation sets the session category from the mode, builds the sound engine and two long
 * audio sources, makes channel 0 the background music and listens for bad OpenAL context
 * notifications. Music calls go to channel 0 and are gated by the mode and mute, while mute and
 * enabled reach the engine and both channels. Interruptions drop and restore the current OpenAL
 * context, and resign and become-active events can stop the channels and later resume those that
 * were playing.
 */
#include "audio/AUAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "audio/AUAudioTypes.h"
#include "audio/AUSoundEngine.h"
#include "engine/platform/GXNotificationCenter.h"

namespace gxaudio {

namespace {

// Recursive because initAsynchronously calls configure while already holding it.
std::recursive_mutex s_classMutex;
AUAudioManager* s_sharedManager = nullptr;
bool s_configured = false;
int s_configuredMode = kCDModeSoloAmbientUnlessOtherAudio;
int s_managerState = kCDManagerUninitialised;
// Started by initAsynchronously and joined by end.
std::thread s_initialiser;

// A function-local static, so the default sleep exists before any caller and setRetrySleep can
// replace it.
std::function<void(double)>& retrySleep()
{
    static std::function<void(double)> s_sleep = [](double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
    return s_sleep;
}

}  // namespace

AUAudioManager* AUAudioManager::sharedManager()
{
    std::lock_guard<std::recursive_mutex> lock(s_classMutex);
    if (!s_sharedManager) {
        if (!s_configured) {
            s_configuredMode = kCDModeSoloAmbientUnlessOtherAudio;
        }
        s_sharedManager = new AUAudioManager();
        s_sharedManager->init(s_configuredMode);
        // The state change and the notification happen under the lock, on whichever thread created
        // the manager, which is the initialiser thread in the asynchronous case.
        s_managerState = kCDManagerInitialised;
        gx::GXNotificationCenter::sharedNotificationCenter()->postNotification(kCDN_AudioManagerInitialised);
    }
    return s_sharedManager;
}

int AUAudioManager::sharedManagerState()
{
    std::lock_guard<std::recursive_mutex> lock(s_classMutex);
    return s_managerState;
}

void AUAudioManager::configure(int mode)
{
    std::lock_guard<std::recursive_mutex> lock(s_classMutex);
    s_configuredMode = mode;
    s_configured = true;
}

void AUAudioManager::initAsynchronously(int mode)
{
    std::lock_guard<std::recursive_mutex> lock(s_classMutex);
    // Once the state has left Uninitialised, because a creation is running or done, including a
    // direct sharedManager call, this does nothing.
    if (s_managerState != kCDManagerUninitialised) {
        return;
    }
    s_managerState = kCDManagerInitialising;
    configure(mode);
    // The new thread blocks in sharedManager until this call releases the lock, and by then the
    // mode is configured.
    s_initialiser = std::thread([] { sharedManager(); });
}

void AUAudioManager::end()
{
    // A creation still running on its own thread finishes first.
    if (s_initialiser.joinable()) {
        // Joined before locking: the initialiser takes the same mutex in sharedManager, so joining
        // while holding it could deadlock.
        s_initialiser.join();
    }
    std::lock_guard<std::recursive_mutex> lock(s_classMutex);
    if (s_sharedManager) {
        s_sharedManager->release();
        s_sharedManager = nullptr;
    }
}

void AUAudioManager::setRetrySleep(std::function<void(double)> sleep)
{
    retrySleep() = std::move(sleep);
}

bool AUAudioManager::init(int mode)
{
    // The destructor clears this delegate only if it is still this manager.
    AUAudioSession::sharedInstance()->setDelegate(this);
    _mode = mode;
    backgroundMusicCompletionSelector = nullptr;
    _isObservingAppEvents = _mute = _resigned = _interrupted = _audioSessionActive = false;
    enabled_ = true;
    // Sets the session category before the engine and sources are created.
    setMode(mode);
    soundEngine_ = new AUSoundEngine();
    soundEngine_->init();
    for (int channel = 0; channel < 2; ++channel) {
        audioSourceChannels_[channel] = new AULongAudioSource();
        audioSourceChannels_[channel]->init();
        // Only channel 0 is flagged as background music.
        audioSourceChannels_[channel]->setBackgroundMusic(channel == 0);
    }
    backgroundMusic_ = audioSourceChannels_[0];
    backgroundMusic_->setDelegate(this);
    // The lambda captures this; the destructor removes all of this object's observers before the
    // manager goes.
    gx::GXNotificationCenter::sharedNotificationCenter()->addObserver(this, kCDN_BadAlContext,
                                                                      [this](gx::GXObject*) { badAlContextHandler(); });
    return true;
}

AUAudioManager::~AUAudioManager()
{
    // Music stops and observers go before the session is deactivated and the sources are released.
    stopBackgroundMusic();
    gx::GXNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    audioSessionSetActive(false);
    AUAudioSession* session = AUAudioSession::sharedInstance();
    if (session->delegate() == this) {
        session->setDelegate(nullptr);
    }
    // The music players' sources live in the engine's context: they go first.
    for (AULongAudioSource*& channel : audioSourceChannels_) {
        channel->release();
        channel = nullptr;
    }
    if (soundEngine_) {
        soundEngine_->release();
    }
}

void AUAudioManager::setMode(int mode)
{
    _mode = mode;
    switch (mode) {
    case kCDModeAmbient:
        _audioSessionCategory = AUAudioSession::kCategoryAmbient;
        willPlayBackgroundMusic_ = false;
        break;
    case kCDModeSoloAmbient:
        _audioSessionCategory = AUAudioSession::kCategorySoloAmbient;
        willPlayBackgroundMusic_ = true;
        break;
    case kCDModePlayback:
        _audioSessionCategory = AUAudioSession::kCategoryPlayback;
        willPlayBackgroundMusic_ = true;
        break;
    case kCDModePlayAndRecord:
        _audioSessionCategory = AUAudioSession::kCategoryPlayAndRecord;
        willPlayBackgroundMusic_ = true;
        break;
    default: {
        // Covers kCDModeSoloAmbientUnlessOtherAudio and any unknown value. With other audio
        // playing the category is ambient and no music plays; otherwise it is solo ambient with
        // music.
        bool bOther = isOtherAudioPlaying();
        _audioSessionCategory = bOther ? AUAudioSession::kCategoryAmbient : AUAudioSession::kCategorySoloAmbient;
        willPlayBackgroundMusic_ = !bOther;
        break;
    }
    }
    // Applied on every call, even when the category is unchanged.
    audioSessionSetCategory(_audioSessionCategory);
}

bool AUAudioManager::audioSessionSetActive(bool bActive)
{
    if (!AUAudioSession::sharedInstance()->setActive(bActive)) {
        return false;
    }
    // The flag changes only when the session accepted the request.
    _audioSessionActive = bActive;
    return true;
}

bool AUAudioManager::audioSessionSetCategory(const std::string& category)
{
    return AUAudioSession::sharedInstance()->setCategory(category);
}

bool AUAudioManager::isOtherAudioPlaying()
{
    return AUAudioSession::sharedInstance()->otherAudioIsPlaying();
}

bool AUAudioManager::isDeviceMuted()
{
    // An empty audio route counts as a muted device.
    return AUAudioSession::sharedInstance()->audioRoute().empty();
}

AULongAudioSource* AUAudioManager::audioSourceForChannel(int channel)
{
    // Any other channel gives null, and audioSourceLoad then loads nothing and returns null.
    return channel == 0 || channel == 1 ? audioSourceChannels_[channel] : nullptr;
}

AULongAudioSource* AUAudioManager::audioSourceLoad(const std::string& filePath, int channel)
{
    AULongAudioSource* pSource = audioSourceForChannel(channel);
    if (pSource) {
        pSource->load(filePath);
    }
    return pSource;
}

void AUAudioManager::preloadBackgroundMusic(const std::string& filePath)
{
    backgroundMusic_->load(filePath);
}

void AUAudioManager::playBackgroundMusic(const std::string& filePath, bool loop)
{
    backgroundMusic_->load(filePath);
    // Looping maps to -1 and a single play to 0.
    backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
    // The file is loaded and the loop count set in any mode; only the play is skipped when music
    // is not allowed or the manager is muted.
    if (willPlayBackgroundMusic_ && !_mute) {
        backgroundMusic_->play();
    }
}

void AUAudioManager::stopBackgroundMusic()
{
    backgroundMusic_->stop();
}

void AUAudioManager::pauseBackgroundMusic()
{
    backgroundMusic_->pause();
}

void AUAudioManager::resumeBackgroundMusic()
{
    // Resumes only a paused player, under the same gate as playBackgroundMusic.
    if (willPlayBackgroundMusic_ && !_mute && backgroundMusic_->paused()) {
        backgroundMusic_->resume();
    }
}

void AUAudioManager::rewindBackgroundMusic()
{
    backgroundMusic_->rewind();
}

bool AUAudioManager::isBackgroundMusicPlaying()
{
    return backgroundMusic_->isPlaying();
}

void AUAudioManager::setBackgroundMusicCompletionListener(gx::GXObject* pListener, gx::GXCallFuncSelector selector)
{
    backgroundMusicCompletionListener = pListener;
    backgroundMusicCompletionSelector = selector;
}

void AUAudioManager::cdAudioSourceDidFinishPlaying(AULongAudioSource*)
{
    // Both must be set; the listener is not retained, so it must outlive its registration.
    if (backgroundMusicCompletionSelector && backgroundMusicCompletionListener) {
        (backgroundMusicCompletionListener->*backgroundMusicCompletionSelector)();
    }
}

void AUAudioManager::setMute(bool bMute)
{
    if (bMute == _mute) {
        return;
    }
    _mute = bMute;
    soundEngine_->setMute(bMute);
    for (AULongAudioSource* pChannel : audioSourceChannels_) {
        pChannel->setMute(bMute);
    }
}

void AUAudioManager::setEnabled(bool bEnabled)
{
    if (bEnabled == enabled_) {
        return;
    }
    enabled_ = bEnabled;
    soundEngine_->setEnabled(bEnabled);
    for (AULongAudioSource* pChannel : audioSourceChannels_) {
        pChannel->setEnabled(bEnabled);
    }
}

void AUAudioManager::setResignBehavior(int resignBehavior, bool autoHandle)
{
    // Observers are registered at most once, and later calls only change the behaviour. With
    // autoHandle false and no earlier registration, the handlers run only if called directly.
    if (!_isObservingAppEvents && autoHandle) {
        auto* center = gx::GXNotificationCenter::sharedNotificationCenter();
        center->addObserver(this, gx::kGXApplicationWillResignActive,
                            [this](gx::GXObject*) { applicationWillResignActive(); });
        center->addObserver(this, gx::kGXApplicationDidBecomeActive,
                            [this](gx::GXObject*) { applicationDidBecomeActive(); });
        center->addObserver(this, gx::kGXApplicationWillTerminate,
                            [this](gx::GXObject*) { applicationWillTerminate(); });
        _isObservingAppEvents = true;
    }
    _resignBehavior = resignBehavior;
}

void AUAudioManager::applicationWillResignActive()
{
    _resigned = true;
    // The category drops to ambient on every resign, whatever the behaviour.
    audioSessionSetCategory(AUAudioSession::kCategoryAmbient);
    if (_resignBehavior == kCDResignNone) {
        return;
    }
    for (AULongAudioSource* pChannel : audioSourceChannels_) {
        if (_resignBehavior == kCDResignStopAndResume) {
            // StopAndResume records which channels were playing before stopping them, while
            // kCDResignStop stops them without recording.
            pChannel->setSystemPaused(pChannel->isPlaying());
        }
        pChannel->stop();
    }
}

void AUAudioManager::applicationDidBecomeActive()
{
    // Only a become-active that follows a resign does anything.
    if (!_resigned) {
        return;
    }
    _resigned = false;
    // Reapplies the category and recomputes whether music may play, which matters if other audio
    // started meanwhile.
    setMode(_mode);
    // Channels resume only under StopAndResume and when music is allowed; the recorded flags stay
    // set otherwise.
    if (_resignBehavior != kCDResignStopAndResume || !willPlayBackgroundMusic_) {
        return;
    }
    for (AULongAudioSource* pChannel : audioSourceChannels_) {
        if (pChannel->systemPaused()) {
            pChannel->resume();
            pChannel->setSystemPaused(false);
        }
    }
}

void AUAudioManager::applicationWillTerminate()
{
    stopBackgroundMusic();
}

void AUAudioManager::beginInterruption()
{
    audioSessionInterrupted();
}

void AUAudioManager::endInterruption()
{
    audioSessionResumed();
}

void AUAudioManager::audioSessionInterrupted()
{
    // A repeated interruption does nothing until audioSessionResumed clears the flag.
    if (_interrupted) {
        return;
    }
    _interrupted = true;
    audioSessionSetActive(false);
    // The context is detached, and alGetError clears any error left pending by the switch.
    if (alcGetCurrentContext()) {
        alcMakeContextCurrent(nullptr);
        alGetError();
    }
}

void AUAudioManager::audioSessionResumed()
{
    if (!_interrupted) {
        return;
    }
    _interrupted = false;
    // The session may not take the output back at once: up to ten more
    // attempts, about five seconds in all, and the context comes back anyway.
    bool bActive = audioSessionSetActive(true);
    // One attempt plus up to 10 retries 0.5 s apart, so about 5 s at most before giving up.
    for (int retry = 0; !bActive && retry < 10; ++retry) {
        retrySleep()(0.5);
        bActive = audioSessionSetActive(true);
    }
    // The engine's context is made current even if the session never became active.
    if (!alcGetCurrentContext()) {
        alcMakeContextCurrent(soundEngine_->openALContext());
        alGetError();
    }
}

void AUAudioManager::badAlContextHandler()
{
    // Recovers only from an interruption that left no context current; otherwise the notification
    // is ignored.
    if (_interrupted && !alcGetCurrentContext()) {
        audioSessionResumed();
    }
}

}  // namespace gxaudio
