/*
 * Streams one file through an OpenAL source. queueNextPiece decodes a quarter-second piece into a
 * free buffer and queues it, update returns played buffers to the free list and refills, and
 * finish rewinds and tells the delegate once the queue runs empty. Each Piece remembers its first
 * frame, so the position can be read back from the source's offset. A process-wide list of live
 * players lets the static interruption calls reach all of them. While playing, a player is an
 * unpausable director target; it drops out on pause, stop, finish and destruction.
 */
#include "audio/AUMusicPlayer.h"

#include <algorithm>

#include "engine/GXDirector.h"

namespace gxaudio {

namespace {

// Each piece holds a quarter of a second, and four are queued: a director
// paused at four frames a second still refills well before the queue runs dry.
constexpr int kPiecesPerSecond = 4;

std::vector<AUMusicPlayer*>& livePlayers()
{
    static std::vector<AUMusicPlayer*> s_players;
    return s_players;
}

}  // namespace

AUMusicPlayer* AUMusicPlayer::create(const std::string& path)
{
    auto* pPlayer = new AUMusicPlayer();
    if (!pPlayer->init(path)) {
        pPlayer->release();
        return nullptr;
    }
    pPlayer->autorelease();
    return pPlayer;
}

bool AUMusicPlayer::init(const std::string& path)
{
    // Registered before anything can fail, so the destructor's removal matches whichever way init
    // ends.
    livePlayers().push_back(this);
    if (!m_stream.open(path)) {
        return false;
    }
    alGetError();
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR) {
        // Zeroed so the destructor does not stop or delete a source that was never made.
        m_source = 0;
        return false;
    }
    m_freeBuffers.resize(kBufferCount);
    alGenBuffers(kBufferCount, m_freeBuffers.data());
    if (alGetError() != AL_NO_ERROR) {
        // Cleared so the destructor deletes no buffer names OpenAL did not hand out.
        m_freeBuffers.clear();
        return false;
    }
    // Music is not placed in space: it stays where the listener is.
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alGetError();
    return true;
}

AUMusicPlayer::~AUMusicPlayer()
{
    setScheduled(false);
    auto& players = livePlayers();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
    if (m_source) {
        alSourceStop(m_source);
        // Detaching the queue returns its buffers to the free list, so the deletion below covers
        // every buffer.
        clearQueue();
        alDeleteSources(1, &m_source);
    }
    if (!m_freeBuffers.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(m_freeBuffers.size()), m_freeBuffers.data());
    }
    alGetError();
}

bool AUMusicPlayer::queueNextPiece()
{
    if (m_freeBuffers.empty() || m_bAtEnd) {
        return false;
    }
    // A piece is a quarter of the rate: 44100 Hz gives 11025 frames. max keeps it at one frame or
    // more for rates below 4.
    int frames = m_stream.read(m_samples, std::max(1, m_stream.sampleRate() / kPiecesPerSecond));
    // At the end of the file a loop starts it again; an empty file never loops.
    if (frames == 0 && m_nLoopsLeft != 0 && m_nextFrame > 0 && m_stream.seek(0)) {
        // -1 loops forever and is never counted down; 2 plays the file three times in all.
        if (m_nLoopsLeft > 0) {
            --m_nLoopsLeft;
        }
        m_nextFrame = 0;
        frames = m_stream.read(m_samples, std::max(1, m_stream.sampleRate() / kPiecesPerSecond));
    }
    if (frames == 0) {
        m_bAtEnd = true;
        return false;
    }
    ALuint buffer = m_freeBuffers.back();
    alBufferData(buffer, m_stream.format(), m_samples.data(), static_cast<ALsizei>(m_samples.size() * sizeof(short)),
                 m_stream.sampleRate());
    alSourceQueueBuffers(m_source, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        m_bAtEnd = true;
        return false;
    }
    // The buffer leaves the free list only once OpenAL has taken it.
    m_freeBuffers.pop_back();
    m_queue.push_back(Piece{buffer, m_nextFrame, frames});
    m_nextFrame += frames;
    return true;
}

void AUMusicPlayer::fillQueue()
{
    while (queueNextPiece()) {
    }
}

void AUMusicPlayer::clearQueue()
{
    // Callers stop the source first; detaching every buffer at once hands them all back, played or
    // not.
    alSourcei(m_source, AL_BUFFER, 0);
    for (const Piece& piece : m_queue) {
        m_freeBuffers.push_back(piece.buffer);
    }
    m_queue.clear();
    alGetError();
}

int64_t AUMusicPlayer::currentFrame()
{
    ALint offset = 0;
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    alGetError();
    // The offset counts from the first queued piece, processed ones included.
    for (const Piece& piece : m_queue) {
        // With pieces starting at 22050 and 33075, 11025 frames each, an offset of 12000 lands at
        // 33075 + 975 = 34050. Past the last piece, the next undecoded frame is returned.
        if (offset < piece.frames) {
            return piece.startFrame + offset;
        }
        offset -= piece.frames;
    }
    return m_nextFrame;
}

