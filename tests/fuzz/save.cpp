// Loads arbitrary bytes as the save file. Whatever the bytes, loading ends
// with a save that the next start reads without starting over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "game/shell/KZUserInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs once per process: the lambda makes a fresh temporary folder and points the shared file
    // utils' writable path at it, so every input's save is read from there.
    static const std::string folder = [] {
        char pattern[] = "/tmp/brimvale-save-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::abort();
        }
        auto* files = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
        files->setResourceRootPath(GX_RESOURCES_DIR);
        files->setWritablePath(pattern);
        return std::string(pattern);
    }();
    // Truncating matters: without it, a shorter input would keep the tail of a longer earlier one.
    std::ofstream(folder + "/GameData.plist", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    KZUserInfo* first = KZUserInfo::create();
    if (!first) {
        std::abort();
    }
    // The first load's coin count is the value the second load, reading what the first left
    // behind, must reproduce.
    const int coins = first->m_nCoin;
    first->release();
    KZUserInfo* second = KZUserInfo::create();
    if (!second || second->m_nCoin != coins) {
        std::abort();
    }
    second->release();
    // Pops the current autorelease pool, releasing objects the two loads autoreleased, so they do
    // not pile up across inputs.
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
