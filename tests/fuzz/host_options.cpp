// Reads arbitrary bytes as a command line, its arguments split at each zero
// byte. Parsing either succeeds with every argument it did not take passed on
// in order, or fails with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/linux/GXHostOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments{"program"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    arguments.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);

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
