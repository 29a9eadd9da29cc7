#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The datagrams of the local-network search. A searching game sends a probe
// to the game's port; a game waiting there answers with where its session
// listens and its name. Both begin with the session identifier, so games of
// another kind never answer each other; each carries the sender's instance
// number, so a game can tell its own probe from another's. A probe carries a
// random number of the searcher's choosing that the answer repeats, so an
// answer nobody asked for is told from a reply. Datagrams come from anyone on
// the network: every length is checked, and anything else is ignored.
class LanProbe {
public:
    struct Answer {
        uint32_t instance = 0;
        // The number of the probe answered.
        uint64_t nonce = 0;
        uint16_t port = 0;
        std::string name;
    };

    static constexpr int kMaxNameLength = 32;
    // No datagram of the search is longer.
    static constexpr int kMaxLength = 256;

    static std::vector<uint8_t> EncodeProbe(const std::string& sessionID, uint32_t instance, uint64_t nonce);
    // The name is cut to kMaxNameLength bytes.
    static std::vector<uint8_t> EncodeAnswer(const std::string& sessionID, const Answer& answer);

    static bool DecodeProbe(const std::string& sessionID, const uint8_t* bytes, int length, uint32_t* instance,
                            uint64_t* nonce);
    // Refuses port 0 and names with control characters.
    static bool DecodeAnswer(const std::string& sessionID, const uint8_t* bytes, int length, Answer* answer);
};
