#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

// A folder of the target's own, in memory where the system has a place for
// it, for inputs that must be files with names beside other files. It is
// removed with everything in it when the target ends.
inline const std::string& gxFuzzFolder()
{
    // Kept past the static destructors, for the removal at exit.
    static const std::string* folder = [] {
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/gx-fuzz-XXXXXX" : "/tmp/gx-fuzz-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(gxFuzzFolder(), ignored);
        });
        return new std::string(name.data());
    }();
    return *folder;
}

// Writes the input as the whole of the file.
inline void gxFuzzWriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
}
