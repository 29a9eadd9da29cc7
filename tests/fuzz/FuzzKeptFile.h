#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The fuzz input as a file the game keeps in its data folder: a folder of
// the target's own, emptied for each input, holding only the file `name`.
inline std::string gxFuzzKeptFile(const std::string& name, const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/brimvale-kept-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::abort();
        }
        return std::string(pattern);
    }();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Aborts unless the folder of the file still holds at least `size` bytes: a
// file read or refused is kept, whole, in place or aside.
inline void gxFuzzCheckNothingLost(const std::string& path, size_t size)
{
    uintmax_t kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        kept += entry.file_size();
    }
    if (kept < size) {
        std::abort();
    }
}
