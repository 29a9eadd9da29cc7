#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The input as a command line: the program's name, then the arguments the
// input holds, split at each zero byte.
inline std::vector<std::string> gxFuzzArguments(const char* program, const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments{program};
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
    return arguments;
}

// What main receives for the arguments, null-terminated; valid while they are.
inline std::vector<const char*> gxFuzzArgv(const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    return argv;
}
