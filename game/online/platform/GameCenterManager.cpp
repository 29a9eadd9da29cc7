/*
 * Links the game to the local player's sign-in, the leaderboards, the achievements and direct
 * matches, and relays their results to one delegate. Asynchronous results are posted to the main
 * queue as a Completion value with its text and error, and callDelegate turns that value into the
 * matching delegate call. Matchmaking goes from findMatchWithMinPlayers through a plugged
 * matchmaker screen to matchmakerDidFindMatch, then lookupPlayers, then the delegate's
 * matchStarted. Along the way the shared KZLeaderBoard's networkType and hostType follow the match
 * state. The current match is retained while held and given up by autorelease, and its callbacks
 * are ignored once it is replaced.
 */
#include "game/online/platform/GameCenterManager.h"

#include <utility>

#include "engine/platform/GXCommon.h"
#include "game/online/Achievements.h"
#include "game/online/Leaderboards.h"
#include "game/online/LocalPlayer.h"
#include "game/online/MainQueue.h"
#include "game/online/platform/GameCenterScreens.h"
#include "game/online/platform/KZLeaderBoard.h"

namespace {

// Names only for the log; a value outside the enum gives an empty name.
const char* completionName(GameCenterManager::Completion selector)
{
    switch (selector) {
    case GameCenterManager::Completion::processGameCenterAuth:
        return "processGameCenterAuth:";
    case GameCenterManager::Completion::scoreReported:
        return "scoreReported:";
    case GameCenterManager::Completion::reloadScoresComplete:
        return "reloadScoresComplete:error:";
    case GameCenterManager::Completion::achievementSubmitted:
        return "achievementSubmitted:error:";
    case GameCenterManager::Completion::achievementResetResult:
        return "achievementResetResult:";
    case GameCenterManager::Completion::mappedPlayerIDToPlayer:
        return "mappedPlayerIDToPlayer:error:";
    }
    return "";
}

}  // namespace

bool GameCenterManager::isGameCenterAvailable()
{
    // The local player stands in for the service and is always there.
    return true;
}

GameCenterManager* GameCenterManager::sharedInstance()
{
    // Created on first call and kept through a heap pointer for the program's lifetime.
    static GameCenterManager* s_pShared = new GameCenterManager();
    return s_pShared;
}

GameCenterManager::GameCenterManager()
{
    gameCenterAvailable = isGameCenterAvailable();
    // The returned number is kept so the destructor can remove exactly this observer.
    m_nObserver = LocalPlayer::localPlayer()->addObserver([this] { authenticationChanged(); });
}

GameCenterManager::~GameCenterManager()
{
    LocalPlayer::localPlayer()->removeObserver(m_nObserver);
    dismissMatchmaker(m_pMatchmaker);
    setMatch(nullptr);
}

void GameCenterManager::authenticateLocalUser()
{
    gx::gxLogDetail("authenticateLocalUser");
    // A player already signed in is not asked again; the result comes back later as
    // processGameCenterAuth with the error text, empty on success.
    if (!gameCenterAvailable || LocalPlayer::localPlayer()->isAuthenticated) {
        return;
    }
    gx::gxLogDetail("authenticateLocalUser go");
    LocalPlayer::localPlayer()->authenticate(
        [this](const std::string& error) { callDelegateOnMainThread(Completion::processGameCenterAuth, "", error); });
}

void GameCenterManager::authenticationChanged()
{
    const bool signedIn = LocalPlayer::localPlayer()->isAuthenticated;
    // Only changes of state act: the invite handler is installed on the first sign-in, not again
    // on each notice.
    if (signedIn && !userAuthenticated) {
        gx::gxLogDetail("Authentication changed: player authenticated.");
        userAuthenticated = true;
        MatchInvite::setInviteHandler(
            [this](const MatchInvite& invite, const std::vector<std::string>& playersToInvite) {
                gx::gxLogDetail("Received invite");
                pendingInvite = std::make_unique<MatchInvite>(invite);
                // Two separate copies are kept, so each holder can clear its own.
                KZLeaderBoard::sharedLeaderBoard()->pendingInvite = std::make_unique<MatchInvite>(invite);
                gx::gxLogDetail("inviteHandler pendingInvite: %s:%d", invite.host.c_str(), invite.port);
                pendingPlayersToInvite = playersToInvite;
                if (delegate) {
                    delegate->inviteReceived();
                }
            });
        return;
    }
    if (!signedIn && userAuthenticated) {
        gx::gxLogDetail("Authentication changed: player not authenticated");
        userAuthenticated = false;
    }
}

