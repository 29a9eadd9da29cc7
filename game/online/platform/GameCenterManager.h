#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/online/DirectMatch.h"
#include "game/online/MatchInvite.h"
#include "game/screens/online/MatchmakerPopup.h"

namespace gx {
class GXNode;
}

// What the manager reports. The first four are the game's; the others are
// completions a delegate may leave out: each returns false when it was not
// taken, and the manager logs the miss.
class GameCenterManagerDelegate {
public:
    virtual ~GameCenterManagerDelegate() = default;

    virtual void matchStarted() = 0;
    virtual void matchEnded() = 0;
    virtual void match(DirectMatch* match, const uint8_t* bytes, int length, const std::string& playerID) = 0;
    virtual void inviteReceived() = 0;

    virtual bool processGameCenterAuth(const std::string&) { return false; }
    virtual bool scoreReported(const std::string&) { return false; }
    virtual bool reloadScoresComplete(const std::string&, const std::string&) { return false; }
    virtual bool achievementSubmitted(const std::string&, const std::string&) { return false; }
    virtual bool achievementResetResult(const std::string&) { return false; }
    virtual bool mappedPlayerIDToPlayer(const std::string&, const std::string&) { return false; }
};

// Sign-in, the invitation handler, matchmaking and the direct match, score
// reports and achievements for one delegate. Two live at once: the sign-in
// manager the platform leaderboard makes at start-up, and the shared one
// that runs the match.
class GameCenterManager : public DirectMatch::Delegate, public MatchmakerPopup::Delegate {
public:
    // The optional completions, as the delegate is told of them.
    enum class Completion {
        processGameCenterAuth,
        scoreReported,
        reloadScoresComplete,
        achievementSubmitted,
        achievementResetResult,
        mappedPlayerIDToPlayer
    };

    static bool isGameCenterAvailable();
    static GameCenterManager* sharedInstance();

    GameCenterManager();
    ~GameCenterManager() override;
    GameCenterManager(const GameCenterManager&) = delete;
    GameCenterManager& operator=(const GameCenterManager&) = delete;

    void authenticateLocalUser();
    // The matchmaker goes on viewController (the running scene when null).
    void findMatchWithMinPlayers(int minPlayers, int maxPlayers, gx::GXNode* viewController,
                                 GameCenterManagerDelegate* delegate);
    void reportScore(long long score, const std::string& category);
    void reloadHighScoresForCategory(const std::string& category);
    void submitAchievement(const std::string& identifier, double percentComplete);
    void resetAchievements();
    void mapPlayerIDtoPlayer(const std::string& playerID);

    void authenticationChanged();
    void lookupPlayers();
    void setNetworkTypeGameCenter(bool on);
    void callDelegate(Completion selector, const std::string& arg, const std::string& error);
    void callDelegateOnMainThread(Completion selector, const std::string& arg, const std::string& error);

    // The matchmaker's callbacks.
    void matchmakerWasCancelled(MatchmakerPopup* popup) override;
    void matchmakerDidFailWithError(MatchmakerPopup* popup, const std::string& error) override;
    void matchmakerDidFindMatch(MatchmakerPopup* popup, DirectMatch* match) override;

    // The match's callbacks; each ignores a match other than `match`.
    void matchDidReceiveData(DirectMatch* match, const uint8_t* bytes, int length,
                             const std::string& playerID) override;
    void matchPlayerDidChangeState(DirectMatch* match, const std::string& playerID, int state) override;
    void matchConnectionWithPlayerFailed(DirectMatch* match, const std::string& playerID,
                                         const std::string& error) override;
    void matchDidFailWithError(DirectMatch* match, const std::string& error) override;

    // The current match, retained; null when none.
    DirectMatch* getMatch() const { return match; }
    void setMatch(DirectMatch* newMatch);

    // Achievement identifier -> percent complete, loaded once; null until then.
    std::unique_ptr<std::map<std::string, double>> earnedAchievementCache;
    bool matchStarted = false;
    bool userAuthenticated = false;
    bool gameCenterAvailable = false;
    GameCenterManagerDelegate* delegate = nullptr;
    gx::GXNode* presentingViewController = nullptr;
    DirectMatch* match = nullptr;
    // Player identifier -> alias of the current match's players.
    std::map<std::string, std::string> playersDict;
    std::unique_ptr<MatchInvite> pendingInvite;
    std::vector<std::string> pendingPlayersToInvite;

private:
    void reportAchievement(const std::string& identifier, double percentComplete);
    void dismissMatchmaker(MatchmakerPopup* popup);

    int m_nObserver = -1;
    MatchmakerPopup* m_pMatchmaker = nullptr;
};
