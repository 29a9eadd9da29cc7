/*
 * Checks the sending side of the packet layer: which type numbers IsReliablePacket calls reliable,
 * that SendHeaderPacket puts out an eight-byte packet with the next send sequence and its type,
 * and that nothing goes out without a network game or a full header. A KZTestTransport in scope
 * collects the packets, and GXLogCapture catches the refusals.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "tests/harness/GXHeadlessHostTest.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/KZTestTransport.h"

namespace {

TEST(PacketSendTest, ReliableTypesFollowTheMask)
{
    for (short type : {1, 2, 7, 17, 21, 23, 31, 33, 35, 37, 40, 43, 51, 123, 223}) {
        EXPECT_TRUE(IsReliablePacket(type)) << type;
    }
    for (short type : {-1, 0, 8, 16, 22, 24, 34, 38, 39, 52, 63, 64, 102, 202, 300}) {
        EXPECT_FALSE(IsReliablePacket(type)) << type;
    }
}

TEST(PacketSendTest, HeaderPacketIsEightBytesWithTheNextSequence)
{
    gx::test::KZTestTransport transport;
    // The first header must carry one more than NextSendSequence reports now, and the second one
    // more again, so each send advances the count by one.
    const uint32_t next = NextSendSequence() + 1;
    SendHeaderPacket(40);
    SendHeaderPacket(24);
    ASSERT_EQ(2u, transport.packets.size());
    const auto& stunOver = transport.packets[0];
    ASSERT_EQ(8u, stunOver.bytes.size());
    EXPECT_EQ(next, stunOver.sequence());
    EXPECT_EQ(40, stunOver.type());
    // The two bytes after the type stay zero in a bare header.
    EXPECT_EQ(0, stunOver.bytes[6]);
    EXPECT_EQ(0, stunOver.bytes[7]);
    // Type 40 is in the reliable list above and 24 is not, so the reliable flag follows
    // IsReliablePacket.
    EXPECT_TRUE(stunOver.reliable);
    EXPECT_EQ(next + 1, transport.packets[1].sequence());
    EXPECT_FALSE(transport.packets[1].reliable);
}

// The platform side reads the session's transport, and the session lives on the screen.
class PacketSendHostTest : public gx::test::GXHeadlessHostTest {};

TEST_F(PacketSendHostTest, NothingLeavesWithoutANetworkGameOrAHeader)
{
    gx::test::GXLogCapture log;
    // With no network game, the send is refused and only the log line shows it.
    SendHeaderPacket(40);
    EXPECT_TRUE(log.contains("Network status is not allowed"));

    gx::test::KZTestTransport transport;
    const uint8_t stub[4] = {1, 0, 0, 0};
    SendPacket(stub, sizeof(stub));
    // Four bytes are short of the eight-byte header, and a null pointer is refused too, so the
    // transport gets neither.
    SendPacket(nullptr, 8);
    EXPECT_TRUE(transport.packets.empty());
    EXPECT_TRUE(log.contains("A packet of 4 bytes has no header"));
}

}  // namespace
