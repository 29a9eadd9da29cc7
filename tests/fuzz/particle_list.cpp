// Reads arbitrary bytes as a particle list and makes a system of it, embedded
// texture included, then runs it for two frames. The list lives
// in a folder of its own, so that any texture it names is looked for there;
// it is opened by its full path and again by its bare name from the search
// path, where the list's folder is empty. A headless GL context backs the
// textures and buffers. The seeds' embedded images inflate to a few hundred
// kilobytes at most: one inflating to the limit would cost a tenth of a
// second for every input grown from it, and the limit has tests of its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzGLContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gxFuzzMakeGLContextCurrent();
    static const std::string path = gxFuzzFolder() + "/list.plist";
    gxFuzzWriteFile(path, data, size);
    // Any count may be tried: the reader refuses those beyond what a list
    // may ask for before allocating anything.
    gx::GXFileUtils::sharedFileUtils()->setSearchPaths({gxFuzzFolder()});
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
