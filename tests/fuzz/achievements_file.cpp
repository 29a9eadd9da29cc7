// Reads arbitrary bytes as the achievements' file kept in the data folder.
// Whatever the bytes, every achievement loaded is named and between 0 and 100
// percent; a file that is refused is kept aside whole, never lost.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "game/online/Achievements.h"
#include "game/online/MainQueue.h"
#include "tests/fuzz/FuzzKeptFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = gxFuzzKeptFile(Achievements::kFileName, data, size);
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
    gxFuzzCheckNothingLost(path, size);
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
