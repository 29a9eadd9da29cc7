/*
 * Wraps one retained music player, replacing it whenever a different file is loaded and reusing it
 * for the same file. The source's own volume, mute, loop count and enabled flag are reapplied to
 * each new player. Its paused and system-paused marks are plain flags for the audio manager. As
 * the player's delegate, it passes the end of playback on to its own delegate and decides whether
 * to resume after an interruption.
 */
#include "audio/AULongAudioSource.h"

#include "audio/AUAudioManager.h"
#include "audio/AUUtilities.h"

namespace gxaudio {

bool AULongAudioSource::init()
{
    state_ = 0;
    volume_ = 1.0f;
    mute_ = false;
    enabled_ = true;
    paused_ = false;
    return true;
}

AULongAudioSource::~AULongAudioSource()
{
    releasePlayer();
}

void AULongAudioSource::releasePlayer()
{
    // Others may still hold the player: its music ends with this source's hold.
    if (audioSourcePlayer_) {
        // Clearing the delegate first stops a player that others still hold from calling back into
        // this source once it is gone.
        audioSourcePlayer_->setDelegate(nullptr);
        audioSourcePlayer_->stop();
        audioSourcePlayer_->release();
        audioSourcePlayer_ = nullptr;
    }
}

void AULongAudioSource::load(const std::string& filePath)
{
    // state_ is 0 until the first load and 1 after. Loading the loaded file again keeps its player
    // and just stops it at the start.
    if (state_ == 1 && filePath == audioSourceFilePath_) {
        pause();
        rewind();
    } else {
        releasePlayer();
        audioSourceFilePath_ = filePath;
        audioSourcePlayer_ = AUMusicPlayer::create(AUUtilities::fullPathFromRelativePath(filePath));
        if (audioSourcePlayer_) {
            // create hands back an autoreleased player; this hold is the one releasePlayer drops.
            audioSourcePlayer_->retain();
            audioSourcePlayer_->prepareToPlay();
            audioSourcePlayer_->setDelegate(this);
            // The delegate hears of a change only when a new player was made, not when the same
            // file is reused.
            if (delegate_) {
                delegate_->cdAudioSourceFileDidChange(this);
            }
        }
    }
    if (audioSourcePlayer_) {
        // Volume and loops are applied on every load, so settings made before or between loads
        // carry over to a new player.
        audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
        audioSourcePlayer_->setNumberOfLoops(numberOfLoops_);
    }
    state_ = 1;
}

void AULongAudioSource::play()
{
    if (!enabled_) {
        return;
    }
    // Playing clears both pause marks; a disabled source ignores the call entirely.
    systemPaused_ = false;
    paused_ = false;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->play();
    }
}

void AULongAudioSource::stop()
{
    paused_ = false;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->stop();
    }
}

void AULongAudioSource::pause()
{
    paused_ = true;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->pause();
    }
}

void AULongAudioSource::rewind()
{
    paused_ = false;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->setCurrentTime(0.0);
    }
}

void AULongAudioSource::resume()
{
    paused_ = false;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->play();
    }
}

bool AULongAudioSource::isPlaying()
{
    // False before the first load, whatever the player reports.
    return state_ != 0 && audioSourcePlayer_ && audioSourcePlayer_->isPlaying();
}

void AULongAudioSource::setVolume(float fVolume)
{
    volume_ = fVolume;
    // The volume is stored even while muted, and setMute applies it when unmuting.
    if (state_ != 0 && audioSourcePlayer_ && !mute_) {
        audioSourcePlayer_->setVolume(fVolume);
    }
}

void AULongAudioSource::setNumberOfLoops(long nLoops)
{
    if (audioSourcePlayer_) {
        audioSourcePlayer_->setNumberOfLoops(nLoops);
    }
    numberOfLoops_ = nLoops;
}

void AULongAudioSource::setMute(bool bMute)
{
    if (bMute == mute_) {
        return;
    }
    if (audioSourcePlayer_) {
        audioSourcePlayer_->setVolume(bMute ? 0.0f : volume_);
    }
    mute_ = bMute;
}

void AULongAudioSource::setEnabled(bool bEnabled)
{
    if (bEnabled == enabled_) {
        return;
    }
    enabled_ = bEnabled;
    if (!bEnabled) {
        // Pause comes before rewind, because setCurrentTime restarts a player that is still
        // playing; afterwards paused_ is false again.
        pause();
        rewind();
    }
}

void AULongAudioSource::audioPlayerDidFinishPlaying(AUMusicPlayer*, bool)
{
    if (delegate_) {
        delegate_->cdAudioSourceDidFinishPlaying(this);
    }
}

void AULongAudioSource::audioPlayerEndInterruption(AUMusicPlayer* pPlayer)
{
    // Background music comes back only when the audio manager's willPlayBackgroundMusic agrees;
    // any other source resumes after an interruption.
    if (backgroundMusic_ && !AUAudioManager::sharedManager()->willPlayBackgroundMusic()) {
        return;
    }
    pPlayer->play();
}

}  // namespace gxaudio
