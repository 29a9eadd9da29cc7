/*
 * Checks three pairs of scrambling functions for save values. Each encoder must give printable
 * text that differs from its input, and its decoder must restore that input. Text of 255
 * characters is refused with a log line, while 254 still passes the info encoder. The coin and
 * exname decoders return null on letters; the info decoder does not. Coin text made from a count
 * must read back only when it is whole.
 */
#include "game/shell/KZScrambler.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "tests/harness/GXLogCapture.h"

namespace {

using gx::GXString;

class KZScramblerTest : public ::testing::Test {
protected:
    // Pops the autorelease pool after each test, so the strings one test creates are not carried
    // into the next.
    void TearDown() override { gx::GXAutoreleasePoolManager::sharedManager()->popPool(); }
};

using Coder = GXString* (*)(GXString*);

// Names an encoder with its decoder, so one loop can send a value through the matching pair.
struct Pair {
    const char* name;
    Coder encode;
    Coder decode;
};

// Each value in the tests below is routed by one of these names.
const Pair kPairs[] = {
    {"coin", EncodeCoinString, DecodeCoinString},
    {"exname", EncodeExNameString, DecodeExNameString},
    {"info", EncodeInfoString, DecodeInfoString},
};

// True only when every character lies from space (32) to tilde (126). An empty string passes.
// Bytes above 127 fail whether char is signed or not.
bool printable7Bit(const std::string& text)
{
    for (char c : text) {
        if (c < 32 || c > 126) {
            return false;
        }
    }
    return true;
}

TEST_F(KZScramblerTest, SaveValuesRoundTripAsPrintableText)
{
    const struct {
        const char* pair;
        const char* value;
    } values[] = {
        {"coin", "1204830384021"},
        {"exname", "Pip;0;4;3;6;7;5;4;16;1;0;78;78;78;78;78;1;0;17;"},
        {"exname", "2;0;1;"},
        {"exname", "03;15;"},
        {"info", "100;0;0;0;0;0;0;0;0;0"},
        {"info", "1;0;0;0;-12;99999;5;0;3;2;-1;0;0;0000000000;1"},
    };
    for (const auto& v : values) {
        for (const Pair& pair : kPairs) {
            // A value runs only through the pair its name selects.
            if (std::string(pair.name) != v.pair) {
                continue;
            }
            GXString* scrambled = pair.encode(GXString::create(v.value));
            ASSERT_NE(nullptr, scrambled) << v.value;
            // The scrambled text must differ from the plain value, so an encoder that returned its
            // input unchanged fails here.
            EXPECT_NE(std::string(v.value), scrambled->m_sString) << v.value;
            EXPECT_TRUE(printable7Bit(scrambled->m_sString)) << v.value;
            GXString* plain = pair.decode(scrambled);
            ASSERT_NE(nullptr, plain) << v.value;
            EXPECT_EQ(std::string(v.value), plain->m_sString);
        }
    }
}

TEST_F(KZScramblerTest, TheNameStaysReadable)
{
    // The exname encoder leaves the part up to the first ';' readable. "0;" and "" come out
    // unchanged, and "Pip;12;" still begins with "Pip;".
    EXPECT_EQ("0;", EncodeExNameString(GXString::create("0;"))->m_sString);
    EXPECT_EQ("", EncodeExNameString(GXString::create(""))->m_sString);
    EXPECT_EQ("Pip;", EncodeExNameString(GXString::create("Pip;12;"))->m_sString.substr(0, 4));
}

TEST_F(KZScramblerTest, TooLongForTheKey)
{
    // 255 characters are one too many for every pair: encode and decode both return null and log,
    // while 254 characters still encode with the info key.
    GXString* longText = GXString::create(std::string(255, '1'));
    for (const Pair& pair : kPairs) {
        gx::test::GXLogCapture log;
        EXPECT_EQ(nullptr, pair.encode(longText)) << pair.name;
        EXPECT_EQ(nullptr, pair.decode(longText)) << pair.name;
        EXPECT_FALSE(log.lines().empty()) << pair.name;
    }
    EXPECT_NE(nullptr, EncodeInfoString(GXString::create(std::string(254, '1'))));
}

TEST_F(KZScramblerTest, CheckingDecodersRefuseLetters)
{
    GXString* letters = EncodeInfoString(GXString::create("12a4"));
    // Key B unscrambles what key B scrambled, whatever comes out.
    EXPECT_EQ("12a4", DecodeInfoString(letters)->m_sString);
    // The coin and exname decoders check what they unscramble and return null when letters stand
    // where digits belong.
    EXPECT_EQ(nullptr, DecodeCoinString(EncodeCoinString(GXString::create("12a4"))));
    EXPECT_EQ(nullptr, DecodeExNameString(EncodeExNameString(GXString::create("ab;12x;"))));
}

TEST_F(KZScramblerTest, CoinText)
{
    int coins = -1;
    // As in "1204830384021" above, coin text is the count 120, then the marker 4830384, then the
    // count reversed as 021. ReadCoinString checks that shape before writing the count.
    ASSERT_TRUE(ReadCoinString(MakeCoinString(120), &coins));
    EXPECT_EQ(120, coins);
    ASSERT_TRUE(ReadCoinString(MakeCoinString(0), &coins));
    EXPECT_EQ(0, coins);
    // A count that holds the marker's digits still reads whole.
    ASSERT_TRUE(ReadCoinString(MakeCoinString(48303841), &coins));
    EXPECT_EQ(48303841, coins);

    const char* broken[] = {
        "12048303840210",  // even length
        "1204830384012",   // reversed count changed
        "1248303840021",   // marker moved by one
        "",
    };
    for (const char* plain : broken) {
        // Each broken text is scrambled properly, so only ReadCoinString's own shape check can
        // refuse it.
        EXPECT_FALSE(ReadCoinString(EncodeCoinString(GXString::create(plain)), &coins)) << plain;
    }
    EXPECT_FALSE(ReadCoinString(nullptr, &coins));
    EXPECT_FALSE(ReadCoinString(GXString::create("not scrambled"), &coins));
    // Too many digits for a count: damage, not an overflow.
    const std::string big = "99999999999";
    // An eleven-digit count with its reverse has the right shape, but 99999999999 is more than a
    // 32-bit int holds, so the read must fail rather than wrap.
    EXPECT_FALSE(ReadCoinString(
        EncodeCoinString(GXString::create(big + "4830384" + std::string(big.rbegin(), big.rend()))), &coins));
}

}  // namespace
