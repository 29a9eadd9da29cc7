/*
 * Covers reading values from GXString text, building strings from bytes and from format strings,
 * equality and copying. It also checks that the GXInteger, GXFloat, GXBool and GXDouble boxes keep
 * their values and that GXData owns its bytes. The fixture pops a pool after each test to drain
 * the values made with create.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXBool.h"
#include "engine/foundation/GXData.h"
#include "engine/foundation/GXDouble.h"
#include "engine/foundation/GXFloat.h"
#include "engine/foundation/GXInteger.h"
#include "engine/foundation/GXString.h"

using namespace gx;

namespace {

class StringTest : public ::testing::Test {
protected:
    void TearDown() override { GXAutoreleasePoolManager::sharedManager()->popPool(); }
};

// Property lists hand numbers and flags over as text, so these readings decide
// what every loaded setting means.
struct Reading {
    const char* text;
    int intValue;
    double doubleValue;
    bool boolValue;
};

TEST_F(StringTest, ReadsNumbersAndFlagsFromText)
{
    // Numbers are read like a leading-number conversion: leading spaces are skipped, trailing text
    // is ignored, and "1.5" gives an int of 1. boolValue is false only for "", "0" and "false"
    // exactly, while "FALSE", "0.0", " 0" and "no" all read as true.
    const Reading cases[] = {
        {"", 0, 0.0, false},     {"0", 0, 0.0, false},    {"false", 0, 0.0, false}, {"42abc", 42, 42.0, true},
        {"abc", 0, 0.0, true},   {" -7", -7, -7.0, true}, {"1.5", 1, 1.5, true},    {"1", 1, 1.0, true},
        {"FALSE", 0, 0.0, true}, {"False", 0, 0.0, true}, {"0.0", 0, 0.0, true},    {"no", 0, 0.0, true},
        {" 0", 0, 0.0, true},    {"true", 0, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        GXString* s = GXString::create(c.text);
        EXPECT_EQ(s->intValue(), c.intValue);
        EXPECT_DOUBLE_EQ(s->doubleValue(), c.doubleValue);
        // floatValue must equal doubleValue narrowed to float.
        EXPECT_FLOAT_EQ(s->floatValue(), static_cast<float>(c.doubleValue));
        EXPECT_EQ(s->boolValue(), c.boolValue);
    }
}

TEST_F(StringTest, DataEndsAtTheFirstZeroByte)
{
    const unsigned char bytes[] = {'a', 0, 'b'};
    // Bytes after the first zero are dropped, so the length is 1.
    GXString* s = GXString::createWithData(bytes, sizeof(bytes));
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->getCString(), "a");
    EXPECT_EQ(s->length(), 1u);

    const unsigned char unterminated[] = {'x', 'y'};
    // Without a zero byte the string takes every given byte, and null bytes give a null result
    // instead of a string.
    EXPECT_STREQ(GXString::createWithData(unterminated, sizeof(unterminated))->getCString(), "xy");
    EXPECT_EQ(GXString::createWithData(nullptr, 3), nullptr);
}

TEST_F(StringTest, FormatsAndCutsAtTheWorkBuffer)
{
    EXPECT_STREQ(GXString::createWithFormat("%s-%d-%.2f", "x", 7, 1.5)->getCString(), "x-7-1.50");

    // Formatted text is cut to a 100 KiB work buffer minus one byte for the terminator: 102400 - 1
    // = 102399 characters.
    const size_t bufferSize = 100 * 1024;
    std::string huge(bufferSize + 10, 'q');
    GXString* cut = GXString::createWithFormat("%s", huge.c_str());
    EXPECT_EQ(cut->length(), bufferSize - 1);
}

TEST_F(StringTest, EqualityIsByTextAndOnlyBetweenStrings)
{
    GXString* a = GXString::create("same");
    GXString* b = GXString::create(std::string("same"));
    GXInteger* n = GXInteger::create(1);
    // Strings compare by text, while the integer boxes here compare only by identity, so two boxes
    // holding 1 are not equal.
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_FALSE(a->isEqual(GXString::create("other")));
    EXPECT_FALSE(a->isEqual(n));
    EXPECT_FALSE(a->isEqual(nullptr));
    EXPECT_TRUE(n->isEqual(n));
    EXPECT_FALSE(n->isEqual(GXInteger::create(1)));
}

TEST_F(StringTest, CopyIsANewOwnedStringWithEqualText)
{
    GXString* original = GXString::create("text");
    // The copy is a new string with one reference, and the caller must release it.
    auto* copied = static_cast<GXString*>(original->copy());
    EXPECT_NE(copied, original);
    EXPECT_STREQ(copied->getCString(), "text");
    EXPECT_EQ(copied->retainCount(), 1u);
    copied->release();
}

TEST(StringDeathTest, CopyWithAZoneStops)
{
    EXPECT_DEATH(
        {
            GXString s("x");
            GXZone zone(&s);
            s.copyWithZone(&zone);
        },
        "Assert failed: GXString should not be inherited\\.");
}

TEST_F(StringTest, BoxesKeepTheirValue)
{
    EXPECT_EQ(GXInteger::create(-5)->getValue(), -5);
    EXPECT_FLOAT_EQ(GXFloat::create(2.5f)->getValue(), 2.5f);
    EXPECT_TRUE(GXBool::create(true)->getValue());
    EXPECT_DOUBLE_EQ(GXDouble(0.125).getValue(), 0.125);
}

TEST(DataTest, OwnsACopyOfTheBytes)
{
    unsigned char bytes[] = {1, 2, 3};
    auto* data = new extension::GXData(bytes, sizeof(bytes));
    // Changing the source after construction must not show in the data, which proves GXData took
    // its own copy of the bytes.
    bytes[0] = 9;
    ASSERT_EQ(data->getSize(), 3u);
    EXPECT_NE(data->getBytes(), bytes);
    EXPECT_EQ(data->getBytes()[0], 1);
    EXPECT_EQ(data->getBytes()[2], 3);
    data->release();
}

}  // namespace
