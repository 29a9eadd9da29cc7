#pragma once

#include <AL/al.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;

namespace gxaudio {

// A sound file decoded a piece at a time into 16-bit samples, for music too
// long to hold whole. Files of 1 or 2 channels only.
class AUMusicStream {
public:
    AUMusicStream();
    ~AUMusicStream();
    AUMusicStream(const AUMusicStream&) = delete;
    AUMusicStream& operator=(const AUMusicStream&) = delete;

    // False for a file that cannot be opened or has a layout it does not take.
    bool open(const std::string& path);

    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    ALenum format() const { return m_channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }
    // The length the file declares, in frames.
    int64_t frames() const { return m_frames; }

    // Decodes up to maxFrames frames, replacing the contents of samples; the
    // number read, 0 at the end of the file or on a decoding error.
    int read(std::vector<short>& samples, int maxFrames);
    bool seek(int64_t frame);

private:
    struct Closer {
        void operator()(sf_private_tag* file) const;
    };
    std::unique_ptr<sf_private_tag, Closer> m_file;
    int m_channels = 0;
    int m_sampleRate = 0;
    int64_t m_frames = 0;
};

}  // namespace gxaudio
