#include "game/online/NetLink.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/platform/GXCommon.h"
#include "game/online/DropLog.h"

namespace {

constexpr enet_uint8 kReliableChannel = 0;
constexpr enet_uint8 kUnreliableChannel = 1;
constexpr size_t kChannelCount = 2;
// ENet's own default: how many round trips a packet may wait before the
// peer is given up, between the minimum and the maximum time.
constexpr enet_uint32 kTimeoutLimit = 32;
// A bad home link (a phone's hotspot: a fifth of the datagrams lost, a
// quarter of a second each way and as much again of jitter) must not look
// like a dead one. ENet only pings a peer while nothing it sent waits for
// its acknowledgement, so one packet lost a few times over left the peer
// unheard for seconds: every connected peer is pinged this often instead,
// whatever waits.
constexpr enet_uint32 kPingMs = 250;
// ENet doubles a lost packet's wait at each try, so the fourth try of a
// packet came sixteen seconds late and the peer was given up meanwhile; a
// resend waits at most this long, or twice the round trip when that is
// longer.
constexpr enet_uint32 kResendCeilingMs = 1000;
// Sent with a goodbye, so the other side can tell it from a peer gone silent
// (ENet reports both as a disconnection, a silent one with 0).
constexpr enet_uint32 kGoodbye = 1;

// Incoming data one peer may have waiting in the host, whole packets and
// fragments of unfinished ones: a few dozen of the largest packets.
constexpr size_t kMaxWaitingData = 32 * static_cast<size_t>(NetLink::kMaxPacketLength);

uint32_t g_nTestTimeoutMs = 0;
// How far a test has moved the links' clock on past the steady clock.
enet_uint32 g_nTestClockAheadMs = 0;

// ENet reads its time (resends, pings, time-outs) from the wall clock: put
// forward it gave every peer up at once, put back it gave up none. Its time
// is set from the steady clock before ENet or the link reads it.
enet_uint32 LinkTime()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto now = static_cast<enet_uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) +
                     g_nTestClockAheadMs;
    enet_time_set(now);
    return now;
}

std::string AddressText(const ENetAddress& address)
{
    char host[64] = {};
    if (enet_address_get_host_ip(&address, host, sizeof(host)) != 0) {
        return "";
    }
    return std::string(host) + ":" + std::to_string(address.port);
}

// ENet refuses a fragment of a message longer than the host takes without a
// word, so a datagram is read here first, as ENet is about to read it, to say
// so. A peer's first refusal is logged and its later ones are not, so that a
// stranger cannot fill the log.
int TellOfRefusal(ENetHost* host, ENetEvent*)
{
    const enet_uint8* data = host->receivedData;
    const enet_uint8* end = data + host->receivedDataLength;
    if (host->receivedDataLength < sizeof(enet_uint16)) {
        return 0;
    }
    const auto* header = reinterpret_cast<const ENetProtocolHeader*>(data);
    const enet_uint16 flags = ENET_NET_TO_HOST_16(header->peerID);
    // The word names the peer's slot beside its flags and session.
    const size_t slot = flags & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    // A compressed datagram is one this host cannot read anyway.
    if (slot >= host->peerCount || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) {
        return 0;
    }
    ENetPeer& peer = host->peers[slot];
    if (peer.state != ENET_PEER_STATE_CONNECTED || peer.data != nullptr ||
        peer.address.host != host->receivedAddress.host || peer.address.port != host->receivedAddress.port) {
        return 0;
    }
    data += (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
    while (data + sizeof(ENetProtocolCommandHeader) <= end) {
        const auto* command = reinterpret_cast<const ENetProtocol*>(data);
        const enet_uint8 number = command->header.command & ENET_PROTOCOL_COMMAND_MASK;
        const size_t size = number < ENET_PROTOCOL_COMMAND_COUNT ? enet_protocol_command_size(number) : 0;
        if (size == 0 || data + size > end) {
            return 0;
        }
        size_t carried = 0;
        switch (number) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            carried = ENET_NET_TO_HOST_16(command->sendReliable.dataLength);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            carried = ENET_NET_TO_HOST_16(command->sendUnreliable.dataLength);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            carried = ENET_NET_TO_HOST_16(command->sendUnsequenced.dataLength);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: {
            const enet_uint32 total = ENET_NET_TO_HOST_32(command->sendFragment.totalLength);
            if (total > host->maximumPacketSize) {
                peer.data = &peer;
                gx::gxLog(
                    "NetLink: refused a message of %u bytes from peer %zu (%s), longer than the %zu taken; "
                    "its later ones go without a line",
                    total, slot, AddressText(peer.address).c_str(), host->maximumPacketSize);
                return 0;
            }
            carried = ENET_NET_TO_HOST_16(command->sendFragment.dataLength);
            break;
        }
        default:
            break;
        }
        data += size + carried;
    }
    return 0;
}

