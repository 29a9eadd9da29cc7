#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/online/RoomMessage.h"

// The room host's rules, apart from any socket: players sign in, are paired
// by quick match or meet in a room by its six-letter code, and each packet
// goes to the other participants of the sender's room only. The host names
// every player itself ("P" and a number), so no message can claim to come
// from someone else; every message is decoded with its lengths checked.
class RoomServer {
public:
    // Where the server's answers go: the socket layer, or a test.
    class Outbox {
    public:
        virtual ~Outbox() = default;
        virtual void Send(int peer, const std::vector<uint8_t>& bytes, bool reliable) = 0;
    };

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

    void PeerConnected(int peer);
    void PeerDisconnected(int peer);
    void Received(int peer, const uint8_t* bytes, size_t length, bool reliable);

    // The room the peer plays in (joined or connected), or null.
    const Room* FindPlayerRoom(int peer) const;
    const Room* FindRoomByCode(const std::string& code) const;
    size_t getRoomCount() const { return m_rooms.size(); }
    // "" for an unknown peer.
    std::string getParticipantID(int peer) const;

private:
    struct Player {
        std::string participantID;
        std::string name;
        bool signedIn = false;
        // The room played in, 0 for none.
        uint32_t roomID = 0;
    };

    void SignIn(int peer, Player& player, const RoomMessage& message);
    void QuickMatch(int peer, Player& player, const RoomMessage& message);
    void CreateInvitation(int peer, Player& player, const RoomMessage& message);
    void LookUpCode(int peer, Player& player, const std::string& code);
    void AcceptInvitation(int peer, Player& player, const std::string& code);
    void DeclineInvitation(int peer, const std::string& code);
    void ListRooms(int peer, int count);
    void Relay(int peer, const Player& player, const std::vector<uint8_t>& payload, bool reliable);

    Room& NewRoom(const Player& creator, const std::string& code, int status, int size);
    void Join(Room& room, int peer, Player& player);
    void Start(Room& room);
    // Takes the peer out of the room, telling the others with status.
    void Remove(Room& room, int peer, int status);
    void LeaveAll(int peer);
    void DeleteIfEmpty(uint32_t roomID);

    Room* FindRoom(uint32_t roomID);
    Room* FindInvitingRoom(const std::string& code);
    static Participant* FindParticipant(Room& room, int peer);
    static int CountPlaying(const Room& room);
    std::string NewCode();

    void SendRoomStatus(const Room& room, int peer);
    void TellRoom(const Room& room, int exceptPeer, const RoomMessage& message);
    void TellRoomStatus(const Room& room);
    // To everyone in the room but the participant.
    void TellParticipantStatus(const Room& room, const Participant& participant, int status);
    void SendFailure(int peer, uint32_t roomID, const std::string& error);
    void Send(int peer, const RoomMessage& message, bool reliable = true);

    Outbox* m_pOutbox;
    std::mt19937 m_codes;
    uint32_t m_uNextRoomID = 1;
    uint32_t m_uNextPlayer = 1;
    std::map<int, Player> m_players;
    std::map<uint32_t, Room> m_rooms;
};
