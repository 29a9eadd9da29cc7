/*
 * Turns a packet held in memory as a record into its wire bytes, appended to one growing byte
 * vector. WritePacket reads the header from the raw bytes and looks the type up with
 * FindPacketSpec. When the length matches the spec, the bytes are read as the named record and
 * handed to the Write overload for that record. Each overload writes the header first, then the
 * fields in a fixed order. Every number goes through PutLittleEndian, so the byte order is the
 * same on any machine. The writer only appends, so Bytes() holds everything written by earlier
 * calls too.
 */
#include "game/online/PacketWriter.h"

#include <cstring>

#include "game/online/PT_SkillActionInfo.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketTypes.h"

namespace {

// Every record's wire form starts with these three fields in this order, padding included.
void Write(PacketWriter& out, const PT_Header& header)
{
    out.Put(header.sequence);
    out.Put(header.type);
    out.Put(header.padding);
}

void Write(PacketWriter& out, const PT_Handshake& packet)
{
    Write(out, packet.header);
    out.Put(packet.randomNumber);
    out.Put(packet.version);
}

void Write(PacketWriter& out, const PT_MonsterInfo& packet)
{
    Write(out, packet.header);
    out.Put(packet.slot);
    // The text goes out as raw bytes for its full array size, whatever its terminator, so this
    // record always has the same wire length.
    out.PutBytes(packet.text, sizeof(packet.text));
}

void Write(PacketWriter& out, const PT_StageInfo& packet)
{
    Write(out, packet.header);
    out.Put(packet.background);
    out.Put(packet.ball);
}

void Write(PacketWriter& out, const PT_GameStatus& packet)
{
    Write(out, packet.header);
    out.Put(packet.status);
    out.Put(packet.value);
}

void Write(PacketWriter& out, const PT_Boost& packet)
{
    Write(out, packet.header);
    out.Put(packet.boost);
}

void Write(PacketWriter& out, const PT_BallInfo& packet)
{
    Write(out, packet.header);
    out.Put(packet.velocity);
    out.Put(packet.angularVelocity);
    out.Put(packet.gravityScale);
    out.Put(packet.position);
    out.Put(packet.powerFull);
    // The padding is copied as the record holds it, not zeroed.
    out.PutBytes(packet.padding, sizeof(packet.padding));
    out.Put(packet.angle);
}

void Write(PacketWriter& out, const PT_MoveInfo& packet)
{
    Write(out, packet.header);
    out.Put(packet.position);
    out.Put(packet.runSpeed);
    out.Put(packet.walkType);
    out.Put(packet.moveFlags);
    out.Put(packet.boost);
}

void Write(PacketWriter& out, const PT_BallAndMoveInfo& packet)
{
    // Nested records bring their own headers, so this packet carries three on the wire: the outer
    // one, then the ball's, then the move's.
    Write(out, packet.header);
    Write(out, packet.ball);
    Write(out, packet.move);
    out.Put(packet.ballEffect);
    out.PutBytes(packet.padding, sizeof(packet.padding));
}

void Write(PacketWriter& out, const PT_SpecialInfo& packet)
{
    Write(out, packet.header);
    out.Put(packet.specialIndex);
    out.Put(packet.specialParameter);
    out.Put(packet.position);
    out.Put(packet.bodyState);
    out.Put(packet.walkType);
    out.Put(packet.moveFlags);
    out.Put(packet.ballPosition);
}

void Write(PacketWriter& out, const PT_SkillActionInfo& packet)
{
    Write(out, packet.header);
    // The two skill indices are written one by one, first then second.
    out.Put(packet.skillIndex[0]);
    out.Put(packet.skillIndex[1]);
    out.Put(packet.objectIndex);
    out.Put(packet.controllerIndex);
    out.Put(packet.point);
}

void Write(PacketWriter& out, const PT_BallMove& packet)
{
    Write(out, packet.header);
    out.Put(packet.steering);
    out.Put(packet.ballPosition);
}

void Write(PacketWriter& out, const PT_BallPosAndTwoPos& packet)
{
    Write(out, packet.header);
    out.Put(packet.steering);
    out.Put(packet.ballPosition);
    out.Put(packet.aimStart);
    out.Put(packet.aimEnd);
}

void Write(PacketWriter& out, const PT_ScoreInfo& packet)
{
    Write(out, packet.header);
    out.Put(packet.ownScore);
    out.Put(packet.otherScore);
    out.Put(packet.remainTime);
    out.Put(packet.gravityScale);
    out.Put(packet.position);
    out.Put(packet.angle);
    out.Put(packet.velocity);
    out.Put(packet.angularVelocity);
}

void Write(PacketWriter& out, const PT_HealthSet& packet)
{
    Write(out, packet.header);
    out.Put(packet.health);
    out.Put(packet.bodyState);
    out.Put(packet.padding);
    out.Put(packet.position);
    out.Put(packet.ballX);
}

// Reads the record out of the raw bytes and lets overload resolution pick its Write. It is called
// only after WritePacket has matched the length against the type's spec.
template <typename Record>
void WriteAs(PacketWriter& out, const void* bytes)
{
    Write(out, ReadRecord<Record>(bytes));
}

}  // namespace

