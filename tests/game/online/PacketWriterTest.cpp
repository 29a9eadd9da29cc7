#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/online/PacketRecords.h"
#include "game/online/PacketTypes.h"
#include "game/online/PacketWriter.h"

namespace {

// Every type's record, its bytes all different, written field by field: a
// field left out, written twice, in the wrong order or of the wrong width
// moves or changes bytes, so the wire must equal the record byte for byte.
TEST(PacketWriterTest, EveryRecordGoesOutByteForByteAsItsTableSays)
{
    int checked = 0;
    for (int number = -1; number <= 300; ++number) {
        const PacketSpec* spec = FindPacketSpec(static_cast<short>(number));
        if (!spec) {
            continue;
        }
        std::vector<uint8_t> record(static_cast<size_t>(spec->size));
        for (size_t i = 0; i < record.size(); ++i) {
            record[i] = static_cast<uint8_t>(i * 7 + 3);
        }
        const int16_t type = static_cast<int16_t>(number);
        std::memcpy(record.data() + 4, &type, sizeof(type));
        PacketWriter wire;
        ASSERT_TRUE(wire.WritePacket(record.data(), spec->size)) << number;
        EXPECT_EQ(wire.Bytes(), record) << "type " << number;
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

TEST(PacketWriterTest, NumbersAreLittleEndianAndFloatsTheirBits)
{
    PT_Handshake handshake;
    std::memset(&handshake, 0, sizeof(handshake));
    handshake.header.sequence = 0x0a0b0c0d;
    handshake.header.type = PacketNumber(PacketType::Handshake);
    handshake.randomNumber = 0x01020304;
    handshake.version = 1.5f;
    PacketWriter wire;
    ASSERT_TRUE(wire.WritePacket(&handshake, sizeof(handshake)));
    const std::vector<uint8_t> expected = {0x0d, 0x0c, 0x0b, 0x0a, 2, 0, 0,    0,
                                           0x04, 0x03, 0x02, 0x01, 0, 0, 0xc0, 0x3f};
    EXPECT_EQ(wire.Bytes(), expected);
}

TEST(PacketWriterTest, APacketNotOfItsRecordsLengthKeepsItsTailAndAShortOneIsRefused)
{
    // A number no game sends, and a record type sent as a bare header.
    for (const int16_t type : {int16_t{99}, PacketNumber(PacketType::BallBounce)}) {
        std::vector<uint8_t> packet = {1, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7};
        std::memcpy(packet.data() + 4, &type, sizeof(type));
        PacketWriter wire;
        ASSERT_TRUE(wire.WritePacket(packet.data(), static_cast<int>(packet.size())));
        EXPECT_EQ(wire.Bytes(), packet) << type;
    }
    const uint8_t shortPacket[7] = {};
    PacketWriter wire;
    EXPECT_FALSE(wire.WritePacket(shortPacket, sizeof(shortPacket)));
    EXPECT_FALSE(wire.WritePacket(nullptr, 8));
    EXPECT_TRUE(wire.Bytes().empty());
}

}  // namespace
