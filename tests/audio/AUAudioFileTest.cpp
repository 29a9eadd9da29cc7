/*
 * Checks AULoadAudioFileData, which decodes a sound file into an OpenAL format, a sample rate and
 * a byte buffer, and also checks AUUtilities::fullPathFromRelativePath. The decoding tests cover
 * each WAV layout and an MP3. They show that the file name picks between a PCM reader and a
 * converting one, and that a refused file leaves the result untouched, keeps the decoding
 * libraries quiet on stderr and is logged once with a reason. The path tests point the shared file
 * utilities at a temporary resource folder and restore the old root afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "audio/AUAudioFile.h"
#include "audio/AUUtilities.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"

using namespace gxaudio;
using gxaudio::test::testSound;

namespace {

// One expected decode: the OpenAL format, the rate in hertz and the size of the decoded data in
// bytes.
struct DecodeCase {
    const char* file;
    ALenum format;
    int sampleRate;
    size_t byteCount;
};

TEST(AudioFileDecoding, GivesTheFormatRateAndSizeOfEachLayout)
{
    const DecodeCase cases[] = {
        {"tone_mono8.wav", AL_FORMAT_MONO8, 22050, 1000},
        {"tone_stereo8.wav", AL_FORMAT_STEREO8, 22050, 2000},
        {"tone_mono16.wav", AL_FORMAT_MONO16, 44100, 22050},
        {"tone_stereo16.wav", AL_FORMAT_STEREO16, 44100, 44100},
        // Converted to 16 bits, 4 bytes a frame, at the file's own rate.
        {"tone_stereo.mp3", AL_FORMAT_STEREO16, 22050, 11025 * 4},
    };
    for (const DecodeCase& c : cases) {
        AUAudioFileData decoded;
        ASSERT_TRUE(AULoadAudioFileData(testSound(c.file), decoded)) << c.file;
        EXPECT_EQ(decoded.format, c.format) << c.file;
        EXPECT_EQ(decoded.sampleRate, c.sampleRate) << c.file;
        EXPECT_EQ(decoded.data.size(), c.byteCount) << c.file;
    }
}

TEST(AudioFileDecoding, EightBitSamplesAreTheBytesAsStored)
{
    // The file is read raw alongside the decode so that the decoded bytes can be compared with its
    // tail.
    std::string path = testSound("tone_mono8.wav");
    std::string file = gx::test::readFile(path);
    AUAudioFileData decoded;
    ASSERT_TRUE(AULoadAudioFileData(path, decoded));
    ASSERT_EQ(decoded.data.size(), 1000u);
    // The data chunk is the file's last part.
    EXPECT_EQ(std::string(decoded.data.begin(), decoded.data.end()), file.substr(file.size() - 1000));
}

TEST(AudioFileDecoding, TheNameChoosesTheReader)
{
    // An 8-bit WAV stays 8-bit through the PCM reader and becomes 16-bit
    // through the converting one, so the format tells which one read it.
    const struct {
        const char* name;
        ALenum format;
    } cases[] = {
        {"Hit.WAV", AL_FORMAT_MONO8},
        {"hit", AL_FORMAT_MONO8},
        {"hit.mp3", AL_FORMAT_MONO16},
        {"hit.caf", AL_FORMAT_MONO16},
    };
    // An upper-case .WAV and a name with no extension both go to the PCM reader, while .mp3 and
    // .caf go to the converting one, all with the same 8-bit bytes.
    gx::test::GXTempDir dir;
    std::string bytes = gx::test::readFile(testSound("tone_mono8.wav"));
    for (const auto& c : cases) {
        AUAudioFileData decoded;
        ASSERT_TRUE(AULoadAudioFileData(dir.write(c.name, bytes), decoded)) << c.name;
        EXPECT_EQ(decoded.format, c.format) << c.name;
    }
}

TEST(AudioFileDecoding, RefusesWhatItCannotPlayAndLeavesTheResultAlone)
{
    gx::test::GXTempDir dir;
    std::string wav = gx::test::readFile(testSound("tone_mono16.wav"));
    std::string mp3 = gx::test::readFile(testSound("tone_stereo.mp3"));
    const std::string folder = dir.file("folder.mp3");
    std::filesystem::create_directory(folder);
    // A header claiming a data chunk of nearly 4 GiB in a file of a few bytes.
    std::string huge = wav.substr(0, 44);
    huge[40] = '\xf0', huge[41] = huge[42] = huge[43] = '\xff';
    const std::string refused[] = {
        testSound("tone_24bit.wav"),
        testSound("tone_bigendian.wav"),
        testSound("tone_3ch.wav"),
        dir.file("missing.wav"),
        dir.file("missing.mp3"),
        dir.write("cut.wav", wav.substr(0, wav.size() / 2)),
        dir.write("cut.mp3", mp3.substr(0, mp3.size() / 3)),
        dir.write("header-only.wav", wav.substr(0, 20)),
        dir.write("huge.wav", huge),
        dir.write("text.mp3", "not a sound at all"),
        dir.write("empty.mp3", ""),
        folder,
    };
    // The terminal as a player sees it: the decoding libraries' own
    // warnings stay off it, and each broken file is said once, by name.
    std::FILE* terminal = std::tmpfile();
    ASSERT_NE(terminal, nullptr);
    // Pending output is flushed before stderr is pointed at the temporary file, so nothing printed
    // earlier lands in it and spoils the size check.
    std::fflush(stderr);
    const int savedStderr = ::dup(STDERR_FILENO);
    ASSERT_EQ(::dup2(::fileno(terminal), STDERR_FILENO), STDERR_FILENO);
    gx::test::GXLogCapture log;
    // Each file is tried twice, yet the count below still expects one line per file, so a second
    // failure on the same path must not be logged again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const std::string& path : refused) {
            AUAudioFileData decoded;
            // 1234 is a marker. Finding it unchanged afterwards shows that a failed load leaves
            // the result alone.
            decoded.format = 1234;
            EXPECT_FALSE(AULoadAudioFileData(path, decoded)) << path;
            EXPECT_EQ(decoded.format, 1234) << path;
            EXPECT_TRUE(decoded.data.empty()) << path;
        }
    }
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    // stderr wrote through a duplicate of the same descriptor, so ftell reports how far it wrote,
    // and 0 means nothing reached it during the loop.
    EXPECT_EQ(std::ftell(terminal), 0L) << "the libraries printed on the terminal";
    std::fclose(terminal);
    for (const std::string& path : refused) {
        const std::string said = "The sound " + path + " is not played: ";
        const auto& lines = log.lines();
        // rfind from position 0 matches only lines that start with the prefix.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&said](const std::string& line) { return line.rfind(said, 0) == 0; }),
                  1)
            << path;
    }
    EXPECT_TRUE(log.contains("The sound " + dir.file("missing.wav") + " is not played: System error"));
    // The decoding library blames a real file's existence when its MP3
    // decoder turns it down; the line says what is true of the file.
    const struct {
        const char* name;
        const char* reason;
    } reasons[] = {
        {"text.mp3", "no sound the decoders can read was found in it"},
        {"empty.mp3", "it is empty"},
        {"folder.mp3", "it is not a regular file"},
    };
    for (const auto& r : reasons) {
        EXPECT_TRUE(log.contains("The sound " + dir.file(r.name) + " is not played: " + r.reason)) << r.name;
    }
    // The line for folder.mp3 must not carry the library's own guess about a pipe.
    EXPECT_FALSE(log.contains("possibly a pipe"));
    EXPECT_TRUE(log.contains("The sound " + testSound("tone_3ch.wav") +
                             " is not played: it is not a little-endian WAV of 8 or 16 bits in 1 or 2 channels"));
}

class ResourcePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cast relies on the shared file utilities being the Linux ones. The old root is saved
        // first so that TearDown can restore it for later tests.
        files = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
        savedRoot = files->getResourceRootPath();
        files->setResourceRootPath(bundle.path());
        // Only sounds/a.mp3 exists in the folder, which the cases below depend on.
        bundle.write("sounds/a.mp3", "x");
    }
    void TearDown() override { files->setResourceRootPath(savedRoot); }

    gx::test::GXTempDir bundle;
    gx::GXFileUtilsLinux* files = nullptr;
    std::string savedRoot;
};

TEST_F(ResourcePathTest, RelativePathsResolveInsideTheResourceFolder)
{
    // An absolute or empty path comes back unchanged. A relative path is resolved into the folder
    // only when the file exists there, so sounds/b.mp3, and a.mp3, which is not at the folder's
    // top, come back as given.
    const struct {
        std::string in, out;
    } cases[] = {
        {"/var/a.mp3", "/var/a.mp3"},     {"", ""},           {"sounds/a.mp3", bundle.file("sounds/a.mp3")},
        {"sounds/b.mp3", "sounds/b.mp3"}, {"a.mp3", "a.mp3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AUUtilities::fullPathFromRelativePath(c.in), c.out) << c.in;
    }
}

}  // namespace
