#include "game/online/PacketRouter.h"

#include <cstring>

#include "engine/platform/GXCommon.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/PacketRecords.h"

namespace {

uint32_t s_uSendSequence = 1;

// Bit n stands for type n, for the types 1 to 51.
constexpr uint64_t kReliableTypeMask = 0x000FF93B80BE00FEull;

}  // namespace

uint32_t NextSendSequence()
{
    return s_uSendSequence++;
}

bool IsReliablePacket(short type)
{
    if (type == 123 || type == 223) {
        return true;
    }
    if (type < 1 || type > 51) {
        return false;
    }
    return (kReliableTypeMask >> type) & 1u;
}

void SendPacket(const void* bytes, int length)
{
    if (!bytes || length < static_cast<int>(sizeof(PT_Header))) {
        gx::gxLog("[[[ERROR]]] A packet of %d bytes has no header", length);
        return;
    }
    PT_Header header;
    std::memcpy(&header, bytes, sizeof(header));
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->SendData(bytes, length, IsReliablePacket(header.type));
}

void SendHeaderPacket(short type)
{
    PT_Header header;
    std::memset(&header, 0, sizeof(header));
    header.type = type;
    header.sequence = NextSendSequence();
    SendPacket(&header, sizeof(header));
}
