/*
 * Turns RoomMessage values into bytes and back. Encode writes the kind byte and then that kind's
 * fields through Writer. Decode reads them back through Reader after checking that the kind
 * belongs to the sending side. Writer trims what it is given so that its output stays within the
 * limits Reader checks. Reader refuses any read past the buffer, any text or list over its limit,
 * and any code or request kind out of range. ReadFields gives each kind's field order, which must
 * match the order Encode writes, and Decode fills its output only when every field was read and no
 * byte is left over.
 */
#include "game/online/RoomMessage.h"

namespace {

// Builds one message's bytes, starting with the kind byte given at construction; each later call
// appends in order.
class Writer {
public:
    explicit Writer(RoomKind kind) { m_bytes.push_back(static_cast<uint8_t>(kind)); }

    // Keeps only the low byte: 300 is sent as 44, and -1 as 255.
    void Byte(int value) { m_bytes.push_back(static_cast<uint8_t>(value)); }
    // Little-endian, four bytes: 0x01020304 goes out as 04 03 02 01.
    void Number(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            m_bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    // A text too long for its field is cut, never sent longer than a reader takes.
    void Text(const std::string& text)
    {
        // Example: a 70-byte name is sent as the length byte 64 followed by its first 64 bytes.
        const size_t length = text.size() < RoomMessage::kMaxText ? text.size() : RoomMessage::kMaxText;
        Byte(static_cast<int>(length));
        m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    }
    // Same field order as Reader::Room: the id, the code, the status byte, then the creator's
    // name.
    void Room(const RoomInfo& room)
    {
        Number(room.roomID);
        Text(room.code);
        Byte(room.status);
        Text(room.creatorName);
    }
    // Appended as is, with no length in front: the reader takes whatever remains of the message,
    // so this has to be the last field.
    void Rest(const std::vector<uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

    // Moves the bytes out, leaving this writer empty.
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// Kinds 1 to 9, the ones a player sends.
bool IsPlayerKind(int kind)
{
    return kind >= static_cast<int>(RoomKind::kSignIn) && kind <= static_cast<int>(RoomKind::kSendData);
}

// What a room's status answers: a request answered with a room, or none.
bool IsRoomRequestOrNone(int kind)
{
    return kind == static_cast<int>(RoomKind::kNone) || RoomMessage::IsRoomRequest(static_cast<RoomKind>(kind));
}

// Walks a buffer with m_at never past m_length, so the subtractions below cannot wrap. A false
// answer ends the whole decode, so a partly read field is never resumed.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t length) : m_pBytes(bytes), m_length(length) {}

    bool Byte(int* value)
    {
        if (m_at >= m_length) {
            return false;
        }
        *value = m_pBytes[m_at++];
        return true;
    }
    bool Number(uint32_t* value)
    {
        // Fewer than four bytes left fails the read.
        if (m_length - m_at < 4) {
            return false;
        }
        uint32_t result = 0;
        for (int i = 0; i < 4; ++i) {
            result |= static_cast<uint32_t>(m_pBytes[m_at + i]) << (8 * i);
        }
        m_at += 4;
        *value = result;
        return true;
    }
    bool Text(std::string* text)
    {
        int length = 0;
        // The length byte first, then the cap of 64, then whether that many bytes remain: a length
        // of 10 with 6 bytes left fails.
        if (!Byte(&length) || static_cast<size_t>(length) > RoomMessage::kMaxText ||
            m_length - m_at < static_cast<size_t>(length)) {
            return false;
        }
        std::string result(reinterpret_cast<const char*>(m_pBytes + m_at), static_cast<size_t>(length));
        // A non-printable byte refuses the text even when its length fits.
        if (!RoomMessage::IsValidText(result)) {
            return false;
        }
        m_at += static_cast<size_t>(length);
        *text = std::move(result);
        return true;
    }
    bool Code(std::string* code) { return Text(code) && RoomMessage::IsValidCode(*code); }
    // An empty code stands for a room found by quick match.
    bool RoomCode(std::string* code) { return Text(code) && (code->empty() || RoomMessage::IsValidCode(*code)); }
    bool Room(RoomInfo* room)
    {
        // Stops at the first field that fails; the room may then be partly filled, and Decode
        // never hands such a room out.
        return Number(&room->roomID) && RoomCode(&room->code) && Byte(&room->status) && Text(&room->creatorName);
    }
    bool Rest(std::vector<uint8_t>* bytes)
    {
        const size_t left = m_length - m_at;
        // Game data must be 1 to 1024 bytes and takes everything left, so nothing can follow it.
        if (left == 0 || left > RoomMessage::kMaxData) {
            return false;
        }
        bytes->assign(m_pBytes + m_at, m_pBytes + m_length);
        m_at = m_length;
        return true;
    }
    // The kind of a request, which allowed must take.
    bool Request(RoomKind* kind, bool (*allowed)(int value))
    {
        int value = 0;
        if (!Byte(&value) || !allowed(value)) {
            return false;
        }
        *kind = static_cast<RoomKind>(value);
        return true;
    }
    bool AtEnd() const { return m_at == m_length; }

private:
    const uint8_t* m_pBytes;
    size_t m_length;
    size_t m_at = 0;
};

// Kinds 101 and above; Decode has already narrowed these to 101 to 107 before asking.
bool IsHostKind(RoomKind kind)
{
    return static_cast<int>(kind) >= static_cast<int>(RoomKind::kWelcome);
}

bool ReadFields(Reader& in, RoomMessage* message)
{
    switch (message->kind) {
    case RoomKind::kNone:
        // Decode refuses kind 0 before calling here, so this case only keeps the switch complete.
        return false;
    case RoomKind::kSignIn:
        // An empty sign-in name is refused.
        return in.Text(&message->name) && !message->name.empty();
    case RoomKind::kQuickMatch:
    case RoomKind::kCreateInvitation:
        return in.Byte(&message->minPlayers) && in.Byte(&message->maxPlayers);
    case RoomKind::kLookUpCode:
    case RoomKind::kAcceptInvitation:
    case RoomKind::kDeclineInvitation:
        return in.Code(&message->code);
    case RoomKind::kListRooms:
        return in.Byte(&message->count);
    case RoomKind::kLeaveRoom:
        return true;
    case RoomKind::kSendData:
        return in.Rest(&message->payload);
    case RoomKind::kWelcome:
        // A welcome must carry an identity; its name may be empty.
        return in.Text(&message->participantID) && in.Text(&message->name) && !message->participantID.empty();
    case RoomKind::kRoomStatus:
        // The trailing byte names the request answered, and only 0, 2, 3 or 5 are taken.
        return in.Room(&message->room) && in.Request(&message->answers, IsRoomRequestOrNone);
    case RoomKind::kInvitation:
        return in.Room(&message->room);
    case RoomKind::kParticipantStatus:
        return in.Number(&message->roomID) && in.Text(&message->participantID) && in.Text(&message->name) &&
               in.Byte(&message->status);
    case RoomKind::kRoomData:
        return in.Number(&message->roomID) && in.Text(&message->participantID) && in.Rest(&message->payload);
    case RoomKind::kRoomList: {
        int count = 0;
        // The count is checked against 50 before resize, so a count byte of 200 never allocates
        // 200 rooms; each room must then read fully.
        if (!in.Byte(&count) || static_cast<size_t>(count) > RoomMessage::kMaxRooms) {
            return false;
        }
        message->rooms.resize(static_cast<size_t>(count));
        for (RoomInfo& room : message->rooms) {
            if (!in.Room(&room)) {
                return false;
            }
        }
        return true;
    }
    case RoomKind::kRoomFailed:
        // A failure may answer any player kind from 1 to 9, look-ups included, which a room status
        // may not.
        return in.Number(&message->roomID) && in.Request(&message->answers, IsPlayerKind) && in.Text(&message->error);
    }
    return false;
}

}  // namespace

std::string RoomInfo::description() const
{
    // Example: room 7 with no code and status 3 reads "<Room 7 status 3 by " and the creator's
    // name, then ">"; a code adds a space and the code after the number.
    return "<Room " + std::to_string(roomID) + (code.empty() ? "" : " " + code) + " status " + std::to_string(status) +
           " by " + creatorName + ">";
}

bool RoomMessage::IsRoomRequest(RoomKind kind)
{
    return kind == RoomKind::kQuickMatch || kind == RoomKind::kCreateInvitation || kind == RoomKind::kAcceptInvitation;
}

bool RoomMessage::IsValidCode(const std::string& code)
{
    // Exactly six letters A to Z: "ABCDEF" passes, while "abcdef" and "ABCDE" fail.
    if (code.size() != kCodeLength) {
        return false;
    }
    for (const char letter : code) {
        if (letter < 'A' || letter > 'Z') {
            return false;
        }
    }
    return true;
}

// Printable bytes only, so that a name shown on screen or written to a log
// cannot carry control characters; bytes above 127 pass for UTF-8 names.
bool RoomMessage::IsValidText(const std::string& text)
{
    // More than 64 bytes fails before any byte is looked at.
    if (text.size() > kMaxText) {
        return false;
    }
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> RoomMessage::Encode() const
{
    // Every message starts with its kind byte, kind 0 included; that message is the byte alone,
    // and Decode refuses it.
    Writer out(kind);
    switch (kind) {
    case RoomKind::kNone:
        break;
    case RoomKind::kSignIn:
        out.Text(name);
        break;
    case RoomKind::kQuickMatch:
    case RoomKind::kCreateInvitation:
        out.Byte(minPlayers);
        out.Byte(maxPlayers);
        break;
    case RoomKind::kLookUpCode:
    case RoomKind::kAcceptInvitation:
    case RoomKind::kDeclineInvitation:
        out.Text(code);
        break;
    case RoomKind::kListRooms:
        out.Byte(count);
        break;
    case RoomKind::kLeaveRoom:
        break;
    case RoomKind::kSendData:
        out.Rest(payload);
        break;
    case RoomKind::kWelcome:
        out.Text(participantID);
        out.Text(name);
        break;
    case RoomKind::kRoomStatus:
        out.Room(room);
        // The kind of the answered request travels as one byte after the room.
        out.Byte(static_cast<int>(answers));
        break;
    case RoomKind::kInvitation:
        out.Room(room);
        break;
    case RoomKind::kParticipantStatus:
        out.Number(roomID);
        out.Text(participantID);
        out.Text(name);
        out.Byte(status);
        break;
    case RoomKind::kRoomData:
        out.Number(roomID);
        out.Text(participantID);
        out.Rest(payload);
        break;
    case RoomKind::kRoomList: {
        // At most 50 rooms go out, matching the reader's limit; any rooms after those are left
        // out.
        const size_t count = rooms.size() < kMaxRooms ? rooms.size() : kMaxRooms;
        out.Byte(static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            out.Room(rooms[i]);
        }
        break;
    }
    case RoomKind::kRoomFailed:
        out.Number(roomID);
        out.Byte(static_cast<int>(answers));
        out.Text(error);
        break;
    }
    return out.Take();
}

bool RoomMessage::Decode(const uint8_t* bytes, size_t length, bool fromHost, RoomMessage* out)
{
    // Null or empty input has no kind byte to read.
    if (!bytes || length == 0) {
        return false;
    }
    RoomMessage message;
    message.kind = static_cast<RoomKind>(bytes[0]);
    const int kind = bytes[0];
    // Known means 1 to 9 or 101 to 107. A player kind from the host, or a host kind from a player,
    // is refused just like an unknown byte such as 50.
    const bool known = IsPlayerKind(kind) || (kind >= static_cast<int>(RoomKind::kWelcome) &&
                                              kind <= static_cast<int>(RoomKind::kRoomFailed));
    if (!known || IsHostKind(message.kind) != fromHost) {
        return false;
    }
    // The fields start after the kind byte.
    Reader in(bytes + 1, length - 1);
    // Bytes left over after the kind's last field refuse the message.
    if (!ReadFields(in, &message) || !in.AtEnd()) {
        return false;
    }
    *out = std::move(message);
    return true;
}
