#include "game/online/LanProbe.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kProbe = 'P';
constexpr uint8_t kAnswer = 'A';

void PutHeader(std::vector<uint8_t>& out, const std::string& sessionID, uint8_t kind, uint32_t instance)
{
    out.insert(out.end(), sessionID.begin(), sessionID.end());
    out.push_back(kind);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(instance >> shift));
    }
}

// The length of the header when the datagram starts with one of that kind.
size_t ReadHeader(const std::string& sessionID, const uint8_t* bytes, int length, uint8_t kind, uint32_t* instance)
{
    const size_t header = sessionID.size() + 1 + 4;
    if (!bytes || length < 0 || static_cast<size_t>(length) < header || sessionID.empty() ||
        std::memcmp(bytes, sessionID.data(), sessionID.size()) != 0 || bytes[sessionID.size()] != kind) {
        return 0;
    }
    const uint8_t* number = bytes + sessionID.size() + 1;
    *instance = static_cast<uint32_t>(number[0]) | static_cast<uint32_t>(number[1]) << 8 |
                static_cast<uint32_t>(number[2]) << 16 | static_cast<uint32_t>(number[3]) << 24;
    return header;
}

}  // namespace

std::vector<uint8_t> LanProbe::EncodeProbe(const std::string& sessionID, uint32_t instance)
{
    std::vector<uint8_t> out;
    PutHeader(out, sessionID, kProbe, instance);
    return out;
}

std::vector<uint8_t> LanProbe::EncodeAnswer(const std::string& sessionID, const Answer& answer)
{
    std::vector<uint8_t> out;
    PutHeader(out, sessionID, kAnswer, answer.instance);
    out.push_back(static_cast<uint8_t>(answer.port));
    out.push_back(static_cast<uint8_t>(answer.port >> 8));
    const size_t nameLength = std::min(answer.name.size(), static_cast<size_t>(kMaxNameLength));
    out.push_back(static_cast<uint8_t>(nameLength));
    out.insert(out.end(), answer.name.begin(), answer.name.begin() + static_cast<std::ptrdiff_t>(nameLength));
    return out;
}

bool LanProbe::DecodeProbe(const std::string& sessionID, const uint8_t* bytes, int length, uint32_t* instance)
{
    uint32_t number = 0;
    const size_t header = ReadHeader(sessionID, bytes, length, kProbe, &number);
    if (header == 0 || static_cast<size_t>(length) != header) {
        return false;
    }
    *instance = number;
    return true;
}

bool LanProbe::DecodeAnswer(const std::string& sessionID, const uint8_t* bytes, int length, Answer* answer)
{
    uint32_t number = 0;
    const size_t header = ReadHeader(sessionID, bytes, length, kAnswer, &number);
    if (header == 0 || static_cast<size_t>(length) < header + 3) {
        return false;
    }
    const uint8_t* rest = bytes + header;
    const uint16_t port = static_cast<uint16_t>(rest[0] | rest[1] << 8);
    const size_t nameLength = rest[2];
    if (port == 0 || nameLength > static_cast<size_t>(kMaxNameLength) ||
        static_cast<size_t>(length) != header + 3 + nameLength) {
        return false;
    }
    const char* name = reinterpret_cast<const char*>(rest + 3);
    if (std::any_of(name, name + nameLength,
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
        return false;
    }
    answer->instance = number;
    answer->port = port;
    answer->name.assign(name, nameLength);
    return true;
}
