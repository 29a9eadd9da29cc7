#include <cstring>

#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "game/online/DropLog.h"
#include "game/online/NetworkMatch.h"
#include "game/online/NetworkScreens.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"

namespace {

// Stage backgrounds and balls each come in five; the index names files.
constexpr int kStageChoices = 5;

// The peer started a network game or opened its selection: this side opens
// its own selection in network mode.
void EnterNetworkSelection(KZGameInfo* gameInfo)
{
    gameInfo->m_bNetJoined = true;
    gameInfo->m_fTotalScore = 0.0f;
    gameInfo->m_fTotalLost = 0.0f;
    if (gameInfo->m_nNetworkGame == 0) {
        gameInfo->m_nNetworkGame = 1;
    }
    gameInfo->m_nGameMode = 2;
    NetworkScreens::Get()->OpenNetworkSelection();
}

void ProcessMonsterInfo(const void* bytes, KZGameInfo* gameInfo)
{
    const auto packet = ReadRecord<PT_MonsterInfo>(bytes);
    if (!std::memchr(packet.text, '\0', sizeof(packet.text))) {
        DropLog::FromPeer().Line("Packet %d dropped: the character record has no end within its %d bytes",
                                 packet.header.type, PT_MonsterInfo::kTextSize);
        return;
    }
    if (!gameInfo->m_aMonsterInfo[1].SetMonsterInfo(packet.slot, gx::GXString::create(packet.text), true)) {
        DropLog::FromPeer().Line("Packet %d dropped: the character record does not read", packet.header.type);
        return;
    }
    NetworkScreens::Get()->ShowMessage(5);
    gameInfo->m_bInfoExchanged[1] = true;
}

void ProcessStageInfo(const void* bytes, KZGameInfo* gameInfo)
{
    const auto packet = ReadRecord<PT_StageInfo>(bytes);
    if (packet.background < 0 || packet.background >= kStageChoices) {
        DropLog::FromPeer().Line("Packet %d dropped: background %d is not 0 to 4", packet.header.type,
                                 packet.background);
        return;
    }
    if (packet.ball < 0 || packet.ball >= kStageChoices) {
        DropLog::FromPeer().Line("Packet %d dropped: ball %d is not 0 to 4", packet.header.type, packet.ball);
        return;
    }
    gameInfo->m_nBackground = packet.background;
    gameInfo->m_nBallIndex = packet.ball;
}

}  // namespace

void ReceivePacket(const void* bytes, int length)
{
    if (!bytes || length < static_cast<int>(sizeof(PT_Header))) {
        DropLog::FromPeer().Line("Packet dropped: %d bytes hold no header", length);
        return;
    }
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    const auto header = ReadRecord<PT_Header>(bytes);
    const int needed = PacketRecordSize(header.type);
    if (length < needed) {
        DropLog::FromPeer().Line("Packet %d dropped: %d bytes, its record is %d", header.type, length, needed);
        return;
    }
    // The match has ended its connection and goes home once its banner has
    // said why: more pauses or phrases would queue behind that message and a
    // new selection would call the way home off, holding the game on the
    // frozen match for as long as the peer went on.
    if (NetworkMatch* match = NetworkMatch::Running(); match && match->IsConnectionClosed()) {
        DropLog::FromPeer().Line("Packet %d dropped: the match has closed its connection", header.type);
        return;
    }
    switch (static_cast<PacketType>(header.type)) {
    case PacketType::MatchStarted:
        // A network game starts once, before its first selection: in a
        // running match a start would throw both games into a new selection.
        if (NetworkMatch::Running()) {
            DropLog::FromPeer().Line("Packet %d dropped: a match is running", header.type);
            break;
        }
        NetworkScreens::Get()->ShowMessage(2);
        g_uSendSequence = 0;
        gameInfo->m_nSubMode = -1;
        EnterNetworkSelection(gameInfo);
        break;
    case PacketType::Handshake:
        ProcessHandshake(bytes);
        break;
    case PacketType::VersionRefused:
        NetworkScreens::Get()->ShowMessage(9);
        LeaveMatch();
        NetworkScreens::Get()->ReturnToMainMenu();
        break;
    case PacketType::HandshakeAsked:
    case PacketType::HandshakeTied:
        SendHandshake();
        break;
    case PacketType::MonsterInfo:
        ProcessMonsterInfo(bytes, gameInfo);
        break;
    case PacketType::Ready:
        gameInfo->m_bReady[1] = true;
        break;
    case PacketType::SelectionOpened:
        g_uSendSequence = 0;
        NetworkScreens::Get()->ShowMessage(3);
        if (!gameInfo->m_bNetJoined) {
            EnterNetworkSelection(gameInfo);
        }
        SendHandshake();
        SendHeaderPacket(PacketType::HandshakeAsked);
        break;
    case PacketType::StageInfo:
        ProcessStageInfo(bytes, gameInfo);
        break;
    case PacketType::GameStatus:
        ProcessGameStatus(bytes);
        break;
    default:
        if (NetworkMatch* match = NetworkMatch::Running()) {
            match->ProcessNetworkData(bytes);
        }
        break;
    }
}