void GameCenterManager::findMatchWithMinPlayers(int minPlayers, int maxPlayers, gx::GXNode* viewController,
                                                GameCenterManagerDelegate* newDelegate)
{
    KZLeaderBoard* leaderBoard = KZLeaderBoard::sharedLeaderBoard();
    // An invite held here wins over the leaderboard's copy; either one makes this machine join
    // rather than host.
    const MatchInvite* invite = pendingInvite ? pendingInvite.get() : leaderBoard->pendingInvite.get();
    gx::gxLogDetail("find match pendingInvite: %s", invite ? invite->host.c_str() : "(null)");
    if (!gameCenterAvailable) {
        return;
    }
    // Any earlier match is let go first, so its late callbacks fail the from != match checks.
    matchStarted = false;
    setMatch(nullptr);
    presentingViewController = viewController;
    delegate = newDelegate;
    // Whatever the matchmaker showed before goes, as the platform's modal screen would.
    dismissMatchmaker(m_pMatchmaker);
    // 2 when joining through an invite, 1 when hosting; stored on the leaderboard below.
    const int hostType = invite ? 2 : 1;
    gx::gxLogDetail(invite ? "find match from another user" : "find match from me");
    if (GameCenterScreens* screens = GameCenterScreens::Plugged()) {
        m_pMatchmaker = screens->openMatchmaker(minPlayers, maxPlayers, invite, viewController, this);
    }
    // Once handed to the matchmaker, each invite is used up, so a later search hosts unless a new
    // invite arrives.
    pendingInvite.reset();
    leaderBoard->pendingInvite.reset();
    leaderBoard->hostType = hostType;
    pendingPlayersToInvite.clear();
    setNetworkTypeGameCenter(true);
    // With no screen plugged this counts as a cancel, which puts networkType back to 0 just after
    // it was set.
    if (!m_pMatchmaker) {
        gx::gxLogDetail("No screen shows the matchmaker: the match is not looked for");
        matchmakerWasCancelled(nullptr);
    }
}

void GameCenterManager::setNetworkTypeGameCenter(bool on)
{
    KZLeaderBoard* leaderBoard = KZLeaderBoard::sharedLeaderBoard();
    // 1 while a direct match is being sought or played; off also clears the host type.
    leaderBoard->networkType = on ? 1 : 0;
    if (!on) {
        leaderBoard->hostType = 0;
    }
}

void GameCenterManager::dismissMatchmaker(MatchmakerView* view)
{
    if (!view) {
        return;
    }
    // The member is cleared only when it names this view, so closing an older view leaves the
    // current one tracked.
    if (view == m_pMatchmaker) {
        m_pMatchmaker = nullptr;
    }
    view->close();
}

void GameCenterManager::matchmakerWasCancelled(MatchmakerView* view)
{
    gx::gxLogDetail("matchmakerViewControllerWasCancelled");
    setNetworkTypeGameCenter(false);
    dismissMatchmaker(view);
}

void GameCenterManager::matchmakerDidFailWithError(MatchmakerView* view, const std::string& error)
{
    dismissMatchmaker(view);
    setNetworkTypeGameCenter(false);
    gx::gxLogDetail("Error finding match: %s", error.c_str());
}

void GameCenterManager::matchmakerDidFindMatch(MatchmakerView* view, DirectMatch* found)
{
    gx::gxLogDetail("didfindmatch");
    dismissMatchmaker(view);
    setMatch(found);
    setNetworkTypeGameCenter(true);
    // With players still expected, the match waits for matchPlayerDidChangeState to report the
    // last one connected.
    if (!matchStarted && found->expectedPlayerCount() == 0) {
        gx::gxLogDetail("Ready to start match!");
        lookupPlayers();
    }
}

