#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <string>
#include <vector>

namespace gx {

// Whether the bundle folder holds every file named, so that a missing
// bundle is said at the start rather than found at the first screen that
// needs it; the first missing file goes to stderr under the program's name.
bool gxCheckBundle(const char* pszProgram, const std::string& folder, const std::vector<std::string>& files);

// Runs a program's main body, its writable files kept in a folder named
// after it. Nothing the environment does may end the program with an abort:
// an exception that got this far is reported on stderr as the failure it
// is, with status 1.
int gxRunProgram(const char* pszProgram, int (*body)(int, char**), int argc, char** argv);

}  // namespace gx
