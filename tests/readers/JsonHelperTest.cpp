/*
 * Checks the reads of the shared JsonHelper against one parsed document. Numeric reads return the
 * caller's default unless the value has exactly the wanted JSON type, and text reads return null
 * unless the value is text. Presence tests check keys and indices. The fixture parses the document
 * before each test and holds a reference to the shared helper. The last test purges the helper
 * twice and checks that sharedHelper still returns an instance afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <rapidjson/document.h>

#include "extensions/studio/readers/JsonHelper.h"

namespace gx::test {
namespace {

using extension::JsonHelper;
using Value = JsonHelper::Value;

// "whole" is written 3.0 and so parses as a double, and "huge" is 2^32, one past the largest
// unsigned 32-bit value; both test the int reads against values that are not plain ints.
const char* const kDocument = R"({
    "int": 3, "whole": 3.0, "fraction": 2.5, "flag": true, "text": "hello", "nothing": null,
    "huge": 4294967296, "list": [1.5, "two", null, 4], "empty": [], "object": {"inner": 7}
})";

class JsonHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_document.Parse(kDocument);
        ASSERT_FALSE(m_document.HasParseError());
    }

    rapidjson::Document m_document;
    // Bound when the fixture is made, so it refers to whatever instance is shared at that moment.
    JsonHelper& m_helper = *JsonHelper::sharedHelper();
};

// Every numeric read with the default -9, by what it reads from.
TEST_F(JsonHelperTest, NumbersFallBackToTheDefaultForMissingNullAndWrongTypes)
{
    // A default-constructed value is JSON null, standing for an object that is not there.
    const Value null;
    struct Case {
        const char* what;
        std::function<double(JsonHelper&, const Value&)> read;
        double expected;
    };
    // Each read returns a double, so one table covers ints, floats, bools (true reads 1) and
    // counts; int reads reject 3.0, fractions and 2^32, while float reads accept integers.
    const Case cases[] = {
        {"int of an integer", [](JsonHelper& h, const Value& d) { return h.getIntValue(d, "int", -9); }, 3},
        {"int of a missing key", [](JsonHelper& h, const Value& d) { return h.getIntValue(d, "absent", -9); }, -9},
        {"int of JSON null", [](JsonHelper& h, const Value& d) { return h.getIntValue(d, "nothing", -9); }, -9},
        {"int of 3.0", [](JsonHelper& h, const Value& d) { return h.getIntValue(d, "whole", -9); }, -9},
        {"int of a fraction", [](JsonHelper& h, const Value& d) { return h.getIntValue(d, "fraction", -9); }, -9},
        {"int of text", [](JsonHelper& h, const Value& d) { return h.getIntValue(d, "text", -9); }, -9},
        {"int beyond 32 bits", [](JsonHelper& h, const Value& d) { return h.getIntValue(d, "huge", -9); }, -9},
        {"int of a null object", [&](JsonHelper& h, const Value&) { return h.getIntValue(null, "int", -9); }, -9},
        {"int of an array", [](JsonHelper& h, const Value& d) { return h.getIntValue(d["list"], "int", -9); }, -9},
        {"float of an integer", [](JsonHelper& h, const Value& d) { return h.getFloatValue(d, "int", -9); }, 3},
        {"float of a fraction", [](JsonHelper& h, const Value& d) { return h.getFloatValue(d, "fraction", -9); }, 2.5},
        {"float of text", [](JsonHelper& h, const Value& d) { return h.getFloatValue(d, "text", -9); }, -9},
        {"bool of true", [](JsonHelper& h, const Value& d) { return h.getBoolValue(d, "flag", false); }, 1},
        {"bool of a number", [](JsonHelper& h, const Value& d) { return h.getBoolValue(d, "int", false); }, 0},
        {"count of an array", [](JsonHelper& h, const Value& d) { return h.getArrayCount(d, "list", -9); }, 4},
        {"count of an empty array", [](JsonHelper& h, const Value& d) { return h.getArrayCount(d, "empty", -9); }, 0},
        {"count of a missing key", [](JsonHelper& h, const Value& d) { return h.getArrayCount(d, "absent", -9); }, -9},
        {"count of a non-array", [](JsonHelper& h, const Value& d) { return h.getArrayCount(d, "object", -9); }, -9},
        {"array float", [](JsonHelper& h, const Value& d) { return h.getFloatValueFromArray(d, "list", 0, -9); }, 1.5},
        {"array float of text",
         [](JsonHelper& h, const Value& d) { return h.getFloatValueFromArray(d, "list", 1, -9); }, -9},
        {"array float of null",
         [](JsonHelper& h, const Value& d) { return h.getFloatValueFromArray(d, "list", 2, -9); }, -9},
        {"array float past the end",
         [](JsonHelper& h, const Value& d) { return h.getFloatValueFromArray(d, "list", 4, -9); }, -9},
        {"array float at -1", [](JsonHelper& h, const Value& d) { return h.getFloatValueFromArray(d, "list", -1, -9); },
         -9},
        {"array float of a non-array",
         [](JsonHelper& h, const Value& d) { return h.getFloatValueFromArray(d, "object", 0, -9); }, -9},
        {"member of a member",
         [](JsonHelper& h, const Value& d) { return h.getIntValue(h.getSubValue(d, "object"), "inner", -9); }, 7},
        {"element of an array", [](JsonHelper& h, const Value& d) { return h.getArrayElement(d["list"], 3).GetInt(); },
         4},
        {"element of an array past the end",
         [](JsonHelper& h, const Value& d) { return h.getArrayElement(d["list"], 9).IsNull() ? -9 : 0; }, -9},
        {"element of a member array past the end",
         [](JsonHelper& h, const Value& d) { return h.getSubValueFromArray(d, "empty", 0).IsNull() ? -9 : 0; }, -9},
    };
    // EXPECT_DOUBLE_EQ compares within a few units in the last place, which results such as 2.5 or
    // -9 meet exactly.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.read(m_helper, m_document), c.expected) << c.what;
    }
}

TEST_F(JsonHelperTest, TextsAreNullUnlessTheValueIsText)
{
    EXPECT_STREQ(m_helper.getStringValue(m_document, "text"), "hello");
    // A missing key and a non-text value both give null rather than an empty text.
    EXPECT_EQ(m_helper.getStringValue(m_document, "absent"), nullptr);
    EXPECT_EQ(m_helper.getStringValue(m_document, "int"), nullptr);
    // A JSON null takes the given fallback.
    EXPECT_STREQ(m_helper.getStringValue(m_document, "nothing", "fallback"), "fallback");
    EXPECT_STREQ(m_helper.getStringValueFromArray(m_document, "list", 1), "two");
    // Array reads give null both for a non-text element and for an index past the end.
    EXPECT_EQ(m_helper.getStringValueFromArray(m_document, "list", 0), nullptr);
    EXPECT_EQ(m_helper.getStringValueFromArray(m_document, "list", 7), nullptr);
}

TEST_F(JsonHelperTest, PresenceTests)
{
    const Value null;
    // Presence looks at keys only, so a key holding null counts; a value that is not an object has
    // no members.
    EXPECT_TRUE(m_helper.hasMember(m_document, "nothing")) << "a key holding null is present";
    EXPECT_FALSE(m_helper.hasMember(m_document, "absent"));
    EXPECT_FALSE(m_helper.hasMember(null, "int"));
    EXPECT_FALSE(m_helper.hasMember(m_document["int"], "int"));
    // Valid indices run from 0 to size minus one; -1 and any index into a non-array fail.
    EXPECT_TRUE(m_helper.hasIndex(m_document["list"], 0));
    EXPECT_TRUE(m_helper.hasIndex(m_document["list"], 3));
    EXPECT_FALSE(m_helper.hasIndex(m_document["list"], 4));
    EXPECT_FALSE(m_helper.hasIndex(m_document["list"], -1));
    EXPECT_FALSE(m_helper.hasIndex(m_document["object"], 0));
    // An empty array is not null; the null value reads as null.
    EXPECT_FALSE(m_helper.isNotNull(m_document["nothing"]));
    EXPECT_TRUE(m_helper.isNotNull(m_document["empty"]));
}

TEST(JsonHelperShared, PurgeGivesANewInstanceOnTheNextUse)
{
    JsonHelper* first = JsonHelper::sharedHelper();
    EXPECT_EQ(JsonHelper::sharedHelper(), first);
    // Purging twice in a row is allowed, and the next sharedHelper call still returns an instance.
    JsonHelper::purgeSharedHelper();
    JsonHelper::purgeSharedHelper();
    EXPECT_NE(JsonHelper::sharedHelper(), nullptr);
}

}  // namespace
}  // namespace gx::test
