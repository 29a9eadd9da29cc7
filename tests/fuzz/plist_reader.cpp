// Reads arbitrary bytes as a property-list file, with both readers. The
// bytes live in an in-memory file reached through its /proc path, so each
// run touches no disk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXFileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("plist", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    gx::GXFileUtils* files = gx::GXFileUtils::sharedFileUtils();
    gx::GXDictionary* dict = files->createGXDictionaryWithContentsOfFile(path);
    if (dict) {
        dict->release();
    }
    gx::GXArray* array = files->createGXArrayWithContentsOfFile(path);
    if (!array) {
        std::abort();
    }
    array->release();
    return 0;
}
