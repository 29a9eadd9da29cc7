#pragma once

#include <string>

// What the gameplay-video service tells its delegate.
class VideoRecorderDelegate {
public:
    virtual ~VideoRecorderDelegate() = default;
    virtual void recordingReady() = 0;
    virtual void recorderScreenDidShow() = 0;
    virtual void recorderScreenDidHide() = 0;
    virtual void recordingDidStop() = 0;
    virtual void thumbnailReady(const std::string& path) = 0;
};

// The gameplay-video service. It records nothing yet; started, it is ready
// at once, and its screen (the recordings to watch and share) covers the
// game between show and hide.
class VideoRecorder {
public:
    static VideoRecorder* sharedRecorder();

    // Who hears its events (not owned).
    void start(VideoRecorderDelegate* pDelegate);
    // The delegate goes away: no event reaches it any more.
    void stop();
    bool isStarted() const { return m_pDelegate != nullptr; }
    void showScreen();
    void hideScreen();

private:
    VideoRecorderDelegate* m_pDelegate = nullptr;
    bool m_bScreenShown = false;
};
