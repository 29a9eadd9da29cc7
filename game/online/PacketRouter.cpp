#include "game/online/PacketRouter.h"

#include <cstring>

#include "engine/platform/GXCommon.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/PT_SkillActionInfo.h"
#include "game/online/PacketRecords.h"

gx::GXScene* (*g_networkSelectionScene)() = nullptr;

uint32_t g_uSendSequence = 1;

namespace {

// Bit n stands for type n, for the types 1 to 51.
constexpr uint64_t kReliableTypeMask = 0x000FF93B80BE00FEull;

}  // namespace

uint32_t NextSendSequence()
{
    return g_uSendSequence++;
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

int PacketRecordSize(short type)
{
    switch (type) {
    case 2:
        return sizeof(PT_Handshake);
    case 5:
        return sizeof(PT_MonsterInfo);
    case 8:
    case 9:
    case 13:
    case 18:
    case 19:
        return sizeof(PT_BallInfo);
    case 10:
    case 11:
    case 12:
    case 29:
        return sizeof(PT_MoveInfo);
    case 20:
    case 23:
        return sizeof(PT_BallAndMoveInfo);
    case 22:
        return sizeof(PT_SpecialInfo);
    case 24:
        return sizeof(PT_Boost);
    case 26:
    case 27:
    case 28:
        return sizeof(PT_SkillActionInfo);
    case 30:
        return sizeof(PT_BallMove);
    case 31:
        return sizeof(PT_BallPosAndTwoPos);
    case 32:
    case 44:
    case 45:
        return sizeof(PT_ScoreInfo);
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
        return sizeof(PT_HealthSet);
    case 50:
        return sizeof(PT_StageInfo);
    case 51:
        return sizeof(PT_GameStatus);
    default:
        return sizeof(PT_Header);
    }
}

void SendPacket(const void* bytes, int length)
{
    if (!bytes || length < static_cast<int>(sizeof(PT_Header))) {
        gx::gxLog("[[[ERROR]]] A packet of %d bytes has no header", length);
        return;
    }
    const auto header = ReadRecord<PT_Header>(bytes);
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