// ENet gathers a packet's fragments before the host sees it, up to 32 MB by
// default: a message larger than any the game sends is refused at its first
// fragment instead, and what a peer may pile up is bounded.
void LimitSizes(ENetHost* host)
{
    host->maximumPacketSize = static_cast<size_t>(NetLink::kMaxPacketLength);
    host->maximumWaitingData = kMaxWaitingData;
    host->intercept = TellOfRefusal;
}

void SetError(std::string* error, const std::string& text)
{
    if (error) {
        *error = text;
    }
}

}  // namespace

bool NetLink::Initialise()
{
    static const bool s_bReady = [] {
        if (enet_initialize() != 0) {
            gx::gxLog("NetLink: the network library could not start");
            return false;
        }
        std::atexit(enet_deinitialize);
        return true;
    }();
    return s_bReady;
}

NetLink::NetLink(Listener* listener) : m_pListener(listener) {}

NetLink::~NetLink()
{
    Shutdown();
}

void NetLink::Shutdown()
{
    if (!m_pHost) {
        return;
    }
    DisconnectAll();
    enet_host_destroy(m_pHost);
    m_pHost = nullptr;
    m_lastHeard.clear();
    m_lastPing.clear();
    m_lastService = 0;
}

bool NetLink::Listen(const std::string& address, uint16_t port, int maxPeers, std::string* error)
{
    if (!Initialise()) {
        SetError(error, "the network library could not start");
        return false;
    }
    Shutdown();
    ENetAddress bound{};
    bound.host = ENET_HOST_ANY;
    bound.port = port;
    if (!address.empty() && address != "0.0.0.0" && enet_address_set_host_ip(&bound, address.c_str()) != 0) {
        SetError(error, "not an address: " + address);
        return false;
    }
    m_pHost = enet_host_create(&bound, static_cast<size_t>(maxPeers < 1 ? 1 : maxPeers), kChannelCount, 0, 0);
    if (!m_pHost) {
        SetError(error, "cannot listen on port " + std::to_string(port) + " (taken?)");
        return false;
    }
    LimitSizes(m_pHost);
    m_lastHeard.assign(m_pHost->peerCount, Heard{});
    m_lastPing.assign(m_pHost->peerCount, 0);
    return true;
}

void NetLink::LimitPeersPerAddress(int count)
{
    if (m_pHost) {
        m_pHost->duplicatePeers = static_cast<size_t>(std::max(count, 1));
    }
}

int NetLink::Connect(const std::string& host, uint16_t port, std::string* error)
{
    if (!Initialise()) {
        SetError(error, "the network library could not start");
        return -1;
    }
    ENetAddress remote{};
    if (enet_address_set_host_ip(&remote, host.c_str()) != 0 && enet_address_set_host(&remote, host.c_str()) != 0) {
        SetError(error, "unknown host: " + host);
        return -1;
    }
    remote.port = port;
    const bool ownHost = !m_pHost;
    if (ownHost) {
        m_pHost = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        if (!m_pHost) {
            SetError(error, "cannot open a network socket");
            return -1;
        }
        LimitSizes(m_pHost);
        m_lastHeard.assign(m_pHost->peerCount, Heard{});
        m_lastPing.assign(m_pHost->peerCount, 0);
    }
    ENetPeer* peer = enet_host_connect(m_pHost, &remote, kChannelCount, 0);
    if (!peer) {
        SetError(error, "cannot connect to " + host + ":" + std::to_string(port));
        if (ownHost) {
            Shutdown();
        }
        return -1;
    }
    const int slot = static_cast<int>(peer - m_pHost->peers);
    // A new call: nothing of the slot's last connection is excused for it.
    m_lastHeard[static_cast<size_t>(slot)] = Heard{};
    ApplyTimeout(peer, kCallTimeoutMs, kCallTimeoutMs);
    return slot;
}

