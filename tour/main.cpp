#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/GXHost.h"
#include "tour/TourApplication.h"
#include "tour/TourScenes.h"

namespace {

const char kUsage[] =
    "usage: gx-tour [--headless] [--frames N] [--screenshot FILE] [--seed N] [--quiet] [--verbose] [--help]\n"
    "Shows the engine's kinds of node, one scene each. Click or tap to go on to the next scene;\n"
    "Escape, Ctrl+Q or closing the window quits.\n"
    "  --headless         draw without a window (also when there is no display)\n"
    "  --frames N         stop after N frames, 1 or more (headless runs default to %d)\n"
    "  --screenshot FILE  write the last frame as a PNG; a relative FILE is taken from the\n"
    "                     current folder (headless runs default to a temporary file)\n"
    "  --seed N           seed the engine's random draws\n"
    "  --quiet            keep the engine's log off stderr\n"
    "  --verbose          log the engine's routine details too (sizes, configuration)\n"
    "  --help, -h         print this and exit\n";

// Every file the scenes load, so that a missing bundle is said at the start
// rather than found at the first scene that needs it.
bool checkBundle(const std::string& folder)
{
    for (const std::string& file : tour::tourBundleFiles()) {
        if (!std::filesystem::is_regular_file(folder + "/" + file)) {
            std::fprintf(stderr, "gx-tour: the resource bundle in %s lacks %s (the build writes it: make run)\n",
                         folder.c_str(), file.c_str());
            return false;
        }
    }
    return true;
}

int run(int argc, char** argv)
{
    gx::GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!gx::gxParseHostOptions(argc, argv, &options, &rest, &error)) {
        std::fprintf(stderr, "gx-tour: %s (gx-tour --help lists the options)\n", error.c_str());
        return 2;
    }
    if (!rest.empty()) {
        std::fprintf(stderr, "gx-tour: unknown argument %s (gx-tour --help lists the options)\n", rest.front().c_str());
        return 2;
    }
    if (options.help) {
        std::printf(kUsage, gx::GXHost::kDefaultHeadlessFrames);
        return 0;
    }
    // The bundle that tools/make-resources writes next to the program.
    auto* fileUtils = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    options.resourceFolder = fileUtils->getResourceRootPath() + "/resources";
    if (!checkBundle(options.resourceFolder)) {
        return 1;
    }

    tour::TourApplication application;
    gx::GXHost host("gx-tour", options);
    return host.run(&application);
}

}  // namespace

int main(int argc, char** argv)
{
    // Nothing the environment does may end the program with an abort: an
    // exception that got this far is reported as the failure it is.
    try {
        return run(argc, argv);
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "gx-tour: %s\n", exception.what());
        return 1;
    }
}
