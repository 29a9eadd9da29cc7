/*
 * Tests the shell's text and geometry helpers: splitting on semicolons, joining, thousands
 * separators, in-place replacement, the angle between two points, and choosing a text table and
 * font from the global language index. Each test gets a fresh fixture, and TearDown resets
 * g_language to 0 and pops the autorelease pool, so neither a chosen language nor autoreleased
 * objects carry over to the next test. The language test points the shared file utilities at a
 * temporary bundle and puts the previous root back. The last test reads the real bundle tables and
 * checks that every required key is present and non-empty in both en and ko.
 */
#include "game/shell/KZUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "tests/harness/GXTempDir.h"

namespace {

using gx::GXString;

class KZUtilsTest : public ::testing::Test {
protected:
    // g_language is process-wide, so a test that changes it must not leave it set for the tests
    // after it.
    void TearDown() override
    {
        g_language = 0;
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    }
};

// Copies SplitString's pieces into std::string values for easy comparison, then releases the
// array, so the texts are read before the array is let go.
std::vector<std::string> pieces(const std::string& text)
{
    gx::GXArray* array = SplitString(GXString::create(text), ";");
    std::vector<std::string> out;
    gx::GXObject* object = nullptr;
    GXARRAY_FOREACH(array, object)
    {
        out.push_back(static_cast<GXString*>(object)->m_sString);
    }
    array->release();
    return out;
}

TEST_F(KZUtilsTest, SplitDropsEmptyPieces)
{
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), pieces("a;;b"));
    // Separators at the start, doubled or at the end produce no empty entries: ";1;;2;" gives just
    // "1" and "2".
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), pieces(";1;;2;"));
    EXPECT_TRUE(pieces(";").empty());
    EXPECT_TRUE(pieces("").empty());

    // Texts from a peer or a damaged save can be long; nothing is cut.
    std::string longText;
    // 1000 copies of "1234;" make 5000 characters; the split must give 1000 pieces, with the last
    // one still whole.
    for (int i = 0; i < 1000; ++i) {
        longText += "1234;";
    }
    ASSERT_EQ(5000u, longText.size());
    const std::vector<std::string> all = pieces(longText);
    ASSERT_EQ(1000u, all.size());
    EXPECT_EQ("1234", all.back());
}

TEST_F(KZUtilsTest, JoinPutsASemicolonAfterEach)
{
    // Every piece, the last included, is followed by ";", so "1" and "2" give "1;2;" and an empty
    // array gives "". The nullptr ends create's variadic list.
    EXPECT_EQ(
        "1;2;",
        std::string(
            JoinStrings(gx::GXArray::create(GXString::create("1"), GXString::create("2"), nullptr))->getCString()));
    EXPECT_EQ("", std::string(JoinStrings(gx::GXArray::create())->getCString()));
}

