#include "game/online/server/RoomHost.h"

#include <algorithm>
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
    if (!m_link.Listen(address, port, kMaxPeers, error)) {
        return false;
    }
    // As many again as an address may hold may be on their way in, so that
    // one more than its share still completes and is refused with a word.
    m_link.LimitPeersPerAddress(2 * m_server.getLimits().connectionsPerAddress);
    return true;
}

void RoomHost::Service(uint32_t waitMs)
{
    m_server.Tick(NowMs());
    DropSlowReaders();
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
    DropSlowReaders();
}

void RoomHost::linkReceived(NetLink*, int peer, const uint8_t* bytes, int length, bool reliable)
{
    if (length > 0) {
        m_server.Received(peer, bytes, static_cast<size_t>(length), reliable);
    }
    DropSlowReaders();
}

void RoomHost::linkDisconnected(NetLink*, int peer, bool)
{
    m_server.PeerDisconnected(peer);
    DropSlowReaders();
}

void RoomHost::Send(int peer, const std::vector<uint8_t>& bytes, bool reliable)
{
    if (std::find(m_slowReaders.begin(), m_slowReaders.end(), peer) != m_slowReaders.end()) {
        return;
    }
    const size_t waiting = m_link.getWaitingBytes(peer);
    if (waiting + bytes.size() > kMaxWaitingBytes) {
        gx::gxLog("Room host: %s at %s reads too slowly (%zu KB wait for it); dropped",
                  m_server.getParticipantID(peer).c_str(), m_link.getPeerAddress(peer).c_str(), waiting / 1024);
        m_slowReaders.push_back(peer);
        return;
    }
    std::string error;
    if (!m_link.Send(peer, bytes.data(), static_cast<int>(bytes.size()), reliable, &error)) {
        gx::gxLog("Room host: a message to peer %d was not sent: %s", peer, error.c_str());
    }
}

void RoomHost::Drop(int peer)
{
    m_link.Disconnect(peer);
}

void RoomHost::DropSlowReaders()
{
    // Telling the room that one left sends to the others, who may turn out
    // slow in their turn.
    while (!m_slowReaders.empty()) {
        const int peer = m_slowReaders.front();
        m_server.PeerDisconnected(peer);
        m_link.Disconnect(peer);
        m_slowReaders.erase(m_slowReaders.begin());
    }
}
