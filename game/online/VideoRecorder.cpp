/*
 * Records gameplay to numbered MP4 files in a recordings folder and lists, names and prunes the
 * finished ones. While recording, the director's after-draw hook calls captureFrame, which reads
 * the frame back, flips it and queues a copy with a game-time stamp. A worker thread started by
 * openRecording drains that queue into the encoder. The draw thread and the worker share the queue
 * and the ending and failure flags under one mutex and one condition variable. stopRecording
 * removes the hook, lets the worker finish the queue, then keeps or drops the file in
 * endRecording.
 */
#include "game/online/VideoRecorder.h"

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/GXDirector.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXEGLViewProtocol.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXGL.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "game/online/VideoEncoder.h"

namespace {

// Frames the drawing may run ahead of the encoder before it waits for it.
constexpr size_t kQueuedFrames = 8;
// How long a drawn frame waits for the encoder before it is let go: a few
// frames' time, so that a busy moment loses nothing and only a machine that
// cannot encode in time drops frames.
constexpr std::chrono::milliseconds kRoomWait(50);
// A recording is written under the part name and renamed to the video name only once it has ended
// whole, so a listing never picks up a half-written file.
constexpr const char* kPrefix = "recording-";
constexpr const char* kVideoSuffix = ".mp4";
constexpr const char* kPartSuffix = ".mp4.part";

// The number in "recording-000012.mp4", or -1 for any other name.
long recordingNumber(const std::string& name)
{
    // Needs at least one character between prefix and suffix, so "recording-.mp4" is rejected; all
    // characters there must be decimal digits, so strtol reads them all.
    const size_t prefix = std::strlen(kPrefix);
    const size_t suffix = std::strlen(kVideoSuffix);
    if (name.size() <= prefix + suffix || name.compare(0, prefix, kPrefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kVideoSuffix) != 0) {
        return -1;
    }
    const std::string digits = name.substr(prefix, name.size() - prefix - suffix);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return std::strtol(digits.c_str(), nullptr, 10);
}

// "recordings/recording-000013.mp4" gives "recordings/recording-000013.png", the thumbnail beside
// it.
std::string thumbnailPathFor(const std::string& videoPath)
{
    return std::filesystem::path(videoPath).replace_extension(".png").string();
}

}  // namespace

VideoRecorder* VideoRecorder::sharedRecorder()
{
    // One function-local static, so the after-draw hook's captured pointer stays valid for the
    // program's lifetime.
    static VideoRecorder recorder;
    return &recorder;
}

VideoRecorder::~VideoRecorder()
{
    // Ends any recording in progress, which joins the worker thread before the members it uses are
    // destroyed.
    stopRecording();
}

void VideoRecorder::start(VideoRecorderDelegate* pDelegate)
{
    m_pDelegate = pDelegate;
    if (m_pDelegate) {
        // The delegate hears at once that recording can be used; no check is made here.
        m_pDelegate->recordingReady();
    }
}

void VideoRecorder::stop()
{
    m_pDelegate = nullptr;
    // Cleared so that after a new start the next showScreen reports the screen again.
    m_bScreenShown = false;
}

void VideoRecorder::showScreen()
{
    // The flag makes show and hide report only real changes, so repeated calls send one event
    // each.
    if (m_pDelegate && !m_bScreenShown) {
        m_bScreenShown = true;
        m_pDelegate->recorderScreenDidShow();
    }
}

void VideoRecorder::hideScreen()
{
    if (m_pDelegate && m_bScreenShown) {
        m_bScreenShown = false;
        m_pDelegate->recorderScreenDidHide();
    }
}

std::string VideoRecorder::recordingsFolder()
{
    return gx::GXFileUtils::sharedFileUtils()->getWritablePath() + "recordings/";
}

bool VideoRecorder::isSupported()
{
    if (!VideoEncoder::hasEncoder()) {
        return false;
    }
    const std::string folder = recordingsFolder();
    std::error_code error;
    // Creating the folder first lets the access check test the real folder; write and search
    // permission are both needed to create files in it.
    std::filesystem::create_directories(folder, error);
    return !error && access(folder.c_str(), W_OK | X_OK) == 0;
}

