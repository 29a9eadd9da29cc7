/*
 * Wraps a libsndfile handle for the music player. open checks the file and records its channels,
 * rate and length. read decodes whole frames as interleaved 16-bit samples, and seek moves to a
 * frame. A stream without an open file reads nothing and cannot seek.
 */
#include "audio/AUMusicStream.h"

#include <sndfile.h>

#include "audio/AULibraryLog.h"
#include "audio/AUOpenFailure.h"
#include "engine/platform/GXCommon.h"

namespace gxaudio {

void AUMusicStream::Closer::operator()(sf_private_tag* file) const
{
    sf_close(file);
}

AUMusicStream::AUMusicStream() = default;
AUMusicStream::~AUMusicStream() = default;

bool AUMusicStream::open(const std::string& path)
{
    SF_INFO info{};
    std::unique_ptr<sf_private_tag, Closer> file;
    {
        // The decoders' own warnings are details of the line below.
        AULibraryLog libraryLog;
        file.reset(sf_open(path.c_str(), SFM_READ, &info));
    }
    // Only mono and stereo files with a positive rate are kept. Anything else is logged with its
    // reason, and the stream stays without a file.
    if (!file || info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        gx::gxLog("The music %s is not played: %s", path.c_str(),
                  file ? "it has no channels or rate that can be played" : AUOpenFailure(path).c_str());
        return false;
    }
    m_file = std::move(file);
    m_channels = info.channels;
    m_sampleRate = info.samplerate;
    m_frames = info.frames;
    return true;
}

int AUMusicStream::read(std::vector<short>& samples, int maxFrames)
{
    if (!m_file || maxFrames <= 0) {
        samples.clear();
        return 0;
    }
    // Sized for the most frames, then cut to what was read: stereo with 11025 asked and 300 left
    // gives 22050, then 600 samples.
    samples.resize(static_cast<size_t>(maxFrames) * m_channels);
    sf_count_t got = sf_readf_short(m_file.get(), samples.data(), maxFrames);
    // A negative count from the library is read as no frames.
    int frames = got > 0 ? static_cast<int>(got) : 0;
    samples.resize(static_cast<size_t>(frames) * m_channels);
    return frames;
}

bool AUMusicStream::seek(int64_t frame)
{
    // True only when the library lands on exactly the frame asked for; false with no open file.
    return m_file && sf_seek(m_file.get(), frame, SEEK_SET) == frame;
}

}  // namespace gxaudio
