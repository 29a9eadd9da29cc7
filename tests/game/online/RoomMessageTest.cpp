/*
 * Checks the room message codec. Every kind, encoded and then decoded, comes back with the same
 * fields. Any cut-short or padded form is refused, as is any kind read as from the wrong side, and
 * a refused decode leaves the output alone. Hand-built bytes with out-of-range fields are refused,
 * and room codes must be six capital letters. EveryKind builds the shared samples, and FromHost
 * tells Decode which side each kind belongs to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/online/RoomMessage.h"

namespace {

// Builds a room from the four fields that the tests compare through description().
RoomInfo MakeRoom(uint32_t id, const std::string& code, int status, const std::string& creator)
{
    RoomInfo room;
    room.roomID = id;
    room.code = code;
    room.status = status;
    room.creatorName = creator;
    return room;
}

// One message of every kind, each field set apart from its default.
std::vector<RoomMessage> EveryKind()
{
    std::vector<RoomMessage> all;
    // Each returned reference is used before the next add, since a later emplace_back may
    // reallocate the vector and leave it dangling.
    auto add = [&all](RoomKind kind) -> RoomMessage& {
        all.emplace_back();
        all.back().kind = kind;
        return all.back();
    };
    add(RoomKind::kSignIn).name = "Mina";
    RoomMessage& quick = add(RoomKind::kQuickMatch);
    quick.minPlayers = 1;
    quick.maxPlayers = 3;
    RoomMessage& invite = add(RoomKind::kCreateInvitation);
    invite.minPlayers = 2;
    invite.maxPlayers = 2;
    add(RoomKind::kLookUpCode).code = "QWERTY";
    add(RoomKind::kAcceptInvitation).code = "ABCDEF";
    add(RoomKind::kDeclineInvitation).code = "ZZZZZZ";
    add(RoomKind::kListRooms).count = 50;
    add(RoomKind::kLeaveRoom);
    add(RoomKind::kSendData).payload = {1, 0, 0, 0, 7, 0, 0, 0};
    RoomMessage& welcome = add(RoomKind::kWelcome);
    welcome.participantID = "P12";
    welcome.name = "Mina";
    RoomMessage& status = add(RoomKind::kRoomStatus);
    status.room = MakeRoom(9, "ABCDEF", 3, "Mina");
    status.answers = RoomKind::kAcceptInvitation;
    RoomMessage& participant = add(RoomKind::kParticipantStatus);
    // 70000 does not fit in 16 bits and 200 is above 127, so a narrowed room ID or status would
    // not come back equal.
    participant.roomID = 70000;
    participant.participantID = "P3";
    participant.name = "Otto";
    participant.status = 200;
    RoomMessage& data = add(RoomKind::kRoomData);
    data.roomID = 4;
    data.participantID = "P1";
    // The largest payload allowed, so the round trip covers the bound that the out-of-range case
    // one byte past it refuses.
    data.payload = std::vector<uint8_t>(RoomMessage::kMaxData, 0xAB);
    add(RoomKind::kInvitation).room = MakeRoom(5, "QWERTY", 0, "Otto");
    // The first listed room has no code, so an empty code must survive in a list entry.
    add(RoomKind::kRoomList).rooms = {MakeRoom(1, "", 2, "A"), MakeRoom(2, "BBBBBB", 0, "B")};
    RoomMessage& failed = add(RoomKind::kRoomFailed);
    failed.roomID = 3;
    failed.answers = RoomKind::kLookUpCode;
    failed.error = "No game waits with the code QWERTY";
    return all;
}

bool FromHost(RoomKind kind)
{
    // Kinds numbered above 100 are the host's and the rest are clients', so Decode is told which
    // side to expect.
    return static_cast<int>(kind) > 100;
}

TEST(RoomMessageTest, EveryKindComesBackAsItWent)
{
    for (const RoomMessage& sent : EveryKind()) {
        SCOPED_TRACE(static_cast<int>(sent.kind));
        const std::vector<uint8_t> bytes = sent.Encode();
        RoomMessage read;
        ASSERT_TRUE(RoomMessage::Decode(bytes.data(), bytes.size(), FromHost(sent.kind), &read));
        EXPECT_EQ(sent.kind, read.kind);
        EXPECT_EQ(sent.name, read.name);
        EXPECT_EQ(sent.participantID, read.participantID);
        EXPECT_EQ(sent.code, read.code);
        EXPECT_EQ(sent.error, read.error);
        EXPECT_EQ(sent.answers, read.answers);
        EXPECT_EQ(sent.minPlayers, read.minPlayers);
        EXPECT_EQ(sent.maxPlayers, read.maxPlayers);
        EXPECT_EQ(sent.count, read.count);
        EXPECT_EQ(sent.status, read.status);
        EXPECT_EQ(sent.roomID, read.roomID);
        // Rooms are compared through their description() text, not field by field.
        EXPECT_EQ(sent.room.description(), read.room.description());
        ASSERT_EQ(sent.rooms.size(), read.rooms.size());
        for (size_t i = 0; i < sent.rooms.size(); ++i) {
            EXPECT_EQ(sent.rooms[i].description(), read.rooms[i].description());
        }
        EXPECT_EQ(sent.payload, read.payload);
    }
}

TEST(RoomMessageTest, EveryCutShortOrLengthenedMessageIsRefused)
{
    for (const RoomMessage& sent : EveryKind()) {
        const std::vector<uint8_t> bytes = sent.Encode();
        const bool fromHost = FromHost(sent.kind);
        RoomMessage read;
        // Set so the last check shows that no refused decode wrote into the output.
        read.name = "untouched";
        // Data runs to the end of the message, so only its empty form is short.
        const bool dataLast = sent.kind == RoomKind::kSendData || sent.kind == RoomKind::kRoomData;
        // For the 8-byte send-data payload, shortest is the encoded size minus 8. A cut that only
        // shortens the payload still leaves a valid message, so only lengths that leave no data
        // are checked.
        const size_t shortest = dataLast ? bytes.size() - sent.payload.size() : bytes.size();
        for (size_t length = 0; length < shortest; ++length) {
            EXPECT_FALSE(RoomMessage::Decode(bytes.data(), length, fromHost, &read))
                << static_cast<int>(sent.kind) << " cut to " << length;
        }
        // An extra byte would just lengthen a data payload, so only the other kinds are checked
        // for trailing bytes.
        if (!dataLast) {
            std::vector<uint8_t> longer = bytes;
            longer.push_back(0);
            EXPECT_FALSE(RoomMessage::Decode(longer.data(), longer.size(), fromHost, &read));
        }
        // The same bytes read as from the other side must be refused.
        EXPECT_FALSE(RoomMessage::Decode(bytes.data(), bytes.size(), !fromHost, &read))
            << "a kind of the other side: " << static_cast<int>(sent.kind);
        EXPECT_EQ("untouched", read.name);
    }
}

TEST(RoomMessageTest, FieldsOutOfTheirRangeAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool fromHost;
    };
    const std::vector<Case> cases = {
        {"unknown kind", {50}, false},
        {"kind 0", {0}, false},
        {"empty sign-in name", {1, 0}, false},
        {"control character in a name", {1, 3, 'a', '\n', 'b'}, false},
        {"text longer than its field",
         [] {
             // The length byte 65 matches the 65 bytes that follow, so only the field's length
             // limit can refuse it.
             std::vector<uint8_t> bytes = {1, 65};
             bytes.resize(2 + 65, 'x');
             return bytes;
         }(),
         false},
        {"code in small letters", {4, 6, 'a', 'b', 'c', 'd', 'e', 'f'}, false},
        {"code of five letters", {5, 5, 'A', 'B', 'C', 'D', 'E'}, false},
        {"empty data", {9}, false},
        {"data longer than a packet",
         [] {
             std::vector<uint8_t> bytes = {9};
             // One byte past kMaxData, right after the kind byte.
             bytes.resize(1 + RoomMessage::kMaxData + 1, 1);
             return bytes;
         }(),
         false},
        {"room list longer than it says", {106, 1}, true},
        {"room list of 51 rooms", {106, 51}, true},
        {"room code of a wrong shape", {102, 1, 0, 0, 0, 3, 'A', 'B', 'C', 3, 0}, true},
        {"failure answering no request", {107, 0, 0, 0, 0, 0, 0}, true},
        {"failure answering a host's message", {107, 0, 0, 0, 0, 102, 0}, true},
        {"room status answering a look-up", {102, 1, 0, 0, 0, 0, 3, 0, 4}, true},
    };
    for (const Case& test : cases) {
        RoomMessage read;
        EXPECT_FALSE(RoomMessage::Decode(test.bytes.data(), test.bytes.size(), test.fromHost, &read)) << test.what;
    }
    // A null buffer with a nonzero length is refused, with no output given.
    EXPECT_FALSE(RoomMessage::Decode(nullptr, 4, false, nullptr));
}

TEST(RoomMessageTest, CodesAreSixCapitalLetters)
{
    EXPECT_TRUE(RoomMessage::IsValidCode("ABCXYZ"));
    for (const char* code : {"", "ABCDE", "ABCDEFG", "ABC1EF", "abcdef", "ABC EF"}) {
        EXPECT_FALSE(RoomMessage::IsValidCode(code)) << code;
    }
}

}  // namespace
