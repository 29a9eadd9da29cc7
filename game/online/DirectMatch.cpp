#include "game/online/DirectMatch.h"

#include <algorithm>

#include "engine/platform/GXCommon.h"
#include "game/online/DropLog.h"
#include "game/online/NetFrames.h"

// The game and the version of this exchange: a game of another version is
// sent away rather than fed packets it would misread.
const std::string DirectMatch::kGreeting = "BRIMVALE-MATCH-1";

DirectMatch* DirectMatch::host(uint16_t port, std::string* error)
{
    auto* match = new DirectMatch();
    match->autorelease();
    match->m_bHosting = true;
    if (!match->m_link.Listen("", port, 1, error)) {
        return nullptr;
    }
    match->m_poll.Start();
    return match;
}

DirectMatch* DirectMatch::join(const std::string& host, uint16_t port, std::string* error)
{
    auto* match = new DirectMatch();
    match->autorelease();
    if (match->m_link.Connect(host, port, error) < 0) {
        return nullptr;
    }
    match->m_sTarget = host + ":" + std::to_string(port);
    match->m_poll.Start();
    return match;
}

void DirectMatch::update(float dt)
{
    // A delegate may let go of the last reference to this match.
    retain();
    m_link.Service();
    if (m_nGreeter >= 0 && !m_bEnded) {
        // A joining game's greeting not yet acknowledged has not reached the
        // host, which cannot have answered it: over a bad link the host's
        // side of the connection is made seconds after this side's, and
        // until then the host's game hears nothing.
        if (m_bHosting || !m_link.isDelivering(m_nGreeter)) {
            m_fGreeterWait += dt;
        }
        if (m_fGreeterWait >= GreetingWait(m_nGreeter)) {
            // A connection that says nothing must not keep the one place.
            Refuse(m_nGreeter, m_bHosting ? "sent no greeting in time" : "the game there never greeted back");
        }
    }
    release();
}

float DirectMatch::GreetingWait(int peer) const
{
    // A lossy link resends each greeting several times over, a round trip
    // or two apart; a clean one answers at once.
    const float roundTrips = kGreetingRoundTrips * static_cast<float>(m_link.getRoundTripMs(peer)) / 1000.0f;
    return std::min(std::max(kGreetingSeconds, roundTrips), kGreetingSecondsLimit);
}

int DirectMatch::expectedPlayerCount() const
{
    return m_nPlayer >= 0 || m_bEnded ? 0 : 1;
}

std::vector<std::string> DirectMatch::playerIDs() const
{
    if (m_sPlayerID.empty()) {
        return {};
    }
    return {m_sPlayerID};
}

bool DirectMatch::sendDataToAllPlayers(const void* bytes, int length, bool reliable, std::string* error)
{
    if (m_nPlayer < 0) {
        if (error) {
            *error = "no player has joined the match";
        }
        return false;
    }
    return NetFrames::SendData(m_link, m_nPlayer, bytes, length, reliable, error);
}

void DirectMatch::disconnect()
{
    m_link.DisconnectAll();
    m_nPlayer = -1;
    m_bEnded = true;
    m_poll.Stop();
}

void DirectMatch::linkConnected(NetLink*, int peer)
{
    if (m_nPlayer >= 0) {
        return;
    }
    m_nGreeter = peer;
    m_fGreeterWait = 0;
    m_bAnswered = true;
    if (!m_bHosting) {
        NetFrames::SendGreeting(m_link, peer, kGreeting);
    }
}

void DirectMatch::linkReceived(NetLink*, int peer, const uint8_t* bytes, int length, bool)
{
    if (m_bEnded) {
        return;
    }
    if (peer != m_nPlayer) {
        if (m_nPlayer >= 0 || !NetFrames::IsGreeting(kGreeting, bytes, length)) {
            Refuse(peer, m_nPlayer >= 0 ? "the match is full" : "not a game of this version");
            return;
        }
        if (m_bHosting) {
            NetFrames::SendGreeting(m_link, peer, kGreeting);
        }
        m_nPlayer = peer;
        m_nGreeter = -1;
        m_sPlayerID = m_link.getPeerAddress(peer);
        if (m_pDelegate) {
            m_pDelegate->matchPlayerDidChangeState(this, m_sPlayerID, kPlayerStateConnected);
        }
        return;
    }
    int dataLength = 0;
    const uint8_t* data = NetFrames::ReadData(bytes, length, &dataLength);
    if (!data) {
        DropLog::FromPeer().Line("DirectMatch: dropped a message of %d bytes from %s", length, m_sPlayerID.c_str());
        return;
    }
    if (m_pDelegate) {
        // A copy: the delegate may end the match.
        const std::string playerID = m_sPlayerID;
        m_pDelegate->matchDidReceiveData(this, data, dataLength, playerID);
    }
}

void DirectMatch::Refuse(int peer, const char* why)
{
    const std::string address = m_link.getPeerAddress(peer);
    gx::gxLog("DirectMatch: %s sent away: %s", address.c_str(), why);
    m_link.Disconnect(peer);
    if (peer == m_nGreeter) {
        m_nGreeter = -1;
    }
    if (!m_bHosting) {
        m_bEnded = true;
        m_poll.Stop();
        if (m_pDelegate) {
            m_pDelegate->matchConnectionWithPlayerFailed(this, address, why);
        }
    }
}

void DirectMatch::linkDisconnected(NetLink*, int peer, bool timedOut)
{
    if (peer == m_nGreeter) {
        m_nGreeter = -1;
    }
    if (m_bEnded) {
        return;
    }
    if (peer == m_nPlayer) {
        gx::gxLog("DirectMatch: %s %s", m_sPlayerID.c_str(), timedOut ? "went silent" : "left");
        m_nPlayer = -1;
        m_bEnded = true;
        m_poll.Stop();
        if (m_pDelegate) {
            m_pDelegate->matchPlayerDidChangeState(this, m_sPlayerID, kPlayerStateDisconnected);
        }
        return;
    }
    if (!m_bHosting) {
        // The game to join never greeted: nobody there, or it went away.
        m_bEnded = true;
        m_poll.Stop();
        if (m_pDelegate) {
            m_pDelegate->matchConnectionWithPlayerFailed(
                this, m_sTarget, timedOut ? "no game answers at " + m_sTarget : m_sTarget + " went away");
        }
    }
}
