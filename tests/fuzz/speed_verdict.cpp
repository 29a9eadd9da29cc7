// Reads arbitrary bytes as the recording speed verdict kept in the data
// folder. Whatever the bytes, a verdict read is a consistent one, and
// keeping it and reading it back gives the same verdict.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "game/online/MachineSpeed.h"

namespace {

const std::string kIdentity = "fuzz machine";

std::string folder()
{
    static const std::string s_folder = [] {
        char pattern[] = "/tmp/brimvale-speed-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::abort();
        }
        return std::string(pattern);
    }();
    return s_folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = folder() + "/machine-speed.txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    MachineSpeed::Verdict verdict;
    if (!MachineSpeed::readVerdict(path, kIdentity, &verdict)) {
        return 0;
    }
    if (verdict.seconds < 0 || verdict.slowStarts < 0 || verdict.speedy != (verdict.slowStarts == 0)) {
        std::abort();
    }
    MachineSpeed::keepVerdict(path, kIdentity, verdict);
    MachineSpeed::Verdict again;
    if (!MachineSpeed::readVerdict(path, kIdentity, &again) || again.speedy != verdict.speedy ||
        again.slowStarts != verdict.slowStarts) {
        std::abort();
    }
    return 0;
}
