// Reads arbitrary bytes as the recording speed verdict kept in the data
// folder. Whatever the bytes, a verdict read is a consistent one, and
// keeping it and reading it back gives the same verdict.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/online/MachineSpeed.h"
#include "tests/fuzz/FuzzKeptFile.h"

namespace {

const std::string kIdentity = "fuzz machine";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = gxFuzzKeptFile("machine-speed.txt", data, size);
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
