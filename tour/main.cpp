/*
 * Parses the command line, resolves the starting scene, checks the resource bundle and then hands
 * a TourApplication to the platform host. Option errors exit with status 2 before anything is
 * loaded. --help is answered only after every argument has been checked. A missing bundle file
 * exits with status 1, and otherwise the host's result becomes the exit status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/GXHost.h"
#include "engine/platform/linux/GXStderrLog.h"
#include "engine/platform/linux/gxProgram.h"
#include "engine/support/gxShownText.h"
#include "tour/TourApplication.h"
#include "tour/TourScenes.h"

namespace {

const char kUsage[] =
    "usage: gx-tour [--headless] [--frames N] [--screenshot FILE] [--seed N] [--scene N|NAME]\n"
    "               [--quiet] [--verbose] [--help]\n"
    "Shows the engine's kinds of node, one scene each. Click or tap to go on to the next scene;\n"
    "Escape, Ctrl+Q or closing the window quits.\n"
    "  --headless         draw without a window (also when there is no display)\n"
    "  --frames N         stop after N frames, 1 or more (headless runs default to %d)\n"
    "  --screenshot FILE  write the last frame as a PNG; a relative FILE is taken from the\n"
    "                     current folder (headless runs default to a temporary file)\n"
    "  --seed N           seed the engine's random draws\n"
    "  --scene N|NAME     start at that scene: its number below, its title or a word of it,\n"
    "                     in any case (--scene tile starts at the tile maps)\n"
    "  --quiet            print nothing but errors\n"
    "  --verbose          log the engine's routine details too (sizes, configuration)\n"
    "  --help, -h         print this and exit\n"
    "The scenes:\n";

int run(int argc, char** argv)
{
    gx::GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    // "--scene" is passed to the parser so that it comes back in rest; the loop below reads rest
    // as --scene words, each followed by its value.
    if (!gx::gxParseHostOptions(argc, argv, &options, &rest, &error, {"--scene"})) {
        std::fprintf(stderr, "gx-tour: %s (gx-tour --help lists the options)\n", error.c_str());
        return 2;
    }
    std::size_t firstScene = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != "--scene") {
            std::fprintf(stderr, "gx-tour: unknown argument %s (gx-tour --help lists the options)\n",
                         gx::gxShownText(rest[i]).c_str());
            return 2;
        }
        // Takes the word after --scene. If --scene is given more than once, the last one found
        // sets firstScene.
        const std::string& name = rest[++i];
        if (!tour::tourFindScene(name, &firstScene)) {
            std::fprintf(stderr, "gx-tour: no scene is called \"%s\"; the scenes are:\n%s",
                         gx::gxShownText(name).c_str(), tour::tourSceneList().c_str());
            return 2;
        }
    }
    // Help is printed only once every argument has parsed, so --help with an unknown scene still
    // reports the error and exits with status 2.
    if (options.help) {
        // kUsage holds one %d, filled with the host's default headless frame count. It ends at
        // "The scenes:" so that the numbered list printed next follows it.
        std::printf(kUsage, gx::GXHost::kDefaultHeadlessFrames);
        std::printf("%s", tour::tourSceneList().c_str());
        return 0;
    }
    gx::GXStderrLog log("gx-tour", options);
    // The bundle that tools/make-resources writes next to the program.
    auto* fileUtils = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    // Set in options before the host is constructed from them.
    options.resourceFolder = fileUtils->getResourceRootPath() + "/resources";
    // Every file the scenes load.
    if (!gx::gxCheckBundle("gx-tour", options.resourceFolder, tour::tourBundleFiles())) {
        return 1;
    }

    // The application keeps the chosen index, and its launch callback builds that scene when the
    // host starts it.
    tour::TourApplication application(firstScene);
    gx::GXHost host("gx-tour", options);
    return host.run(&application);
}

}  // namespace

int main(int argc, char** argv)
{
    return gx::gxRunProgram("gx-tour", run, argc, argv);
}
