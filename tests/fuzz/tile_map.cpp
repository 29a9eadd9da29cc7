// Reads arbitrary bytes as a TMX map and builds the map node. The map lives in
// a folder of its own beside a tileset file that names itself, so that inputs
// reaching for it try to follow it without end; the tileset image is the
// bundle's. A headless GL context backs the layers' textures and buffers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/tilemap_parallax_nodes/GXTMXTiledMap.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzGLContext.h"
#include "tests/harness/GXResources.h"

namespace {

std::string mapPath()
{
    const std::string& folder = gxFuzzFolder();
    std::filesystem::copy_file(gx::test::resourcePath("maps/broken/self.tsx"), folder + "/self.tsx");
    std::filesystem::copy_file(gx::test::resourcePath("maps/tiles.png"), folder + "/tiles.png");
    return folder + "/map.tmx";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gxFuzzMakeGLContextCurrent();
    static const std::string path = mapPath();
    gxFuzzWriteFile(path, data, size);
    gx::GXTMXTiledMap::create(path.c_str());
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    gx::GXTextureCache::purgeSharedTextureCache();
    return 0;
}
