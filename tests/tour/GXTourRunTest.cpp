#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/platform/GXImage.h"
#include "tests/harness/GXChildProcess.h"
#include "tests/harness/GXRunCommand.h"
#include "tests/harness/GXTempDir.h"
#include "tests/harness/GXTestImageFile.h"
#include "tour/TourScenes.h"

namespace gx {
namespace {

using test::GXRunResult;

// Runs the demo as `make run` does on a machine without a display.
GXRunResult runTourWithoutDisplay(const std::string& arguments, const std::string& tmpdir)
{
    return test::gxRunCommand("env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR='" + tmpdir + "' '" GX_TOUR_PROGRAM "' " +
                              arguments + " 2>&1");
}

class GXTourRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* output = std::getenv("GX_TEST_OUTPUT");
        m_folder = std::filesystem::path(output && *output ? output : "/tmp") / "gx-tour-run";
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }

    std::filesystem::path m_folder;
};

struct GXRGB {
    int r, g, b;
};

::testing::AssertionResult pixelNear(GXImage* image, int x, int y, GXRGB expected)
{
    const unsigned char* pixel = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    // The surface has 16-bit colour: 5 or 6 bits a channel.
    const int tolerance = 8;
    if (std::abs(pixel[0] - expected.r) <= tolerance && std::abs(pixel[1] - expected.g) <= tolerance &&
        std::abs(pixel[2] - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") from the top left is (" << int(pixel[0])
                                         << ", " << int(pixel[1]) << ", " << int(pixel[2]) << "), expected ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

TEST_F(GXTourRunTest, WithoutADisplayItRunsHeadlessAndItsScreenshotShowsTheNodeScene)
{
    const std::string screenshot = (m_folder / "tour.png").string();
    const GXRunResult run = runTourWithoutDisplay("--frames 30 --screenshot '" + screenshot + "'", m_folder.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("running headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(screenshot), std::string::npos) << "says where the screenshot is:\n" << run.output;

    GXImage* image = test::gxTestLoadImageFile(screenshot);
    ASSERT_NE(image, nullptr) << screenshot;
    EXPECT_EQ(image->getWidth(), 960);
    EXPECT_EQ(image->getHeight(), 640);
    // Design coordinates have y upwards; the picture's rows run downwards.
    const struct {
        const char* what;
        int x, y;
        GXRGB colour;
    } spots[] = {
        {"background", 50, 640 - 50, {20, 30, 70}},
        {"background right of the parent", 700, 640 - 320, {20, 30, 70}},
        {"the sun's face, the parent", 480, 640 - 320, {255, 215, 50}},
        {"the flower's heart, drawn at half size", 400, 640 - 400, {255, 220, 60}},
        {"the sun's face, where a full-size flower would be", 450, 640 - 380, {255, 215, 50}},
        {"the pinwheel's hub", 560, 640 - 400, {255, 255, 255}},
    };
    for (const auto& spot : spots) {
        EXPECT_TRUE(pixelNear(image, spot.x, spot.y, spot.colour)) << spot.what;
    }
    // The scene is named: its title in white at the top left, where the
    // scene itself draws only its background.
    int titlePixels = 0;
    for (int y = 14; y < 60; ++y) {
        for (int x = 24; x < 200; ++x) {
            titlePixels += pixelNear(image, x, y, {255, 255, 255}) ? 1 : 0;
        }
    }
    EXPECT_GT(titlePixels, 300) << "the title \"Nodes\" at the top left";
    image->release();
}

// The default screenshot is the user's own: in their runtime folder, or in
// the shared temporary folder under a name that carries their user id.
TEST_F(GXTourRunTest, AHeadlessRunWithoutOptionsWritesItsScreenshotWhereOnlyItsUserWrites)
{
    const std::filesystem::path runtime = m_folder / "runtime";
    std::filesystem::create_directories(runtime);
    const struct {
        const char* what;
        std::string runtimeSetting;
        std::filesystem::path screenshot;
    } cases[] = {
        {"a runtime folder", "XDG_RUNTIME_DIR='" + runtime.string() + "'", runtime / "gx-tour-last-frame.png"},
        {"none", "-u XDG_RUNTIME_DIR", m_folder / ("gx-tour-" + std::to_string(::getuid()) + "-last-frame.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GXRunResult run =
            test::gxRunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + c.runtimeSetting + " TMPDIR='" +
                               m_folder.string() + "' '" GX_TOUR_PROGRAM "' --headless --frames 2 2>&1");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(std::filesystem::exists(c.screenshot)) << run.output;
        EXPECT_NE(run.output.find(c.screenshot.string()), std::string::npos) << run.output;
    }
}

TEST_F(GXTourRunTest, HelpPrintsTheUsageAndBadOptionsStopItWithAOneLineReason)
{
    const GXRunResult help = runTourWithoutDisplay("--help", m_folder.string());
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_NE(help.output.find("usage: gx-tour"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("Escape"), std::string::npos) << "says how to quit:\n" << help.output;

    const struct {
        std::string arguments;
        std::string reason;
    } cases[] = {
        {"--frames many", "--frames takes a whole number"},
        {"--frames 0", "--frames takes 1 or more"},
        {"--frames 99999999999", "past the largest"},
        {"--colour red", "unknown argument --colour"},
        {"--screenshot --headless", "--screenshot takes a value, not \"--headless\""},
        // A value as long as the system passes is quoted by its start only.
        {"--frames " + std::string(100000, '7'), "--frames " + std::string(200, '7') + "... is past the largest"},
        {std::string(100000, 'y'), "unknown argument " + std::string(200, 'y') + "..."},
        {"--screenshot -" + std::string(100000, 'z'), "not \"-" + std::string(199, 'z') + "...\""},
    };
    for (const auto& c : cases) {
        const GXRunResult run = runTourWithoutDisplay(c.arguments, m_folder.string());
        SCOPED_TRACE(c.arguments.substr(0, 40));
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_EQ(run.output.find("gx-tour: "), 0u) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line:\n" << run.output;
        EXPECT_LT(run.output.size(), 400u) << run.output;
    }
}

// The bytes of the last frame of a short seeded headless run with those
// arguments, written under that name.
std::string lastFrame(const std::filesystem::path& folder, const std::string& arguments, const std::string& name)
{
    const std::string shot = (folder / (name + ".png")).string();
    const GXRunResult run = runTourWithoutDisplay(
        "--headless --frames 3 --seed 7 --quiet --screenshot '" + shot + "' " + arguments, folder.string());
    EXPECT_EQ(run.status, 0) << arguments << "\n" << run.output;
    std::ifstream file(shot, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(GXTourRunTest, HelpListsEveryScenesNumberAndTitle)
{
    const GXRunResult help = runTourWithoutDisplay("--help", m_folder.string());
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_NE(help.output.find("--scene N|NAME"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("  1   Nodes\n"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("  10  Tile maps\n"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("  16  Layout file\n"), std::string::npos) << help.output;
}

// A number, the title or a word of it, in any case, all start at the same
// scene, and it is not the one a run without the option starts at.
TEST_F(GXTourRunTest, ANumberATitleOrAWordOfItStartAtThatScene)
{
    const std::string tiles = lastFrame(m_folder, "--scene 10", "number");
    ASSERT_FALSE(tiles.empty());
    const struct {
        const char* what;
        const char* arguments;
    } cases[] = {
        {"a word", "--scene tile"},
        {"a word in capitals", "--scene TILE"},
        {"the whole title", "--scene 'Tile maps'"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(lastFrame(m_folder, c.arguments, c.what) == tiles) << c.what << " does not start at scene 10";
    }
    EXPECT_FALSE(lastFrame(m_folder, "", "default") == tiles) << "the run without --scene starts at the tile maps";
    EXPECT_TRUE(lastFrame(m_folder, "--scene 1", "first") == lastFrame(m_folder, "", "default again"));
}

TEST_F(GXTourRunTest, AnUnknownSceneIsRefusedWithOneLineAndTheList)
{
    for (const char* name : {"99", "0", "nothing", "til"}) {
        SCOPED_TRACE(name);
        const GXRunResult result = runTourWithoutDisplay(std::string("--scene '") + name + "'", m_folder.string());
        EXPECT_EQ(result.status, 2) << result.output;
        const std::string reason = std::string("gx-tour: no scene is called \"") + name + "\"; the scenes are:\n";
        EXPECT_EQ(result.output.rfind(reason, 0), 0u) << result.output;
        EXPECT_EQ(result.output.substr(reason.size()), tour::tourSceneList());
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1 + 16) << result.output;
    }
}

// Where two titles share a word, the first scene in the tour's order wins;
// a whole title always names its own scene.
TEST(GXTourSceneNames, ASharedWordNamesTheFirstSceneAndAWholeTitleItsOwn)
{
    const struct {
        const char* name;
        std::size_t index;
    } cases[] = {
        {"text", 4}, {"Text entry", 5}, {"entry", 5}, {"ui", 14}, {"16", 15},
    };
    for (const auto& c : cases) {
        std::size_t index = 99;
        EXPECT_TRUE(tour::tourFindScene(c.name, &index)) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
}

// The program in a folder of its own, with or without the bundle beside it.
std::filesystem::path copyOfTheProgram(const std::filesystem::path& folder, bool withBundle)
{
    const std::filesystem::path program(GX_TOUR_PROGRAM);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(program, folder / program.filename());
    if (withBundle) {
        std::filesystem::copy(program.parent_path() / "resources", folder / "resources",
                              std::filesystem::copy_options::recursive);
    }
    return folder / program.filename();
}

// The home folder the user database gives for the user running the tests.
std::string homeOfTheUser()
{
    const passwd* user = ::getpwuid(::getuid());
    return user ? user->pw_dir : "";
}

// What the environment can get wrong ends in one clear line and the right
// status, never in an abort or a run that goes on for ever.
TEST_F(GXTourRunTest, ABadEnvironmentGivesOneClearLineAndTheRightStatus)
{
    const std::filesystem::path plainFile = m_folder / "plain.txt";
    std::FILE* file = std::fopen(plainFile.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    const std::string program = copyOfTheProgram(m_folder / "alone", false).string();
    const std::string shot = (m_folder / "shot.png").string();

    const struct {
        const char* what;
        std::string command;
        int status;
        std::string message;
    } cases[] = {
        {"no bundle beside the program", "env -u DISPLAY '" + program + "' --frames 2", 1,
         "gx-tour: the resource bundle in "},
        {"TMPDIR names a missing folder",
         "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR TMPDIR=/nonexistent/gx-tmp '" GX_TOUR_PROGRAM
         "' --frames 2",
         0, "last frame written to /tmp/gx-tour-" + std::to_string(::getuid()) + "-last-frame.png"},
        {"a screenshot where no file can be made",
         "env -u DISPLAY '" GX_TOUR_PROGRAM "' --frames 2 --screenshot '" + plainFile.string() + "/shot.png'", 1,
         "cannot write the screenshot to " + plainFile.string() + "/shot.png: Not a directory"},
        {"HOME unset",
         "env -u DISPLAY -u HOME -u XDG_DATA_HOME '" GX_TOUR_PROGRAM "' --frames 2 --screenshot '" + shot + "'", 0,
         "HOME is not set, so writable files go to " + homeOfTheUser() + "/.local/share/gx-tour"},
        {"a display that no server answers",
         "env -u WAYLAND_DISPLAY DISPLAY=:87 '" GX_TOUR_PROGRAM "' --frames 2 --screenshot '" + shot + "'", 0,
         "gx-tour: cannot open a window (no display server answers at :87): running headless"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GXRunResult run = test::gxRunCommand(c.command + " 2>&1");
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("AddressSanitizer"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("terminate"), std::string::npos) << run.output;
    }
}

TEST_F(GXTourRunTest, TheEnginesLogReachesStderrUnderTheProgramsNameUnlessQuiet)
{
    // The bundle's font broken: the captions fall back to the system font,
    // and the engine says which file it could not load.
    const std::filesystem::path program = copyOfTheProgram(m_folder / "broken-font", true);
    const std::filesystem::path font = m_folder / "broken-font" / "resources" / "brimvale.ttf";
    std::FILE* file = std::fopen(font.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("not a font", file);
    std::fclose(file);
    const std::string shot = " --screenshot '" + (m_folder / "shot.png").string() + "'";

    const std::string command = "env -u DISPLAY '" + program.string() + "' --frames 2" + shot;
    const GXRunResult loud = test::gxRunCommand(command + " 2>&1 >/dev/null");
    EXPECT_NE(loud.output.find("gx-tour: gx: cannot open the font " + font.string()), std::string::npos) << loud.output;
    EXPECT_EQ(loud.status, 0) << loud.output;
    const GXRunResult quiet = test::gxRunCommand(command + " --quiet 2>&1 >/dev/null");
    EXPECT_EQ(quiet.output.find("gx-tour: gx: "), std::string::npos) << quiet.output;

    // A run where nothing goes wrong says nothing of the engine's routine,
    // unless asked to.
    const std::string plain = "env -u DISPLAY '" GX_TOUR_PROGRAM "' --frames 2" + shot;
    const GXRunResult calm = test::gxRunCommand(plain + " 2>&1 >/dev/null");
    EXPECT_EQ(calm.output.find("gx-tour: "), std::string::npos) << calm.output;
    const GXRunResult verbose = test::gxRunCommand(plain + " --verbose 2>&1 >/dev/null");
    EXPECT_NE(verbose.output.find("gx-tour: gx: surface size: 960x640"), std::string::npos) << verbose.output;
    EXPECT_NE(verbose.output.find("gx-tour: \tgl.renderer: "), std::string::npos) << verbose.output;
}

// What a user reads of a normal run is where the picture went; quiet, nothing.
TEST_F(GXTourRunTest, ANormalRunSaysOnlyWhereTheScreenshotWentAndAQuietOneNothing)
{
    const std::string shot = (m_folder / "shot.png").string();
    const std::string command =
        "env -u DISPLAY '" GX_TOUR_PROGRAM "' --headless --frames 2 --screenshot '" + shot + "'";
    const GXRunResult normal = test::gxRunCommand(command + " 2>&1");
    EXPECT_EQ(normal.status, 0) << normal.output;
    EXPECT_EQ(normal.output, "gx-tour: last frame written to " + shot + "\n");
    const GXRunResult quiet = test::gxRunCommand(command + " --quiet 2>&1");
    EXPECT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(quiet.output, "");
    EXPECT_TRUE(std::filesystem::exists(shot));
}

// A long headless run, started and signalled once it draws: with --verbose
// the surface's size is said after the run's signal handlers are in place.
class GXTourSignalTest : public GXTourRunTest {
protected:
    std::unique_ptr<test::GXChildProcess> start() const
    {
        auto run = std::make_unique<test::GXChildProcess>("exec env -u DISPLAY '" GX_TOUR_PROGRAM
                                                          "' --headless --frames 1000000 --verbose --screenshot '" +
                                                          screenshot() + "'");
        EXPECT_TRUE(run->waitForOutput("surface size")) << run->output();
        return run;
    }
    std::string screenshot() const { return (m_folder / "signalled.png").string(); }
};

TEST_F(GXTourSignalTest, ASignalEndsTheRunAfterTheFrameWithTheScreenshotWritten)
{
    for (const gx::test::GXEndingSignal& c : gx::test::kGXEndingSignals) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(screenshot());
        auto run = start();
        run->signal(c.signal);
        ASSERT_TRUE(run->wait()) << run->output();
        EXPECT_EQ(run->exitStatus(), c.status) << run->output();
        EXPECT_TRUE(std::filesystem::exists(screenshot())) << run->output();
    }
}

// Two signals sent together may reach two threads in either order: the
// process ends by whichever came second.
TEST_F(GXTourSignalTest, ASecondSignalEndsTheRunAtOnce)
{
    auto run = start();
    run->signal(SIGINT);
    run->signal(SIGTERM);
    ASSERT_TRUE(run->wait()) << run->output();
    EXPECT_TRUE(run->killedBySignal(SIGTERM) || run->killedBySignal(SIGINT))
        << "exit status " << run->exitStatus() << "\n"
        << run->output();
}

// Escape is the screens' back key; the tour has nothing to go back to, so in
// its window Escape ends it, as its help says. The key is pressed for real:
// a virtual X server of the test's own, the key sent to the focused window.
// It is pressed again until the program is gone, since the first press may
// come before the first scene takes keys.
TEST_F(GXTourRunTest, EscapeInItsWindowEndsTheTour)
{
    if (test::gxRunCommand("command -v xvfb-run && command -v xdotool").status != 0) {
        GTEST_SKIP() << "no xvfb-run or xdotool to press a key in a window";
    }
    const std::string script =
        "\"$0\" --frames 36000 & tour=$!; "
        "timeout 30 xdotool search --sync --onlyvisible --name gx-tour windowfocus --sync >/dev/null; "
        "for press in $(seq 40); do kill -0 $tour 2>/dev/null || break; xdotool key Escape; sleep 0.5; done; "
        "kill $tour 2>/dev/null && echo still running after Escape; wait $tour; echo \"exit $?\"";
    // In a window SDL loads the desktop bus's library and unloads it, and the
    // leak check cannot name the allocations that library keeps for the
    // process; the headless runs check for leaks.
    const GXRunResult run = test::gxRunCommand(
        "env -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 TMPDIR='" + m_folder.string() +
        "' xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' sh -c '" + script + "' '" GX_TOUR_PROGRAM "' 2>&1");
    EXPECT_EQ(run.output.find("still running after Escape"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("exit 0"), std::string::npos) << run.output;
}

// `make run` on a configured tree goes straight to the build, which configures
// again by itself when a CMakeLists.txt changes; only a tree never configured
// is configured first.
TEST_F(GXTourRunTest, MakeRunConfiguresOnlyATreeNeverConfigured)
{
    const std::filesystem::path build = m_folder / "release";
    std::filesystem::create_directories(build);
    test::GXTempDir::writeAt((m_folder / "deps-checked").string(), "");
    const std::string dryRun = "make -n -C '" GX_SOURCE_DIR "' run RELEASE_DIR='" + build.string() +
                               "' DEPS_CHECKED='" + (m_folder / "deps-checked").string() + "' 2>&1";
    const GXRunResult fresh = test::gxRunCommand(dryRun);
    EXPECT_EQ(fresh.status, 0) << fresh.output;
    EXPECT_NE(fresh.output.find("cmake -S"), std::string::npos) << fresh.output;

    test::GXTempDir::writeAt((build / "build.ninja").string(), "");
    const GXRunResult configured = test::gxRunCommand(dryRun);
    EXPECT_EQ(configured.status, 0) << configured.output;
    EXPECT_EQ(configured.output.find("cmake -S"), std::string::npos) << configured.output;
    EXPECT_NE(configured.output.find("cmake --build"), std::string::npos) << configured.output;
    EXPECT_NE(configured.output.find("gx-tour"), std::string::npos) << configured.output;
}

}  // namespace
}  // namespace gx
