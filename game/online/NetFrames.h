#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NetLink;

// The two kinds of message the direct match and the peer session send over
// a link: a greeting that names what the sender takes part in (a game of
// another kind or version is sent away), then game data. Both are read with
// their lengths checked.
class NetFrames {
public:
    static std::vector<uint8_t> EncodeGreeting(const std::string& name);
    static bool IsGreeting(const std::string& name, const uint8_t* bytes, int length);
    static std::vector<uint8_t> EncodeData(const void* bytes, int length);
    // The game data inside a data message (at least one byte), or null.
    static const uint8_t* ReadData(const uint8_t* bytes, int length, int* dataLength);

    // Sent reliably; a failure is logged.
    static void SendGreeting(NetLink& link, int peer, const std::string& name);
    // Refuses an empty or overlong packet with the reason.
    static bool SendData(NetLink& link, int peer, const void* bytes, int length, bool reliable, std::string* error);
};
