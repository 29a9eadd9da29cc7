/*
 * Decodes standard base64 by packing six bits per accepted character into a 24-bit group, and
 * writes three bytes each time four characters are in. The decoding table is built once, on first
 * use. base64Decode sizes a new buffer from the input length and hands it to base64DecodeToBuffer,
 * which does all the decoding.
 */
#include "engine/support/base64.h"

#include <array>
#include <cstdint>

namespace gx {

namespace {

constexpr unsigned char kNotInAlphabet = 0xFF;

// Maps every byte to its 6-bit value, or kNotInAlphabet.
const std::array<unsigned char, 256>& decodingTable()
{
    static const std::array<unsigned char, 256> table = [] {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::array<unsigned char, 256> t{};
        t.fill(kNotInAlphabet);
        for (unsigned char i = 0; i < 64; ++i) {
            t[static_cast<unsigned char>(alphabet[i])] = i;
        }
        return t;
    }();
    return table;
}

}  // namespace

int base64DecodeToBuffer(const unsigned char* in, unsigned int inLength, unsigned char* out, unsigned int* outLength)
{
    const auto& table = decodingTable();
    unsigned int written = 0;
    uint32_t group = 0;
    // Characters accepted since the last full group, from 0 to 3 between groups.
    int pending = 0;
    bool endMarker = false;

    for (unsigned int i = 0; i < inLength; ++i) {
        if (in[i] == '=') {
            endMarker = true;
            break;
        }
        unsigned char value = table[in[i]];
        if (value == kNotInAlphabet) {
            continue;
        }
        group = (group << 6) | value;
        if (++pending == 4) {
            out[written++] = static_cast<unsigned char>(group >> 16);
            out[written++] = static_cast<unsigned char>(group >> 8);
            out[written++] = static_cast<unsigned char>(group);
            group = 0;
            pending = 0;
        }
    }

    int errors = 0;
    if (endMarker) {
        // After '=' a partial group keeps its leftover bits. Two characters hold 12 bits, whose
        // top 8 make one byte (group >> 4). Three hold 18 bits, which make two bytes (group >> 10
        // and group >> 2, the casts keeping the low eight bits).
        switch (pending) {
        case 1:
            errors = 1;
            break;
        case 2:
            out[written++] = static_cast<unsigned char>(group >> 4);
            break;
        case 3:
            out[written++] = static_cast<unsigned char>(group >> 10);
            out[written++] = static_cast<unsigned char>(group >> 2);
            break;
        default:
            break;
        }
    }
    *outLength = written;
    return errors;
}

unsigned int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    // Three quarters of the input plus one, in 64-bit integers: a float
    // computation loses precision on large inputs and could undersize the buffer.
    const uint64_t capacity = static_cast<uint64_t>(inLength) * 3 / 4 + 1;
    *out = new unsigned char[capacity];
    unsigned int outLength = 0;
    if (base64DecodeToBuffer(in, inLength, *out, &outLength) != 0) {
        delete[] * out;
        *out = nullptr;
        return 0;
    }
    // An empty or fully skipped input also returns 0, but *out is still allocated, so the caller
    // frees it in every case.
    return outLength;
}

}  // namespace gx
