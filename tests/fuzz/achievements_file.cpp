// Reads arbitrary bytes as the achievements' file kept in the data folder.
// Whatever the bytes, every achievement loaded is named and between 0 and 100
// percent; a file that is refused is kept aside whole, never lost.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "game/online/Achievements.h"
#include "game/online/MainQueue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/brimvale-achievements-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::abort();
        }
        return std::string(pattern);
    }();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/" + Achievements::kFileName;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    bool answered = false;
    {
        Achievements achievements(path);
        achievements.loadAchievements(
            [&answered](const std::vector<Achievements::Achievement>& list, const std::string&) {
                answered = true;
                for (const auto& a : list) {
                    if (a.identifier.empty() || !(a.percentComplete >= 0 && a.percentComplete <= 100)) {
                        std::abort();
                    }
                }
            });
        // The answer comes at the next frame.
        gx::GXDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
    }
    if (!answered || !MainQueue::IsEmpty()) {
        std::abort();
    }
    uintmax_t kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        kept += entry.file_size();
    }
    if (kept < size) {
        std::abort();
    }
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
