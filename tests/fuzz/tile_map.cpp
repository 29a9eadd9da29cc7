// Reads arbitrary bytes as a TMX map and builds the map node. The map lives in
// a folder of its own beside a tileset file that names itself, so that inputs
// reaching for it try to follow it without end; the tileset image is the
// bundle's. A headless GL context backs the layers' textures and buffers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/GXConfiguration.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/tilemap_parallax_nodes/GXTMXTiledMap.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTestGL.h"

namespace {

std::string s_folder;

void removeFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(s_folder, ignored);
}

std::string mapPath()
{
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/gx-fuzz-XXXXXX" : "/tmp/gx-fuzz-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::abort();
    }
    s_folder = name.data();
    std::atexit(removeFolder);
    std::filesystem::copy_file(gx::test::resourcePath("maps/broken/self.tsx"), s_folder + "/self.tsx");
    std::filesystem::copy_file(gx::test::resourcePath("maps/tiles.png"), s_folder + "/tiles.png");
    return s_folder + "/map.tmx";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        if (!gx::test::gxTestMakeGLContextCurrent()) {
            std::abort();
        }
        gx::GXConfiguration::sharedConfiguration()->gatherGPUInfo();
        return true;
    }();
    static const std::string path = mapPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!ready || !file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
    gx::GXTMXTiledMap::create(path.c_str());
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    gx::GXTextureCache::purgeSharedTextureCache();
    return 0;
}
