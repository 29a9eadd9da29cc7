#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/online/NetLink.h"
#include "game/online/server/RoomServer.h"

// The room host on the network: a listening link whose peers are the
// players, their messages handed to the room rules, the rules' answers sent
// back on the channel they ask for. A player who reads too slowly is
// dropped before what waits for it grows past kMaxWaitingBytes.
class RoomHost : public NetLink::Listener, public RoomServer::Outbox {
public:
    // The port the host listens on when none is given.
    static constexpr uint16_t kDefaultPort = 47310;
    // Players one host serves at once.
    static constexpr int kMaxPeers = 256;
    // What may wait to leave for one player, beyond what is under way to it:
    // all the host's places held by slow readers stay within 32 MB.
    static constexpr size_t kMaxWaitingBytes = 128 * 1024;

    explicit RoomHost(uint32_t seed, const RoomServer::Limits& limits = RoomServer::Limits());

    // address "" listens on every address; port 0 takes any free port.
    bool Open(const std::string& address, uint16_t port, std::string* error);
    // Waits up to waitMs for the network, then handles what came.
    void Service(uint32_t waitMs = 0);
    uint16_t getPort() const { return m_link.getPort(); }
    const RoomServer& getServer() const { return m_server; }

    void linkConnected(NetLink* link, int peer) override;
    void linkReceived(NetLink* link, int peer, const uint8_t* bytes, int length, bool reliable) override;
    void linkDisconnected(NetLink* link, int peer, bool timedOut) override;
    void Send(int peer, const std::vector<uint8_t>& bytes, bool reliable) override;
    void Drop(int peer) override;

private:
    // The slow readers found while the rules were sending: the rules forget
    // them once they are done, never in the middle of a send.
    void DropSlowReaders();

    NetLink m_link;
    RoomServer m_server;
    std::vector<int> m_slowReaders;
};
