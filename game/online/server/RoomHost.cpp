#include "game/online/server/RoomHost.h"

#include <chrono>

#include "engine/platform/GXCommon.h"

namespace {

uint64_t NowMs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

}  // namespace

RoomHost::RoomHost(uint32_t seed, const RoomServer::Limits& limits) : m_link(this), m_server(this, seed, limits) {}

bool RoomHost::Open(const std::string& address, uint16_t port, std::string* error)
{
    if (!NetLink::Initialise()) {
        *error = "the network library cannot start";
        return false;
    }
    return m_link.Listen(address, port, kMaxPeers, error);
}

void RoomHost::Service(uint32_t waitMs)
{
    m_server.Tick(NowMs());
    m_link.Service(waitMs);
}

void RoomHost::linkConnected(NetLink*, int peer)
{
    m_server.Tick(NowMs());
    // Connections are counted by address alone: one machine calls from
    // many ports.
    const std::string address = m_link.getPeerAddress(peer);
    if (!m_server.PeerConnected(peer, address.substr(0, address.rfind(':')))) {
        m_link.Disconnect(peer);
    }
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

void RoomHost::Drop(int peer)
{
    m_link.Disconnect(peer);
}
