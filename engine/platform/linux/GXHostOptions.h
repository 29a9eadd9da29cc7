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
    // --help or -h: the program prints its usage and does nothing else.
    bool help = false;
    // Keep the engine's log off stderr.
    bool quiet = false;
    // Show the log's routine details on stderr as well.
    bool verbose = false;
    // Set by the program rather than the command line: where the file
    // utilities find the resource bundle and keep writable files. Empty
    // leaves their defaults.
    std::string resourceFolder;
    std::string writableFolder;
    // Set by the program: a headless run draws only its last frame, the one
    // its screenshot shows, and runs the others as fast as the machine allows.
    bool skipDrawHeadless = false;
    // Set by the program: a headless run that named no screenshot writes its
    // last frame to a temporary file all the same, unless the program has
    // something else to show for the run.
    bool headlessScreenshot = true;
    // Set by the program: a headless run keeps to the wall clock and to 60
    // refreshes a second, as a window does, for play against a peer that
    // lives in real time.
    bool wallClockHeadless = false;
};

// Whether the word after an option that takes a value can be that value: a
// word starting with "-" is the next option, mistyped or with the value
// forgotten, and taking it as a file name would write a file called
// "--headless". False, with a one-line reason in pError, when it cannot.
bool gxCheckOptionValue(const std::string& option, const std::string& value, std::string* pError);

// Reads --headless, --frames N, --screenshot FILE, --seed N, --quiet,
// --verbose and --help (-h); whatever else is on the line is left in pRest, in order, for
// the program to read. The program's own options that take a value are
// named in programValueOptions: each is left in pRest with its value, which
// is checked as the host's are and never read as an option of the host.
// False, with a one-line reason in pError, when one of ours is malformed or
// out of range.
bool gxParseHostOptions(int argc, const char* const* argv, GXHostOptions* pOptions, std::vector<std::string>* pRest,
                        std::string* pError, const std::vector<std::string>& programValueOptions = {});

}  // namespace gx
