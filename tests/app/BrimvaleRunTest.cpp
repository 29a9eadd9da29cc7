#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "engine/platform/GXImage.h"
#include "game/shell/KZUserInfo.h"
#include "tests/app/SaveInFolder.h"
#include "tests/harness/GXChildProcess.h"
#include "tests/harness/GXRunCommand.h"
#include "tests/harness/GXTempDir.h"
#include "tests/harness/GXTestImageFile.h"

namespace {

namespace fs = std::filesystem;

// Runs the game as a person would on a machine without a display or a
// sound card, gathering everything it prints.
gx::test::GXRunResult runGame(const std::string& program, const std::string& arguments)
{
    return gx::test::gxRunCommand("env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null '" + program + "' " +
                                  arguments + " 2>&1");
}

class BrimvaleRunTest : public ::testing::Test {
protected:
    std::string arguments() const
    {
        return "--headless --frames 30 --screenshot '" + screenshot() + "' --data-dir '" + m_data.path() + "'";
    }
    std::string screenshot() const { return m_output.file("title.png"); }
    std::string savePath() const { return m_data.path() + "/GameData.plist"; }

    // Loads the save through this process's user data, as the game would.
    void withSave(const std::function<void(KZUserInfo*)>& use) const { withSaveIn(m_data.path(), use); }
    int savedCoins() const
    {
        int coins = -1;
        withSave([&coins](KZUserInfo* user) { coins = user ? user->m_nCoin : -1; });
        return coins;
    }
    void addCoins(int amount) const
    {
        withSave([amount](KZUserInfo* user) {
            ASSERT_NE(user, nullptr);
            user->UpdateCoin(amount);
        });
    }

    gx::test::GXTempDir m_data;
    gx::test::GXTempDir m_output;
};

TEST_F(BrimvaleRunTest, AFirstRunMakesTheSaveAndShowsTheTitleAndALaterRunKeepsTheProfile)
{
    const gx::test::GXRunResult first = runGame(GX_BRIMVALE_PROGRAM, arguments());
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_TRUE(fs::is_regular_file(savePath())) << first.output;
    EXPECT_EQ(savedCoins(), 100) << "a new player's balance";

    gx::GXImage* image = gx::test::gxTestLoadImageFile(screenshot());
    ASSERT_NE(image, nullptr) << first.output;
    ASSERT_EQ(image->getWidth(), 960);
    ASSERT_EQ(image->getHeight(), 640);
    // Sky at the top, grass along the bottom.
    const unsigned char* sky = image->getData() + (20 * 960 + 100) * 4;
    const unsigned char* grass = image->getData() + (620 * 960 + 100) * 4;
    EXPECT_GT(sky[2], 200);
    EXPECT_LT(sky[0], 150);
    EXPECT_GT(grass[1], 150);
    EXPECT_LT(grass[2], 120);
    image->release();

    addCoins(500);
    const gx::test::GXRunResult second = runGame(GX_BRIMVALE_PROGRAM, arguments());
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(savedCoins(), 600);
}

// Recording is rare and FFmpeg is heavy: a start to the title maps none of
// its libraries, neither linked nor opened on the way (the loader's own trace
// lists both kinds), and nor does a whole autoplayed match with recording on
// (a new player's setting), whose frames are never drawn and so never recorded.
TEST_F(BrimvaleRunTest, NeitherAStartNorAnUndrawnMatchLoadsTheRecordersLibraries)
{
    const char* runs[] = {"--headless --frames 1",
                          "--headless --autoplay --seed 1 --character 0 --opponent 6 --stage 0"};
    for (const char* arguments : runs) {
        SCOPED_TRACE(arguments);
        const gx::test::GXRunResult run = gx::test::gxRunCommand(
            "env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null LD_DEBUG=files '" GX_BRIMVALE_PROGRAM "' " +
            std::string(arguments) + " --data-dir '" + m_data.path() + "' 2>&1");
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_NE(run.output.find("libEGL"), std::string::npos) << "the loader's trace is missing:\n" << run.output;
        for (const char* library : {"libavcodec", "libavformat", "libavutil", "libswscale"}) {
            EXPECT_EQ(run.output.find(library), std::string::npos) << library;
        }
    }
    withSave([](KZUserInfo* user) {
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->m_nRecording, 1) << "the match ran with recording on";
    });
}

