#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/support/base64.h"

using namespace gx;

namespace {

struct DecodeCase {
    const char* input;
    std::string expected;
    int errors;
};

std::string decodeToBuffer(const std::string& input, int* errors)
{
    std::vector<unsigned char> out(input.size() * 3 / 4 + 1, 0xAA);
    unsigned int length = 12345;
    *errors = base64DecodeToBuffer(reinterpret_cast<const unsigned char*>(input.data()),
                                   static_cast<unsigned int>(input.size()), out.data(), &length);
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

}  // namespace

TEST(Base64, DecodesGroupsPaddingAndSkippedBytes)
{
    const std::vector<DecodeCase> cases = {
        {"", "", 0},
        {"TWFu", "Man", 0},
        {"TWE=", "Ma", 0},
        {"TQ==", "M", 0},
        {"TQ", "", 0},         // partial group without "=": dropped, no error
        {"TWFuTQ", "Man", 0},  // only the whole group survives
        {"T=", "", 1},         // one pending character before "=" is the one error
        {"TWFuT=", "Man", 1},
        {"TW\nFu\r\n TWE=", "ManMa", 0},  // line breaks and blanks change nothing
        {"TW*F?u", "Man", 0},             // bytes outside the alphabet are skipped
        {"TWE=TWFu", "Ma", 0},            // "=" ends the reading
        {"+/+/", "\xfb\xff\xbf", 0},
        {"AAAA", std::string(3, '\0'), 0},
    };
    for (const auto& c : cases) {
        int errors = -1;
        EXPECT_EQ(decodeToBuffer(c.input, &errors), c.expected) << c.input;
        EXPECT_EQ(errors, c.errors) << c.input;
    }
}

TEST(Base64, ZeroByteInsideTheInputIsSkipped)
{
    const std::string input("TW\0Fu", 5);
    int errors = -1;
    EXPECT_EQ(decodeToBuffer(input, &errors), "Man");
    EXPECT_EQ(errors, 0);
}

TEST(Base64, DecodeAllocatesAndReportsErrorsAsNull)
{
    unsigned char* out = nullptr;
    const char* text = "aGVsbG8gd29ybGQ=";
    unsigned int length = base64Decode(reinterpret_cast<const unsigned char*>(text), std::strlen(text), &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), "hello world");
    delete[] out;

    out = reinterpret_cast<unsigned char*>(0x1);
    EXPECT_EQ(base64Decode(reinterpret_cast<const unsigned char*>("QUJD\nR="), 7, &out), 0u);
    EXPECT_EQ(out, nullptr);
}

TEST(Base64, LongInputFillsTheWholeComputedBuffer)
{
    // Every character a full group: the decoded size is exactly three
    // quarters of the input, the tightest case for the buffer size.
    const std::string input(4 * 100000, 'A');
    unsigned char* out = nullptr;
    unsigned int length = base64Decode(reinterpret_cast<const unsigned char*>(input.data()),
                                       static_cast<unsigned int>(input.size()), &out);
    EXPECT_EQ(length, 300000u);
    delete[] out;
}
