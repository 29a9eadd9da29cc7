#include "game/online/server/RoomHost.h"

#include "engine/platform/GXCommon.h"

RoomHost::RoomHost(uint32_t seed) : m_link(this), m_server(this, seed) {}

bool RoomHost::Open(const std::string& address, uint16_t port, std::string* error)
{
    if (!NetLink::Initialise()) {
        *error = "the network library cannot start";
        return false;
    }
    return m_link.Listen(address, port, kMaxPeers, error);
}

void RoomHost::linkConnected(NetLink*, int peer)
{
    m_server.PeerConnected(peer);
}

void RoomHost::linkReceived(NetLink*, int peer, const uint8_t* bytes, int length, bool reliable)
{
    if (length > 0) {
        m_server.Received(peer, bytes, static_cast<size_t>(length), reliable);
    }
}

void RoomHost::linkDisconnected(NetLink*, int peer, bool)
{
    m_server.PeerDisconnected(peer);
}

void RoomHost::Send(int peer, const std::vector<uint8_t>& bytes, bool reliable)
{
    std::string error;
    if (!m_link.Send(peer, bytes.data(), static_cast<int>(bytes.size()), reliable, &error)) {
        gx::gxLog("Room host: a message to peer %d was not sent: %s", peer, error.c_str());
    }
}