TEST_F(BrimvaleRunTest, ABrokenSaveStartsAFreshOneAndSaysSo)
{
    const gx::test::GXRunResult first = runGame(GX_BRIMVALE_PROGRAM, arguments());
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string whole = gx::test::readFile(savePath());
    const struct {
        const char* what;
        std::string contents;
    } cases[] = {
        {"garbage", "\x01\x02 not a property list \xff"},
        {"cut in half", whole.substr(0, whole.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        addCoins(500);
        gx::test::GXTempDir::writeAt(savePath(), c.contents);
        const gx::test::GXRunResult run = runGame(GX_BRIMVALE_PROGRAM, arguments());
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("a new save replaces it, the old file is kept as " + savePath() + ".damaged-"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(savedCoins(), 100);
    }
}

TEST_F(BrimvaleRunTest, AnUnreadableSaveTemplateStopsTheStartWithAMessage)
{
    // The program finds its bundle beside itself: a copy of it beside a
    // bundle whose template is broken.
    const fs::path folder = m_output.path();
    const fs::path program = folder / "brimvale";
    fs::copy_file(GX_BRIMVALE_PROGRAM, program);
    fs::create_directories(folder / "resources");
    for (const auto& entry : fs::directory_iterator(GX_RESOURCES_DIR)) {
        if (entry.path().filename() != "UserGame.plist") {
            fs::create_symlink(entry.path(), folder / "resources" / entry.path().filename());
        }
    }
    gx::test::GXTempDir::writeAt((folder / "resources" / "UserGame.plist").string(), "<plist><dict>");
    const gx::test::GXRunResult run = runGame(program.string(), arguments());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("brimvale: the save template"), std::string::npos) << run.output;
    // The reader's reason, logged before the program is under way, is not lost.
    EXPECT_NE(run.output.find("brimvale: GXFileUtils: " + (folder / "resources" / "UserGame.plist").string() +
                              " is not a property list"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(savePath()));
}

TEST_F(BrimvaleRunTest, AMistypedCommandLineIsSaidInOneLine)
{
    const struct {
        const char* arguments;
        const char* said;
    } cases[] = {
        {"--data-dir", "brimvale: --data-dir needs a value"},
        {"--data-dir ''", "brimvale: --data-dir needs a folder"},
        {"--autopilot", "brimvale: unknown argument --autopilot"},
        {"--frames 0", "brimvale: --frames takes 1 or more"},
        {"--screenshot --headless", "brimvale: --screenshot takes a value, not \"--headless\""},
        {"--data-dir --verbose", "brimvale: --data-dir takes a value, not \"--verbose\""},
        {"--autoplay --character 16",
         "brimvale: --character 16 is not a character: 0 to 15, or a letter 0 to 8, v, A to F"},
        {"--autoplay --opponent G",
         "brimvale: --opponent G is not a character: 0 to 15, or a letter 0 to 8, v, A to F"},
        {"--autoplay --character 9 --opponent v",
         "brimvale: --character and --opponent are both 9; the opponent is one of the other 15"},
        {"--autoplay --stage 5", "brimvale: --stage 5 is not a stage: 0 to 4"},
        {"--autoplay --stage", "brimvale: --stage needs a value"},
        {"--opponent 3", "brimvale: --opponent chooses for --autoplay and needs it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const gx::test::GXRunResult run =
            gx::test::gxRunCommand("cd '" + m_output.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                   GX_BRIMVALE_PROGRAM + "' " + c.arguments + " 2>&1");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output.rfind(c.said, 0), 0u) << run.output;
        EXPECT_TRUE(fs::is_empty(m_output.path())) << "an option taken for a file name";
    }
}

// The help is read in a terminal of 80 columns, and it is where a player
// looks for how to have the game in Korean.
TEST_F(BrimvaleRunTest, TheHelpFitsEightyColumnsAndSaysHowToPlayInKorean)
{
    const gx::test::GXRunResult help = runGame(GX_BRIMVALE_PROGRAM, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("LANGUAGE=ko brimvale"), std::string::npos) << help.output;
    std::istringstream lines(help.output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
    }
}

// A value as long as the system passes is quoted by its start only: the
// line that refuses it stays one short line, whichever option took it.
TEST_F(BrimvaleRunTest, ALongValueIsQuotedByItsStartOnly)
{
    const std::string value(100000, 'x');
    for (const std::string& arguments :
         {"--frames " + value, "--seed " + value, "--autoplay --character " + value, "--net " + value,
          "--net gamecenter --join " + value, "--screenshot -" + value, value, "--data-dir /" + value}) {
        SCOPED_TRACE(arguments.substr(0, 30));
        const gx::test::GXRunResult run =
            gx::test::gxRunCommand("cd '" + m_output.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                   GX_BRIMVALE_PROGRAM + "' " + arguments + " 2>&1");
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.output.rfind("brimvale: ", 0), 0u) << run.output.substr(0, 300);
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output.substr(0, 300);
        EXPECT_LT(run.output.size(), 400u) << run.output.substr(0, 300);
        EXPECT_NE(run.output.find(value.substr(0, 20) + "..."), std::string::npos) << run.output.substr(0, 300);
    }
}

// On a machine without a sound card (here: ALSA without a device) a run says
// that once; the sound libraries' own complaints are details.
TEST_F(BrimvaleRunTest, ANormalRunWithoutASoundCardSaysSoInOneLine)
{
    const std::string noDevice = m_output.write("asound.conf", "");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH='" + noDevice +
                                "' '" GX_BRIMVALE_PROGRAM "' " + arguments();
    const gx::test::GXRunResult normal = gx::test::gxRunCommand(command + " 2>&1");
    EXPECT_EQ(normal.status, 0) << normal.output;
    EXPECT_EQ(normal.output,
              "brimvale: no sound device was found: playing without sound\n"
              "brimvale: last frame written to " +
                  screenshot() + "\n");
    const gx::test::GXRunResult verbose = gx::test::gxRunCommand(command + " --verbose 2>&1");
    EXPECT_NE(verbose.output.find("brimvale: ALSA lib "), std::string::npos) << verbose.output;
    const gx::test::GXRunResult quiet = gx::test::gxRunCommand(command + " --quiet 2>&1");
    EXPECT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(quiet.output, "");
}

// A long headless run, signalled once it draws: with --verbose the surface's
// size is said after the run's signal handlers are in place.
TEST_F(BrimvaleRunTest, ASignalEndsTheRunAsQuittingDoesSavingTheGameAndTheScreenshot)
{
    ASSERT_EQ(runGame(GX_BRIMVALE_PROGRAM, arguments()).status, 0);
    const std::string longRun = "exec env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null '" GX_BRIMVALE_PROGRAM
                                "' --headless --frames 1000000 --verbose --screenshot '" +
                                screenshot() + "' --data-dir '" + m_data.path() + "'";
    for (const gx::test::GXEndingSignal& c : gx::test::kGXEndingSignals) {
        SCOPED_TRACE(c.what);
        withSave([](KZUserInfo* user) {
            ASSERT_NE(user, nullptr);
            user->SaveLastTime(0);
        });
        fs::remove(screenshot());
        gx::test::GXChildProcess run(longRun);
        ASSERT_TRUE(run.waitForOutput("surface size")) << run.output();
        run.signal(c.signal);
        ASSERT_TRUE(run.wait()) << run.output();
        EXPECT_EQ(run.exitStatus(), c.status) << run.output();
        EXPECT_TRUE(fs::is_regular_file(screenshot())) << run.output();
        // Going to the background stores the time it left, and writes the save.
        int64_t leftAt = 0;
        withSave([&leftAt](KZUserInfo* user) { leftAt = user ? user->m_nLastTime : 0; });
        EXPECT_GT(leftAt, 0) << run.output();
        EXPECT_EQ(savedCoins(), 100);
    }

    gx::test::GXChildProcess twice(longRun);
    ASSERT_TRUE(twice.waitForOutput("surface size")) << twice.output();
    twice.signal(SIGINT);
    twice.signal(SIGTERM);
    ASSERT_TRUE(twice.wait()) << twice.output();
    // Sent together, the two may reach two threads in either order.
    EXPECT_TRUE(twice.killedBySignal(SIGTERM) || twice.killedBySignal(SIGINT))
        << "a second signal ends it at once, not with status " << twice.exitStatus() << "\n"
        << twice.output();
}

}  // namespace

// The computer on both sides of one match: one result line, the same again
// for the same seed, and the last frame shows the finish layer over the court.
TEST_F(BrimvaleRunTest, AnAutoplayedMatchEndsWithOneResultLineThatItsSeedRepeats)
{
    const std::string autoplay =
        "--autoplay --headless --seed 7 --quiet --data-dir '" + m_data.path() + "' --screenshot '" + screenshot() + "'";
    const gx::test::GXRunResult first = runGame(GX_BRIMVALE_PROGRAM, autoplay);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(std::count(first.output.begin(), first.output.end(), '\n'), 1) << first.output;
    EXPECT_EQ(first.output.rfind("brimvale: ", 0), 0u) << first.output;
    EXPECT_NE(first.output.find(", match time "), std::string::npos) << first.output;
    EXPECT_NE(first.output.find(" wins\n"), std::string::npos) << first.output;

    // The finish layer has brought its stone counter, a dark panel, to the
    // top right corner over the court.
    gx::GXImage* image = gx::test::gxTestLoadImageFile(screenshot());
    ASSERT_NE(image, nullptr);
    int panel = 0;
    for (int row = 5; row < 45; ++row) {
        for (int x = 780; x < 950; ++x) {
            const unsigned char* pixel = image->getData() + (row * 960 + x) * 4;
            panel += std::abs(pixel[0] - 45) < 30 && std::abs(pixel[1] - 35) < 30 && std::abs(pixel[2] - 70) < 30;
        }
    }
    image->release();
    EXPECT_GT(panel, 800);

    const gx::test::GXRunResult second = runGame(GX_BRIMVALE_PROGRAM, autoplay);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output, first.output);
}
