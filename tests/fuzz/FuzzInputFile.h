#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

// The fuzz input as a file the engine's readers can open by name: an
// in-memory file reached through its /proc path, rewritten for each input.
inline const std::string& gxFuzzInputFile(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("input", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    return path;
}
