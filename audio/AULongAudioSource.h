#pragma once

#include <string>

#include "audio/AUAudioInterruptProtocol.h"
#include "audio/AUMusicPlayer.h"

namespace gxaudio {

class AULongAudioSource;

// What a long audio source tells its owner; both optional.
class AULongAudioSourceDelegate {
public:
    virtual ~AULongAudioSourceDelegate() = default;
    virtual void cdAudioSourceDidFinishPlaying(AULongAudioSource*) {}
    virtual void cdAudioSourceFileDidChange(AULongAudioSource*) {}
};

// One long file, in practice the background music, on a streaming music
// player, with what the audio manager needs around it: a volume that survives
// reloading and muting, an enabled switch, a paused flag that tells a pause
// from a stop, a mark for the manager's resign handling, and reuse of the
// player when the same file is loaded again. A file that cannot be opened
// leaves it without a player: everything then acts on nothing.
class AULongAudioSource : public AUAudioInterruptProtocol, public AUMusicPlayerDelegate {
public:
    AULongAudioSource() = default;
    ~AULongAudioSource() override;
    bool init();

    // Never starts playback.
    void load(const std::string& filePath);
    void play();
    void stop();
    void pause();
    void rewind();
    void resume();
    bool isPlaying();

    float volume() const { return volume_; }
    void setVolume(float fVolume);
    long numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(long nLoops);
    AULongAudioSourceDelegate* delegate() const { return delegate_; }
    void setDelegate(AULongAudioSourceDelegate* pDelegate) { delegate_ = pDelegate; }
    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool bBackgroundMusic) { backgroundMusic_ = bBackgroundMusic; }
    bool paused() const { return paused_; }
    bool systemPaused() const { return systemPaused_; }
    void setSystemPaused(bool bSystemPaused) { systemPaused_ = bSystemPaused; }
    AUMusicPlayer* audioSourcePlayer() const { return audioSourcePlayer_; }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }

    bool mute() override { return mute_; }
    void setMute(bool bMute) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool bEnabled) override;

    void audioPlayerDidFinishPlaying(AUMusicPlayer* pPlayer, bool successfully) override;
    void audioPlayerEndInterruption(AUMusicPlayer* pPlayer) override;

private:
    void releasePlayer();

    AUMusicPlayer* audioSourcePlayer_ = nullptr;
    std::string audioSourceFilePath_;
    long numberOfLoops_ = 0;
    float volume_ = 1.0f;
    AULongAudioSourceDelegate* delegate_ = nullptr;
    bool mute_ = false;
    bool enabled_ = true;
    bool backgroundMusic_ = false;
    bool paused_ = false;
    bool systemPaused_ = false;
    int state_ = 0;
};

}  // namespace gxaudio