void GameCenterManager::setMatch(DirectMatch* newMatch)
{
    // Same match: no second retain, and no release of the match still in use.
    if (match == newMatch) {
        return;
    }
    if (newMatch) {
        // Retained before the old one is released, and its callbacks are routed here from now on.
        newMatch->retain();
        newMatch->setDelegate(this);
    }
    if (match) {
        // The old match's callbacks no longer reach this manager.
        match->setDelegate(nullptr);
        // It may be the match whose own callback dropped it: it goes after the frame.
        match->autorelease();
    }
    match = newMatch;
}

void GameCenterManager::matchDidReceiveData(DirectMatch* from, const uint8_t* bytes, int length,
                                            const std::string& playerID)
{
    // Data from a match already replaced is dropped.
    if (from != match) {
        return;
    }
    gx::gxLogDetail("theMatch didReceiveData");
    if (delegate) {
        delegate->match(from, bytes, length, playerID);
    }
}

void GameCenterManager::matchPlayerDidChangeState(DirectMatch* from, const std::string&, int state)
{
    if (from != match) {
        return;
    }
    gx::gxLogDetail("theMatch player:(NSString *)playerID didChangeState!");
    if (state == DirectMatch::kPlayerStateDisconnected) {
        setNetworkTypeGameCenter(false);
        gx::gxLogDetail("Player disconnected!");
        matchStarted = false;
        if (delegate) {
            delegate->matchEnded();
        }
    } else if (state == DirectMatch::kPlayerStateConnected) {
        gx::gxLogDetail("Player connected!");
        setNetworkTypeGameCenter(true);
        // Starts the match only once, when no more players are expected; later connections while
        // started do nothing.
        if (!matchStarted && from->expectedPlayerCount() == 0) {
            gx::gxLogDetail("Ready to start match!");
            lookupPlayers();
        }
    }
}

void GameCenterManager::matchConnectionWithPlayerFailed(DirectMatch* from, const std::string&, const std::string& error)
{
    if (from != match) {
        return;
    }
    gx::gxLogDetail("Failed to connect to player with error: %s", error.c_str());
    setNetworkTypeGameCenter(false);
    matchStarted = false;
    if (delegate) {
        delegate->matchEnded();
    }
}

void GameCenterManager::matchDidFailWithError(DirectMatch* from, const std::string& error)
{
    if (from != match) {
        return;
    }
    gx::gxLogDetail("Match failed with error: %s", error.c_str());
    setNetworkTypeGameCenter(false);
    matchStarted = false;
    if (delegate) {
        delegate->matchEnded();
    }
}

void GameCenterManager::lookupPlayers()
{
    // The IDs and the match pointer are taken now and compared when the posted task runs.
    const std::vector<std::string> players = match ? match->playerIDs() : std::vector<std::string>();
    gx::gxLogDetail("Looking up %d players...", static_cast<int>(players.size()));
    DirectMatch* lookedUp = match;
    // The players are loaded as the service would, a frame later; a match
    // that went meanwhile, or one with no one left in it, finds no player.
    MainQueue::Post([this, lookedUp, players] {
        // A match replaced or dropped meanwhile counts as failed and the delegate hears
        // matchEnded.
        if (lookedUp != match || players.empty()) {
            gx::gxLogDetail("Error retrieving player info: %s", "the match's players are gone");
            matchStarted = false;
            if (delegate) {
                delegate->matchEnded();
            }
            return;
        }
        playersDict.clear();
        for (const std::string& playerID : players) {
            gx::gxLogDetail("Found player: %s", playerID.c_str());
            // Each ID maps to itself, since no other player details are loaded.
            playersDict[playerID] = playerID;
        }
        matchStarted = true;
        if (delegate) {
            delegate->matchStarted();
        }
    });
}

void GameCenterManager::callDelegateOnMainThread(Completion selector, const std::string& arg, const std::string& error)
{
    gx::gxLogDetail("callDelegateOnMainThread %s", completionName(selector));
    // The text and error are captured by value, as the caller's strings may be gone when the task
    // runs.
    MainQueue::Post([this, selector, arg, error] { callDelegate(selector, arg, error); });
}

