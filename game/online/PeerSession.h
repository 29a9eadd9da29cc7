#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/foundation/GXObject.h"
#include "game/online/FramePoll.h"
#include "game/online/NetLink.h"

// A session with one other game on the local network. While available it
// waits for a peer on a port of its own (the peer picker tells searching
// games where); it also connects out to a game the picker found. It keeps
// one peer: a second that turns up while one is connected is sent away, as
// is a game whose greeting names another session.
// The session polls its link every frame, also while the director is paused,
// so a paused game does not lose its peer.
// Reference counted as every engine object: a session comes autoreleased, and
// whoever keeps it retains it and releases it when done (never delete it).
class PeerSession : public gx::GXObject, private NetLink::Listener {
public:
    enum SessionMode { kSessionModeServer = 0, kSessionModeClient = 1, kSessionModePeer = 2 };
    enum PeerState {
        kPeerStateAvailable = 0,
        kPeerStateUnavailable = 1,
        kPeerStateConnected = 2,
        kPeerStateDisconnected = 3,
        kPeerStateConnecting = 4,
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void sessionPeerDidChangeState(PeerSession* session, const std::string& peerID, int state) = 0;
    };
    using DataReceiveHandler = std::function<void(const uint8_t* bytes, int length, const std::string& peerID)>;

    static PeerSession* create(const std::string& sessionID, const std::string& displayName, int mode);

    // Not retained.
    void setDelegate(Delegate* delegate) { m_pDelegate = delegate; }
    Delegate* getDelegate() const { return m_pDelegate; }
    // Every message of the connected peer, as it came: untrusted bytes.
    void setDataReceiveHandler(DataReceiveHandler handler) { m_dataReceiveHandler = std::move(handler); }

    bool sendDataToAllPeers(const void* bytes, int length, bool reliable, std::string* error);
    // Whether a reliable message to the peer still waits for its acknowledgement.
    bool isDelivering() const { return m_nPeer >= 0 && m_link.isDelivering(m_nPeer); }
    void disconnectFromAllPeers();
    // Available: listening for a peer (false with a log line when no port
    // can be had). Unavailable: no new peer is taken; a connected one stays.
    void setAvailable(bool available);
    bool isAvailable() const { return m_bAvailable; }

    // Connects to a session that answered the search; the delegate hears
    // of the peer as connected, or as disconnected when it cannot be reached.
    bool connectToPeer(const std::string& host, uint16_t port, std::string* error);

    const std::string& getSessionID() const { return m_sSessionID; }
    const std::string& getDisplayName() const { return m_sDisplayName; }
    int getSessionMode() const { return m_nMode; }
    // Where the session waits for peers; 0 while it does not.
    uint16_t getPort() const { return m_link.getPort(); }
    // "" while no peer is connected.
    const std::string& getConnectedPeerID() const { return m_sPeerID; }

    void update(float dt) override;

private:
    PeerSession(const std::string& sessionID, const std::string& displayName, int mode);
    bool OpenLink(std::string* error);
    void linkConnected(NetLink* link, int peer) override;
    void linkReceived(NetLink* link, int peer, const uint8_t* bytes, int length, bool reliable) override;
    void linkDisconnected(NetLink* link, int peer, bool timedOut) override;
    void ChangeState(const std::string& peerID, int state);
    // Two sessions that call each other at once: 0 when the peer is not the
    // one this side calls, -1 when this side's call stands (the peer's is
    // ignored), 1 when this side takes the peer's call and drops its own.
    int CrossingCall(int peer) const;

    std::string m_sSessionID;
    std::string m_sDisplayName;
    int m_nMode;
    Delegate* m_pDelegate = nullptr;
    DataReceiveHandler m_dataReceiveHandler;
    NetLink m_link{this};
    bool m_bAvailable = false;
    FramePoll m_poll{this};
    int m_nPeer = -1;
    std::string m_sPeerID;
    // The slot of the peer this session is calling, until it answers.
    int m_nCalling = -1;
    std::string m_sCallingID;
};
