/*
 * Carries connection and screen events both ways in game status packets. SendGameStatus sends the
 * event when a network game runs and then applies it to this side, passing true to the running
 * match. ProcessGameStatus applies the peer's event with false and shows a banner message.
 * ProcessPeerLeft feeds a made-up status 6 packet through that same receive path.
 */
#include <cstring>

#include "engine/platform/GXCommon.h"
#include "game/online/DropLog.h"
#include "game/online/NetworkMatch.h"
#include "game/online/NetworkScreens.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"

namespace {

// The quick-chat phrases: after the match, in the match, on the selection.
constexpr int kFirstPhrase = 14;
// Both ends are inclusive: 14 to 34 gives 21 phrase numbers.
constexpr int kLastPhrase = 34;

}  // namespace

void SendGameStatus(short status, short value)
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    PT_GameStatus packet;
    std::memset(&packet, 0, sizeof(packet));
    packet.header.type = PacketNumber(PacketType::GameStatus);
    packet.header.sequence = NextSendSequence();
    packet.status = status;
    packet.value = value;
    // The packet is built and numbered even outside a network game, so the sequence counter moves
    // on either way; only the send depends on the network game.
    if (gameInfo->m_nNetworkGame != 0) {
        SendPacket(&packet, sizeof(packet));
    }
    NetworkMatch* match = NetworkMatch::Running();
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
    // Status 6 leaves and returns to the main menu even when no match is running.
    case 6:
        if (match) {
            match->ConnectionClosed(true);
        }
        LeaveMatch();
        NetworkScreens::Get()->ReturnToMainMenu();
        break;
    case 14:
        if (match) {
            match->ConnectionClosed(true);
        }
        // Unlike status 6, status 14 leaves only while a network game is still on, and it does not
        // return to the main menu.
        if (gameInfo->m_nNetworkGame != 0) {
            LeaveMatch();
        }
        break;
    case 15:
        NetworkScreens::Get()->ShowMessage(13);
        break;
    default:
        break;
    }
}

void ProcessPeerLeft()
{
    PT_GameStatus gone;
    std::memset(&gone, 0, sizeof(gone));
    gone.header.type = PacketNumber(PacketType::GameStatus);
    // Takes a sequence number although this packet is never sent.
    gone.header.sequence = NextSendSequence();
    gone.status = kStatusLeft;
    ProcessGameStatus(&gone);
}

void ProcessGameStatus(const void* bytes)
{
    const auto packet = ReadRecord<PT_GameStatus>(bytes);
    NetworkScreens* screens = NetworkScreens::Get();
    NetworkMatch* match = NetworkMatch::Running();
    switch (packet.status) {
    case 1:
        screens->ShowMessage(10);
        if (match) {
            match->ConnectionPaused(false);
        }
        break;
    case 3:
        if (match) {
            match->ConnectionResumed(false);
        }
        break;
    // Here the leave happens only with a running match, while the peer's status 14 leaves either
    // way.
    case 6:
        screens->ShowMessage(8);
        if (match) {
            match->ConnectionClosed(false);
            LeaveMatch();
        }
        break;
    case 12:
        screens->ShowMessage(4);
        break;
    case 13:
        screens->ShowMessage(12);
        break;
    case 14:
        screens->ShowMessage(6);
        if (match) {
            match->ConnectionClosed(false);
        }
        LeaveMatch();
        break;
    case 15:
        screens->ShowMessage(13);
        if (match) {
            match->RestartRally();
        }
        break;
    case 16:
        // A phrase is a message number; the others (6 and 8 among them)
        // would act on the game, not say something.
        if (packet.value < kFirstPhrase || packet.value > kLastPhrase) {
            // For example, value 20 shows message 20, while 6 or 35 is logged and dropped without
            // any message.
            DropLog::FromPeer().Line("Packet %d dropped: status 16 carries %d, not a phrase 14 to 34",
                                     packet.header.type, packet.value);
            return;
        }
        screens->ShowMessage(packet.value);
        break;
    default:
        break;
    }
}