// Writes the low byte first. For example, 0x12345678 with length 4 gives 78 56 34 12.
void PacketWriter::PutLittleEndian(uint32_t value, int length)
{
    for (int i = 0; i < length; ++i) {
        m_bytes.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xffu));
    }
}

void PacketWriter::Put(uint8_t value)
{
    m_bytes.push_back(value);
}

void PacketWriter::Put(int16_t value)
{
    // The cast keeps the two's-complement bits, which are then zero-extended. For example, -2
    // becomes 0xFFFE and goes out as FE FF.
    PutLittleEndian(static_cast<uint16_t>(value), 2);
}

void PacketWriter::Put(int32_t value)
{
    PutLittleEndian(static_cast<uint32_t>(value), 4);
}

void PacketWriter::Put(uint32_t value)
{
    PutLittleEndian(value, 4);
}

void PacketWriter::Put(float value)
{
    static_assert(sizeof(float) == sizeof(uint32_t));
    uint32_t bits = 0;
    // memcpy takes the float's bit pattern without reading it through a pointer of another type.
    // For example, 1.0f has the bits 0x3F800000 and goes out as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof(bits));
    PutLittleEndian(bits, 4);
}

void PacketWriter::Put(const gx::GXPoint& point)
{
    Put(point.x);
    Put(point.y);
}

void PacketWriter::Put(const b2Vec2& vector)
{
    Put(vector.x);
    Put(vector.y);
}

// Appends the bytes verbatim, with no change of byte order.
void PacketWriter::PutBytes(const void* bytes, int length)
{
    const auto* first = static_cast<const uint8_t*>(bytes);
    m_bytes.insert(m_bytes.end(), first, first + length);
}

bool PacketWriter::WritePacket(const void* bytes, int length)
{
    // A null pointer, or fewer bytes than a header, returns false before anything is appended.
    if (!bytes || length < static_cast<int>(sizeof(PT_Header))) {
        return false;
    }
    const PT_Header header = ReadRecord<PT_Header>(bytes);
    const PacketSpec* spec = FindPacketSpec(header.type);
    // For an unknown type, or a length other than the spec's, the header is still re-encoded and
    // the rest is copied raw. For example, a known type with a spec size of 24 sent with 30 bytes
    // gives the header's fields plus 30 minus the header's size raw bytes, and the call returns
    // true.
    if (!spec || spec->size != length) {
        Write(*this, header);
        PutBytes(static_cast<const uint8_t*>(bytes) + sizeof(header), length - static_cast<int>(sizeof(header)));
        return true;
    }
    switch (spec->record) {
    case PacketRecord::Header:
        Write(*this, header);
        break;
    case PacketRecord::Handshake:
        WriteAs<PT_Handshake>(*this, bytes);
        break;
    case PacketRecord::MonsterInfo:
        WriteAs<PT_MonsterInfo>(*this, bytes);
        break;
    case PacketRecord::StageInfo:
        WriteAs<PT_StageInfo>(*this, bytes);
        break;
    case PacketRecord::GameStatus:
        WriteAs<PT_GameStatus>(*this, bytes);
        break;
    case PacketRecord::Boost:
        WriteAs<PT_Boost>(*this, bytes);
        break;
    case PacketRecord::BallInfo:
        WriteAs<PT_BallInfo>(*this, bytes);
        break;
    case PacketRecord::MoveInfo:
        WriteAs<PT_MoveInfo>(*this, bytes);
        break;
    case PacketRecord::BallAndMoveInfo:
        WriteAs<PT_BallAndMoveInfo>(*this, bytes);
        break;
    case PacketRecord::SpecialInfo:
        WriteAs<PT_SpecialInfo>(*this, bytes);
        break;
    case PacketRecord::SkillActionInfo:
        WriteAs<PT_SkillActionInfo>(*this, bytes);
        break;
    case PacketRecord::BallMove:
        WriteAs<PT_BallMove>(*this, bytes);
        break;
    case PacketRecord::BallPosAndTwoPos:
        WriteAs<PT_BallPosAndTwoPos>(*this, bytes);
        break;
    case PacketRecord::ScoreInfo:
        WriteAs<PT_ScoreInfo>(*this, bytes);
        break;
    case PacketRecord::HealthSet:
        WriteAs<PT_HealthSet>(*this, bytes);
        break;
    }
    return true;
}