void AUMusicPlayer::setScheduled(bool bScheduled)
{
    if (bScheduled == m_bScheduled) {
        return;
    }
    m_bScheduled = bScheduled;
    gx::GXDirector* pDirector = gx::GXDirector::sharedDirector();
    if (bScheduled) {
        // Unpausable, so the queue keeps being fed while the director is paused. The flag check
        // above keeps a target from being added twice or removed when it was never added.
        pDirector->addUnpausableTarget(this);
    } else {
        pDirector->removeUnpausableTarget(this);
    }
}

bool AUMusicPlayer::prepareToPlay()
{
    if (m_queue.empty()) {
        fillQueue();
    }
    return !m_queue.empty();
}

bool AUMusicPlayer::play()
{
    // Fails when nothing can be queued, leaving the source untouched.
    if (!prepareToPlay()) {
        return false;
    }
    alSourcePlay(m_source);
    if (alGetError() != AL_NO_ERROR) {
        return false;
    }
    m_bPlaying = true;
    setScheduled(true);
    return true;
}

void AUMusicPlayer::pause()
{
    alSourcePause(m_source);
    alGetError();
    m_bPlaying = false;
    setScheduled(false);
}

void AUMusicPlayer::stop()
{
    // The position is read before clearing the queue it is computed from. Seeking the stream back
    // there means the discarded, unplayed pieces are decoded again on the next play.
    int64_t frame = currentFrame();
    alSourceStop(m_source);
    clearQueue();
    m_stream.seek(frame);
    m_nextFrame = frame;
    m_bAtEnd = false;
    m_bPlaying = false;
    setScheduled(false);
}

double AUMusicPlayer::currentTime()
{
    return static_cast<double>(currentFrame()) / m_stream.sampleRate();
}

void AUMusicPlayer::setCurrentTime(double dSeconds)
{
    bool bWasPlaying = m_bPlaying;
    // Negative times clamp to 0; 1.5 s at 44100 Hz gives frame 66150. Loops left are not reset.
    auto frame = static_cast<int64_t>(std::max(0.0, dSeconds) * m_stream.sampleRate());
    alSourceStop(m_source);
    clearQueue();
    m_stream.seek(frame);
    m_nextFrame = frame;
    m_bAtEnd = false;
    if (bWasPlaying) {
        play();
    }
}

double AUMusicPlayer::duration() const
{
    return static_cast<double>(m_stream.frames()) / m_stream.sampleRate();
}

void AUMusicPlayer::setVolume(float fVolume)
{
    m_fVolume = fVolume;
    alSourcef(m_source, AL_GAIN, fVolume);
    alGetError();
}

void AUMusicPlayer::setNumberOfLoops(long nLoops)
{
    m_nNumberOfLoops = nLoops;
    m_nLoopsLeft = nLoops;
}

void AUMusicPlayer::update(float)
{
    if (!m_bPlaying) {
        return;
    }
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    // OpenAL unqueues from the front, the oldest piece, which is also the front of m_queue.
    while (processed-- > 0 && !m_queue.empty()) {
        ALuint buffer = m_queue.front().buffer;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        m_freeBuffers.push_back(buffer);
        m_queue.pop_front();
    }
    alGetError();
    fillQueue();
    if (m_queue.empty()) {
        // Nothing queued after a refill means the stream is exhausted and every piece has played.
        finish();
        return;
    }
    // A late refill lets the source run dry and stop: it goes on from there.
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        alSourcePlay(m_source);
    }
    alGetError();
}

void AUMusicPlayer::finish()
{
    alSourceStop(m_source);
    clearQueue();
    // Back to the start with the full loop count, so a later play starts the music over.
    m_stream.seek(0);
    m_nextFrame = 0;
    m_bAtEnd = false;
    m_nLoopsLeft = m_nNumberOfLoops;
    m_bPlaying = false;
    setScheduled(false);
    if (m_pDelegate) {
        m_pDelegate->audioPlayerDidFinishPlaying(this, true);
    }
}

void AUMusicPlayer::beginInterruption()
{
    // A copy, since pausing and delegate calls may create or destroy players and change the list.
    std::vector<AUMusicPlayer*> players = livePlayers();
    for (AUMusicPlayer* pPlayer : players) {
        pPlayer->pause();
        if (pPlayer->m_pDelegate) {
            pPlayer->m_pDelegate->audioPlayerBeginInterruption(pPlayer);
        }
    }
}

void AUMusicPlayer::endInterruption()
{
    std::vector<AUMusicPlayer*> players = livePlayers();
    // Nothing resumes here; each delegate decides whether its player plays again.
    for (AUMusicPlayer* pPlayer : players) {
        if (pPlayer->m_pDelegate) {
            pPlayer->m_pDelegate->audioPlayerEndInterruption(pPlayer);
        }
    }
}

}  // namespace gxaudio
