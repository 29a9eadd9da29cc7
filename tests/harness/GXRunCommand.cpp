/*
 * Runs a command through popen and collects everything it writes to standard output.
 */
#include "tests/harness/GXRunCommand.h"

#include <sys/wait.h>

#include <cstdio>

namespace gx::test {

GXRunResult gxRunCommand(const std::string& command)
{
    GXRunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[256];
    // Reads in pieces of up to 255 characters; a longer line just arrives in several.
    while (std::fgets(buffer, sizeof(buffer), pipe)) {
        result.output += buffer;
    }
    const int status = pclose(pipe);
    // A command ended by a signal gives -1, and a popen failure returns the default of -1 with
    // empty output.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace gx::test
