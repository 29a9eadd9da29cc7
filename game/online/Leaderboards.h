#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/online/PlistStore.h"

// The game's leaderboards, kept on this desktop in "leaderboards.plist" in the
// writable area: board identifier -> array of {"ID", "SCORE"}, each player's
// best score once, best first, at most kMaxScores a board. The file is read
// at first use and written at each report. Results arrive at the next frame
// on the main thread.
class Leaderboards {
public:
    struct Score {
        std::string playerID;
        long long value = 0;
        // 1 for the best; 0 for a player without a score on the board.
        int rank = 0;
    };
    using ReportCompletion = std::function<void(const std::string& error)>;
    using LoadCompletion =
        std::function<void(const std::vector<Score>& scores, const Score& localPlayerScore, const std::string& error)>;

    static constexpr int kMaxScores = 100;
    // The game's seven boards, in the order of their leaderboard types.
    static constexpr int kBoardCount = 7;
    // The identifier of board 0 to 6; null for any other index.
    static const char* BoardID(int board);

    // The boards in the writable area, made at first use.
    static Leaderboards* sharedLeaderboards();
    static constexpr const char* kFileName = "leaderboards.plist";

    // The boards kept in the file at that full path.
    explicit Leaderboards(const std::string& path);

    // Records the signed-in local player's score on the board (a better
    // score than the one kept replaces it) and writes the file. The error
    // says why nothing was recorded or written: no player signed in, no
    // identifier, or a file that cannot be written (the score then still
    // counts for this run).
    void reportScore(const std::string& identifier, long long value, ReportCompletion completion);
    // Up to count scores from firstRank on (1 is the best), and the local
    // player's own score and rank (rank 0 when none). A board nobody scored
    // on is empty, not an error.
    void loadScores(const std::string& identifier, int firstRank, int count, LoadCompletion completion);

    // The board as it stands, best first (tests and the board pop-up).
    std::vector<Score> scoresOf(const std::string& identifier);

private:
    void load();
    std::string write();

    PlistStore m_store;
    std::map<std::string, std::vector<Score>> m_boards;
};
