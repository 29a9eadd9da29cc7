/*
 * Frames each message with one leading kind byte: 'G' then the name's bytes for a greeting, 'D'
 * then the game bytes for data. The encoders build the framed bytes, IsGreeting and ReadData check
 * kind and length before reading, and the senders frame and hand the result to the link.
 */
#include "game/online/NetFrames.h"

#include <cstring>

#include "engine/platform/GXCommon.h"
#include "game/online/NetLink.h"

namespace {

constexpr uint8_t kGreeting = 'G';
constexpr uint8_t kData = 'D';

}  // namespace

std::vector<uint8_t> NetFrames::EncodeGreeting(const std::string& name)
{
    std::vector<uint8_t> out{kGreeting};
    out.insert(out.end(), name.begin(), name.end());
    return out;
}

bool NetFrames::IsGreeting(const std::string& name, const uint8_t* bytes, int length)
{
    // Length is checked before memcmp, so only bytes that are there are compared; for the name
    // "v2" only a 3-byte frame can match.
    return bytes && length == static_cast<int>(1 + name.size()) && bytes[0] == kGreeting &&
           std::memcmp(bytes + 1, name.data(), name.size()) == 0;
}

std::vector<uint8_t> NetFrames::EncodeData(const void* bytes, int length)
{
    std::vector<uint8_t> out{kData};
    const auto* data = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), data, data + length);
    return out;
}

const uint8_t* NetFrames::ReadData(const uint8_t* bytes, int length, int* dataLength)
{
    // A lone kind byte is refused, so returned data is at least one byte; dataLength is written
    // only on success.
    if (!bytes || length < 2 || bytes[0] != kData) {
        return nullptr;
    }
    *dataLength = length - 1;
    return bytes + 1;
}

void NetFrames::SendGreeting(NetLink& link, int peer, const std::string& name)
{
    const std::vector<uint8_t> greeting = EncodeGreeting(name);
    std::string error;
    if (!link.Send(peer, greeting.data(), static_cast<int>(greeting.size()), true, &error)) {
        gx::gxLog("NetFrames: cannot greet %s: %s", link.getPeerAddress(peer).c_str(), error.c_str());
    }
}

bool NetFrames::SendData(NetLink& link, int peer, const void* bytes, int length, bool reliable, std::string* error)
{
    // One byte of the message says what it is.
    if (!bytes || length <= 0 || length >= NetLink::kMaxPacketLength) {
        if (error) {
            *error = "bad packet length " + std::to_string(length);
        }
        return false;
    }
    // With length below kMaxPacketLength, the framed message is at most kMaxPacketLength, the most
    // NetLink::Send takes.
    const std::vector<uint8_t> message = EncodeData(bytes, length);
    return link.Send(peer, message.data(), static_cast<int>(message.size()), reliable, error);
}