void NetLink::ApplyTimeout(void* peer, uint32_t minimum, uint32_t maximum)
{
    if (g_nTestTimeoutMs != 0) {
        minimum = g_nTestTimeoutMs;
        maximum = g_nTestTimeoutMs;
    }
    enet_peer_timeout(static_cast<ENetPeer*>(peer), kTimeoutLimit, minimum, maximum);
}

void NetLink::KeepAlive()
{
    const enet_uint32 now = LinkTime();
    for (size_t i = 0; m_pHost && i < m_pHost->peerCount; ++i) {
        ENetPeer& peer = m_pHost->peers[i];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.state == ENET_PEER_STATE_ZOMBIE) {
            continue;
        }
        if (peer.state == ENET_PEER_STATE_CONNECTED && now - m_lastPing[i] >= kPingMs) {
            m_lastPing[i] = now;
            enet_peer_ping(&peer);
        }
        // Every resend waits at most the ceiling, the call to a game not yet
        // listening too: it is tried every second until the time-out rather
        // than ever more rarely.
        const enet_uint32 ceiling = std::max(kResendCeilingMs, 2 * peer.roundTripTime);
        for (ENetListIterator node = enet_list_begin(&peer.sentReliableCommands);
             node != enet_list_end(&peer.sentReliableCommands); node = enet_list_next(node)) {
            auto* command = reinterpret_cast<ENetOutgoingCommand*>(node);
            if (command->roundTripTimeout > ceiling) {
                command->roundTripTimeout = ceiling;
                peer.nextTimeout = std::min(peer.nextTimeout, command->sentTime + ceiling);
            }
        }
    }
}

void NetLink::SetPeerTimeoutForTesting(uint32_t milliseconds)
{
    g_nTestTimeoutMs = milliseconds;
}

void NetLink::AdvanceClockForTesting(uint32_t milliseconds)
{
    g_nTestClockAheadMs += milliseconds;
    LinkTime();
}

