// Reads arbitrary bytes as a command line, its arguments split at each zero
// byte. Parsing either succeeds with every argument it did not take passed on
// in order, or fails with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/linux/GXHostOptions.h"
#include "tests/fuzz/FuzzArguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> arguments = gxFuzzArguments("program", data, size);
    const std::vector<const char*> argv = gxFuzzArgv(arguments);
    gx::GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    const bool parsed =
        gx::gxParseHostOptions(static_cast<int>(arguments.size()), argv.data(), &options, &rest, &error);
    if (parsed ? rest.size() >= arguments.size() : error.empty()) {
        std::abort();
    }
    return 0;
}
