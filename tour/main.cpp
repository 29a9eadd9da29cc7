#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/GXHost.h"
#include "tour/TourApplication.h"

namespace {

const char kUsage[] =
    "usage: gx-tour [--headless] [--frames N] [--screenshot FILE] [--seed N]\n"
    "  --headless         draw without a window (also when there is no display)\n"
    "  --frames N         stop after N frames (headless runs default to %d)\n"
    "  --screenshot FILE  write the last frame as a PNG (headless runs default to a temporary file)\n"
    "  --seed N           seed the engine's random draws\n";

}  // namespace

int main(int argc, char** argv)
{
    gx::GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!gx::gxParseHostOptions(argc, argv, &options, &rest, &error)) {
        std::fprintf(stderr, "gx-tour: %s\n", error.c_str());
        std::fprintf(stderr, kUsage, gx::GXHost::kDefaultHeadlessFrames);
        return 2;
    }
    if (!rest.empty()) {
        std::fprintf(stderr, "gx-tour: unknown argument %s\n", rest.front().c_str());
        std::fprintf(stderr, kUsage, gx::GXHost::kDefaultHeadlessFrames);
        return 2;
    }
    // The bundle that tools/make-resources writes next to the program.
    auto* fileUtils = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    options.resourceFolder = fileUtils->getResourceRootPath() + "/resources";

    tour::TourApplication application;
    gx::GXHost host("gx-tour", options);
    return host.run(&application);
}
