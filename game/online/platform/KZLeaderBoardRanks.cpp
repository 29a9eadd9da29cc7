/*
 * Fills the rank dictionaries from the leaderboard service and logs them. authenticateLocalPlayer
 * loads a board's top ten and the local player's rank. When that rank falls outside the ten, it
 * adds a MYSCORE entry. When the player one rank above was not loaded, it asks nextTarget to fetch
 * that entry. photoDic only gathers the identifiers seen, and loadPlayerPhoto checks requests
 * against them. The board-play checks all answer false.
 */
#include <string>
#include <vector>

#include "engine/platform/GXCommon.h"
#include "game/online/Leaderboards.h"
#include "game/online/LocalPlayer.h"
#include "game/online/MainQueue.h"
#include "game/online/platform/KZLeaderBoard.h"
#include "game/shell/KZGameInfo.h"

namespace {

constexpr int kTopRanks = 10;

// Entries stored under a rank key leave out RANK, since the key is already the rank.
std::map<std::string, std::string> rankEntry(const Leaderboards::Score& score, bool withRank)
{
    std::map<std::string, std::string> entry = {{"ID", score.playerID}, {"SCORE", std::to_string(score.value)}};
    if (withRank) {
        entry["RANK"] = std::to_string(score.rank);
    }
    return entry;
}

}  // namespace

void KZLeaderBoard::authenticateLocalPlayer(int type)
{
    LocalPlayer* player = LocalPlayer::localPlayer();
    const std::string board = getLeaderboardID(type);
    // Nothing is loaded for a player who is not signed in, or for a negative type.
    if (!player->isAuthenticated || board.empty()) {
        return;
    }
    Leaderboards::sharedLeaderboards()->loadScores(
        board, 1, kTopRanks,
        [this, type](const std::vector<Leaderboards::Score>& scores, const Leaderboards::Score& own,
                     const std::string& error) {
            const std::string myID = LocalPlayer::localPlayer()->playerID;
            const std::string ownScore = std::to_string(KZGameInfo::sharedInstance()->m_nScore[0]);
            rankDic.clear();
            photoDic.clear();
            // After a failed load, the dictionaries hold only the local player, at rank 1, with
            // the score from game info slot 0.
            if (!error.empty()) {
                rankDic["MYSCORE"] = {{"ID", myID}, {"SCORE", ownScore}, {"RANK", "1"}};
                photoDic[myID] = "";
                return;
            }
            rankDic["MYID"] = {{"ID", myID}};
            rankDic["MYRANK"] = {{"RANK", std::to_string(own.rank)}};
            for (const Leaderboards::Score& score : scores) {
                rankDic[std::to_string(score.rank)] = rankEntry(score, false);
                photoDic[score.playerID] = "";
            }
            // A rank of 0 or past the top ten gets its own MYSCORE entry. For rank 0 the entry
            // uses the local score from game info and RANK 0.
            if (own.rank == 0 || own.rank > kTopRanks) {
                rankDic["MYSCORE"] = own.rank != 0 ? rankEntry(own, true)
                                                   : std::map<std::string, std::string>{
                                                         {"ID", myID}, {"SCORE", ownScore}, {"RANK", "0"}};
                photoDic[myID] = "";
            }
            logRankDic();
            // Example: own rank 14 with ranks 1 to 10 loaded finds no key "13", so rank 13 is
            // fetched. Rank 5 finds "4" and stops.
            if (own.rank >= 2 && rankDic.count(std::to_string(own.rank - 1)) == 0) {
                nextTarget(type, own.rank);
            }
        });
}

void KZLeaderBoard::nextTarget(int type, int rank)
{
    const std::string board = getLeaderboardID(type);
    if (board.empty() || rank < 2) {
        return;
    }
    // Loads exactly one entry, the rank just above. An error shows here only as an empty list.
    Leaderboards::sharedLeaderboards()->loadScores(
        board, rank - 1, rank - 1,
        [this](const std::vector<Leaderboards::Score>& scores, const Leaderboards::Score&, const std::string&) {
            if (scores.empty()) {
                return;
            }
            rankDic["NEXTTARGET"] = rankEntry(scores.front(), true);
            photoDic[scores.front().playerID] = "";
            logRankDic();
        });
}

void KZLeaderBoard::logRankDic() const
{
    for (const auto& [key, entry] : rankDic) {
        std::string text;
        for (const auto& [field, value] : entry) {
            text += field + "=" + value + " ";
        }
        gx::gxLogDetail("%s: %s", key.c_str(), text.c_str());
    }
    gx::gxLogDetail("%zu photos", photoDic.size());
}

void KZLeaderBoard::loadPlayerPhoto(const std::vector<std::string>& identifiers)
{
    // Players load as the service loads them, a frame later. A player is
    // known here when it is the local player or stands in the rank
    // dictionary; no player has a photo on this desktop, so nothing is kept.
    MainQueue::Post([this, identifiers] {
        const std::string& myID = LocalPlayer::localPlayer()->playerID;
        for (const std::string& identifier : identifiers) {
            // An empty identifier, or one that is neither the local player nor collected in
            // photoDic, is logged as unknown.
            if (identifier.empty() || (identifier != myID && photoDic.count(identifier) == 0)) {
                gx::gxLog("Error loading player %s: no such player", identifier.c_str());
            }
        }
    });
}

void KZLeaderBoard::RecvScoreUpdate(const void*, int)
{
    // isPlayLayerBoard always answers false, so every update is logged as failed and dropped.
    if (!isPlayLayerBoard()) {
        gx::gxLogDetail("RecvScoreUpdate not executed <<<<FAILED>>>>");
    }
}

bool KZLeaderBoard::isPlayLayer() const
{
    return false;
}

bool KZLeaderBoard::isPlayLayerBoard() const
{
    return false;
}

bool KZLeaderBoard::isCurCell() const
{
    return false;
}

bool KZLeaderBoard::isPlayLayerAll() const
{
    gx::gxLogDetail("isPlayLayerAll <<<<FAILED>>>>");
    return false;
}

bool KZLeaderBoard::isCellMovable() const
{
    gx::gxLogDetail("isCellMovable = <<<<FAILED>>>>");
    return false;
}

void KZLeaderBoard::makeCurCellStop() {}

void KZLeaderBoard::sendNetworkPacket(PeerSession*, int, const void*, int, bool) {}
