#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class VideoEncoder;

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

// The gameplay-video service. While it records, every frame the director
// draws is read back before the view presents it and encoded, on one worker
// thread, into an MP4 under "recordings/" in the writable area. A recording
// is written under a temporary name and takes its own only once it ends
// whole; the five latest are kept. Its screen (the recordings to watch and
// share) covers the game between show and hide.
class VideoRecorder {
public:
    static VideoRecorder* sharedRecorder();
    ~VideoRecorder();

    // Who hears its events (not owned).
    void start(VideoRecorderDelegate* pDelegate);
    // The delegate goes away: no event reaches it any more.
    void stop();
    bool isStarted() const { return m_pDelegate != nullptr; }
    void showScreen();
    void hideScreen();

    // An encoder exists and the recordings folder can be written.
    bool isSupported();
    bool isRecording() const { return m_bRecording; }
    bool isPaused() const { return m_bPaused; }
    // The frames the running or the last recording took: fewer than the
    // frames drawn when the encoder fell behind and frames were let go.
    int keptFrames() const { return m_nKeptFrames; }
    // Each does nothing in a state where it makes no sense (start while
    // recording, resume while not paused, ...).
    void startRecording();
    void stopRecording();
    void pauseRecording();
    void resumeRecording();
    // Writes the last drawn frame beside the recording as a PNG and tells the delegate.
    void takeThumbnail();
    // Entries written into every recording finished from now on.
    void mergeDeveloperData(const std::map<std::string, std::string>& data);
    // The newest finished recording, or an empty text when there is none.
    std::string lastRecording();
    // The folder, with a trailing "/".
    std::string recordingsFolder();

    static constexpr size_t kKeptRecordings = 5;

private:
    VideoRecorder() = default;

    // The director's after-draw hook.
    void captureFrame();
    bool openRecording(int width, int height);
    void encodeFrames();
    void endRecording();
    void keepLatest();
    std::vector<std::string> finishedRecordings();

    VideoRecorderDelegate* m_pDelegate = nullptr;
    bool m_bScreenShown = false;
    bool m_bRecording = false;
    bool m_bPaused = false;
    std::map<std::string, std::string> m_developerData;

    // The last drawn frame, RGBA, top row first, at the view's pixel size.
    std::vector<uint8_t> m_lastFrame;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;

    std::string m_sPartPath;
    std::string m_sFinalPath;
    std::unique_ptr<VideoEncoder> m_pEncoder;
    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The recorded time, in seconds of the game's own clock: a frame is
    // stamped with it, so that a video lasts as long as what it shows
    // however many frames a slow machine drew or dropped.
    double m_dRecordedTime = 0;
    bool m_bFirstFrame = true;
    int m_nKeptFrames = 0;
    struct Frame {
        std::vector<uint8_t> pixels;
        int width;
        int height;
        int64_t stamp;
    };
    std::deque<Frame> m_queue;
    bool m_bEnding = false;
    bool m_bFailed = false;
};