void GameCenterManager::callDelegate(Completion selector, const std::string& arg, const std::string& error)
{
    gx::gxLogDetail("callDelegate %s", completionName(selector));
    bool taken = false;
    // Each delegate method returns whether it handled the result; no delegate counts as not
    // handled.
    if (delegate) {
        switch (selector) {
        case Completion::processGameCenterAuth:
            taken = delegate->processGameCenterAuth(error);
            break;
        case Completion::scoreReported:
            taken = delegate->scoreReported(error);
            break;
        case Completion::reloadScoresComplete:
            taken = delegate->reloadScoresComplete(arg, error);
            break;
        case Completion::achievementSubmitted:
            taken = delegate->achievementSubmitted(arg, error);
            break;
        case Completion::achievementResetResult:
            taken = delegate->achievementResetResult(error);
            break;
        case Completion::mappedPlayerIDToPlayer:
            taken = delegate->mappedPlayerIDToPlayer(arg, error);
            break;
        }
    }
    if (!taken) {
        gx::gxLogDetail("Missed Method");
    }
}

void GameCenterManager::reportScore(long long score, const std::string& category)
{
    Leaderboards::sharedLeaderboards()->reportScore(category, score, [this](const std::string& error) {
        callDelegateOnMainThread(Completion::scoreReported, "", error);
    });
}

void GameCenterManager::reloadHighScoresForCategory(const std::string& category)
{
    Leaderboards::sharedLeaderboards()->loadScores(
        category, 1, 1,
        [this, category](const std::vector<Leaderboards::Score>&, const Leaderboards::Score&,
                         const std::string& error) {
            callDelegateOnMainThread(Completion::reloadScoresComplete, category, error);
        });
}

void GameCenterManager::submitAchievement(const std::string& identifier, double percentComplete)
{
    // The first submission loads the earned achievements into the cache, then calls this again
    // with the same values.
    if (!earnedAchievementCache) {
        Achievements::sharedAchievements()->loadAchievements(
            [this, identifier, percentComplete](const std::vector<Achievements::Achievement>& loaded,
                                                const std::string& error) {
                if (!error.empty()) {
                    // No cache is made on error, so the next submission tries the load again.
                    callDelegateOnMainThread(Completion::achievementSubmitted, "", error);
                    return;
                }
                earnedAchievementCache = std::make_unique<std::map<std::string, double>>();
                for (const Achievements::Achievement& achievement : loaded) {
                    (*earnedAchievementCache)[achievement.identifier] = achievement.percentComplete;
                }
                submitAchievement(identifier, percentComplete);
            });
        return;
    }
    const auto cached = earnedAchievementCache->find(identifier);
    if (cached != earnedAchievementCache->end()) {
        // Only real progress is reported: with 50 cached, 40 does nothing; 75 updates the cache to
        // 75 and is reported. Anything at 100 stays.
        if (cached->second >= 100.0 || cached->second >= percentComplete) {
            return;
        }
        // The cache is raised before the report's outcome is known.
        cached->second = percentComplete;
    } else {
        (*earnedAchievementCache)[identifier] = percentComplete;
    }
    reportAchievement(identifier, percentComplete);
}

void GameCenterManager::reportAchievement(const std::string& identifier, double percentComplete)
{
    Achievements::sharedAchievements()->reportAchievement(
        identifier, percentComplete, [this, identifier](const std::string& error) {
            callDelegateOnMainThread(Completion::achievementSubmitted, identifier, error);
        });
}

void GameCenterManager::resetAchievements()
{
    // Dropping the cache makes the next submission reload from the service.
    earnedAchievementCache.reset();
    Achievements::sharedAchievements()->resetAchievements(
        [this](const std::string& error) { callDelegateOnMainThread(Completion::achievementResetResult, "", error); });
}

void GameCenterManager::mapPlayerIDtoPlayer(const std::string& playerID)
{
    // The only player this machine can load is its own.
    LocalPlayer* player = LocalPlayer::localPlayer();
    // Another player's ID yields an empty result with the error "no such player"; the local ID is
    // returned as found.
    const std::string found = player->playerID == playerID ? playerID : std::string();
    callDelegateOnMainThread(Completion::mappedPlayerIDToPlayer, found, found.empty() ? "no such player" : "");
}
