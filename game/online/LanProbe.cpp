/*
 * Builds and checks the two datagrams of the local-network search. Both start with the session
 * identifier's bytes, one kind byte, a 4-byte instance and an 8-byte nonce, numbers least
 * significant byte first. An answer adds a 2-byte port, a one-byte name length and the name. The
 * decoders take only exact lengths with the right session and kind, and write their outputs only
 * when every check passes.
 */
#include "game/online/LanProbe.h"

#include <algorithm>
#include <cstring>

namespace {

// The kind byte follows the session identifier, so a probe can never decode as an answer or the
// other way round.
constexpr uint8_t kProbe = 'P';
constexpr uint8_t kAnswer = 'A';

// Numbers go least significant byte first.
void PutNumber(std::vector<uint8_t>& out, uint64_t number, int bytes)
{
    // PutNumber(out, 0x0102, 2) appends 0x02, then 0x01.
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(number >> (8 * i)));
    }
}

uint64_t ReadNumber(const uint8_t* at, int bytes)
{
    uint64_t number = 0;
    // Reading from the last byte down leaves the first byte least significant: the bytes 02 01
    // give 0x0102.
    for (int i = bytes - 1; i >= 0; --i) {
        number = number << 8 | at[i];
    }
    return number;
}

// Both kinds start alike: the session, the kind, the sender's instance and
// the probe's number.
void PutHeader(std::vector<uint8_t>& out, const std::string& sessionID, uint8_t kind, uint32_t instance, uint64_t nonce)
{
    out.insert(out.end(), sessionID.begin(), sessionID.end());
    out.push_back(kind);
    PutNumber(out, instance, 4);
    PutNumber(out, nonce, 8);
}

// The length of the header when the datagram starts with one of that kind.
size_t ReadHeader(const std::string& sessionID, const uint8_t* bytes, int length, uint8_t kind, uint32_t* instance,
                  uint64_t* nonce)
{
    // With a 4-byte session identifier the header is 4 + 1 + 4 + 8 = 17 bytes.
    const size_t header = sessionID.size() + 1 + 4 + 8;
    // The length is checked before memcmp and before the kind byte is read, so no byte past length
    // is touched. An empty session is refused.
    if (!bytes || length < 0 || static_cast<size_t>(length) < header || sessionID.empty() ||
        std::memcmp(bytes, sessionID.data(), sessionID.size()) != 0 || bytes[sessionID.size()] != kind) {
        return 0;
    }
    // The outputs are written only after every check above has passed.
    const uint8_t* numbers = bytes + sessionID.size() + 1;
    *instance = static_cast<uint32_t>(ReadNumber(numbers, 4));
    *nonce = ReadNumber(numbers + 4, 8);
    return header;
}

}  // namespace

std::vector<uint8_t> LanProbe::EncodeProbe(const std::string& sessionID, uint32_t instance, uint64_t nonce)
{
    std::vector<uint8_t> out;
    PutHeader(out, sessionID, kProbe, instance, nonce);
    return out;
}

std::vector<uint8_t> LanProbe::EncodeAnswer(const std::string& sessionID, const Answer& answer)
{
    std::vector<uint8_t> out;
    PutHeader(out, sessionID, kAnswer, answer.instance, answer.nonce);
    PutNumber(out, answer.port, 2);
    // Cutting the name to 32 bytes keeps its length within the one byte that carries it.
    const size_t nameLength = std::min(answer.name.size(), static_cast<size_t>(kMaxNameLength));
    out.push_back(static_cast<uint8_t>(nameLength));
    out.insert(out.end(), answer.name.begin(), answer.name.begin() + static_cast<std::ptrdiff_t>(nameLength));
    return out;
}

bool LanProbe::DecodeProbe(const std::string& sessionID, const uint8_t* bytes, int length, uint32_t* instance,
                           uint64_t* nonce)
{
    uint32_t number = 0;
    uint64_t probeNonce = 0;
    const size_t header = ReadHeader(sessionID, bytes, length, kProbe, &number, &probeNonce);
    // A probe is only its header, so even one trailing byte rejects it.
    if (header == 0 || static_cast<size_t>(length) != header) {
        return false;
    }
    *instance = number;
    *nonce = probeNonce;
    return true;
}

bool LanProbe::DecodeAnswer(const std::string& sessionID, const uint8_t* bytes, int length, Answer* answer)
{
    uint32_t number = 0;
    uint64_t nonce = 0;
    const size_t header = ReadHeader(sessionID, bytes, length, kAnswer, &number, &nonce);
    // At least the port and the name-length byte must follow the header before either is read.
    if (header == 0 || static_cast<size_t>(length) < header + 3) {
        return false;
    }
    const uint8_t* rest = bytes + header;
    const auto port = static_cast<uint16_t>(ReadNumber(rest, 2));
    const size_t nameLength = rest[2];
    // The total must match exactly: with a 17-byte header and the name "Ann", only 17 + 3 + 3 = 23
    // bytes pass.
    if (port == 0 || nameLength > static_cast<size_t>(kMaxNameLength) ||
        static_cast<size_t>(length) != header + 3 + nameLength) {
        return false;
    }
    const char* name = reinterpret_cast<const char*>(rest + 3);
    // Bytes from 0x80 up pass because they are compared as unsigned, so UTF-8 names survive. Bytes
    // below 0x20 and 0x7f do not.
    if (std::any_of(name, name + nameLength,
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
        return false;
    }
    // The answer stays untouched on every refusal.
    answer->instance = number;
    answer->nonce = nonce;
    answer->port = port;
    answer->name.assign(name, nameLength);
    return true;
}
