#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/online/LanProbe.h"
#include "game/online/NetLink.h"
#include "game/online/PeerSession.h"
#include "game/screens/online/NetPopup.h"

namespace gx {
class GXLabelTTF;
class GXMenuItemSprite;
}  // namespace gx

// Finds the games on the local network and lets the player pick one. It
// asks the delegate for the session to play in, makes it available and waits
// on the game's port for other games' probes, answering each with where the
// session waits; a game whose port is taken by another game on the same
// machine only searches. Every second it sends a probe to the broadcast
// address and lists the games that answer, one row a machine; a game silent
// for three seconds leaves the list. Only a reply to one of its own last two
// probes counts (it repeats the probe's random number), coming from the
// game's port of the address probed, or of any address when the probe was
// broadcast. Picking a game calls it; a call not answered within
// kCallSeconds is given up and that machine passed over for a while,
// whatever it answers next, so the next one can be tried. A game that calls
// this one is taken as well. Either way the delegate hears of the connected
// peer.
class PeerPicker : public NetPopup, private PeerSession::Delegate {
public:
    // The connection types a delegate may be asked for a session of.
    static constexpr int kConnectionTypeNearby = 2;
    static constexpr int kMaxListed = 3;
    // How long a called game has to answer, in the game's time.
    static constexpr float kCallSeconds = 3.0f;

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void peerPickerControllerDidCancel(PeerPicker* picker) = 0;
        // The session to play in; null lets the picker make one of its own.
        virtual PeerSession* peerPickerControllerSessionForConnectionType(PeerPicker* picker, int type) = 0;
        virtual void peerPickerControllerDidConnectPeer(PeerPicker* picker, const std::string& peerID,
                                                        PeerSession* session) = 0;
    };

    struct Found {
        uint32_t instance = 0;
        std::string host;
        uint16_t port = 0;
        std::string name;
        float age = 0;
    };

    static PeerPicker* create();
    ~PeerPicker() override;
    bool init() override;

    // Not retained.
    void setDelegate(Delegate* delegate) { m_pDelegate = delegate; }
    Delegate* getDelegate() const { return m_pDelegate; }

    // Adds the picker to the running scene and starts the search.
    void show();
    // Stops the search and takes the picker away; the session stays with
    // whoever holds it.
    void dismiss() override;

    // Calls a listed game (what a touch on its row does).
    void pick(int index);

    // The options of the search: where games wait (default the game's port)
    // and where probes go (default the whole local network).
    static void SetLanPort(uint16_t port) { s_nLanPort = port; }
    static void SetBroadcastAddress(const std::string& address) { s_sBroadcast = address; }
    static uint16_t GetLanPort() { return s_nLanPort; }
    static const std::string& GetBroadcastAddress() { return s_sBroadcast; }
    // Autoplay: the first game listed is picked without a touch.
    static void SetAutoPick(bool autoPick) { s_bAutoPick = autoPick; }

    const std::vector<Found>& getFound() const { return m_found; }
    bool isAnswering() const { return m_bAnswering; }
    PeerSession* getSession() const { return m_pSession; }

    void update(float dt) override;

protected:
    void Cancelled() override;

private:
    PeerPicker() = default;
    void StartSearch();
    void StopSearch();
    void SendProbe();
    void ReadDatagrams();
    void HandleDatagram(const uint8_t* bytes, int length, const std::string& host, uint16_t port);
    // A reply to one of this game's last probes, from where it went.
    bool IsReply(const LanProbe::Answer& answer, const std::string& host, uint16_t port) const;
    // The called game did not answer: it leaves the list for a while.
    void CallFailed();
    void Refresh();
    void RowPressed(gx::GXObject* sender);
    void sessionPeerDidChangeState(PeerSession* session, const std::string& peerID, int state) override;

    Delegate* m_pDelegate = nullptr;
    // Retained while the picker works with it.
    PeerSession* m_pSession = nullptr;
    NetLink::Datagram m_socket;
    bool m_bAnswering = false;
    bool m_bCalling = false;
    // The game called, and for how long.
    Found m_called;
    float m_fCallTime = 0;
    uint32_t m_nInstance = 0;
    // The random numbers of the last probe and of the one before.
    uint64_t m_nonces[2] = {};
    float m_fSinceProbe = 0;
    std::vector<Found> m_found;
    // Machines whose game did not answer a call, with how long ago.
    std::vector<Found> m_passedOver;
    gx::GXMenuItemSprite* m_pRows[kMaxListed] = {};
    gx::GXLabelTTF* m_pRowLabels[kMaxListed] = {};

    static uint16_t s_nLanPort;
    static std::string s_sBroadcast;
    static bool s_bAutoPick;
};
