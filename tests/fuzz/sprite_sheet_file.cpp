// Reads arbitrary bytes as a sprite sheet file beside a small picture and
// adds its frames by file, as the game does: the sheet names its texture (or
// lends its own name to one), the texture cache loads it from the folder,
// and frames the seeds define are looked up before all are removed again.
// A headless GL context receives the texture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "tests/fuzz/FuzzGLContext.h"

namespace {

char s_folder[] = "/tmp/fuzz-sheet-XXXXXX";

void removeFolder()
{
    for (const char* name : {"/sheet.plist", "/sheet.png"}) {
        unlink((std::string(s_folder) + name).c_str());
    }
    rmdir(s_folder);
}

// A folder holding the sheet and the picture it normally names, gone when
// the run ends.
const std::string& sheetFolder()
{
    static const std::string folder = [] {
        char* pattern = mkdtemp(s_folder);
        if (!pattern) {
            std::abort();
        }
        std::atexit(removeFolder);
        const std::vector<uint8_t> pixels(8 * 8 * 4, 200);
        if (!gx::gxWriteRGBAToPNG(std::string(pattern) + "/sheet.png", pixels, 8, 8)) {
            std::abort();
        }
        return std::string(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gxFuzzMakeGLContextCurrent();
    const std::string sheet = sheetFolder() + "/sheet.plist";
    FILE* file = std::fopen(sheet.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
    gx::GXSpriteFrameCache* cache = gx::GXSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(sheet.c_str());
    for (const char* name : {"f1_plain", "f3_turned", "turned"}) {
        cache->spriteFrameByName(name);
    }
    cache->removeSpriteFramesFromFile(sheet.c_str());
    gx::GXSpriteFrameCache::purgeSharedSpriteFrameCache();
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
