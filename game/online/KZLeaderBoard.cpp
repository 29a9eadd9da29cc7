#include "game/online/KZLeaderBoard.h"

#include "engine/platform/GXCommon.h"
#include "game/online/KZTransport.h"
#include "game/online/platform/KZLeaderBoard.h"
#include "game/online/platform/TEST.h"

namespace {

// The games-service room: reliable packets go as reliable room messages, the
// others as unreliable ones.
class RoomTransport : public KZTransport {
public:
    bool SendData(const void* bytes, int length, bool reliable) override
    {
        TEST().sendPavixData(bytes, length, reliable);
        return true;
    }
};

// The platform side's direct match or peer session, which sends every packet
// reliably whatever its type.
class PlatformTransport : public KZTransport {
public:
    bool SendData(const void* bytes, int length, bool) override
    {
        ::KZLeaderBoard::sharedLeaderBoard()->sendData(bytes, length);
        return true;
    }
};

}  // namespace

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

KZTransport* KZLeaderBoard::CurrentTransport() const
{
    static RoomTransport s_room;
    static PlatformTransport s_platform;
    if (m_pTransport) {
        return m_pTransport;
    }
    return g_gamesServiceFlag ? static_cast<KZTransport*>(&s_room) : &s_platform;
}

void KZLeaderBoard::SendData(const void* bytes, int length, bool reliable)
{
    if (!CurrentTransport()->SendData(bytes, length, reliable)) {
        gx::gxLog("[[[ERROR]]] The transport refused %d bytes", length);
    }
}

}  // namespace IOS_TO_CPP
