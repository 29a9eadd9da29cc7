/*
 * Fixes the text GXPrettyPrinter builds for each value type. Scalars print their value, data
 * prints its address, and arrays, dictionaries and sets print tagged blocks indented one tab per
 * level. The print helper runs a fresh printer at the given level over a value through
 * acceptVisitor and returns the collected text. The fixture pops a pool after each test to drain
 * the values made with create.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXBool.h"
#include "engine/foundation/GXData.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXDouble.h"
#include "engine/foundation/GXFloat.h"
#include "engine/foundation/GXInteger.h"
#include "engine/foundation/GXPrettyPrinter.h"
#include "engine/foundation/GXSet.h"
#include "engine/foundation/GXString.h"

using namespace gx;

namespace {

class PrettyPrinterTest : public ::testing::Test {
protected:
    void TearDown() override { GXAutoreleasePoolManager::sharedManager()->popPool(); }

    static std::string print(GXObject* value, int level = 0)
    {
        GXPrettyPrinter printer(level);
        value->acceptVisitor(printer);
        return printer.getResult();
    }
};

TEST_F(PrettyPrinterTest, ScalarsPrintTheirValueAndDataItsAddress)
{
    GXDouble half(0.5);
    extension::GXData data(reinterpret_cast<const unsigned char*>("ab"), 2);
    char address[32];
    // Data has no text form, so the expected output is its address formatted with %p.
    std::snprintf(address, sizeof(address), "%p", static_cast<void*>(&data));

    EXPECT_EQ(print(GXInteger::create(-12)), "-12");
    // Floats and doubles are printed with six decimals, as printf's %f does.
    EXPECT_EQ(print(GXFloat::create(1.5f)), "1.500000");
    EXPECT_EQ(print(&half), "0.500000");
    EXPECT_EQ(print(GXBool::create(true)), "true");
    EXPECT_EQ(print(GXBool::create(false)), "false");
    EXPECT_EQ(print(GXString::create("text")), "text");
    EXPECT_EQ(print(&data), address);
}

TEST_F(PrettyPrinterTest, ContainersAtLevelZero)
{
    // Array items get two-digit indices starting at 00, one tab deeper than the tags; the block
    // starts with a newline and has no trailing one.
    EXPECT_EQ(print(GXArray::create(GXInteger::create(1), GXInteger::create(2), nullptr)),
              "\n<array>\n\t00: 1\n\t01: 2\n</array>");

    GXDictionary* dict = GXDictionary::create();
    dict->setObject(GXString::create("x"), "a");
    EXPECT_EQ(print(dict), "\n<dict>\n\ta: x\n</dict>");

    GXSet empty;
    // A set, even an empty one, has a blank line inside and a newline after its closing tag,
    // unlike arrays and dictionaries.
    EXPECT_EQ(print(&empty), "\n<set>\n\n</set>\n");
}

TEST_F(PrettyPrinterTest, NestedContainersStartOnTheirOwnLine)
{
    // The members are plain objects printed by address; adding members[1] first checks that the
    // set prints in address order, not insertion order.
    std::array<GXObject, 2> members;
    GXSet set;
    set.addObject(&members[1]);
    set.addObject(&members[0]);
    char a[32];
    char b[32];
    std::snprintf(a, sizeof(a), "%p", static_cast<void*>(&members[0]));
    std::snprintf(b, sizeof(b), "%p", static_cast<void*>(&members[1]));

    GXDictionary dict;
    dict.setObject(GXString::create("1"), "first");
    dict.setObject(GXArray::create(GXString::create("p"), GXBool::create(false), nullptr), "list");
    dict.setObject(&set, "set");

    // Each nested container starts on a new line after its key, with its tags one tab deeper than
    // the key.
    EXPECT_EQ(print(&dict),
              "\n<dict>\n"
              "\tfirst: 1\n"
              "\tlist: \n\t<array>\n\t\t00: p\n\t\t01: false\n\t</array>\n"
              "\tset: \n\t<set>\n\t\t" +
                  std::string(a) + "\n\t\t" + b +
                  "\n\t</set>\n"
                  "\n</dict>");
}

TEST_F(PrettyPrinterTest, StartsAtItsLevelAndAppendsUntilCleared)
{
    GXPrettyPrinter printer(2);
    GXArray::create(GXString::create("v"), nullptr)->acceptVisitor(printer);
    EXPECT_EQ(printer.getResult(), "\n\t\t<array>\n\t\t\t00: v\n\t\t</array>");
    GXString::create("+")->acceptVisitor(printer);
    // Later visits append to the existing text, and only clear empties it.
    EXPECT_EQ(printer.getResult(), "\n\t\t<array>\n\t\t\t00: v\n\t\t</array>+");
    printer.clear();
    EXPECT_EQ(printer.getResult(), "");

    // setIndentLevel sets the starting depth for the next visit.
    printer.setIndentLevel(1);
    GXArray::create(GXString::create("w"), nullptr)->acceptVisitor(printer);
    EXPECT_EQ(printer.getResult(), "\n\t<array>\n\t\t00: w\n\t</array>");
}

TEST(PrettyPrinterDeathTest, IntegerKeyedDictionaryIsRefused)
{
    // Printing a dictionary needs string keys, so one keyed by integers stops on this assertion.
    EXPECT_DEATH(
        {
            GXDictionary dict;
            GXString value("v");
            dict.setObject(&value, static_cast<intptr_t>(3));
            GXPrettyPrinter printer(0);
            dict.acceptVisitor(printer);
        },
        "Assert failed: Should not call this function for integer dictionary");
}

}  // namespace
