// Reads arbitrary bytes as the leaderboards' file kept in the data folder.
// Whatever the bytes, every board read holds each player once, at most a
// hundred of them, best first and ranked from 1; a file that is refused is
// kept aside whole, never lost.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "game/online/Leaderboards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/brimvale-boards-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::abort();
        }
        return std::string(pattern);
    }();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/" + Leaderboards::kFileName;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        Leaderboards boards(path);
        for (int b = 0; b < Leaderboards::kBoardCount; ++b) {
            const std::vector<Leaderboards::Score> scores = boards.scoresOf(Leaderboards::BoardID(b));
            std::set<std::string> players;
            if (scores.size() > static_cast<size_t>(Leaderboards::kMaxScores)) {
                std::abort();
            }
            for (size_t i = 0; i < scores.size(); ++i) {
                if (!players.insert(scores[i].playerID).second || (i > 0 && scores[i].value > scores[i - 1].value) ||
                    scores[i].rank < 1) {
                    std::abort();
                }
            }
        }
    }
    // Read or kept aside: the bytes are somewhere in the folder.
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
