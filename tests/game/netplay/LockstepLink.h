#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/online/KZTransport.h"

// Two test processes playing one network match frame by frame over TCP on
// 127.0.0.1: after each frame each side sends the packets its game sent and
// a word of its own, then takes the other's, so both games see the same
// packets at the same frames whatever the machine's speed. Plugged into the
// bridge while it lives.
class LockstepLink : public KZTransport {
public:
    // The listening side: binds an ephemeral port on 127.0.0.1.
    LockstepLink();
    // The connecting side.
    explicit LockstepLink(int port);
    ~LockstepLink() override;
    LockstepLink(const LockstepLink&) = delete;
    LockstepLink& operator=(const LockstepLink&) = delete;

    int port() const { return m_port; }
    bool accept();
    bool connected() const { return m_socket >= 0; }

    bool SendData(const void* bytes, int length, bool reliable) override;

    // Sends this frame's packets and the word, then hands the peer's packets
    // to the router; false when the link broke. The peer's word comes back.
    bool exchange(uint32_t word, uint32_t* peerWord);
    // A text at the end of the play.
    bool sendText(const std::string& text);
    bool receiveText(std::string* text);

    int packetsSent() const { return m_sent; }
    int packetsReceived() const { return m_received; }

private:
    bool writeAll(const void* bytes, size_t length);
    bool readAll(void* bytes, size_t length);

    int m_listener = -1;
    int m_socket = -1;
    int m_port = 0;
    std::vector<uint8_t> m_outbox;
    int m_sent = 0;
    int m_received = 0;
};
