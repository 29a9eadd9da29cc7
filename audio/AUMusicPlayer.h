#pragma once

#include <AL/al.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "audio/AUMusicStream.h"
#include "engine/foundation/GXObject.h"

namespace gxaudio {

class AUMusicPlayer;

// What a music player tells its owner, on the main thread.
class AUMusicPlayerDelegate {
public:
    virtual ~AUMusicPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(AUMusicPlayer* pPlayer, bool successfully) = 0;
    virtual void audioPlayerBeginInterruption(AUMusicPlayer*) {}
    virtual void audioPlayerEndInterruption(AUMusicPlayer*) {}
};

// Plays one long file on an OpenAL source of its own (apart from the sound
// engine's), in the current context. The file is decoded a piece at a time
// into a few buffers queued on the source; update, called once a frame on the
// main thread (by the director, paused or not), refills them and reports the
// end, so the delegate hears everything on the main thread. Stopping keeps the
// position, as pausing does; only the end of the music, or a new current
// time, moves it.
class AUMusicPlayer : public gx::GXObject {
public:
    static constexpr int kBufferCount = 4;

    // Null when the file cannot be decoded or OpenAL gives no source.
    static AUMusicPlayer* create(const std::string& path);
    ~AUMusicPlayer() override;

    // Queues the first pieces, so that play starts at once.
    bool prepareToPlay();
    bool play();
    void pause();
    void stop();
    bool isPlaying() const { return m_bPlaying; }

    double currentTime();
    void setCurrentTime(double dSeconds);
    double duration() const;
    float volume() const { return m_fVolume; }
    void setVolume(float fVolume);
    // -1 endless, 0 once, n: n more times.
    long numberOfLoops() const { return m_nNumberOfLoops; }
    void setNumberOfLoops(long nLoops);
    void setDelegate(AUMusicPlayerDelegate* pDelegate) { m_pDelegate = pDelegate; }

    // Feeds the source and reports the end; once a frame while playing.
    void update(float dt) override;

    // An audio-session interruption, for every live player: its start pauses
    // playback, and both are passed on to the delegates.
    static void beginInterruption();
    static void endInterruption();

private:
    struct Piece {
        ALuint buffer;
        int64_t startFrame;
        int frames;
    };

    bool init(const std::string& path);
    bool queueNextPiece();
    void fillQueue();
    void clearQueue();
    int64_t currentFrame();
    void setScheduled(bool bScheduled);
    void finish();

    AUMusicStream m_stream;
    ALuint m_source = 0;
    std::vector<ALuint> m_freeBuffers;
    std::deque<Piece> m_queue;
    std::vector<short> m_samples;
    int64_t m_nextFrame = 0;
    bool m_bAtEnd = false;
    bool m_bPlaying = false;
    bool m_bScheduled = false;
    float m_fVolume = 1.0f;
    long m_nNumberOfLoops = 0;
    long m_nLoopsLeft = 0;
    AUMusicPlayerDelegate* m_pDelegate = nullptr;
};

}  // namespace gxaudio
