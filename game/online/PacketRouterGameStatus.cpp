#include <cstring>

#include "engine/platform/GXCommon.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TopMessage.h"
#include "game/shell/KZGameInfo.h"

namespace {

// The quick-chat phrases: after the match, in the match, on the selection.
constexpr int kFirstPhrase = 14;
constexpr int kLastPhrase = 34;

}  // namespace

void SendGameStatus(short type, short status, short value)
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    PT_GameStatus packet;
    std::memset(&packet, 0, sizeof(packet));
    packet.header.type = type;
    packet.header.sequence = NextSendSequence();
    packet.status = status;
    packet.value = value;
    if (gameInfo->m_nNetworkGame != 0) {
        SendPacket(&packet, sizeof(packet));
    }
    KZPlayLayer* match = gameInfo->m_pPlayLayer;
    switch (status) {
    case 1:
        if (match) {
            match->ConnectionPaused(true);
        }
        break;
    case 3:
        if (match) {
            match->ConnectionResumed(true);
        }
        break;
    case 6:
        if (match) {
            match->ConnectionClosed(true);
        }
        LeaveMatch();
        ReplaceSceneWithFade(KZMainLayer::scene());
        break;
    case 14:
        if (match) {
            match->ConnectionClosed(true);
        }
        if (gameInfo->m_nNetworkGame != 0) {
            LeaveMatch();
        }
        break;
    case 15:
        g_topMessage->ShowMessage(13);
        break;
    default:
        break;
    }
}

void ProcessGameStatus(const void* bytes)
{
    const auto packet = ReadRecord<PT_GameStatus>(bytes);
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    KZPlayLayer* match = gameInfo->m_pPlayLayer;
    switch (packet.status) {
    case 1:
        g_topMessage->ShowMessage(10);
        if (match) {
            match->ConnectionPaused(false);
        }
        break;
    case 3:
        if (match) {
            match->ConnectionResumed(false);
        }
        break;
    case 6:
        g_topMessage->ShowMessage(8);
        if (match) {
            match->ConnectionClosed(false);
            LeaveMatch();
        }
        break;
    case 12:
        g_topMessage->ShowMessage(4);
        break;
    case 13:
        g_topMessage->ShowMessage(12);
        break;
    case 14:
        g_topMessage->ShowMessage(6);
        if (match) {
            match->ConnectionClosed(false);
        }
        LeaveMatch();
        break;
    case 15:
        g_topMessage->ShowMessage(13);
        if (match) {
            match->ballLandedRight = false;
            PT_Header restart;
            std::memset(&restart, 0, sizeof(restart));
            restart.type = PacketNumber(PacketType::NextRally);
            restart.sequence = NextSendSequence();
            match->ProcessNetworkData(&restart);
        }
        break;
    case 16:
        // A phrase is a message number; the others (6 and 8 among them)
        // would act on the game, not say something.
        if (packet.value < kFirstPhrase || packet.value > kLastPhrase) {
            gx::gxLog("Packet %d dropped: status 16 carries %d, not a phrase 14 to 34", packet.header.type,
                      packet.value);
            return;
        }
        g_topMessage->ShowMessage(packet.value);
        break;
    default:
        break;
    }
}
