#include "game/online/KZLeaderBoard.h"

#include "engine/platform/GXCommon.h"
#include "game/online/KZTransport.h"
#include "game/online/platform/KZLeaderBoard.h"
#include "game/online/platform/TEST.h"

namespace IOS_TO_CPP {

KZLeaderBoard* KZLeaderBoard::sharedInstance()
{
    static KZLeaderBoard* s_pSharedLeaderBoard = new KZLeaderBoard();
    return s_pSharedLeaderBoard;
}

KZLeaderBoard::KZLeaderBoard()
{
    // The platform side signs the player in as it is made.
    ::KZLeaderBoard::sharedLeaderBoard();
}

void KZLeaderBoard::SetTransport(KZTransport* transport)
{
    m_pTransport = transport;
}

void KZLeaderBoard::SendData(const void* bytes, int length, bool reliable)
{
    if (m_pTransport) {
        if (!m_pTransport->SendData(bytes, length, reliable)) {
            gx::gxLog("[[[ERROR]]] The transport refused %d bytes", length);
        }
        return;
    }
    if (g_gamesServiceFlag) {
        TEST().sendPavixData(bytes, length, reliable);
        return;
    }
    ::KZLeaderBoard::sharedLeaderBoard()->sendData(bytes, length);
}

}  // namespace IOS_TO_CPP
