// Reads arbitrary bytes as a particle list and makes a system of it, embedded
// texture included, then runs it for two frames. The list lives
// in a folder of its own, so that any texture it names is looked for there;
// it is opened by its full path and again by its bare name from the search
// path, where the list's folder is empty. A headless GL context backs the
// textures and buffers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/GXConfiguration.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/harness/GXTestGL.h"

namespace {

std::string s_folder;

void removeFolder()
{
    unlink((s_folder + "/list.plist").c_str());
    rmdir(s_folder.c_str());
}

std::string listPath()
{
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/gx-fuzz-XXXXXX" : "/tmp/gx-fuzz-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::abort();
    }
    s_folder = name.data();
    std::atexit(removeFolder);
    return s_folder + "/list.plist";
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
    static const std::string path = listPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!ready || !file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
    // Any count may be tried: the reader refuses those beyond what a list
    // may ask for before allocating anything.
    gx::GXFileUtils::sharedFileUtils()->setSearchPaths({s_folder});
    for (const char* name : {path.c_str(), "list.plist"}) {
        if (gx::GXParticleSystemQuad* system = gx::GXParticleSystemQuad::create(name)) {
            system->update(0.25f);
            system->update(0.25f);
        }
        gx::GXTextureCache::purgeSharedTextureCache();
    }
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    gx::GXTextureCache::purgeSharedTextureCache();
    return 0;
}
