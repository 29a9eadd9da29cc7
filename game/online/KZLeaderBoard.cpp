#include "game/online/KZLeaderBoard.h"

#include "engine/platform/GXCommon.h"
#include "game/online/KZTransport.h"
#include "game/online/platform/KZLeaderBoard.h"
#include "game/online/platform/TEST.h"

namespace {

// The games-service room: reliable packets go as reliable room messages, the
// others as unreliable ones, which the room may lose. The room is left by its
// own manager.
class GamesServiceRoom : public KZTransport {
public:
    bool SendData(const void* bytes, int length, bool reliable) override
    {
        TEST().sendPavixData(bytes, length, reliable);
        return true;
    }
    bool MayLosePackets() const override { return true; }
    bool ClosedByItsOwner() const override { return true; }
    const char* Name() const override { return "games-service room"; }
};

// One of the platform side's two ways, the direct match (1) or the peer
// session on the local network (2), each of which sends every packet
// reliably whatever its type.
class PlatformWay : public KZTransport {
public:
    explicit PlatformWay(int way) : m_way(way) {}
    bool SendData(const void* bytes, int length, bool) override
    {
        ::KZLeaderBoard::sharedLeaderBoard()->sendData(bytes, length, m_way);
        return true;
    }
    bool IsDelivering() const override { return ::KZLeaderBoard::sharedLeaderBoard()->isDelivering(m_way); }
    const char* Name() const override { return m_way == 2 ? "peer session" : "direct match"; }

private:
    int m_way;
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

KZTransport* KZLeaderBoard::RoomTransport()
{
    static GamesServiceRoom s_room;
    return &s_room;
}

KZTransport* KZLeaderBoard::DirectMatchTransport()
{
    static PlatformWay s_direct(1);
    return &s_direct;
}

KZTransport* KZLeaderBoard::PeerSessionTransport()
{
    static PlatformWay s_session(2);
    return &s_session;
}

void KZLeaderBoard::PickTransport(KZTransport* transport)
{
    m_pPicked = transport;
}

KZTransport* KZLeaderBoard::CurrentTransport() const
{
    if (m_pTransport) {
        return m_pTransport;
    }
    if (m_pPicked) {
        return m_pPicked;
    }
    return ::KZLeaderBoard::sharedLeaderBoard()->networkType == 2 ? PeerSessionTransport() : DirectMatchTransport();
}

void KZLeaderBoard::SendData(const void* bytes, int length, bool reliable)
{
    if (!CurrentTransport()->SendData(bytes, length, reliable)) {
        gx::gxLog("[[[ERROR]]] The transport refused %d bytes", length);
    }
}

}  // namespace IOS_TO_CPP
