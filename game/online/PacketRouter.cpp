/*
 * Numbers outgoing packets from one shared counter. Each built packet passes through a
 * PacketWriter to the leaderboard bridge, reliably or not by the type read back from its own
 * header.
 */
#include "game/online/PacketRouter.h"

#include <cstring>

#include "engine/platform/GXCommon.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/KZTransport.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketTypes.h"
#include "game/online/PacketWriter.h"

uint32_t g_uSendSequence = 1;

uint32_t NextSendSequence()
{
    // Post-increment: from the start value the first call returns 1 and leaves 2; after a reset to
    // 0 it returns 0.
    return g_uSendSequence++;
}

void SendPacket(const void* bytes, int length)
{
    // A null or headerless buffer is logged and dropped before its type is read.
    if (!bytes || length < static_cast<int>(sizeof(PT_Header))) {
        gx::gxLog("[[[ERROR]]] A packet of %d bytes has no header", length);
        return;
    }
    const auto header = ReadRecord<PT_Header>(bytes);
    PacketWriter wire;
    wire.WritePacket(bytes, length);
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->SendData(wire.Bytes().data(), static_cast<int>(wire.Bytes().size()),
                                                          IsReliablePacket(header.type));
}

bool TransportMayLosePackets()
{
    return IOS_TO_CPP::KZLeaderBoard::sharedInstance()->CurrentTransport()->MayLosePackets();
}

void SendHeaderPacket(short number)
{
    PT_Header header;
    // Zeroing leaves every header field other than type and sequence at 0.
    std::memset(&header, 0, sizeof(header));
    header.type = number;
    header.sequence = NextSendSequence();
    SendPacket(&header, sizeof(header));
}

void SendHeaderPacket(PacketType type)
{
    SendHeaderPacket(PacketNumber(type));
}
