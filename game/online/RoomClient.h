#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/GXObject.h"
#include "game/online/NetLink.h"
#include "game/online/RoomMessage.h"

// The games service as a player has it: one link to the room host
// (brimvale-server), signed in under the player's name; rooms with their
// statuses made by quick match or by invitation, an invitation being a room
// whose code a friend passed on; the player's rooms; reliable and
// unreliable messages to the other participants. What the host says
// reaches the delegates from Service(), on the main thread. Every message
// from the host is decoded with its lengths checked; a broken one is
// dropped with a log line.
class RoomClient : public gx::GXObject, public NetLink::Listener {
public:
    class StatusDelegate {
    public:
        virtual ~StatusDelegate() = default;
        // error is "" when the player is signed in.
        virtual void signInFinished(RoomClient* client, const std::string& error) = 0;
        virtual void signOutFinished(RoomClient* client, const std::string& error) = 0;
    };

    class RoomDelegate {
    public:
        virtual ~RoomDelegate() = default;
        virtual void roomDidChangeStatus(RoomClient* client, const RoomInfo& room, int status) = 0;
        virtual void participantDidChangeStatus(RoomClient* client, const RoomInfo& room,
                                                const std::string& participantID, const std::string& name,
                                                int status) = 0;
        virtual void connectedSetDidChange(RoomClient* client, const RoomInfo& room, bool connected) = 0;
        virtual void roomDidFail(RoomClient* client, const RoomInfo& room, const std::string& error) = 0;
        virtual void didReceiveData(RoomClient* client, const RoomInfo& room, const uint8_t* bytes, int length,
                                    const std::string& participantID, bool reliable) = 0;
        // A friend's code was looked up: the room that it names.
        virtual void invitationReceived(RoomClient* client, const RoomInfo& room) = 0;
        // The client's own room screen closed without a game.
        virtual void launcherDidDisappear(RoomClient* client) = 0;
    };

    using RoomsCompletion = std::function<void(const std::vector<RoomInfo>& rooms, const std::string& error)>;

    // Answers from the host are awaited this long at most.
    static constexpr float kAnswerSeconds = 10.0f;

    // The client the game uses, serviced once a frame by the scheduler.
    static RoomClient* sharedClient();
    // Where the room host is, from the program's options; with none, sign-in fails.
    static void SetServer(const std::string& host, uint16_t port);
    static const std::string& getServerHost();
    // The name the player signs in under.
    static std::string getPlayerName();

    RoomClient();
    ~RoomClient() override;

    void setStatusDelegate(StatusDelegate* delegate) { m_pStatusDelegate = delegate; }
    void setRoomDelegate(RoomDelegate* delegate) { m_pRoomDelegate = delegate; }
    StatusDelegate* getStatusDelegate() const { return m_pStatusDelegate; }
    RoomDelegate* getRoomDelegate() const { return m_pRoomDelegate; }

    // Connects to host:port and signs in under name. False when nothing was
    // started (no host known, a silent sign-in without one); otherwise
    // signInFinished follows.
    bool signIn(const std::string& host, uint16_t port, const std::string& name);
    // The same with the configured host and name; silent gives up at once
    // when no host is configured.
    bool signIn(bool silent);
    void signOut();
    bool isSignedIn() const { return m_bSignedIn; }
    // The identity the host gave this player; "" until signed in.
    const std::string& getParticipantID() const { return m_participantID; }

    // total - 1 other players, found by the host.
    void startQuickMatch(int minAutoMatch, int maxAutoMatch);
    // A room of min to max players that friends join by its code.
    void createInvitationRoom(int minPlayers, int maxPlayers);
    // Asks whose room the code names; invitationReceived follows.
    void lookUpCode(const std::string& code);
    void acceptInvitation(const RoomInfo& room);
    void declineInvitation(const RoomInfo& room);
    // The player's rooms, at most count of them.
    void loadRooms(int count, RoomsCompletion completion);
    void leaveRoom();
    // To the other participants of the room; false with error when no
    // room is active or the link refuses.
    bool sendToAll(const void* bytes, int length, bool reliable, std::string* error);
    // The room the player is in, kept up to date by the host; null for none.
    std::shared_ptr<RoomInfo> getRoom() const { return m_pRoom; }
    // The client's own screen for the room closed without a game.
    void reportLauncherDisappeared();

    // Waits up to waitMs for the host, then handles what came.
    void Service(uint32_t waitMs = 0);
    void update(float dt) override;

    void linkConnected(NetLink* link, int peer) override;
    void linkReceived(NetLink* link, int peer, const uint8_t* bytes, int length, bool reliable) override;
    void linkDisconnected(NetLink* link, int peer, bool timedOut) override;

    // The host's bytes as they came over the link; public for the fuzz target.
    void HandleMessage(const uint8_t* bytes, int length, bool reliable);
    // Fuzzing only: a client without a link, as if a sign-in and a room
    // request were under way, so that every answer of the host is heard.
    void SetStateForTesting(bool signingIn, bool awaitingRoom)
    {
        m_bSigningIn = signingIn;
        m_bAwaitingRoom = awaitingRoom;
        m_nRoomAnswersDue = awaitingRoom ? 1 : 0;
    }

private:
    // A new room, the one the player was in given up.
    void RequestRoom(RoomKind kind, int minPlayers, int maxPlayers);
    void Send(const RoomMessage& message, bool reliable = true);
    // answer: the status answers a room request of the player's.
    void RoomStatusChanged(const RoomInfo& room, bool answer);
    // The room is given up here; a holder of it sees it deleted.
    void ForgetRoom();
    void FailSignIn(const std::string& error);
    void Lost(const std::string& error);

    std::unique_ptr<NetLink> m_pLink;
    // The host's slot on the link.
    int m_nHostPeer = -1;
    StatusDelegate* m_pStatusDelegate = nullptr;
    RoomDelegate* m_pRoomDelegate = nullptr;
    std::string m_name;
    std::string m_participantID;
    bool m_bConnected = false;
    bool m_bSignedIn = false;
    bool m_bSigningIn = false;
    float m_fSignInWait = 0;
    // A sign-in failure found before the link could say anything.
    std::string m_pendingFailure;
    bool m_bDropLink = false;
    // A room was asked for and not left since: the answer to the last
    // request names it.
    bool m_bAwaitingRoom = false;
    // Room requests sent whose answer (the status of the room joined or a
    // failure, each naming the request) has not come. The host answers each
    // in turn, so a request made while another's answer was on its way is
    // answered by the last of them; the ones before name rooms the host has
    // taken the player out of.
    int m_nRoomAnswersDue = 0;
    std::shared_ptr<RoomInfo> m_pRoom;
    // The other participants of the room, by identity: their names.
    std::map<std::string, std::string> m_participants;
    std::vector<RoomsCompletion> m_roomsWaiting;
};
