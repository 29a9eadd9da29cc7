#include "game/online/PeerSession.h"

#include "engine/platform/GXCommon.h"
#include "game/online/DropLog.h"
#include "game/online/NetFrames.h"

PeerSession* PeerSession::create(const std::string& sessionID, const std::string& displayName, int mode)
{
    auto* session = new PeerSession(sessionID, displayName, mode);
    session->autorelease();
    return session;
}

PeerSession::PeerSession(const std::string& sessionID, const std::string& displayName, int mode)
    : m_sSessionID(sessionID), m_sDisplayName(displayName), m_nMode(mode)
{
}

void PeerSession::update(float)
{
    // A handler may let go of the last reference to this session.
    retain();
    m_link.Service();
    release();
}

bool PeerSession::OpenLink(std::string* error)
{
    if (m_link.isOpen()) {
        return true;
    }
    // Room for the peer and for one more, who is sent away.
    if (!m_link.Listen("", 0, 2, error)) {
        return false;
    }
    m_poll.Start();
    return true;
}

void PeerSession::setAvailable(bool available)
{
    m_bAvailable = available;
    std::string error;
    if (available && !OpenLink(&error)) {
        gx::gxLog("PeerSession: cannot wait for a peer: %s", error.c_str());
        m_bAvailable = false;
    }
}

bool PeerSession::connectToPeer(const std::string& host, uint16_t port, std::string* error)
{
    if (m_nPeer >= 0 || m_nCalling >= 0) {
        if (error) {
            *error = "already connected";
        }
        return false;
    }
    if (!OpenLink(error)) {
        return false;
    }
    const int slot = m_link.Connect(host, port, error);
    if (slot < 0) {
        return false;
    }
    m_nCalling = slot;
    m_sCallingID = host + ":" + std::to_string(port);
    ChangeState(m_sCallingID, kPeerStateConnecting);
    return true;
}

bool PeerSession::sendDataToAllPeers(const void* bytes, int length, bool reliable, std::string* error)
{
    if (m_nPeer < 0) {
        if (error) {
            *error = "no peer is connected";
        }
        return false;
    }
    return NetFrames::SendData(m_link, m_nPeer, bytes, length, reliable, error);
}

void PeerSession::disconnectFromAllPeers()
{
    m_link.DisconnectAll();
    m_nPeer = -1;
    m_sPeerID.clear();
    m_nCalling = -1;
    m_sCallingID.clear();
}

void PeerSession::linkConnected(NetLink*, int peer)
{
    // The caller greets first; a called session greets back only when it
    // takes the caller, so one that is sent away never counts as connected.
    if (peer == m_nCalling) {
        NetFrames::SendGreeting(m_link, peer, m_sSessionID);
    }
}

void PeerSession::linkReceived(NetLink*, int peer, const uint8_t* bytes, int length, bool)
{
    if (peer == m_nPeer) {
        int dataLength = 0;
        const uint8_t* data = NetFrames::ReadData(bytes, length, &dataLength);
        if (!data) {
            DropLog::FromPeer().Line("PeerSession: dropped a message of %d bytes from %s", length, m_sPeerID.c_str());
        } else if (m_dataReceiveHandler) {
            // A copy: the handler may end the session.
            const std::string peerID = m_sPeerID;
            m_dataReceiveHandler(data, dataLength, peerID);
        }
        return;
    }
    const bool called = peer == m_nCalling;
    const bool greeting = NetFrames::IsGreeting(m_sSessionID, bytes, length);
    const int crossing = greeting && m_nPeer < 0 && !called ? CrossingCall(peer) : 0;
    if (crossing != 0) {
        if (crossing < 0) {
            // The peer takes this side's call instead and closes its own.
            gx::gxLogDetail("PeerSession: %s called too: this side's call stands", m_sCallingID.c_str());
            return;
        }
        m_link.Disconnect(m_nCalling);
        m_nCalling = -1;
        m_sCallingID.clear();
    } else if (!greeting || m_nPeer >= 0 || (!called && (!m_bAvailable || m_nCalling >= 0))) {
        gx::gxLogDetail("PeerSession: %s is sent away", m_link.getPeerAddress(peer).c_str());
        m_link.Disconnect(peer);
        if (called) {
            const std::string calledID = m_sCallingID;
            m_nCalling = -1;
            m_sCallingID.clear();
            ChangeState(calledID, kPeerStateDisconnected);
        }
        return;
    }
    if (!called) {
        NetFrames::SendGreeting(m_link, peer, m_sSessionID);
    }
    m_nPeer = peer;
    m_sPeerID = m_link.getPeerAddress(peer);
    m_nCalling = -1;
    m_sCallingID.clear();
    ChangeState(m_sPeerID, kPeerStateConnected);
}

int PeerSession::CrossingCall(int peer) const
{
    if (m_nCalling < 0 || m_link.getPeerAddress(peer) != m_sCallingID) {
        return 0;
    }
    // Both sides compare the same two ports, so exactly one keeps its call.
    // Equal ports (two machines) decide nothing: the call is refused, as any
    // call to a game that is calling out.
    std::string host;
    uint16_t port = 0;
    if (!NetLink::ParseHostPort(m_sCallingID, &host, &port) || port == m_link.getPort()) {
        return 0;
    }
    return m_link.getPort() < port ? -1 : 1;
}

void PeerSession::linkDisconnected(NetLink*, int peer, bool timedOut)
{
    std::string peerID;
    if (peer == m_nPeer) {
        peerID = m_sPeerID;
        m_nPeer = -1;
        m_sPeerID.clear();
    } else if (peer == m_nCalling) {
        peerID = m_sCallingID;
        m_nCalling = -1;
        m_sCallingID.clear();
    } else {
        return;
    }
    gx::gxLog("PeerSession: %s %s", peerID.c_str(), timedOut ? "went silent" : "left");
    ChangeState(peerID, kPeerStateDisconnected);
}

void PeerSession::ChangeState(const std::string& peerID, int state)
{
    if (m_pDelegate) {
        m_pDelegate->sessionPeerDidChangeState(this, peerID, state);
    }
}
