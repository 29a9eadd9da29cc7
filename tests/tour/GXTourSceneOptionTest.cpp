/*
 * Runs the tour program as a child process and checks its --scene option. The fixture gives each
 * test a fresh output folder and runs the program through a shell. lastFrame makes a short
 * headless run that saves the final frame as a PNG and returns the file's bytes, so two runs that
 * start at the same scene can be compared byte for byte. tourFindScene, the name lookup behind the
 * option, is also called directly to check which scene a shared word picks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/harness/GXRunCommand.h"
#include "tour/TourScenes.h"

namespace gx {
namespace {

using test::GXRunResult;

class GXTourSceneOptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An unset or empty GX_TEST_OUTPUT falls back to /tmp.
        const char* output = std::getenv("GX_TEST_OUTPUT");
        m_folder = std::filesystem::path(output && *output ? output : "/tmp") / "gx-tour-scene-option";
        // Wiping the folder first means a screenshot left by an earlier run cannot stand in for
        // one this run failed to write.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }

    GXRunResult run(const std::string& arguments) const
    {
        // Unsetting DISPLAY and WAYLAND_DISPLAY keeps the program away from any display server,
        // and 2>&1 merges stderr into the captured output. The arguments are pasted into the shell
        // line as they are, so callers quote anything with spaces, as the 'Tile maps' case does.
        return test::gxRunCommand("env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR='" + m_folder.string() +
                                  "' '" GX_TOUR_PROGRAM "' " + arguments + " 2>&1");
    }

    // The bytes of the last frame of a short headless run with those arguments.
    std::string lastFrame(const std::string& arguments, const std::string& name) const
    {
        // Each call passes its own name, so runs within one test never overwrite each other's
        // screenshot.
        const std::string shot = (m_folder / (name + ".png")).string();
        const GXRunResult result =
            run("--headless --frames 3 --seed 7 --quiet --screenshot '" + shot + "' " + arguments);
        EXPECT_EQ(result.status, 0) << arguments << "\n" << result.output;
        // If the screenshot was never written, the stream fails and an empty string comes back.
        std::ifstream file(shot, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_folder;
};

TEST_F(GXTourSceneOptionTest, HelpListsEveryScenesNumberAndTitle)
{
    const GXRunResult help = run("--help");
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_NE(help.output.find("--scene N|NAME"), std::string::npos) << help.output;
    // The exact spacing pins the layout: a two-space indent and the number padded to a width of
    // two plus one space before the title.
    EXPECT_NE(help.output.find("  1   Nodes\n"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("  10  Tile maps\n"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("  16  Layout file\n"), std::string::npos) << help.output;
}

// A number, the title or a word of it, in any case, all start at the same
// scene, and it is not the one a run without the option starts at.
TEST_F(GXTourSceneOptionTest, ANumberATitleOrAWordOfItStartAtThatScene)
{
    const std::string tiles = lastFrame("--scene 10", "number");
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
        EXPECT_TRUE(lastFrame(c.arguments, c.what) == tiles) << c.what << " does not start at scene 10";
    }
    // Without this check, a --scene option that was ignored would still pass the cases above.
    EXPECT_FALSE(lastFrame("", "default") == tiles) << "the run without --scene starts at the tile maps";
    EXPECT_TRUE(lastFrame("--scene 1", "first") == lastFrame("", "default again"));
}

TEST_F(GXTourSceneOptionTest, AnUnknownSceneIsRefusedWithOneLineAndTheList)
{
    // "0" is below the numbering, which starts at 1, and "99" is above it. "til" is only part of a
    // word, and "-1x" is neither a number nor a word of a title.
    for (const char* name : {"99", "0", "nothing", "til", "-1x"}) {
        SCOPED_TRACE(name);
        const GXRunResult result = run(std::string("--scene '") + name + "'");
        EXPECT_EQ(result.status, 2) << result.output;
        const std::string reason = std::string("gx-tour: no scene is called \"") + name + "\"; the scenes are:\n";
        // rfind at position 0 returns 0 only when the output starts with the reason.
        EXPECT_EQ(result.output.rfind(reason, 0), 0u) << result.output;
        EXPECT_EQ(result.output.substr(reason.size()), tour::tourSceneList());
        // One newline ends the reason line, so the list must hold exactly sixteen lines.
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
        // Presetting a value outside the expected ones catches a lookup that reports success
        // without writing the index.
        std::size_t index = 99;
        EXPECT_TRUE(tour::tourFindScene(c.name, &index)) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
}

}  // namespace
}  // namespace gx
