// Reads arbitrary bytes as a sprite-sheet property list and feeds the
// dictionary, if one reads, to a sprite-frame cache: adding its frames and
// aliases, looking each one up, then removing them again. The bytes live in
// an in-memory file reached through its /proc path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("sheet", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    gx::GXDictionary* sheet = gx::GXFileUtils::sharedFileUtils()->createGXDictionaryWithContentsOfFile(path);
    if (!sheet) {
        return 0;
    }
    auto* cache = new gx::GXSpriteFrameCache();
    cache->init();
    cache->addSpriteFramesWithDictionary(sheet, nullptr);
    if (auto* frames = dynamic_cast<gx::GXDictionary*>(sheet->objectForKey("frames"))) {
        gx::GXDictElement* element = nullptr;
        GXDICT_FOREACH(frames, element)
        {
            cache->spriteFrameByName(element->getStrKey());
        }
    }
    cache->removeSpriteFramesFromDictionary(sheet);
    cache->release();
    sheet->release();
    return 0;
}
