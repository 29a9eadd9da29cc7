#pragma once

// Whatever carries the game's packets to the peer. The bridge hands it each
// packet whole; reliable says whether the packet's type must arrive.
class KZTransport {
public:
    virtual ~KZTransport() = default;
    virtual bool SendData(const void* bytes, int length, bool reliable) = 0;
};
