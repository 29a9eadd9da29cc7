// Reads arbitrary bytes as the leaderboards' file kept in the data folder.
// Whatever the bytes, every board read holds each player once, at most a
// hundred of them, best first and ranked from 1; a file that is refused is
// kept aside whole, never lost.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/GXAutoreleasePool.h"
#include "game/online/Leaderboards.h"
#include "tests/fuzz/FuzzKeptFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = gxFuzzKeptFile(Leaderboards::kFileName, data, size);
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
    gxFuzzCheckNothingLost(path, size);
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
