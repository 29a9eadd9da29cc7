/*
 * Keeps one lobby that signs the player in to the room client and holds back match starts until
 * sign-in succeeds. On first use, sharedInstance builds it, and viewDidLoad makes it the client's
 * status delegate and the manager's lobby, then begins a silent sign-in. Every match button goes
 * through StartSignedIn. When signed in, the manager starts the match at once. Otherwise the start
 * is parked in m_pendingStart and requestSignIn asks the player. A yes signs out and signs in
 * again, and signInFinished runs the parked start only on success. A no, or no screens plugged in,
 * drops it.
 */
#include "game/online/platform/LobbyViewController.h"

#include <mutex>

#include "engine/actions/GXActionInstant.h"
#include "engine/platform/GXCommon.h"
#include "game/online/PacketRouter.h"
#include "game/online/platform/RoomScreens.h"
#include "game/shell/KZUtils.h"

// The lock makes concurrent first calls share one instance, and viewDidLoad runs under it, so the
// view loads once.
LobbyViewController* LobbyViewController::sharedInstance()
{
    static std::mutex s_lock;
    static LobbyViewController* s_pLobby = nullptr;
    std::lock_guard<std::mutex> hold(s_lock);
    if (!s_pLobby) {
        s_pLobby = new LobbyViewController();
        s_pLobby->viewDidLoad();
    }
    return s_pLobby;
}

RoomClient* LobbyViewController::Client() const
{
    return MPManager::sharedInstance()->getClient();
}

// Set again before a later sign-in and after each one finishes, so that status reports reach this
// lobby and room reports reach the manager.
void LobbyViewController::SetDelegates()
{
    Client()->setStatusDelegate(this);
    MPManager::sharedInstance()->lobbyDelegate = this;
    Client()->setRoomDelegate(MPManager::sharedInstance());
}

void LobbyViewController::viewDidLoad()
{
    SetDelegates();
    // The value signIn returns becomes the in-progress flag; true here is the silent form.
    currentlySigningIn = Client()->signIn(true);
}

void LobbyViewController::viewWillAppear(bool)
{
    refreshButtons();
}

// Signs out first, then signs in with false, the form that involves the player.
void LobbyViewController::signInPavix()
{
    Client()->signOut();
    SetDelegates();
    currentlySigningIn = Client()->signIn(false);
}

void LobbyViewController::signInFinished(RoomClient*, const std::string& error)
{
    gx::gxLogDetail("Finished with sign in");
    if (!error.empty()) {
        gx::gxLogDetail("***Error signing in! %s", error.c_str());
    }
    refreshButtons();
    SetDelegates();
    // Remote notifications have no counterpart on a desktop: only the intent is kept.
    gx::gxLogDetail("Registering for remote notifications (badge, sound, alert)");
    currentlySigningIn = false;
    // The parked start is moved out and cleared before it runs, so a start that leads to another
    // sign-in can park a new one. On an error it is dropped unrun.
    std::function<void()> start = std::move(m_pendingStart);
    m_pendingStart = nullptr;
    if (error.empty() && start) {
        start();
    }
}

void LobbyViewController::signOutFinished(RoomClient*, const std::string& error)
{
    if (!error.empty()) {
        gx::gxLogDetail("***Error signing out! %s", error.c_str());
    }
    refreshButtons();
    currentlySigningIn = false;
}

void LobbyViewController::refreshButtons()
{
    gx::gxLogDetail("LOOOOG");
}

// A second call while the question is still open replaces the earlier parked start.
void LobbyViewController::StartSignedIn(std::function<void()> start)
{
    if (Client()->isSignedIn()) {
        start();
        return;
    }
    m_pendingStart = std::move(start);
    requestSignIn();
}

void LobbyViewController::startQuickMatchGameWithTotalPlayers(int total)
{
    // The total is captured by value; the manager turns it into a count of other players, so 4
    // asks for 3.
    StartSignedIn([total] { MPManager::sharedInstance()->startQuickMatchGameWithTotalPlayers(total); });
}

void LobbyViewController::startRandomMatch()
{
    startQuickMatchGameWithTotalPlayers(2);
}

void LobbyViewController::quickTwoPlayerWasPressed()
{
    startQuickMatchGameWithTotalPlayers(2);
}

void LobbyViewController::quickFourPlayerWasPressed()
{
    startQuickMatchGameWithTotalPlayers(4);
}

void LobbyViewController::startInviteMatch()
{
    StartSignedIn([] { MPManager::sharedInstance()->startInvitationGameWithMinPlayers(2, 2); });
}

void LobbyViewController::inviteFriendsWasPressed()
{
    startInviteMatch();
}

void LobbyViewController::viewIncomingInvitesWasPressed()
{
    MPManager::sharedInstance()->showIncomingInvitesScreen();
}

void LobbyViewController::signInButtonWasPressed()
{
    currentlySigningIn = Client()->signIn(false);
}

void LobbyViewController::signOutButtonWasPressed()
{
    Client()->signOut();
}

void LobbyViewController::requestSignIn()
{
    RoomScreens* screens = RoomScreens::Plugged();
    if (!screens) {
        gx::gxLogDetail("No screen asks to sign in: the player is taken to say no");
        AlertCancelled();
        return;
    }
    // The prompt names the service: the room host's address tells a player nothing.
    screens->ask(
        LocalizedText("online", "signIn").c_str(), LocalizedText("online", "signInd"),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&LobbyViewController::AlertAccepted)),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&LobbyViewController::AlertCancelled)));
}

// Button 0 is the question's cancel: it forgets the parked start, so a later sign-in starts
// nothing.
void LobbyViewController::alertView(int buttonIndex)
{
    if (buttonIndex != 0) {
        signInPavix();
    } else {
        m_pendingStart = nullptr;
    }
}

void LobbyViewController::AlertAccepted()
{
    alertView(1);
}

void LobbyViewController::AlertCancelled()
{
    alertView(0);
}

void LobbyViewController::readyToStartMultiPlayerGame()
{
    // The lobby is never on screen, so the game starts from the packets
    // that follow (the peer's selection and the handshake), not from here.
    if (!isTopmost()) {
        return;
    }
    ShowMultiplayerStartMessage();
}

void LobbyViewController::multiPlayerGameWasCanceled()
{
    // Nothing of the lobby's is presented.
}