// Digits are grouped in threes counted from the right, and the minus sign stays in front with no
// comma after it: -123456 gives "-123,456", while 999 and 0 stay bare.
TEST_F(KZUtilsTest, ThousandsSeparators)
{
    const struct {
        int value;
        const char* text;
    } cases[] = {{999, "999"},           {1000, "1,000"},   {1234, "1,234"},       {100000, "100,000"},
                 {1234567, "1,234,567"}, {-1234, "-1,234"}, {-123456, "-123,456"}, {0, "0"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(c.text, FormatThousands(c.value)->getCString()) << c.value;
    }
}

// Every occurrence is replaced, including one that ends the text ("a_RET_b_RET_") and one at
// position 0 ("_PRICE_ stones").
TEST_F(KZUtilsTest, ReplaceAllSearchesFromTheReplacement)
{
    std::string text = "a_RET_b_RET_";
    ReplaceAll(text, "_RET_", "\n");
    EXPECT_EQ("a\nb\n", text);
    text = "_PRICE_ stones";
    ReplaceAll(text, "_PRICE_", "300");
    EXPECT_EQ("300 stones", text);
}

// The angle is in degrees from the first point to the second, with y growing downward: (0,-10)
// gives 90 and (0,10) gives -90. Two equal points give 90.
TEST_F(KZUtilsTest, AngleBetweenPoints)
{
    const struct {
        gx::GXPoint b;
        float degrees;
    } cases[] = {{{10, 0}, 0}, {{0, -10}, 90}, {{-10, 0}, 180}, {{0, 10}, -90}, {{0, 0}, 90}};
    for (const auto& c : cases) {
        EXPECT_NEAR(c.degrees, GetAngleBetweenPoints(gx::GXPoint(0, 0), c.b), 1e-4) << c.b.x << "," << c.b.y;
    }
}

// Language 0 picks the en table and brimvale.ttf, and 8 picks ko with Helvetica-Bold. Index 9
// falls back to en. A key missing from the table ("gameMsg99") comes back as the key itself, and
// so does a key from a table with no file in this bundle ("tutorial").
TEST_F(KZUtilsTest, LanguageChoosesTableAndFont)
{
    gx::test::GXTempDir bundle;
    bundle.write("gameplay_en.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>gameMsg0</key><string>Main Menu</string></dict></plist>)");
    bundle.write("gameplay_ko.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>gameMsg0</key><string>메인 메뉴</string></dict></plist>)");
    auto* files = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    const std::string previousRoot = files->getResourceRootPath();
    files->setResourceRootPath(bundle.path());

    const struct {
        int language;
        const char* code;
        const char* text;
        const char* font;
    } cases[] = {{0, "en", "Main Menu", "brimvale.ttf"},
                 {8, "ko", "메인 메뉴", "Helvetica-Bold"},
                 {9, "en", "Main Menu", "brimvale.ttf"}};
    for (const auto& c : cases) {
        g_language = c.language;
        EXPECT_STREQ(c.code, GetLanguageCode());
        EXPECT_STREQ(c.text, GetLocalizedString("gameplay", "gameMsg0")->getCString());
        EXPECT_STREQ(c.font, GetFontName()->getCString());
        EXPECT_STREQ("gameMsg99", GetLocalizedString("gameplay", "gameMsg99")->getCString());
        EXPECT_STREQ("ttmsg1d", GetLocalizedString("tutorial", "ttmsg1d")->getCString());
    }
    // Restored so that later tests resolve resources against the real root again.
    files->setResourceRootPath(previousRoot);
}

}  // namespace

namespace {

// Lists the keys each bundle table must hold. Any name not matched takes the equip list. For
// example, gameplay has 2 + 38 "d" keys + gameMsg35..38, which is 44, tutorial has
// ttmsg1d..ttmsg77d, and userstat has 4 + 18 + 6 = 28.
std::vector<std::string> requiredKeys(const std::string& table)
{
    std::vector<std::string> keys;
    if (table == "gameplay") {
        keys = {"gameMsg0", "gameMsg0d"};
        for (int n = 1; n <= 38; ++n) {
            keys.push_back("gameMsg" + std::to_string(n) + "d");
        }
        for (int n = 35; n <= 38; ++n) {
            keys.push_back("gameMsg" + std::to_string(n));
        }
    } else if (table == "tutorial") {
        for (int n = 1; n <= 77; ++n) {
            keys.push_back("ttmsg" + std::to_string(n) + "d");
        }
    } else if (table == "userstat") {
        keys = {"userStat0", "userStat0d", "userStat0du", "userStat0db"};
        for (int n = 1; n <= 9; ++n) {
            keys.push_back("userStat" + std::to_string(n));
            keys.push_back("userStat" + std::to_string(n) + "d");
        }
        for (int n = 0; n <= 5; ++n) {
            keys.push_back("userStatS" + std::to_string(n) + "d");
        }
    } else {
        keys = {"back", "backd", "buystone", "buystoned", "buyset", "buysetd", "buyparts", "buypartsd"};
    }
    return keys;
}

TEST_F(KZUtilsTest, BundleTablesHoldEveryKeyInBothLanguages)
{
    for (const char* table : {"gameplay", "tutorial", "userstat", "equip"}) {
        for (const char* language : {"en", "ko"}) {
            const std::string path = std::string(GX_RESOURCES_DIR) + "/" + table + "_" + language + ".plist";
            gx::GXDictionary* texts = gx::GXDictionary::createWithContentsOfFile(path.c_str());
            ASSERT_NE(nullptr, texts) << path;
            for (const std::string& key : requiredKeys(table)) {
                // An entry that exists but is not a string is treated as missing.
                auto* text = dynamic_cast<GXString*>(texts->objectForKey(key));
                ASSERT_NE(nullptr, text) << path << " " << key;
                EXPECT_GT(text->length(), 0u) << path << " " << key;
            }
        }
    }
}

}  // namespace
