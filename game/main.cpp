/*
 * Starts the game on Linux: parses the host options plus --data-dir, prints help if asked, checks
 * the resource bundle and the save template, picks and makes the writable data folder, then runs
 * the host loop with the application and its life-cycle controller and closes the sound engine.
 * Usage errors return 2, setup failures 1, and otherwise the host's own status is returned.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "audio/AUAudioEngine.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/GXHost.h"
#include "engine/platform/linux/GXLifeCycle.h"
#include "engine/platform/linux/GXStderrLog.h"
#include "engine/platform/linux/gxProgram.h"
#include "game/shell/AppController.h"
#include "game/shell/AppDelegate.h"

namespace {

const char kProgram[] = "brimvale";

// The %d is filled with the host's default headless frame count when help is printed.
const char kUsage[] =
    "usage: brimvale [--headless] [--frames N] [--screenshot FILE] [--seed N] [--data-dir DIR] [--quiet] [--verbose]\n"
    "                [--help]\n"
    "Plays Brimvale. Escape, Ctrl+Q or closing the window quits; the game is saved as it goes.\n"
    "  --headless         play without a window (also when there is no display)\n"
    "  --frames N         stop after N frames, 1 or more (headless runs default to %d)\n"
    "  --screenshot FILE  write the last frame as a PNG; a relative FILE is taken from the\n"
    "                     current folder (headless runs default to a temporary file)\n"
    "  --seed N           seed the game's random draws\n"
    "  --data-dir DIR     keep the save file in DIR (default $XDG_DATA_HOME/brimvale)\n"
    "  --quiet            print nothing but errors\n"
    "  --verbose          log the game's routine details too (sizes, configuration)\n"
    "  --help, -h         print this and exit\n";

const char kSaveTemplate[] = "UserGame.plist";

// The one application object, made before anything else runs, as the
// engine expects it.
AppDelegate s_application;

// What the game cannot start without.
const std::vector<std::string>& bundleFiles()
{
    // Checked by gxCheckBundle against the resource folder before the game starts.
    static const std::vector<std::string> files = {kSaveTemplate, "gameplay_en.plist", "gameplay_ko.plist",
                                                   "ma_bg_title.png", "share_default.png"};
    return files;
}

// The save grows from the template: a template that cannot be read would
// leave a new player with nothing to play.
bool checkSaveTemplate(const std::string& folder)
{
    const std::string path = folder + "/" + kSaveTemplate;
    // Read only to prove it parses; the dictionary is released straight away.
    gx::GXDictionary* dictionary = gx::GXDictionary::newWithContentsOfFile(path.c_str());
    if (!dictionary) {
        std::fprintf(stderr, "%s: the save template %s cannot be read\n", kProgram, path.c_str());
        return false;
    }
    dictionary->release();
    return true;
}

bool prepareDataFolder(const std::string& folder)
{
    std::error_code error;
    // A folder that already exists is accepted here; one that exists but cannot be written is
    // still refused below.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot make the data folder %s: %s\n", kProgram, folder.c_str(),
                     error.message().c_str());
        return false;
    }
    if (access(folder.c_str(), W_OK) != 0) {
        std::fprintf(stderr, "%s: cannot write in the data folder %s\n", kProgram, folder.c_str());
        return false;
    }
    return true;
}

int run(int argc, char** argv)
{
    gx::GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    // --data-dir is handed back in rest for this program to handle; a parse error exits with 2.
    if (!gx::gxParseHostOptions(argc, argv, &options, &rest, &error, {"--data-dir"})) {
        std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", kProgram, error.c_str(), kProgram);
        return 2;
    }
    // rest may hold only --data-dir followed by its folder, e.g. "--data-dir /tmp/bv" sets
    // writableFolder to /tmp/bv; a later one replaces an earlier one.
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != "--data-dir") {
            std::fprintf(stderr, "%s: unknown argument %s (%s --help lists the options)\n", kProgram, rest[i].c_str(),
                         kProgram);
            return 2;
        }
        if (rest[i + 1].empty()) {
            std::fprintf(stderr, "%s: --data-dir needs a folder\n", kProgram);
            return 2;
        }
        options.writableFolder = rest[++i];
    }
    // Checked after all arguments, so a bad argument still errors even with --help.
    if (options.help) {
        std::printf(kUsage, gx::GXHost::kDefaultHeadlessFrames);
        return 0;
    }
    // Before anything can log: where saved files go when HOME is unset is
    // said as the folder is chosen, below.
    gx::GXStderrLog log(kProgram, options);
    // The bundle that tools/make-resources writes next to the program.
    auto* fileUtils = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    options.resourceFolder = fileUtils->getResourceRootPath() + "/resources";
    if (!gx::gxCheckBundle(kProgram, options.resourceFolder, bundleFiles()) ||
        !checkSaveTemplate(options.resourceFolder)) {
        return 1;
    }
    // With no --data-dir, the file utilities choose their default, which the usage text gives as
    // $XDG_DATA_HOME/brimvale.
    if (options.writableFolder.empty()) {
        fileUtils->setWritablePath("");
        options.writableFolder = fileUtils->getWritablePath();
    }
    if (!prepareDataFolder(options.writableFolder)) {
        return 1;
    }

    // The controller lives on this stack frame for the whole host run and is unset as delegate
    // afterwards, so the life cycle keeps no pointer to it.
    AppController controller;
    gx::GXLifeCycle::sharedLifeCycle()->setDelegate(&controller);
    gx::GXHost host(kProgram, options);
    const int status = host.run(&s_application);
    gx::GXLifeCycle::sharedLifeCycle()->setDelegate(nullptr);
    // The sound device is closed before the process ends, not left to it.
    gxaudio::AUAudioEngine::end();
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    return gx::gxRunProgram(kProgram, run, argc, argv);
}
