/*
 * Validates and converts UTF-8 by decoding one sequence at a time against the well-formed byte
 * ranges. Each code point is then written as a unit of the requested width in native byte order.
 * gxUtf8ToUtf16 is built on ConvertUTF8toWide with width 2, and the remaining helpers work on
 * zero-terminated UTF-16 or on vectors of its units.
 */
#include "engine/support/gxUTF8.h"

#include <cstdint>
#include <cstring>

#include "engine/platform/GXPlatformMacros.h"

namespace gx {

namespace {

// The default range accepts any continuation byte; decodeSequence narrows it for the second byte
// only.
bool isContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return byte >= low && byte <= high;
}

// Decodes one well-formed sequence at p (the byte ranges of the Unicode
// standard's table of well-formed UTF-8, which leave out overlong forms,
// surrogates and values above U+10FFFF). Returns its length, or 0 when the
// sequence is ill-formed or runs past end.
size_t decodeSequence(const unsigned char* p, const unsigned char* end, uint32_t& codePoint)
{
    const unsigned char lead = p[0];
    size_t length;
    // Bounds for the second byte: after E0 it must be A0 or higher (no overlong forms), after ED
    // at most 9F (no surrogates), after F0 at least 90 (no overlong forms), and after F4 at most
    // 8F (nothing above U+10FFFF).
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) {
            secondLow = 0xA0;
        } else if (lead == 0xED) {
            secondHigh = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) {
            secondLow = 0x90;
        } else if (lead == 0xF4) {
            secondHigh = 0x8F;
        }
    } else {
        // Also rejects lone continuation bytes 80..BF, C0 and C1 (always overlong), and F5 and up.
        return 0;
    }
    // Checked before any trailing byte is read.
    if (static_cast<size_t>(end - p) < length) {
        return 0;
    }
    if (!isContinuation(p[1], secondLow, secondHigh)) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuation(p[i])) {
            return 0;
        }
        // Example: C3 A9 starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    return length;
}

template <typename Unit>
void putUnit(char*& out, Unit unit)
{
    // The caller's buffer need not be aligned for the unit type.
    std::memcpy(out, &unit, sizeof(unit));
    out += sizeof(unit);
}

}  // namespace

bool ConvertUTF8toWide(unsigned WideCharWidth, const std::string& Source, char*& ResultPtr,
                       const unsigned char*& ErrorPtr)
{
    GXAssert(WideCharWidth == 1 || WideCharWidth == 2 || WideCharWidth == 4,
             "WideCharWidth == 1 || WideCharWidth == 2 || WideCharWidth == 4");

    const auto* begin = reinterpret_cast<const unsigned char*>(Source.data());
    const unsigned char* end = begin + Source.size();
    // Every unit written needs at least one source byte, so a target with as
    // many units as the source has bytes never runs out of room.
    char* out = ResultPtr;
    for (const unsigned char* p = begin; p < end;) {
        uint32_t codePoint = 0;
        size_t length = decodeSequence(p, end, codePoint);
        if (length == 0) {
            ErrorPtr = p;
            // With width 1 nothing is written until the whole text has been checked, so ResultPtr
            // stays at its start.
            if (WideCharWidth != 1) {
                ResultPtr = out;
            }
            return false;
        }
        if (WideCharWidth == 2) {
            if (codePoint > 0xFFFF) {
                // Example: U+1F600 minus 0x10000 is 0xF600, which gives D800 + 0x3D = D83D and
                // DC00 + 0x200 = DE00.
                codePoint -= 0x10000;
                putUnit(out, static_cast<uint16_t>(0xD800 + (codePoint >> 10)));
                putUnit(out, static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF)));
            } else {
                putUnit(out, static_cast<uint16_t>(codePoint));
            }
        } else if (WideCharWidth == 4) {
            putUnit(out, codePoint);
        }
        p += length;
    }
    if (WideCharWidth == 1 && !Source.empty()) {
        // Width 1 copies the source whole once every sequence has passed the check.
        std::memcpy(ResultPtr, Source.data(), Source.size());
        out = ResultPtr + Source.size();
    }
    ResultPtr = out;
    return true;
}

unsigned short* gxUtf8ToUtf16(const char* str_old, int* outUTF16CharacterCount)
{
    if (!str_old) {
        return nullptr;
    }
    const size_t length = std::strlen(str_old);
    // One unit per byte plus one is always enough, and the zeroed array already holds the
    // terminator; empty text gives just that zero.
    auto* result = new unsigned short[length + 1]();
    if (length > 0) {
        char* out = reinterpret_cast<char*>(result);
        const unsigned char* error = nullptr;
        if (!ConvertUTF8toWide(2, std::string(str_old, length), out, error)) {
            delete[] result;
            return nullptr;
        }
    }
    if (outUTF16CharacterCount) {
        *outUTF16CharacterCount = gxUtf16Length(result);
    }
    return result;
}

int gxUtf16Length(const unsigned short* str)
{
    int length = 0;
    // str must be non-null and zero-terminated.
    while (str[length] != 0) {
        ++length;
    }
    return length;
}

std::vector<unsigned short> gxUtf16VectorFromString(const unsigned short* str)
{
    return std::vector<unsigned short>(str, str + gxUtf16Length(str));
}

bool gxIsUnicodeSpace(unsigned short ch)
{
    // The Unicode White_Space characters, all of which fit in one UTF-16 unit.
    return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 || ch == 0x1680 ||
           (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F ||
           ch == 0x3000;
}

int gxUtf16FindLastNotChar(const std::vector<unsigned short>& str, unsigned short c)
{
    // Empty input gives -1.
    for (int i = static_cast<int>(str.size()) - 1; i >= 0; --i) {
        if (str[static_cast<size_t>(i)] != c) {
            return i;
        }
    }
    return -1;
}

void gxUtf16TrimTrailingSpace(std::vector<unsigned short>& str)
{
    // Only the end is trimmed; leading space stays.
    while (!str.empty() && gxIsUnicodeSpace(str.back())) {
        str.pop_back();
    }
}

}  // namespace gx
