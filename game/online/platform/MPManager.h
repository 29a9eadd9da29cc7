#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/GXObject.h"
#include "game/online/RoomClient.h"

// Told when the room's game can start or was called off.
class MPLobbyDelegate {
public:
    virtual ~MPLobbyDelegate() = default;
    virtual void readyToStartMultiPlayerGame() = 0;
    virtual void multiPlayerGameWasCanceled() = 0;
};

// Runs the games-service room of a network game: starts quick and invitation
// matches on the room host, answers invitations, follows the room's status,
// feeds what the other player sends to the packet router, sends the game's
// packets into the room as reliably as the bridge asks, and leaves the room.
class MPManager : public gx::GXObject, public RoomClient::RoomDelegate {
public:
    static MPManager* sharedInstance();

    // The client the manager drives; the shared one unless a test sets its own.
    void setClient(RoomClient* client) { m_pClient = client; }
    RoomClient* getClient() const;

    void startQuickMatchGameWithTotalPlayers(int total);
    void startInvitationGameWithMinPlayers(int minPlayers, int maxPlayers);
    void showIncomingInvitesScreen();
    void numberOfInvitesAwaitingResponse(std::function<void(int)> block);
    void requestSignIn();
    void leaveRoom();
    void sendGameData(const void* bytes, int length, bool reliable);
    std::shared_ptr<RoomInfo> getRoom() const { return roomToTrack; }
    // The invitation alert's answer: any button but the first accepts.
    void alertView(int buttonIndex);
    // The alert's buttons, as actions the alert runs.
    void AlertAccepted();
    void AlertCancelled();

    void roomDidChangeStatus(RoomClient* client, const RoomInfo& room, int status) override;
    void participantDidChangeStatus(RoomClient* client, const RoomInfo& room, const std::string& participantID,
                                    const std::string& name, int status) override;
    void connectedSetDidChange(RoomClient* client, const RoomInfo& room, bool connected) override;
    void roomDidFail(RoomClient* client, const RoomInfo& room, const std::string& error) override;
    void didReceiveData(RoomClient* client, const RoomInfo& room, const uint8_t* bytes, int length,
                        const std::string& participantID, bool reliable) override;
    void invitationReceived(RoomClient* client, const RoomInfo& room) override;
    void launcherDidDisappear(RoomClient* client) override;

    MPLobbyDelegate* lobbyDelegate = nullptr;
    // The room of the running game, or null.
    std::shared_ptr<RoomInfo> roomToTrack;
    // The room of the last invitation received, or null.
    std::shared_ptr<RoomInfo> inviteRoom;

private:
    MPManager() = default;
    // The room screen, inviting or waiting with the text; without screens the room is left.
    void showRoomScreen(bool inviting, const std::string& text);

    RoomClient* m_pClient = nullptr;
};
