// Feeds arbitrary bytes to a player's room client as the host's messages:
// each chunk is a length byte and that many bytes. The client starts as if
// it were signing in and waiting for a room, so that every kind of answer is
// heard. Whatever the host sends, the client neither crashes nor reads out
// of range, and what it passes on keeps to its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/online/RoomClient.h"

namespace {

class CheckingDelegate : public RoomClient::StatusDelegate, public RoomClient::RoomDelegate {
public:
    void signInFinished(RoomClient*, const std::string&) override {}
    void signOutFinished(RoomClient*, const std::string&) override {}
    void roomDidChangeStatus(RoomClient*, const RoomInfo& room, int) override { Check(room); }
    void participantDidChangeStatus(RoomClient*, const RoomInfo& room, const std::string& participantID,
                                    const std::string& name, int) override
    {
        Check(room);
        if (!RoomMessage::IsValidText(participantID) || !RoomMessage::IsValidText(name)) {
            std::abort();
        }
    }
    void connectedSetDidChange(RoomClient*, const RoomInfo& room, bool) override { Check(room); }
    void roomDidFail(RoomClient*, const RoomInfo&, const std::string& error) override
    {
        if (!RoomMessage::IsValidText(error)) {
            std::abort();
        }
    }
    void didReceiveData(RoomClient*, const RoomInfo& room, const uint8_t* bytes, int length, const std::string&,
                        bool) override
    {
        Check(room);
        if (!bytes || length <= 0 || static_cast<size_t>(length) > RoomMessage::kMaxData) {
            std::abort();
        }
    }
    void invitationReceived(RoomClient*, const RoomInfo& room) override { Check(room); }
    void launcherDidDisappear(RoomClient*) override {}

private:
    static void Check(const RoomInfo& room)
    {
        if (!room.code.empty() && !RoomMessage::IsValidCode(room.code)) {
            std::abort();
        }
        if (room.status < 0 || room.status > 255 || !RoomMessage::IsValidText(room.creatorName)) {
            std::abort();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckingDelegate delegate;
    auto* client = new RoomClient();
    client->setStatusDelegate(&delegate);
    client->setRoomDelegate(&delegate);
    client->SetStateForTesting(true, true);
    size_t at = 0;
    while (at < size) {
        const size_t length = data[at++];
        const size_t available = length < size - at ? length : size - at;
        client->HandleMessage(data + at, static_cast<int>(available), (length & 1) != 0);
        at += available;
    }
    client->release();
    return 0;
}
