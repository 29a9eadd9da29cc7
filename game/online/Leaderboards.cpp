/*
 * Keeps the game's boards in a map that each report or query fills from the plist through
 * PlistStore. A report writes the whole map back. Loading checks every entry: one bad entry sets
 * the file aside and empties all boards. The boards that load are then sorted, reduced to each
 * player's best, capped and ranked. Both completions are posted to MainQueue, so callers always
 * hear back on a later turn, even on an error.
 */
#include "game/online/Leaderboards.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "game/online/LocalPlayer.h"
#include "game/online/MainQueue.h"

namespace {

// The order matters: index i is leaderboard type i, and BoardID relies on it.
const char* const kBoardIDs[Leaderboards::kBoardCount] = {
    "BRV_LEADER_ITEM_ARCWINS", "BRV_LEADER_ITEM_MULPWINS", "BRV_LEADER_ITEM_SURVWINS",  "BRV_LEADER_ITEM_DEFWINS",
    "BRV_LEADER_ITEM_OFFWINS", "BRV_LEADER_ITEM_TOURWINS", "BRV_LEADER_ITEM_ARENAWINS",
};

// A whole decimal integer, nothing before or after it.
bool parseScore(const gx::GXString* text, long long& value)
{
    if (!text || text->length() == 0) {
        return false;
    }
    // errno is cleared so that only this call's overflow (ERANGE) fails. "12x" fails too, because
    // end stops at 'x'.
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text->getCString(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

void rank(std::vector<Leaderboards::Score>& board)
{
    for (std::size_t i = 0; i < board.size(); ++i) {
        // Ranks are positions, so equal scores get consecutive ranks and the earlier entry gets
        // the higher place.
        board[i].rank = static_cast<int>(i) + 1;
    }
}

}  // namespace

const char* Leaderboards::BoardID(int board)
{
    return board >= 0 && board < kBoardCount ? kBoardIDs[board] : nullptr;
}

Leaderboards* Leaderboards::sharedLeaderboards()
{
    static Leaderboards* s_boards = new Leaderboards(PlistStore::InWritableArea(kFileName));
    return s_boards;
}

Leaderboards::Leaderboards(const std::string& path) : m_store(path) {}

void Leaderboards::load()
{
    gx::GXDictionary* file = nullptr;
    // When the store gives no dictionary, the boards are left as they are.
    if (!m_store.readOnce(file)) {
        return;
    }
    gx::GXDictElement* element = nullptr;
    GXDICT_FOREACH(file, element)
    {
        // A value that is not an array leaves entries null. The loop then skips, and the rejection
        // below treats it like a bad entry.
        auto* entries = dynamic_cast<gx::GXArray*>(element->getObject());
        const std::string identifier = element->getStrKey();
        // operator[] creates the board before its entries are checked; a rejection clears it again
        // with the rest.
        std::vector<Score>& board = m_boards[identifier];
        for (unsigned int i = 0; entries && i < entries->count(); ++i) {
            auto* entry = dynamic_cast<gx::GXDictionary*>(entries->objectAtIndex(i));
            Score score;
            auto* id = entry ? dynamic_cast<gx::GXString*>(entry->objectForKey("ID")) : nullptr;
            const bool good = id && id->length() > 0 &&
                              parseScore(dynamic_cast<gx::GXString*>(entry->objectForKey("SCORE")), score.value);
            // One entry without an ID or a whole SCORE condemns the whole file, not just that
            // entry.
            if (!good) {
                entries = nullptr;
                break;
            }
            score.playerID = id->getCString();
            board.push_back(score);
        }
        if (!entries) {
            // The file is kept whole, aside, rather than rewritten without
            // what could not be read.
            m_store.reject("board " + identifier + " holds an entry that is not an ID and a whole SCORE");
            // Boards read before the bad one are dropped too, so no partial file is ever used.
            m_boards.clear();
            return;
        }
    }
    // A file written by hand may be out of order or repeat a name: each
    // name's best, best first, as every report keeps it.
    for (auto& entry : m_boards) {
        std::vector<Score>& board = entry.second;
        // A stable sort keeps file order among equal values, so the earlier entry takes the higher
        // rank.
        std::stable_sort(board.begin(), board.end(), [](const Score& a, const Score& b) { return a.value > b.value; });
        std::vector<Score> best;
        for (const Score& score : board) {
            const bool seen = std::any_of(best.begin(), best.end(),
                                          [&score](const Score& kept) { return kept.playerID == score.playerID; });
            // After the sort, a player's first entry is their best. Later repeats are skipped, and
            // only the first kMaxScores distinct players stay.
            if (!seen && best.size() < static_cast<std::size_t>(kMaxScores)) {
                best.push_back(score);
            }
        }
        rank(best);
        board.swap(best);
    }
}

std::string Leaderboards::write()
{
    gx::GXDictionary* file = gx::GXDictionary::create();
    for (const auto& entry : m_boards) {
        gx::GXArray* entries = gx::GXArray::create();
        for (const Score& score : entry.second) {
            gx::GXDictionary* record = gx::GXDictionary::create();
            record->setObject(gx::GXString::create(score.playerID), "ID");
            record->setObject(gx::GXString::create(std::to_string(score.value)), "SCORE");
            entries->addObject(record);
        }
        file->setObject(entries, entry.first);
    }
    // The store's error text is what reportScore passes on as its error.
    return m_store.write(file);
}

void Leaderboards::reportScore(const std::string& identifier, long long value, ReportCompletion completion)
{
    const LocalPlayer* player = LocalPlayer::localPlayer();
    std::string error;
    // When signed out, nothing is loaded or written.
    if (!player->isAuthenticated) {
        error = "the local player is not signed in";
    } else if (identifier.empty()) {
        error = "no leaderboard identifier";
    } else {
        load();
        std::vector<Score>& board = m_boards[identifier];
        const auto own = std::find_if(board.begin(), board.end(),
                                      [player](const Score& score) { return score.playerID == player->playerID; });
        // An equal or lower score leaves the board alone, but the file is still written below.
        if (own == board.end() || own->value < value) {
            if (own != board.end()) {
                board.erase(own);
            }
            // Behind every equal score: who reached it first keeps the higher place.
            const auto place =
                std::find_if(board.begin(), board.end(), [value](const Score& score) { return score.value < value; });
            Score score;
            score.playerID = player->playerID;
            score.value = value;
            board.insert(place, score);
            // When the board was full, the last entry drops out. A new score below all 100 is
            // inserted last and dropped again at once.
            if (board.size() > static_cast<std::size_t>(kMaxScores)) {
                board.pop_back();
            }
            rank(board);
        }
        error = write();
    }
    if (!error.empty()) {
        gx::gxLog("The score %lld for %s is not recorded: %s", value, identifier.c_str(), error.c_str());
    }
    // The completion is posted even on an error, and gets a copy of the error text.
    MainQueue::Post([completion = std::move(completion), error] {
        if (completion) {
            completion(error);
        }
    });
}

std::vector<Leaderboards::Score> Leaderboards::scoresOf(const std::string& identifier)
{
    load();
    const auto found = m_boards.find(identifier);
    // The caller gets a copy, so later reports do not change it.
    return found == m_boards.end() ? std::vector<Score>() : found->second;
}

void Leaderboards::loadScores(const std::string& identifier, int firstRank, int count, LoadCompletion completion)
{
    std::vector<Score> scores;
    Score own;
    std::string error;
    if (identifier.empty()) {
        error = "no leaderboard identifier";
    } else if (firstRank < 1 || count < 1) {
        error = "the range of ranks starts at 1 and holds at least one";
    } else {
        const std::vector<Score> board = scoresOf(identifier);
        // A firstRank past the end yields no scores and no error.
        const std::size_t first = static_cast<std::size_t>(firstRank) - 1;
        // firstRank 3 with count 2 copies indexes 2 and 3, that is ranks 3 and 4.
        for (std::size_t i = first; i < board.size() && i - first < static_cast<std::size_t>(count); ++i) {
            scores.push_back(board[i]);
        }
        const LocalPlayer* player = LocalPlayer::localPlayer();
        // Without an entry of their own, the player's score keeps value 0 and rank 0. When signed
        // out, nothing ever matches.
        own.playerID = player->playerID;
        for (const Score& score : board) {
            if (player->isAuthenticated && score.playerID == player->playerID) {
                own = score;
            }
        }
    }
    MainQueue::Post([completion = std::move(completion), scores = std::move(scores), own, error] {
        if (completion) {
            completion(scores, own, error);
        }
    });
}
