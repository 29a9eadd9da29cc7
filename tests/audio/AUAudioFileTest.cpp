#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio/AUAudioFile.h"
#include "audio/AUUtilities.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/harness/GXTempDir.h"

using namespace gxaudio;
using gxaudio::test::testSound;

namespace {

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
    };
    for (const std::string& path : refused) {
        AUAudioFileData decoded;
        decoded.format = 1234;
        EXPECT_FALSE(AULoadAudioFileData(path, decoded)) << path;
        EXPECT_EQ(decoded.format, 1234) << path;
        EXPECT_TRUE(decoded.data.empty()) << path;
    }
}

class ResourcePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
        savedRoot = files->getResourceRootPath();
        files->setResourceRootPath(bundle.path());
        bundle.write("sounds/a.mp3", "x");
    }
    void TearDown() override { files->setResourceRootPath(savedRoot); }

    gx::test::GXTempDir bundle;
    gx::GXFileUtilsLinux* files = nullptr;
    std::string savedRoot;
};

TEST_F(ResourcePathTest, RelativePathsResolveInsideTheResourceFolder)
{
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
