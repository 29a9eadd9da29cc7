#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "game/online/NetLink.h"

// Stands between two games of a direct match as the other game for each: it
// joins the hosting game at 127.0.0.1:hostPort (again until the host takes
// it), then listens on 127.0.0.1:listenPort for the joining game, greets it
// and hands each game the other's packets as they came (reliable or not).
// A test plays the cheating peer through it: it adds packets of its own for
// a game and cuts a game off from the other. When one game goes, the relay
// says goodbye to the other. It runs on a thread of its own.
class NetRunPacketRelay : private NetLink::Listener {
public:
    enum Side { kHost = 0, kJoiner = 1 };

    NetRunPacketRelay(int listenPort, int hostPort);
    ~NetRunPacketRelay() override;
    NetRunPacketRelay(const NetRunPacketRelay&) = delete;
    NetRunPacketRelay& operator=(const NetRunPacketRelay&) = delete;

    // False when the network library could not start.
    bool started() const { return m_bStarted; }
    // Sends the game's packet to one side, reliably, after what went before.
    void send(Side to, const void* packet, int length);
    // From now on nothing the other game sends reaches this side.
    void cutOff(Side side);

private:
    struct Outgoing {
        Side to;
        std::vector<uint8_t> message;
    };

    void run();
    void connectToHost();
    void linkConnected(NetLink* link, int peer) override;
    void linkReceived(NetLink* link, int peer, const uint8_t* bytes, int length, bool reliable) override;
    void linkDisconnected(NetLink* link, int peer, bool timedOut) override;
    NetLink& linkOf(Side side) { return side == kHost ? m_hostLink : m_joinerLink; }
    void pass(Side to, const uint8_t* bytes, int length, bool reliable);

    NetLink m_joinerLink{this};
    NetLink m_hostLink{this};
    int m_nListenPort;
    int m_nHostPort;
    int m_aPeer[2] = {-1, -1};
    std::atomic<bool> m_bGreeted[2] = {false, false};
    std::atomic<bool> m_bCutOff[2] = {false, false};
    // What the host sent before the joiner came.
    std::vector<std::vector<uint8_t>> m_early;
    bool m_bStarted = false;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::vector<Outgoing> m_outgoing;
    std::thread m_thread;
};
