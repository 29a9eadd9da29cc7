/*
 * Checks the UTF-8 and UTF-16 helpers. gxUtf8ToUtf16 must convert well-formed text, code-point
 * boundaries included, and give null for any ill-formed byte. ConvertUTF8toWide is tried at widths
 * 1, 2 and 4, for its output pointer and error position. The UTF-16 helpers cover space detection,
 * trimming and searching. toUtf16 turns every conversion into a vector, with 0xFFFF standing for a
 * null result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/support/gxUTF8.h"

using namespace gx;

namespace {

using Units = std::vector<unsigned short>;

// The units of gxUtf8ToUtf16, or a single 0xFFFF marker for a null result.
Units toUtf16(const std::string& text, int* length = nullptr)
{
    // The caller owns the returned array and must delete[] it.
    unsigned short* units = gxUtf8ToUtf16(text.c_str(), length);
    if (!units) {
        return {0xFFFF};
    }
    // Copies the units up to the terminator, so the vector never holds the trailing zero.
    Units result = gxUtf16VectorFromString(units);
    delete[] units;
    return result;
}

}  // namespace

TEST(UTF8, ConvertsWellFormedTextToUtf16)
{
    int length = -1;
    // One, two, three and four UTF-8 bytes give one unit each, except the last, which needs a
    // surrogate pair: 0x1F600 - 0x10000 = 0xF600, high 0xD800 + 0x3D, low 0xDC00 + 0x200; length
    // is 5.
    EXPECT_EQ(toUtf16("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", &length),
              (Units{0x0061, 0x00E9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(length, 5);

    struct Case {
        const char* text;
        Units units;
    };
    // Each row is the first or last code point of an encoding length; 0xD7FF and 0xE000 flank the
    // surrogate range, and the last row is the highest code point, U+10FFFF.
    const std::vector<Case> boundaries = {
        {"\x7F", {0x007F}},
        {"\xC2\x80", {0x0080}},
        {"\xDF\xBF", {0x07FF}},
        {"\xE0\xA0\x80", {0x0800}},
        {"\xED\x9F\xBF", {0xD7FF}},
        {"\xEE\x80\x80", {0xE000}},
        {"\xEF\xBF\xBF", {0xFFFF}},
        {"\xF0\x90\x80\x80", {0xD800, 0xDC00}},
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
    };
    for (const auto& c : boundaries) {
        EXPECT_EQ(toUtf16(c.text), c.units) << c.text;
    }
}

TEST(UTF8, EmptyAndNullText)
{
    int length = -1;
    // Empty input still yields an allocated array holding just the terminator, with length 0.
    unsigned short* units = gxUtf8ToUtf16("", &length);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units[0], 0);
    EXPECT_EQ(length, 0);
    delete[] units;
    EXPECT_EQ(gxUtf8ToUtf16(nullptr), nullptr);
}

TEST(UTF8, RejectsIllFormedText)
{
    // Any one of these makes the whole conversion fail; no partial result is returned.
    const std::vector<std::string> bad = {
        "\xC0\x80",          // overlong zero
        "\xC1\xBF",          // overlong two-byte form
        "\xE0\x9F\xBF",      // overlong three-byte form
        "\xF0\x8F\xBF\xBF",  // overlong four-byte form
        "\xED\xA0\x80",      // encoded high surrogate
        "\xED\xBF\xBF",      // encoded low surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",  // lead byte never valid
        "\xFF",
        "\x80",        // continuation without a lead
        "ab\xE2\x82",  // text ends inside a sequence
        "\xC3\x28",    // lead followed by a non-continuation
    };
    for (const auto& text : bad) {
        EXPECT_EQ(toUtf16(text), Units{0xFFFF}) << "bytes of length " << text.size();
    }
}

TEST(UTF8, ConvertUTF8toWideWidthsAndErrorPosition)
{
    const std::string text = "x\xE2\x82\xAC\xF0\x9F\x98\x80";

    std::vector<char> narrow(text.size());
    char* out = narrow.data();
    const unsigned char* error = nullptr;
    // At width 1 valid input is copied byte for byte and out advances by the byte count.
    ASSERT_TRUE(ConvertUTF8toWide(1, text, out, error));
    EXPECT_EQ(out - narrow.data(), static_cast<long>(text.size()));
    EXPECT_EQ(std::string(narrow.data(), narrow.size()), text);

    std::vector<uint32_t> wide(text.size());
    out = reinterpret_cast<char*>(wide.data());
    ASSERT_TRUE(ConvertUTF8toWide(4, text, out, error));
    // At width 4 each code point takes one 32-bit unit, so three code points advance out by three
    // units.
    EXPECT_EQ(out, reinterpret_cast<char*>(wide.data() + 3));
    EXPECT_EQ(wide[0], 0x78u);
    EXPECT_EQ(wide[1], 0x20ACu);
    EXPECT_EQ(wide[2], 0x1F600u);

    // The error points at the start of the bad sequence, for every width, and
    // the units before it stay written.
    const std::string bad = "ab\xE2\x82\xAC\xED\xA0\x80z";
    for (unsigned width : {1u, 2u, 4u}) {
        // A vector of 32-bit units sized to the byte count has room for the output at every width.
        std::vector<uint32_t> target(bad.size(), 0);
        out = reinterpret_cast<char*>(target.data());
        error = nullptr;
        EXPECT_FALSE(ConvertUTF8toWide(width, bad, out, error)) << width;
        EXPECT_EQ(error, reinterpret_cast<const unsigned char*>(bad.data()) + 5) << width;
    }
    std::vector<uint16_t> units(bad.size(), 0);
    out = reinterpret_cast<char*>(units.data());
    EXPECT_FALSE(ConvertUTF8toWide(2, bad, out, error));
    // At width 2, 'a' and 'b' are in units 0 and 1, and the one valid sequence before the error is
    // in unit 2.
    EXPECT_EQ(units[2], 0x20AC);
}

TEST(UTF8DeathTest, OtherWidthStops)
{
    std::vector<char> target(4);
    char* out = target.data();
    const unsigned char* error = nullptr;
    // The pattern is a regular expression, so each "|" of the assertion text is escaped.
    EXPECT_DEATH(ConvertUTF8toWide(3, "abc", out, error),
                 "WideCharWidth == 1 \\|\\| WideCharWidth == 2 \\|\\| WideCharWidth == 4");
}

TEST(UTF16, UnicodeSpacesAreRecognisedAndTrimmedFromTheEnd)
{
    for (unsigned short space :
         {0x09, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000}) {
        EXPECT_TRUE(gxIsUnicodeSpace(space)) << space;
    }
    // Zero-width and byte-order marks are not spaces, nor are the control codes beside tab and
    // carriage return.
    for (unsigned short other : {0x08, 0x0E, 0x41, 0x200B, 0x2027, 0xFEFF}) {
        EXPECT_FALSE(gxIsUnicodeSpace(other)) << other;
    }

    struct TrimCase {
        Units in;
        Units out;
    };
    // Only the end is trimmed: a leading space stays, and a string of spaces, line feed included,
    // ends empty.
    const std::vector<TrimCase> trims = {
        {{0x41, 0x20, 0x3000}, {0x41}},
        {{0x20, 0x41}, {0x20, 0x41}},
        {{0x20, 0x0A}, {}},
        {{}, {}},
    };
    for (auto c : trims) {
        gxUtf16TrimTrailingSpace(c.in);
        EXPECT_EQ(c.in, c.out);
    }

    // The result is the index of the last unit differing from the character, or -1 when there is
    // none.
    EXPECT_EQ(gxUtf16FindLastNotChar({0x41, 0x20, 0x20}, 0x20), 0);
    EXPECT_EQ(gxUtf16FindLastNotChar({0x20, 0x41}, 0x20), 1);
    EXPECT_EQ(gxUtf16FindLastNotChar({0x20, 0x20}, 0x20), -1);
    EXPECT_EQ(gxUtf16FindLastNotChar({}, 0x20), -1);

    // Length and copying stop at the first zero, so the unit after it is ignored.
    const unsigned short text[] = {0x41, 0x42, 0, 0x43};
    EXPECT_EQ(gxUtf16Length(text), 2);
    EXPECT_EQ(gxUtf16VectorFromString(text), (Units{0x41, 0x42}));
}
