#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/GXObject.h"
#include "game/online/FramePoll.h"
#include "game/online/NetLink.h"

// A two-player match between two games that know each other's address: one
// hosts it on a UDP port, the other joins it at HOST:PORT. When the link is
// up both games greet each other; a greeting that is not the game's own
// sends the caller away. The other player counts as joined from its
// greeting on, and is named by its address. The match polls its link every
// frame, also while the director is paused. The joining game greets first;
// the host greets back when it takes the player. The host has one place for
// the other game: a connection that has not greeted within its greeting wait
// (GreetingWait) is sent away and the place opens again; a joining game
// gives up on a host that has not greeted back by then.
// Reference counted as every engine object: a match comes autoreleased, and
// whoever keeps it retains it and releases it when done (never delete it).
class DirectMatch : public gx::GXObject, private NetLink::Listener {
public:
    enum PlayerState { kPlayerStateUnknown = 0, kPlayerStateConnected = 1, kPlayerStateDisconnected = 2 };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void matchDidReceiveData(DirectMatch* match, const uint8_t* bytes, int length,
                                         const std::string& playerID) = 0;
        virtual void matchPlayerDidChangeState(DirectMatch* match, const std::string& playerID, int state) = 0;
        // The other game could be reached but never joined the match.
        virtual void matchConnectionWithPlayerFailed(DirectMatch* match, const std::string& playerID,
                                                     const std::string& error) = 0;
        // The match cannot go on (its link could not be kept open).
        virtual void matchDidFailWithError(DirectMatch* match, const std::string& error) = 0;
    };

    // Null, with the reason, when the port is taken or the address unknown.
    static DirectMatch* host(uint16_t port, std::string* error);
    static DirectMatch* join(const std::string& host, uint16_t port, std::string* error);

    // Not retained.
    void setDelegate(Delegate* delegate) { m_pDelegate = delegate; }
    Delegate* getDelegate() const { return m_pDelegate; }

    // Players still to join: 1 until the other game's greeting, then 0.
    int expectedPlayerCount() const;
    // The other player, once joined.
    std::vector<std::string> playerIDs() const;
    bool sendDataToAllPlayers(const void* bytes, int length, bool reliable, std::string* error);
    // Whether a reliable message to the other player still waits for its acknowledgement.
    bool isDelivering() const { return m_nPlayer >= 0 && m_link.isDelivering(m_nPlayer); }
    // Says goodbye to the other game and stops; nothing is reported after.
    void disconnect();

    bool isHosting() const { return m_bHosting; }
    // Whether the game at the joined address answered at all: a join that
    // fails without an answer found no game there.
    bool wasAnswered() const { return m_bAnswered; }
    // The port the match is hosted on; 0 for a joined one.
    uint16_t getPort() const { return m_bHosting ? m_link.getPort() : 0; }

    // What a game of this kind and version greets with.
    static const std::string kGreeting;
    // How long a connected game has to greet, in the game's time: a few
    // seconds, or over a slow link as many round trips as a greeting and its
    // answer may need with the resends of a lossy one, up to a limit. A
    // joining game counts it from the arrival of its own greeting.
    static constexpr float kGreetingSeconds = 3.0f;
    static constexpr float kGreetingRoundTrips = 12.0f;
    static constexpr float kGreetingSecondsLimit = 15.0f;
    // The wait for a greeting over the link to the peer in that slot.
    float GreetingWait(int peer) const;

    void update(float dt) override;

private:
    DirectMatch() = default;
    void linkConnected(NetLink* link, int peer) override;
    void linkReceived(NetLink* link, int peer, const uint8_t* bytes, int length, bool reliable) override;
    void linkDisconnected(NetLink* link, int peer, bool timedOut) override;
    void Refuse(int peer, const char* why);

    Delegate* m_pDelegate = nullptr;
    NetLink m_link{this};
    bool m_bHosting = false;
    FramePoll m_poll{this};
    bool m_bEnded = false;
    bool m_bAnswered = false;
    // The link's slot of the other game, once its greeting came.
    int m_nPlayer = -1;
    // The link's slot of a game connected but not greeted yet, and for how long.
    int m_nGreeter = -1;
    float m_fGreeterWait = 0;
    std::string m_sPlayerID;
    std::string m_sTarget;
};
