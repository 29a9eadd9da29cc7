#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/online/DropLog.h"
#include "game/online/RoomMessage.h"

// The room host's rules, apart from any socket: players sign in, are paired
// by quick match or meet in a room by its six-letter code, and each packet
// goes to the other participants of the sender's room only. The host names
// every player itself ("P" and a number), so no message can claim to come
// from someone else; every message is decoded with its lengths checked.
//
// Anyone may connect, so the host keeps strangers within bounds: one address
// holds a few connections at most, a connection that does not sign in soon
// is dropped, as is a player who then neither joins a room nor looks a code
// up, and room codes are looked up slowly enough that guessing one is
// hopeless. Time is given by the caller (Tick), so tests set it by hand.
class RoomServer {
public:
    // Where the server's answers go: the socket layer, or a test.
    class Outbox {
    public:
        virtual ~Outbox() = default;
        virtual void Send(int peer, const std::vector<uint8_t>& bytes, bool reliable) = 0;
        // The server is done with the peer: its connection is to be closed.
        // The server has already forgotten it.
        virtual void Drop(int peer) = 0;
    };

    struct Limits {
        // Connections one address holds at once.
        int connectionsPerAddress = 8;
        // A connection that has not signed in after this long is dropped.
        uint32_t signInMs = 5000;
        // A signed-in player who has been in no room and looked no code up
        // for this long is dropped: idle players would hold the host's
        // places. Long enough to type a friend's code.
        uint32_t idleMs = 60000;
        // Code look-ups of one connection, and of one address, come at least
        // this far apart; each miss in a row doubles the wait, up to
        // kMaxMissDoublings times. 0 lets every look-up through.
        uint32_t lookUpSpacingMs = 500;
    };
    static constexpr int kMaxMissDoublings = 7;

    struct Participant {
        int peer = -1;
        std::string participantID;
        std::string name;
        int status = kParticipantInvited;
    };

    struct Room {
        uint32_t roomID = 0;
        // Empty for a room made by quick match.
        std::string code;
        int status = kRoomInviting;
        // Players the room starts with.
        int size = 2;
        std::string creatorName;
        std::vector<Participant> participants;
    };

    static constexpr int kMaxPlayers = 4;

    // seed draws the room codes; tests pass a fixed one.
    RoomServer(Outbox* outbox, uint32_t seed);
    RoomServer(Outbox* outbox, uint32_t seed, const Limits& limits);

    // The time now, in milliseconds from any start; drops the connections
    // whose sign-in or idle time ran out.
    void Tick(uint64_t nowMs);
    // False, with a log line, when the address already holds its share of
    // connections: the caller closes this one, and the server forgets it.
    bool PeerConnected(int peer, const std::string& address = "");
    void PeerDisconnected(int peer);
    void Received(int peer, const uint8_t* bytes, size_t length, bool reliable);

    // The room the peer plays in (joined or connected), or null.
    const Room* FindPlayerRoom(int peer) const;
    const Room* FindRoomByCode(const std::string& code) const;
    size_t getRoomCount() const { return m_rooms.size(); }
    // "" for an unknown peer.
    std::string getParticipantID(int peer) const;
    size_t getPeerCount() const { return m_players.size(); }
    const Limits& getLimits() const { return m_limits; }

private:
    // How fast one connection, or one address, looks codes up.
    struct Pace {
        // No look-up before this time.
        uint64_t nextMs = 0;
        uint64_t lastMs = 0;
        // Misses in a row.
        int misses = 0;
        // The log has been told of the current wait.
        bool told = false;
    };

    struct Player {
        std::string participantID;
        std::string name;
        std::string address;
        uint64_t connectedMs = 0;
        bool signedIn = false;
        // Since when the player has been in no room and looked no code up.
        uint64_t idleSinceMs = 0;
        // The room played in, 0 for none.
        uint32_t roomID = 0;
        // The room whose code this player last looked up: joining it is not
        // another guess.
        uint32_t lookedUpRoomID = 0;
        Pace pace;
    };

    struct Address {
        int connections = 0;
        Pace pace;
    };

    void SignIn(int peer, Player& player, const RoomMessage& message);
    void QuickMatch(int peer, Player& player, const RoomMessage& message);
    void CreateInvitation(int peer, Player& player, const RoomMessage& message);
    void LookUpCode(int peer, Player& player, const std::string& code);
    // False, with a failure sent and a line logged, when the player or its
    // address must wait before trying another code.
    bool MayLookUp(int peer, Player& player, RoomKind request);
    // A code was tried: a miss makes the next wait longer.
    void CountLookUp(Player& player, bool hit);
    void CountLookUp(Pace& pace, bool hit) const;
    // A quiet spell this long forgives the misses: two of the longest waits.
    uint64_t ForgetMissesMs() const
    {
        return static_cast<uint64_t>(m_limits.lookUpSpacingMs) << (kMaxMissDoublings + 1);
    }
    void ForgetIdleAddresses();
    // Drops the connections that kept a place without using it.
    void DropLate();
    void AcceptInvitation(int peer, Player& player, const std::string& code);
    void DeclineInvitation(int peer, const std::string& code);
    void ListRooms(int peer, int count);
    void Relay(int peer, const Player& player, const std::vector<uint8_t>& payload, bool reliable);

    Room& NewRoom(const Player& creator, const std::string& code, int status, int size);
    // request: what the player asked for, named in the status that answers it.
    void Join(Room& room, int peer, Player& player, RoomKind request);
    // The connecting status answers the request of the player whose joining
    // filled the room.
    void Start(Room& room, int joiningPeer, RoomKind request);
    // Takes the peer out of the room, telling the others with status.
    void Remove(Room& room, int peer, int status);
    void LeaveAll(int peer);
    void DeleteIfEmpty(uint32_t roomID);

    Room* FindRoom(uint32_t roomID);
    Room* FindInvitingRoom(const std::string& code);
    static Participant* FindParticipant(Room& room, int peer);
    static int CountPlaying(const Room& room);
    std::string NewCode();

    void SendRoomStatus(const Room& room, int peer, RoomKind answers = RoomKind::kNone);
    void TellRoom(const Room& room, int exceptPeer, const RoomMessage& message);
    void TellRoomStatus(const Room& room, int answeredPeer = -1, RoomKind answers = RoomKind::kNone);
    // To everyone in the room but the participant.
    void TellParticipantStatus(const Room& room, const Participant& participant, int status);
    // answers: the kind of the request refused, so that the player can tell
    // a look-up's failure from a room request's.
    void SendFailure(int peer, uint32_t roomID, RoomKind answers, const std::string& error);
    void Send(int peer, const RoomMessage& message, bool reliable = true);

    Outbox* m_pOutbox;
    Limits m_limits;
    uint64_t m_nowMs = 0;
    uint64_t m_lastSweepMs = 0;
    std::mt19937 m_codes;
    uint32_t m_uNextRoomID = 1;
    uint32_t m_uNextPlayer = 1;
    std::map<int, Player> m_players;
    std::map<uint32_t, Room> m_rooms;
    std::map<std::string, Address> m_addresses;
    // What strangers send that is dropped, on the wall clock: a flood of it
    // must not fill the host's log.
    DropLog m_drops;
};
