#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/GXChildProcess.h"
#include "tests/harness/GXTempDir.h"

namespace {

// A debug build under a loaded machine plays a match in well under this.
constexpr int kMatchSeconds = 600;

const char kSoundLine[] = "brimvale: no sound device was found: playing without sound";

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// One seeded match the computer plays on both sides, headless, with what it
// prints on stdout and on stderr kept apart, in a data folder of its own.
class AutoplayRun {
public:
    AutoplayRun(const std::string& sound, const std::string& extra)
        : m_process("exec env -u DISPLAY -u WAYLAND_DISPLAY " + sound +
                    " '" GX_BRIMVALE_PROGRAM "' --headless --autoplay --seed 11 --data-dir '" + m_data.path() + "' " +
                    extra + " >'" + m_data.file("stdout.txt") + "' 2>'" + m_data.file("stderr.txt") + "'")
    {
    }

    // Waits for the end; false when the match did not end in time.
    bool finish()
    {
        if (!m_process.wait(kMatchSeconds)) {
            return false;
        }
        m_out = gx::test::readFile(m_data.file("stdout.txt"));
        m_err = gx::test::readFile(m_data.file("stderr.txt"));
        return true;
    }
    int status() const { return m_process.exitStatus(); }
    const std::string& out() const { return m_out; }
    const std::string& err() const { return m_err; }

private:
    gx::test::GXTempDir m_data;
    gx::test::GXChildProcess m_process;
    std::string m_out;
    std::string m_err;
};

class BrimvaleTerminalTest : public ::testing::Test {
protected:
    // ALSA with no card at all: OpenAL Soft finds no device to open.
    std::string noSoundCard() const
    {
        return "ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH='" + m_config.write("asound.conf", "") + "'";
    }

    gx::test::GXTempDir m_config;
};

// A match that goes well: its result on stdout and nothing on stderr on a
// machine with sound; without a sound card only the line that says so. With
// --verbose the game's routine is there again, the same match's other lines
// among it, and never a pointer.
TEST_F(BrimvaleTerminalTest, AnAutoplayedMatchPrintsItsResultAndOnlyWhatAPlayerMustKnow)
{
    // The three matches are played side by side: each is a program of its own.
    std::vector<std::unique_ptr<AutoplayRun>> runs;
    runs.push_back(std::make_unique<AutoplayRun>("ALSOFT_DRIVERS=null", ""));
    runs.push_back(std::make_unique<AutoplayRun>(noSoundCard(), ""));
    runs.push_back(std::make_unique<AutoplayRun>(noSoundCard(), "--verbose"));
    for (const auto& run : runs) {
        ASSERT_TRUE(run->finish()) << "the match did not end";
    }
    const AutoplayRun& withSound = *runs[0];
    const AutoplayRun& withoutSound = *runs[1];
    const AutoplayRun& verbose = *runs[2];

    for (const AutoplayRun* run : {&withSound, &withoutSound, &verbose}) {
        EXPECT_EQ(run->status(), 0) << run->err();
        const std::vector<std::string> result = linesOf(run->out());
        ASSERT_EQ(result.size(), 1u) << run->out();
        EXPECT_EQ(result[0].rfind("brimvale: ", 0), 0u) << result[0];
        EXPECT_NE(result[0].find(", match time "), std::string::npos) << result[0];
    }
    EXPECT_EQ(withSound.err(), "") << withSound.err().size() << " bytes on stderr";
    EXPECT_EQ(withoutSound.err(), std::string(kSoundLine) + "\n");
    // The same seed plays the same match, whatever the terminal shows.
    EXPECT_EQ(verbose.out(), withoutSound.out());

    const std::vector<std::string> details = linesOf(verbose.err());
    EXPECT_GT(details.size(), 100u) << verbose.err();
    for (const char* routine : {kSoundLine, "brimvale: gx: surface size: 960x640",
                                "brimvale: gx: GXTextureCache: removing unused texture: ", "brimvale: initFakeWorld",
                                "brimvale: Reminder at ", "brimvale: Terminate Finish layer"}) {
        EXPECT_TRUE(std::any_of(details.begin(), details.end(),
                                [routine](const std::string& line) { return line.rfind(routine, 0) == 0; }))
            << "no line starts with \"" << routine << "\"";
    }
    const std::regex pointer("0x[0-9a-fA-F]{6,}");
    for (const std::string& line : details) {
        EXPECT_FALSE(std::regex_search(line, pointer)) << line;
    }
}

}  // namespace