std::vector<std::string> VideoRecorder::finishedRecordings()
{
    std::vector<std::pair<long, std::string>> found;
    std::error_code error;
    // On a directory error the error_code overload yields an empty range, so a missing folder
    // gives an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(recordingsFolder(), error)) {
        const long number = recordingNumber(entry.path().filename().string());
        if (number >= 0 && entry.is_regular_file(error)) {
            found.emplace_back(number, entry.path().string());
        }
    }
    // Pairs sort by number first, so "recording-1000000.mp4" comes after "recording-999999.mp4"
    // although a text sort would put it first.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [number, path] : found) {
        paths.push_back(std::move(path));
    }
    return paths;
}

std::string VideoRecorder::lastRecording()
{
    const std::vector<std::string> recordings = finishedRecordings();
    return recordings.empty() ? std::string() : recordings.back();
}

void VideoRecorder::keepLatest()
{
    const std::vector<std::string> recordings = finishedRecordings();
    // Written as i + kKeptRecordings < size so that fewer than five recordings never underflow the
    // unsigned count; with seven, i runs 0 and 1 and the five newest stay.
    for (size_t i = 0; i + kKeptRecordings < recordings.size(); ++i) {
        std::error_code error;
        std::filesystem::remove(recordings[i], error);
        std::filesystem::remove(thumbnailPathFor(recordings[i]), error);
    }
}

void VideoRecorder::mergeDeveloperData(const std::map<std::string, std::string>& data)
{
    for (const auto& [key, value] : data) {
        m_developerData[key] = value;
    }
}

void VideoRecorder::startRecording()
{
    if (m_bRecording) {
        return;
    }
    if (!isSupported()) {
        gx::gxLog("Recording: cannot record here (no encoder, or %s is not writable)", recordingsFolder().c_str());
        return;
    }
    const std::vector<std::string> recordings = finishedRecordings();
    // Numbers follow the newest finished file: after recording-000012.mp4 this gives 13, named
    // "recording-000013"; %06ld pads to six digits, and larger numbers simply get longer.
    const long next =
        recordings.empty() ? 1 : recordingNumber(std::filesystem::path(recordings.back()).filename().string()) + 1;
    char name[64];
    std::snprintf(name, sizeof(name), "%s%06ld", kPrefix, next);
    m_sFinalPath = recordingsFolder() + name + kVideoSuffix;
    m_sPartPath = recordingsFolder() + name + kPartSuffix;
    m_bRecording = true;
    m_bPaused = false;
    // An empty last frame tells takeThumbnail no frame of this recording has been drawn yet.
    m_lastFrame.clear();
    m_dRecordedTime = 0;
    m_bFirstFrame = true;
    m_nKeptFrames = 0;
    // The encoder is not opened here but on the first unpaused frame, when the view's size is
    // known.
    gx::GXDirector::sharedDirector()->setAfterDrawHook([this] { captureFrame(); });
}

void VideoRecorder::pauseRecording()
{
    if (m_bRecording && !m_bPaused) {
        m_bPaused = true;
    }
}

void VideoRecorder::resumeRecording()
{
    if (m_bRecording && m_bPaused) {
        m_bPaused = false;
    }
}

void VideoRecorder::stopRecording()
{
    if (!m_bRecording) {
        return;
    }
    gx::GXDirector::sharedDirector()->setAfterDrawHook(nullptr);
    m_bRecording = false;
    m_bPaused = false;
    endRecording();
    if (m_pDelegate) {
        m_pDelegate->recordingDidStop();
    }
}

