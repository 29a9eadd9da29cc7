// Converts arbitrary bytes at every width. Whatever is accepted must encode
// back to exactly the input bytes, which no overlong form, surrogate or value
// above U+10FFFF would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/support/gxUTF8.h"

namespace {

// Writes one code point in its shortest UTF-8 form, e.g. 0xE9 gives 0xC0|3 = 0xC3 then 0x80|0x29 =
// 0xA9. Rebuilding the input from the width-4 output with it exposes any accepted overlong form,
// since that never round-trips.
std::string encode(uint32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);

    bool results[3];
    const unsigned widths[3] = {1, 2, 4};
    std::vector<uint32_t> wide;
    for (int i = 0; i < 3; ++i) {
        // width bytes per input byte is room enough: every code point takes at least one input
        // byte, and a four-byte sequence gives at most two 16-bit units.
        std::vector<char> target(size * widths[i]);
        char* out = target.data();
        const unsigned char* error = nullptr;
        results[i] = gx::ConvertUTF8toWide(widths[i], source, out, error);
        const auto* begin = reinterpret_cast<const unsigned char*>(source.data());
        // A refusal must point into the input. For empty input no position qualifies, so any
        // refusal of it aborts.
        if (!results[i] && (error < begin || error >= begin + size)) {
            std::abort();
        }
        if (results[i] && widths[i] == 4) {
            // out has been moved past the last unit written, so the bytes written over 4 give the
            // number of code points.
            wide.resize(static_cast<size_t>(out - target.data()) / 4);
            if (!wide.empty()) {
                std::memcpy(wide.data(), target.data(), wide.size() * 4);
            }
        }
    }
    // Whether the input is accepted must not depend on the target width.
    if (results[0] != results[1] || results[1] != results[2]) {
        std::abort();
    }
    if (results[2]) {
        std::string again;
        for (uint32_t c : wide) {
            // Values above U+10FFFF and surrogate halves must never come out of an accepted input.
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                std::abort();
            }
            again += encode(c);
        }
        if (again != source) {
            std::abort();
        }
    }

    // Set to -1 so that a conversion which never writes the length fails the comparison below.
    int length = -1;
    unsigned short* units = gx::gxUtf8ToUtf16(source.c_str(), &length);
    if (units) {
        std::vector<unsigned short> vector = gx::gxUtf16VectorFromString(units);
        gx::gxUtf16TrimTrailingSpace(vector);
        gx::gxUtf16FindLastNotChar(vector, 0x20);
        if (length != gx::gxUtf16Length(units)) {
            std::abort();
        }
    }
    delete[] units;
    return 0;
}
