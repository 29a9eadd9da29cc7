#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What players and the room host say to each other. A message is one kind
// byte and the kind's fields in a fixed order: numbers little-endian, texts
// one length byte and that many printable bytes, a room code six capital
// letters, game data the rest of the message. Every message from the other
// side is untrusted: decoding checks each length and each field's range and
// refuses the whole message on the first fault.
enum class RoomKind : uint8_t {
    // No message: what a room's status names as its request when it
    // answers none.
    kNone = 0,
    // Player to host.
    kSignIn = 1,
    kQuickMatch = 2,
    kCreateInvitation = 3,
    kLookUpCode = 4,
    kAcceptInvitation = 5,
    kDeclineInvitation = 6,
    kListRooms = 7,
    kLeaveRoom = 8,
    kSendData = 9,
    // Host to player.
    kWelcome = 101,
    kRoomStatus = 102,
    kParticipantStatus = 103,
    kRoomData = 104,
    kInvitation = 105,
    kRoomList = 106,
    kRoomFailed = 107,
};

// Room statuses: 0 inviting, 1 connecting, 2 auto-matching, 3 active, 4 deleted.
enum RoomStatus { kRoomInviting = 0, kRoomConnecting = 1, kRoomAutoMatching = 2, kRoomActive = 3, kRoomDeleted = 4 };

// Participant statuses: 0 invited, 1 joined, 2 declined, 3 left, 4 connection made.
enum ParticipantStatus {
    kParticipantInvited = 0,
    kParticipantJoined = 1,
    kParticipantDeclined = 2,
    kParticipantLeft = 3,
    kParticipantConnected = 4,
};

// A room as a player sees it.
struct RoomInfo {
    uint32_t roomID = 0;
    std::string code;
    // Taken as sent: a player logs a status it does not know.
    int status = 0;
    std::string creatorName;

    std::string description() const;
};

struct RoomMessage {
    static constexpr size_t kMaxText = 64;
    static constexpr size_t kCodeLength = 6;
    static constexpr size_t kMaxData = 1024;
    static constexpr size_t kMaxRooms = 50;

    RoomKind kind = RoomKind::kSignIn;
    // Sign-in, welcome and participant status: the display name.
    std::string name;
    // Welcome, participant status and room data: the identity the host gave.
    std::string participantID;
    // Look-up, accept and decline.
    std::string code;
    // Room failed.
    std::string error;
    // Room failed and room status: the kind of the request the message
    // answers, kNone for a room's status that answers none. A look-up's
    // failure reads like a room request's, and a room filled at once tells
    // its joiner two statuses: only a room request's answer ends the
    // player's wait for a room.
    RoomKind answers = RoomKind::kNone;
    // Quick match: the other players wanted; invitation: all players.
    int minPlayers = 0;
    int maxPlayers = 0;
    // List rooms: at most this many.
    int count = 0;
    // Participant status: taken as sent, like the room's.
    int status = 0;
    // Participant status, room data, room failed.
    uint32_t roomID = 0;
    // Room status and invitation.
    RoomInfo room;
    // Room list.
    std::vector<RoomInfo> rooms;
    // Send data and room data: the game's packet, byte for byte.
    std::vector<uint8_t> payload;

    std::vector<uint8_t> Encode() const;
    // Decodes one whole message; fromHost says which side's kinds are
    // allowed. False, and out untouched, when anything is wrong.
    static bool Decode(const uint8_t* bytes, size_t length, bool fromHost, RoomMessage* out);

    // A request the host answers with the room it puts the player in, or a
    // failure: quick match, a new invitation room, accepting an invitation.
    // A look-up only asks whose room a code names.
    static bool IsRoomRequest(RoomKind kind);

    static bool IsValidCode(const std::string& code);
    static bool IsValidText(const std::string& text);
};
