#pragma once

#include <functional>
#include <string>

#include "engine/foundation/GXObject.h"
#include "game/online/RoomClient.h"
#include "game/online/platform/MPManager.h"

// Signs the player in to the games service, starts quick and invitation
// matches through the room manager and is the manager's lobby. It is never
// on screen: its questions are the game's own pop-ups.
class LobbyViewController : public gx::GXObject, public MPLobbyDelegate, public RoomClient::StatusDelegate {
public:
    // Created, and its view loaded (which starts a silent sign-in), on first use.
    static LobbyViewController* sharedInstance();

    void viewDidLoad();
    void viewWillAppear(bool animated);
    void signInPavix();
    void signInFinished(RoomClient* client, const std::string& error) override;
    void signOutFinished(RoomClient* client, const std::string& error) override;
    void refreshButtons();

    void startQuickMatchGameWithTotalPlayers(int total);
    void startRandomMatch();
    void quickTwoPlayerWasPressed();
    void quickFourPlayerWasPressed();
    void startInviteMatch();
    void inviteFriendsWasPressed();
    void viewIncomingInvitesWasPressed();
    void signInButtonWasPressed();
    void signOutButtonWasPressed();
    void requestSignIn();
    // The sign-in question's answer: any button but the first signs in.
    void alertView(int buttonIndex);
    void AlertAccepted();
    void AlertCancelled();

    void readyToStartMultiPlayerGame() override;
    void multiPlayerGameWasCanceled() override;
    void didReceiveMemoryWarning() {}

    // The lobby's view is never shown, so it is never the top controller.
    bool isTopmost() const { return false; }

    bool currentlySigningIn = false;

private:
    LobbyViewController() = default;
    RoomClient* Client() const;
    void SetDelegates();
    // Starts now when signed in; else asks to sign in, and starts once the
    // sign-in that the answer begins has succeeded.
    void StartSignedIn(std::function<void()> start);

    std::function<void()> m_pendingStart;
};
