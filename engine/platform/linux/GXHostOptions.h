#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <string>
#include <vector>

namespace gx {

// What every program on this host takes on its command line.
struct GXHostOptions {
    // No window: an EGL pbuffer and the virtual clock.
    bool headless = false;
    // Stop after this many display refreshes; below 0, run until the window closes.
    int frames = -1;
    // Write the last frame there as a PNG; empty for none.
    std::string screenshot;
    bool seeded = false;
    unsigned seed = 0;
    // Set by the program rather than the command line: where the file
    // utilities find the resource bundle and keep writable files. Empty
    // leaves their defaults.
    std::string resourceFolder;
    std::string writableFolder;
};

// Reads --headless, --frames N, --screenshot FILE and --seed N; whatever else
// is on the line is left in pRest, in order, for the program to read. False,
// with the reason in pError, when one of ours is malformed.
bool gxParseHostOptions(int argc, const char* const* argv, GXHostOptions* pOptions, std::vector<std::string>* pRest,
                        std::string* pError);

}  // namespace gx