void VideoRecorder::captureFrame()
{
    gx::GXEGLViewProtocol* view = gx::GXDirector::sharedDirector()->getOpenGLView();
    if (!view) {
        return;
    }
    const int width = static_cast<int>(view->getFrameSize().width);
    const int height = static_cast<int>(view->getFrameSize().height);
    if (width <= 0 || height <= 0) {
        return;
    }
    // Rows are tightly packed (pack alignment 1), so each is exactly width times four bytes, as
    // the flip below assumes.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one; a video's is the top one.
    m_lastFrame.resize(pixels.size());
    for (int row = 0; row < height; ++row) {
        std::memcpy(m_lastFrame.data() + static_cast<size_t>(row) * rowBytes,
                    pixels.data() + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    m_nFrameWidth = width;
    m_nFrameHeight = height;
    // The frame is read back even while paused, so a thumbnail always shows the latest picture.
    if (m_bPaused) {
        return;
    }
    // The first kept frame fixes the video's size; later frames of another size are scaled by the
    // encoder.
    if (!m_pEncoder && !openRecording(width, height)) {
        stopRecording();
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_bFailed) {
        // Ending the recording says what was lost.
        lock.unlock();
        stopRecording();
        return;
    }
    // The time the game moved on since the last frame shown, paused time apart.
    if (!m_bFirstFrame) {
        // Paused frames return before this point, so paused time is never added; the first frame
        // is stamped at zero.
        m_dRecordedTime += gx::GXDirector::sharedDirector()->getDeltaTime();
    }
    m_bFirstFrame = false;
    // An encoder that cannot keep up loses frames, never time: the frame
    // waits a little for room, and the next frame it takes is
    // stamped where it belongs, so the game is not held up for long.
    const bool room =
        m_changed.wait_for(lock, kRoomWait, [this] { return m_queue.size() < kQueuedFrames || m_bFailed; });
    // wait_for returns the predicate's value, so false means the queue stayed full; the time was
    // already added above, so the next kept frame is stamped at its real moment.
    if (!room || m_bFailed) {
        return;
    }
    // A copy, because m_lastFrame stays behind for the thumbnail.
    m_queue.push_back(Frame{m_lastFrame, width, height, VideoEncoder::stampOf(m_dRecordedTime)});
    ++m_nKeptFrames;
    m_changed.notify_all();
}

bool VideoRecorder::openRecording(int width, int height)
{
    auto encoder = std::make_unique<VideoEncoder>();
    // The part name is opened so an incomplete file never carries a video name.
    if (!encoder->open(m_sPartPath, width, height, m_developerData)) {
        std::error_code error;
        // Removes whatever the failed open may have left.
        std::filesystem::remove(m_sPartPath, error);
        return false;
    }
    m_pEncoder = std::move(encoder);
    // Both flags are reset before the worker starts, so it never sees the previous recording's end
    // or failure.
    m_bEnding = false;
    m_bFailed = false;
    m_worker = std::thread([this] { encodeFrames(); });
    return true;
}

void VideoRecorder::encodeFrames()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Returns only when ending and the queue is empty, so every frame queued before the end is
        // still encoded.
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_bEnding; });
        if (m_queue.empty()) {
            return;
        }
        Frame frame = std::move(m_queue.front());
        m_queue.pop_front();
        // Wakes a capture waiting for room as soon as a slot is free.
        m_changed.notify_all();
        // Encoding runs unlocked, so the draw thread can queue frames meanwhile.
        lock.unlock();
        const bool encoded = m_pEncoder->encode(frame.pixels.data(), frame.width, frame.height, frame.stamp);
        lock.lock();
        if (!encoded) {
            m_bFailed = true;
            // Queued frames are dropped and waiters woken, so a waiting capture sees the failure
            // and stops the recording.
            m_queue.clear();
            m_changed.notify_all();
        }
    }
}

void VideoRecorder::endRecording()
{
    // No encoder means no frame was ever kept (stopped before the first unpaused frame), so there
    // is no file to finish.
    if (!m_pEncoder) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so the worker's wait predicate cannot miss it.
        m_bEnding = true;
    }
    m_changed.notify_all();
    // After the join only this thread touches the encoder and the flags.
    m_worker.join();
    // A recording with no encoded frame, or whose finish fails, counts as lost.
    const bool whole = !m_bFailed && m_pEncoder->encodedFrames() > 0 && m_pEncoder->finish();
    m_pEncoder.reset();
    std::error_code error;
    if (!whole) {
        std::filesystem::remove(m_sPartPath, error);
        gx::gxLog("Recording: %s was not kept, it could not be written whole", m_sFinalPath.c_str());
        return;
    }
    std::filesystem::rename(m_sPartPath, m_sFinalPath, error);
    if (error) {
        gx::gxLog("Recording: cannot name %s: %s", m_sFinalPath.c_str(), error.message().c_str());
        std::filesystem::remove(m_sPartPath, error);
        return;
    }
    gx::gxLogDetail("Recording written: %s", m_sFinalPath.c_str());
    // Pruning after the rename counts the new recording among the five kept.
    keepLatest();
}

void VideoRecorder::takeThumbnail()
{
    if (!m_bRecording) {
        return;
    }
    if (m_lastFrame.empty()) {
        gx::gxLogDetail("Recording: no frame drawn yet for a thumbnail");
        return;
    }
    // Named after the final video name even while the file still has its part name, so the picture
    // sits beside the finished video.
    const std::string path = thumbnailPathFor(m_sFinalPath);
    const bool written = gx::gxWriteRGBAToPNG(path, m_lastFrame, m_nFrameWidth, m_nFrameHeight);
    if (!written) {
        return;
    }
    if (m_pDelegate) {
        m_pDelegate->thumbnailReady(path);
    }
}
