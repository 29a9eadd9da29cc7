#pragma once

#include <string>

namespace gx::test {

struct GXRunResult {
    // The exit status, or -1 when the command did not exit by itself.
    int status = -1;
    std::string output;
};

// Runs a shell command line and gathers what it prints on stdout (add
// " 2>&1" for stderr too).
GXRunResult gxRunCommand(const std::string& command);

}  // namespace gx::test
