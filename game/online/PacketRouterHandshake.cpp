#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "engine/platform/GXCommon.h"
#include "game/online/DropLog.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/NetworkMatch.h"
#include "game/online/NetworkScreens.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"

namespace {

// A version no game could send; reading it as a number would be meaningless.
constexpr float kVersionLimit = 1000.0f;
// Three draws below 100000 each.
constexpr int kHandshakeDraws = 3;
constexpr int kHandshakeDrawLimit = 100000;
constexpr int kHighestHandshakeNumber = kHandshakeDraws * (kHandshakeDrawLimit - 1);

// The own number of this network game, drawn when a handshake first needs it.
int ownHandshakeNumber(KZGameInfo* gameInfo)
{
    if (gameInfo->m_nHandshakeNumber == KZGameInfo::kNoHandshakeNumber) {
        gameInfo->m_nHandshakeNumber = DrawHandshakeNumber();
    }
    return gameInfo->m_nHandshakeNumber;
}

}  // namespace

int DrawHandshakeNumber()
{
    std::random_device entropy;
    int sum = 0;
    for (int i = 0; i < kHandshakeDraws; ++i) {
        sum += static_cast<int>(entropy() % static_cast<unsigned>(kHandshakeDrawLimit));
    }
    return sum;
}

void SendHandshake()
{
    PT_Handshake packet;
    std::memset(&packet, 0, sizeof(packet));
    packet.header.type = PacketNumber(PacketType::Handshake);
    packet.header.sequence = NextSendSequence();
    packet.randomNumber = ownHandshakeNumber(KZGameInfo::sharedInstance());
    packet.version = kPacketProtocolVersion;
    SendPacket(&packet, sizeof(packet));
}

void ProcessHandshake(const void* bytes)
{
    const auto packet = ReadRecord<PT_Handshake>(bytes);
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    // Only 1.5 up to 1.6 is this protocol; a value that is not a number, or
    // far beyond any version, is another protocol too, and is never turned
    // into an integer.
    const bool readable = std::isfinite(packet.version) && std::fabs(packet.version) <= kVersionLimit;
    if (!readable || static_cast<int>(packet.version * 10.0f) != 15) {
        gx::gxLog("Handshake: the peer speaks protocol %f, not %.1f", static_cast<double>(packet.version),
                  static_cast<double>(kPacketProtocolVersion));
        gameInfo->m_nVersionError = 1;
        gameInfo->m_fPeerVersion = packet.version;
        SendHeaderPacket(PacketType::VersionRefused);
        NetworkScreens::Get()->ShowMessage(9);
        LeaveMatch();
        NetworkScreens::Get()->ReturnToMainMenu();
        return;
    }
    // The higher number takes the left-hand side: a number no game draws
    // would choose the side at will rather than by lot.
    if (packet.randomNumber < 0 || packet.randomNumber > kHighestHandshakeNumber) {
        DropLog::FromPeer().Line("Handshake dropped: %d is not a number a game draws (0 to %d)", packet.randomNumber,
                                 kHighestHandshakeNumber);
        return;
    }
    // A late, resent or held-back handshake must not turn a running match
    // around (nor make the left-hand side choose a new stage under it): it
    // is answered, and elects nothing until the match is over.
    const NetworkMatch* match = NetworkMatch::Running();
    if (match && !match->IsFinished()) {
        gx::gxLogDetail("Handshake: the match runs on the sides elected before it; %d changes nothing",
                        packet.randomNumber);
        SendHeaderPacket(PacketType::HandshakeAccepted);
        return;
    }
    bool accepted = true;
    const int own = ownHandshakeNumber(gameInfo);
    if (packet.randomNumber > own) {
        gameInfo->m_nPosition = 2;
    } else if (packet.randomNumber < own) {
        gameInfo->m_nPosition = 1;
        gameInfo->DecideNextStageBackgroundIndex();
        gameInfo->DecideNextStageBallIndex();
        SendStageInfo();
    } else {
        gameInfo->m_nHandshakeNumber = DrawHandshakeNumber();
        accepted = false;
    }
    gameInfo->m_bSidesElected = accepted;
    SendHeaderPacket(accepted ? PacketType::HandshakeAccepted : PacketType::HandshakeTied);
}

void SendStageInfo()
{
    const KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    PT_StageInfo packet;
    std::memset(&packet, 0, sizeof(packet));
    packet.header.type = PacketNumber(PacketType::StageInfo);
    packet.header.sequence = NextSendSequence();
    packet.background = gameInfo->m_nBackground;
    packet.ball = gameInfo->m_nBallIndex;
    SendPacket(&packet, sizeof(packet));
}

void SendMonsterInfo()
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    PT_MonsterInfo packet;
    std::memset(&packet, 0, sizeof(packet));
    packet.header.type = PacketNumber(PacketType::MonsterInfo);
    packet.header.sequence = NextSendSequence();
    const std::string text = gameInfo->m_aMonsterInfo[0].GetMonsterInfo()->getCString();
    if (text.size() >= sizeof(packet.text)) {
        gx::gxLog("[[[ERROR]]] A character record of %zu bytes does not fit a packet", text.size());
        return;
    }
    std::memcpy(packet.text, text.c_str(), text.size());
    SendPacket(&packet, sizeof(packet));
    gameInfo->m_bInfoExchanged[0] = true;
}

void LeaveMatch()
{
    IOS_TO_CPP::KZLeaderBoard::sharedInstance()->CloseConnection();
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    gameInfo->m_nNetworkGame = 0;
    gameInfo->m_bSidesElected = false;
    // A rematch wait on the finish layer ends on this.
    gameInfo->m_bNetworkGameLeft = true;
}

void ShowMultiplayerStartMessage()
{
    NetworkScreens::Get()->ShowMessage(5);
}
