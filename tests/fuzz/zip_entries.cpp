// Reads arbitrary bytes as a zip archive and asks it for entries, as the file
// utilities do for a bundle packed in one. An entry either reads whole, with
// its size, or gives null and size 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/GXFileUtils.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = gxFuzzInputFile(data, size);
    for (const char* name : {"a.txt", "dir/b.bin", ""}) {
        unsigned long length = 77;
        unsigned char* entry = gx::GXFileUtils::sharedFileUtils()->getFileDataFromZip(path.c_str(), name, &length);
        if (!entry && length != 0) {
            std::abort();
        }
        delete[] entry;
    }
    return 0;
}
