#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/online/KZLeaderBoard.h"
#include "game/online/KZTransport.h"

namespace gx::test {

// A transport that keeps every packet the game hands the bridge, plugged in
// for as long as it lives, so a test reads what would have gone to the peer.
class KZTestTransport : public KZTransport {
public:
    struct Packet {
        std::vector<uint8_t> bytes;
        bool reliable;

        int16_t type() const
        {
            int16_t value = 0;
            if (bytes.size() >= 6) {
                std::memcpy(&value, bytes.data() + 4, sizeof(value));
            }
            return value;
        }
        uint32_t sequence() const
        {
            uint32_t value = 0;
            if (bytes.size() >= 4) {
                std::memcpy(&value, bytes.data(), sizeof(value));
            }
            return value;
        }
        // The record the packet holds, when it is exactly that long.
        template <class T>
        bool read(T* record) const
        {
            if (bytes.size() != sizeof(T)) {
                return false;
            }
            std::memcpy(record, bytes.data(), sizeof(T));
            return true;
        }
    };

    KZTestTransport() { IOS_TO_CPP::KZLeaderBoard::sharedInstance()->SetTransport(this); }
    ~KZTestTransport() override { IOS_TO_CPP::KZLeaderBoard::sharedInstance()->SetTransport(nullptr); }
    KZTestTransport(const KZTestTransport&) = delete;
    KZTestTransport& operator=(const KZTestTransport&) = delete;

    bool SendData(const void* bytes, int length, bool reliable) override
    {
        const auto* first = static_cast<const uint8_t*>(bytes);
        packets.push_back({std::vector<uint8_t>(first, first + length), reliable});
        return true;
    }
    bool MayLosePackets() const override { return actsAsRoom; }
    bool ClosedByItsOwner() const override { return actsAsRoom; }
    const char* Name() const override { return "test transport"; }

    std::vector<Packet> packets;
    // Behaves as the games-service room does: it may lose a packet, and its
    // connection is ended by its own manager.
    bool actsAsRoom = false;
};

}  // namespace gx::test
