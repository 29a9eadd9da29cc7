#include "audio/AUAudioFile.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <strings.h>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "audio/AULibraryLog.h"
#include "audio/AUOpenFailure.h"
#include "engine/platform/GXCommon.h"

namespace gxaudio {

namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// Why the last decode on this thread failed, for the one line that says so.
thread_local std::string t_failure;

bool fail(const std::string& why)
{
    t_failure = why;
    return false;
}

SndfileHandle openForReading(const std::string& path, SF_INFO& info)
{
    info = SF_INFO{};
    SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        fail(AUOpenFailure(path));
    }
    return file;
}

// A sound asked for again and again (every hit of a match plays its
// effect) is said to be broken once.
bool firstFailureOf(const std::string& path)
{
    static std::mutex s_mutex;
    static std::set<std::string> s_said;
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_said.insert(path).second;
}

// The extension of the last path component, without its dot.
std::string pathExtension(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The byte count the file's data chunk declares, which may be more than the
// file holds; -1 when the file has no such chunk.
int64_t declaredDataByteCount(SNDFILE* file)
{
    SF_CHUNK_INFO wanted{};
    std::memcpy(wanted.id, "data", 4);
    wanted.id_size = 4;
    SF_CHUNK_ITERATOR* it = sf_get_chunk_iterator(file, &wanted);
    SF_CHUNK_INFO found{};
    if (!it || sf_get_chunk_size(it, &found) != SF_ERR_NO_ERROR) {
        return -1;
    }
    return found.datalen;
}

int64_t fileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

}  // namespace

bool AULoadAudioFileData(const std::string& path, AUAudioFileData& result)
{
    const std::string extension = pathExtension(path);
    bool loaded = false;
    {
        // The decoders' own warnings are details of the line below.
        AULibraryLog libraryLog;
        t_failure = "it cannot be decoded";
        loaded = extension.empty() || strcasecmp(extension.c_str(), "wav") == 0
                     ? AULoadLinearPcmFile(path, result)
                     : AULoadConvertedAudioFile(path, result);
    }
    if (!loaded && firstFailureOf(path)) {
        gx::gxLog("The sound %s is not played: %s", path.c_str(), t_failure.c_str());
    }
    return loaded;
}

bool AULoadLinearPcmFile(const std::string& path, AUAudioFileData& result)
{
    SF_INFO info;
    SndfileHandle file = openForReading(path, info);
    if (!file) {
        return false;
    }
    int major = info.format & SF_FORMAT_TYPEMASK;
    int subtype = info.format & SF_FORMAT_SUBMASK;
    int endian = info.format & SF_FORMAT_ENDMASK;
    if ((major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) || endian == SF_ENDIAN_BIG || info.channels < 1 ||
        info.channels > 2 || (subtype != SF_FORMAT_PCM_U8 && subtype != SF_FORMAT_PCM_16)) {
        return fail("it is not a little-endian WAV of 8 or 16 bits in 1 or 2 channels");
    }
    int bytesPerSample = subtype == SF_FORMAT_PCM_16 ? 2 : 1;
    int64_t byteCount = declaredDataByteCount(file.get());
    if (byteCount < 0) {
        byteCount = static_cast<int64_t>(info.frames) * info.channels * bytesPerSample;
    }
    // A header may claim any size: one that a 32-bit count cannot hold, or
    // that the file cannot hold, is refused before anything is allocated.
    if (byteCount > INT_MAX || byteCount > fileSize(path)) {
        return fail("its header claims more sound than the file holds");
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(byteCount));
    if (sf_seek(file.get(), 0, SEEK_SET) != 0 || sf_read_raw(file.get(), bytes.data(), byteCount) != byteCount) {
        return fail("it is cut short");
    }
    if (bytesPerSample == 2) {
        result.format = info.channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    } else {
        result.format = info.channels > 1 ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    }
    result.sampleRate = info.samplerate;
    result.data = std::move(bytes);
    return true;
}

bool AULoadConvertedAudioFile(const std::string& path, AUAudioFileData& result)
{
    SF_INFO info;
    SndfileHandle file = openForReading(path, info);
    if (!file) {
        return false;
    }
    if (info.channels < 1 || info.channels > 2 || info.frames < 0) {
        return fail("it has " + std::to_string(info.channels) + " channels, or no length");
    }
    const int64_t bytesPerFrame = 2 * info.channels;
    if (info.frames > INT_MAX / bytesPerFrame) {
        return fail("it is longer than any sound effect");
    }
    // Decoded a block at a time, so that a header claiming far more frames
    // than the file holds costs no more memory than the file really decodes to.
    const sf_count_t kBlockFrames = 16384;
    std::vector<unsigned char> bytes;
    sf_count_t framesRead = 0;
    while (framesRead < info.frames) {
        sf_count_t want = std::min(kBlockFrames, info.frames - framesRead);
        bytes.resize(static_cast<size_t>((framesRead + want) * bytesPerFrame));
        auto* samples = reinterpret_cast<short*>(bytes.data() + framesRead * bytesPerFrame);
        sf_count_t got = sf_readf_short(file.get(), samples, want);
        if (got <= 0) {
            return fail("it is cut short or broken inside");
        }
        framesRead += got;
    }
    bytes.resize(static_cast<size_t>(framesRead * bytesPerFrame));
    result.format = info.channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    result.sampleRate = info.samplerate;
    result.data = std::move(bytes);
    return true;
}

}  // namespace gxaudio
