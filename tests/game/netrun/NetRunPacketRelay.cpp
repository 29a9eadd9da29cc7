/*
 * Relays one direct match between a hosting game and a joining game on a thread of its own. The
 * constructor starts NetLink and that thread; run connects to the host, then loops servicing both
 * links and flushing packets queued by send. The listener callbacks carry the handshake in a fixed
 * order: the host's greeting comes first, only then does the relay listen for the joiner, greet it
 * and pass on what the host sent meanwhile. After that every packet crosses to the other side
 * unless that side is cut off, and when one side goes the other is disconnected.
 */
#include "tests/game/netrun/NetRunPacketRelay.h"

#include <string>

#include "game/online/DirectMatch.h"
#include "game/online/NetFrames.h"

NetRunPacketRelay::NetRunPacketRelay(int listenPort, int hostPort) : m_nListenPort(listenPort), m_nHostPort(hostPort)
{
    // When the library does not start, no thread runs, started() reports false and the destructor
    // has nothing to join.
    m_bStarted = NetLink::Initialise();
    if (m_bStarted) {
        m_thread = std::thread([this] { run(); });
    }
}

NetRunPacketRelay::~NetRunPacketRelay()
{
    // The loop in run checks this flag each pass, then disconnects both links before the thread
    // ends and the join returns.
    m_bStop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void NetRunPacketRelay::send(Side to, const void* packet, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The frame is encoded on the caller's thread; the lock is needed because run swaps the queue
    // out from the relay thread.
    m_outgoing.push_back({to, NetFrames::EncodeData(packet, length)});
}

void NetRunPacketRelay::cutOff(Side side)
{
    // Only packets passed from the other game are blocked; packets queued through send still go to
    // this side.
    m_bCutOff[side] = true;
}

void NetRunPacketRelay::run()
{
    connectToHost();
    while (!m_bStop) {
        for (NetLink* link : {&m_hostLink, &m_joinerLink}) {
            if (link->isOpen()) {
                // Only open links are serviced: the joiner's link opens only after the host has
                // greeted.
                link->Service(2);
            }
        }
        std::vector<Outgoing> outgoing;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Swapping takes the whole queue under one short lock, so send is not held up while
            // packets go out.
            outgoing.swap(m_outgoing);
        }
        for (const Outgoing& message : outgoing) {
            // A packet queued for a side that is not connected and greeted yet is dropped, not
            // kept for later.
            if (m_aPeer[message.to] >= 0 && m_bGreeted[message.to]) {
                linkOf(message.to)
                    .Send(m_aPeer[message.to], message.message.data(), static_cast<int>(message.message.size()), true,
                          nullptr);
            }
        }
    }
    m_joinerLink.DisconnectAll();
    m_hostLink.DisconnectAll();
}

void NetRunPacketRelay::connectToHost()
{
    std::string error;
    // The error text is not used; a failed attempt is retried from linkDisconnected.
    m_aPeer[kHost] = m_hostLink.Connect("127.0.0.1", static_cast<uint16_t>(m_nHostPort), &error);
}

void NetRunPacketRelay::linkConnected(NetLink* link, int peer)
{
    if (link == &m_hostLink) {
        m_aPeer[kHost] = peer;
        // To the host the relay is the joining game, so it greets the host as soon as the link is
        // up.
        NetFrames::SendGreeting(m_hostLink, peer, DirectMatch::kGreeting);
    } else {
        m_aPeer[kJoiner] = peer;
    }
}

void NetRunPacketRelay::linkReceived(NetLink* link, int, const uint8_t* bytes, int length, bool reliable)
{
    const Side from = link == &m_hostLink ? kHost : kJoiner;
    // Before a side's greeting, anything else it sends is ignored.
    if (!m_bGreeted[from]) {
        if (!NetFrames::IsGreeting(DirectMatch::kGreeting, bytes, length)) {
            return;
        }
        m_bGreeted[from] = true;
        if (from == kHost) {
            // The joiner has a few seconds to be greeted back once it is
            // connected: it may come now that the host has taken the relay.
            std::string error;
            // Listening only now means the joiner cannot connect before the host is ready for it.
            m_joinerLink.Listen("127.0.0.1", static_cast<uint16_t>(m_nListenPort), 1, &error);
            return;
        }
        // The joiner is greeted back, then what the host sent early is passed on in order and
        // reliably.
        NetFrames::SendGreeting(m_joinerLink, m_aPeer[kJoiner], DirectMatch::kGreeting);
        for (const std::vector<uint8_t>& early : m_early) {
            pass(kJoiner, early.data(), static_cast<int>(early.size()), true);
        }
        m_early.clear();
        return;
    }
    // The host may send before the joiner has greeted; those packets wait in m_early.
    if (from == kHost && !m_bGreeted[kJoiner]) {
        m_early.emplace_back(bytes, bytes + length);
        return;
    }
    // Each packet keeps the reliability it arrived with.
    pass(from == kHost ? kJoiner : kHost, bytes, length, reliable);
}

void NetRunPacketRelay::pass(Side to, const uint8_t* bytes, int length, bool reliable)
{
    // A side that is cut off or not connected loses the packet silently.
    if (!m_bCutOff[to] && m_aPeer[to] >= 0) {
        linkOf(to).Send(m_aPeer[to], bytes, length, reliable, nullptr);
    }
}

void NetRunPacketRelay::linkDisconnected(NetLink* link, int, bool)
{
    const Side gone = link == &m_hostLink ? kHost : kJoiner;
    m_aPeer[gone] = -1;
    // A host lost before it greeted was not listening yet, so the relay connects again rather than
    // dropping the joiner.
    if (gone == kHost && !m_bGreeted[kHost]) {
        // The host was not listening yet.
        connectToHost();
        return;
    }
    // Once a greeted side goes, the other game is disconnected too, so it sees its peer leave.
    const Side other = gone == kHost ? kJoiner : kHost;
    if (m_aPeer[other] >= 0) {
        linkOf(other).Disconnect(m_aPeer[other]);
        m_aPeer[other] = -1;
    }
}
