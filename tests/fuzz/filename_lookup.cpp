// Reads arbitrary bytes as a file-name lookup dictionary (the property list
// that renames files for the file utilities), then resolves names through it.
#include <cstddef>
#include <cstdint>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXFileUtils.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = gxFuzzInputFile(data, size);
    gx::GXFileUtils* fileUtils = gx::GXFileUtils::sharedFileUtils();
    fileUtils->loadFilenameLookupDictionaryFromFile(path.c_str());
    for (const char* name : {"a.png", "sheet.plist", "", "dir/b.png"}) {
        fileUtils->fullPathForFilename(name);
    }
    gx::GXFileUtils::purgeFileUtils();
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
