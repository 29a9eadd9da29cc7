#include "game/online/KZLeaderBoard.h"

#include "engine/platform/GXCommon.h"
#include "game/online/KZTransport.h"

namespace IOS_TO_CPP {

KZLeaderBoard* KZLeaderBoard::sharedInstance()
{
    static KZLeaderBoard* s_pSharedLeaderBoard = new KZLeaderBoard();
    return s_pSharedLeaderBoard;
}

void KZLeaderBoard::SetTransport(KZTransport* transport)
{
    m_pTransport = transport;
}

void KZLeaderBoard::SendData(const void* bytes, int length, bool reliable)
{
    if (!m_pTransport) {
        gx::gxLog("No transport: %d bytes not sent", length);
        return;
    }
    if (!m_pTransport->SendData(bytes, length, reliable)) {
        gx::gxLog("[[[ERROR]]] The transport refused %d bytes", length);
    }
}

}  // namespace IOS_TO_CPP
