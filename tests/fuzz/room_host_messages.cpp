// Feeds arbitrary bytes to the room host's rules as the messages of four
// players: each chunk is one control byte (the player, and whether it
// connects, goes, lets a second pass, or sends) and, for a message, a length
// byte and that many bytes. Whatever players send, the host neither crashes nor reads out of
// range, and everything it says back is a well-formed message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/online/RoomMessage.h"
#include "game/online/server/RoomServer.h"

namespace {

class CheckedOutbox : public RoomServer::Outbox {
public:
    void Send(int, const std::vector<uint8_t>& bytes, bool) override
    {
        RoomMessage message;
        if (!RoomMessage::Decode(bytes.data(), bytes.size(), true, &message)) {
            std::abort();
        }
    }
    void Drop(int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckedOutbox outbox;
    RoomServer server(&outbox, 1);
    uint64_t now = 0;
    size_t at = 0;
    while (at < size) {
        const uint8_t control = data[at++];
        const int peer = control & 3;
        switch ((control >> 2) & 3) {
        case 0:
            server.PeerConnected(peer);
            break;
        case 1:
            if (control & 0x10) {
                now += 1000;
                server.Tick(now);
            } else {
                server.PeerDisconnected(peer);
            }
            break;
        default: {
            if (at >= size) {
                return 0;
            }
            const size_t length = data[at++];
            const size_t available = length < size - at ? length : size - at;
            server.Received(peer, data + at, available, (control & 0x10) != 0);
            at += available;
            break;
        }
        }
    }
    return 0;
}