void NetLink::Service(uint32_t waitMs)
{
    // A listener may close this link from inside an event: the loop checks
    // the host again before each step.
    ENetEvent event;
    for (int handled = 0; handled < kEventsPerService && m_pHost; ++handled) {
        ExcuseTimeNotListened();
        if (enet_host_service(m_pHost, &event, waitMs) <= 0) {
            break;
        }
        m_lastService = LinkTime();
        waitMs = 0;
        const int peer = static_cast<int>(event.peer - m_pHost->peers);
        m_lastHeard[static_cast<size_t>(peer)] = {event.type != ENET_EVENT_TYPE_DISCONNECT, LinkTime()};
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // No refusal told yet on this connection.
            event.peer->data = nullptr;
            ApplyTimeout(event.peer, kTimeoutMinimumMs, kTimeoutMaximumMs);
            // ENet dates a silent peer from its oldest unanswered packet and
            // forgets that date only at an acknowledgement, which the call
            // never gets (the answer to it is no acknowledgement): a call
            // answered late was given up at the first packet of the new
            // connection that waited a little, as if the call had been silence.
            event.peer->earliestTimeout = 0;
            // ENet takes a late acknowledgement for a full link and holds
            // back unreliable packets, so under jitter the fighters' moves
            // thinned out to nothing; the game sends little and never needs
            // throttling. Told once connected: the peer takes it too.
            enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                         ENET_PEER_PACKET_THROTTLE_SCALE, 0);
            m_pListener->linkConnected(this, peer);
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            ENetPacket* packet = event.packet;
            const bool reliable = (packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
            if (packet->dataLength > static_cast<size_t>(kMaxPacketLength)) {
                DropLog::FromPeer().Line("NetLink: dropped a packet of %zu bytes from peer %d", packet->dataLength,
                                         peer);
            } else {
                m_pListener->linkReceived(this, peer, packet->data, static_cast<int>(packet->dataLength), reliable);
            }
            enet_packet_destroy(packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            m_pListener->linkDisconnected(this, peer, event.data != kGoodbye);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    ExcuseTimeNotListened();
    GiveUpSilentPeers();
    KeepAlive();
    m_lastService = LinkTime();
}

void NetLink::ExcuseTimeNotListened()
{
    // Held between two calls (a frame that loads a match) or inside one (a
    // listener that opens a screen from a packet's handler), alike.
    const enet_uint32 now = LinkTime();
    if (m_pHost && m_lastService != 0 && now - m_lastService >= kHeldFrameMs) {
        ExcuseHeldFrame(now - m_lastService);
    }
    m_lastService = now;
}

void NetLink::ExcuseHeldFrame(uint32_t heldMs)
{
    // ENet gives a peer up when what it sent has waited too long for an
    // acknowledgement, and looks at that before it reads what came meanwhile:
    // the acknowledgements waiting in the socket would not have saved it.
    for (size_t i = 0; i < m_pHost->peerCount; ++i) {
        ENetPeer& peer = m_pHost->peers[i];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.state == ENET_PEER_STATE_ZOMBIE) {
            continue;
        }
        // A call that is not answered has no sign of life to renew the
        // excuse either: it is bounded alike.
        Heard& heard = m_lastHeard[i];
        NoteAcknowledgement(i);
        const enet_uint32 excused = std::min(heldMs, kMaxExcusedMs - heard.excusedMs);
        heard.excusedMs += excused;
        if (peer.earliestTimeout != 0) {
            peer.earliestTimeout += excused;
        }
        for (ENetListIterator node = enet_list_begin(&peer.sentReliableCommands);
             node != enet_list_end(&peer.sentReliableCommands); node = enet_list_next(node)) {
            reinterpret_cast<ENetOutgoingCommand*>(node)->sentTime += excused;
        }
    }
}

void NetLink::NoteAcknowledgement(size_t slot)
{
    Heard& heard = m_lastHeard[slot];
    const enet_uint32 acknowledged = m_pHost->peers[slot].lastReceiveTime;
    // Later in unsigned arithmetic, right across the clock's wrap.
    if (heard.known && static_cast<int32_t>(acknowledged - heard.time) > 0) {
        heard.time = acknowledged;
        heard.excusedMs = 0;
    }
}

void NetLink::GiveUpSilentPeers()
{
    // ENet checks its time-out only when a resent packet's timer runs out,
    // and that timer doubles at each try, so a lost peer could linger far
    // past the maximum; halfway between the two times is when a silent peer
    // is given up here. Anything a live peer sends (ENet pings a quiet one
    // every half second) counts as a sign of life.
    for (size_t i = 0; m_pHost && i < m_pHost->peerCount; ++i) {
        ENetPeer& peer = m_pHost->peers[i];
        if (peer.state != ENET_PEER_STATE_CONNECTED) {
            continue;
        }
        // A peer may turn connected before its event is handed out: its
        // time starts when it is first seen so.
        if (!m_lastHeard[i].known) {
            m_lastHeard[i] = {true, LinkTime()};
        }
        // ENet dates only the acknowledgements it gets; its pings are
        // acknowledged, and the connection and the packets count too.
        // Ages in wrapping arithmetic, right across the clock's wrap; ENet
        // rounds its own reading of the time apart from the link's, so an
        // acknowledgement may be dated a millisecond after the link's now,
        // an age of none rather than of nearly fifty days.
        NoteAcknowledgement(i);
        const Heard& heard = m_lastHeard[i];
        const auto age = static_cast<enet_uint32>(std::max<int32_t>(0, static_cast<int32_t>(LinkTime() - heard.time)));
        const enet_uint32 silence = age > heard.excusedMs ? age - heard.excusedMs : 0;
        if (silence < (peer.timeoutMinimum + peer.timeoutMaximum) / 2) {
            continue;
        }
        enet_peer_reset(&peer);
        m_lastHeard[i] = Heard{};
        m_pListener->linkDisconnected(this, static_cast<int>(i), true);
    }
}

bool NetLink::Send(int peer, const void* bytes, int length, bool reliable, std::string* error)
{
    auto* target = static_cast<ENetPeer*>(peerAt(peer));
    if (!target || target->state != ENET_PEER_STATE_CONNECTED) {
        SetError(error, "no such peer");
        return false;
    }
    if (!bytes || length <= 0 || length > kMaxPacketLength) {
        SetError(error, "bad packet length " + std::to_string(length));
        return false;
    }
    ENetPacket* packet = enet_packet_create(bytes, static_cast<size_t>(length),
                                            reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (!packet) {
        SetError(error, "out of memory");
        return false;
    }
    if (enet_peer_send(target, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) {
        enet_packet_destroy(packet);
        SetError(error, "the packet could not be queued");
        return false;
    }
    // Out now rather than at the next poll, so a packet sent just before the
    // link closes still leaves.
    LinkTime();
    enet_host_flush(m_pHost);
    return true;
}

size_t NetLink::getWaitingBytes(int peer) const
{
    auto* target = static_cast<ENetPeer*>(peerAt(peer));
    if (!target) {
        return 0;
    }
    size_t bytes = 0;
    ENetList* waiting = &target->outgoingCommands;
    for (ENetListIterator node = enet_list_begin(waiting); node != enet_list_end(waiting);
         node = enet_list_next(node)) {
        bytes += sizeof(ENetOutgoingCommand) + reinterpret_cast<const ENetOutgoingCommand*>(node)->fragmentLength;
    }
    return bytes;
}

bool NetLink::SendToAll(const void* bytes, int length, bool reliable, std::string* error)
{
    if (!m_pHost) {
        SetError(error, "not connected");
        return false;
    }
    bool any = false;
    for (size_t i = 0; i < m_pHost->peerCount; ++i) {
        if (m_pHost->peers[i].state != ENET_PEER_STATE_CONNECTED) {
            continue;
        }
        if (!Send(static_cast<int>(i), bytes, length, reliable, error)) {
            return false;
        }
        any = true;
    }
    if (!any) {
        SetError(error, "no peer is connected");
    }
    return any;
}

void NetLink::Disconnect(int peer)
{
    if (auto* target = static_cast<ENetPeer*>(peerAt(peer))) {
        if (target->state != ENET_PEER_STATE_DISCONNECTED) {
            enet_peer_disconnect_now(target, kGoodbye);
        }
        // The next peer in the slot starts with a silence and an excuse of its own.
        m_lastHeard[static_cast<size_t>(peer)] = Heard{};
    }
}

void NetLink::DisconnectAll()
{
    if (!m_pHost) {
        return;
    }
    for (size_t i = 0; i < m_pHost->peerCount; ++i) {
        Disconnect(static_cast<int>(i));
    }
    LinkTime();
    enet_host_flush(m_pHost);
}

void* NetLink::peerAt(int peer) const
{
    if (!m_pHost || peer < 0 || static_cast<size_t>(peer) >= m_pHost->peerCount) {
        return nullptr;
    }
    return &m_pHost->peers[peer];
}

uint16_t NetLink::getPort() const
{
    return m_pHost ? m_pHost->address.port : 0;
}

int NetLink::getConnectedCount() const
{
    if (!m_pHost) {
        return 0;
    }
    int count = 0;
    for (size_t i = 0; i < m_pHost->peerCount; ++i) {
        count += m_pHost->peers[i].state == ENET_PEER_STATE_CONNECTED ? 1 : 0;
    }
    return count;
}

bool NetLink::isConnected(int peer) const
{
    const auto* target = static_cast<const ENetPeer*>(peerAt(peer));
    return target && target->state == ENET_PEER_STATE_CONNECTED;
}

bool NetLink::isDelivering(int peer) const
{
    auto* target = static_cast<ENetPeer*>(peerAt(peer));
    if (!target || target->state != ENET_PEER_STATE_CONNECTED) {
        return false;
    }
    // The link's own pings wait for acknowledgements too; only the packets count.
    for (ENetList* list : {&target->outgoingCommands, &target->sentReliableCommands}) {
        for (ENetListIterator node = enet_list_begin(list); node != enet_list_end(list); node = enet_list_next(node)) {
            const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(node);
            if (command->packet && (command->command.header.command & ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE)) {
                return true;
            }
        }
    }
    return false;
}

uint32_t NetLink::getRoundTripMs(int peer) const
{
    const auto* target = static_cast<const ENetPeer*>(peerAt(peer));
    return target && target->state != ENET_PEER_STATE_DISCONNECTED ? target->roundTripTime : 0;
}

std::string NetLink::getPeerAddress(int peer) const
{
    const auto* target = static_cast<const ENetPeer*>(peerAt(peer));
    if (!target || target->state == ENET_PEER_STATE_DISCONNECTED) {
        return "";
    }
    return AddressText(target->address);
}

bool NetLink::ParseHostPort(const std::string& text, std::string* host, uint16_t* port)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() || colon + 6 < text.size()) {
        return false;
    }
    long value = 0;
    for (size_t i = colon + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    if (value < 1 || value > 65535) {
        return false;
    }
    *host = text.substr(0, colon);
    *port = static_cast<uint16_t>(value);
    return true;
}
