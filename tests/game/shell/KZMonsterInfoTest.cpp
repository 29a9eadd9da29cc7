/*
 * Tests KZMonsterInfo, a fighter's record: how it is written to and read back from ';'-separated
 * text, the basic record a reset gives, stats worked out from the tables for a set and a part,
 * texts that must be refused without touching the record, name truncation, the per-character
 * letter, and which sets and parts are owned. SetMonsterInfo takes an expected index, the text and
 * a flag. With the flag true, stats and check sums come from the tables and the index in the text
 * may differ; with it false, the text's values are kept and the index must match. A refused text
 * leaves the record unchanged, as tests built on fields() show.
 */
#include "game/shell/KZMonsterInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "tests/harness/GXLogCapture.h"

namespace {

using gx::GXString;

class KZMonsterInfoTest : public ::testing::Test {
protected:
    void TearDown() override { gx::GXAutoreleasePoolManager::sharedManager()->popPool(); }
};

// Every field the record text holds, in its own order.
std::string fields(KZMonsterInfo& info)
{
    // Joined with '|' so a mismatch in any single field shows in the compared strings; m_szName is
    // read as a C string.
    return std::string(info.m_szName) + "|" + std::to_string(info.m_nCharIndex) + "|" + info.m_cCharLetter + "|" +
           std::to_string(info.m_nSpeed) + "|" + std::to_string(info.m_nJump) + "|" + std::to_string(info.m_nControl) +
           "|" + std::to_string(info.m_nHealth) + "|" + std::to_string(info.m_nPower) + "|" +
           std::to_string(info.m_nMagic) + "|" + std::to_string(info.m_nInfoCheckSum) + "|" +
           std::to_string(info.m_bUnlocked) + "|" + std::to_string(info.m_nSetLevel) + "|" +
           std::to_string(info.m_nParts[0]) + "|" + std::to_string(info.m_nParts[1]) + "|" +
           std::to_string(info.m_nParts[2]) + "|" + std::to_string(info.m_nParts[3]) + "|" +
           std::to_string(info.m_nParts[4]) + "|" + std::to_string(info.m_nSetCount) + "|" +
           std::to_string(info.m_nPartsCount) + "|" + std::to_string(info.m_nEquipCheckSum);
}

// Each character's record, with a non-basic set level, a worn part and a negative equip check sum,
// comes back field for field through the strict (flag false) read.
TEST_F(KZMonsterInfoTest, EveryCharacterSurvivesItsRecordText)
{
    for (short character = 0; character < KZMonStd::kCharacterCount; ++character) {
        KZMonsterInfo written;
        written.ResetMonsterInfo(character);
        written.m_nSetLevel = 3;
        written.m_nParts[2] = 4;
        written.m_nEquipCheckSum = -5;

        KZMonsterInfo read;
        ASSERT_TRUE(read.SetMonsterInfo(character, written.GetMonsterInfo(), false)) << character;
        EXPECT_EQ(fields(written), fields(read)) << character;
    }
}

// Worked for Zip (7): info check sum = 7 + speed + jump + power + magic, leaving out control and
// health, and a fresh record's equip check sum is that plus 1. Only character 0 starts unlocked.
TEST_F(KZMonsterInfoTest, ResetGivesTheBasicSet)
{
    KZMonsterInfo info;
    info.ResetMonsterInfo(7);
    KZMonStd std;
    const MON_STD_STAT basic = std.GetSetStdStat(7, 0);
    EXPECT_STREQ("Zip", info.m_szName);
    EXPECT_EQ(basic.Speed, info.m_nSpeed);
    EXPECT_EQ(basic.Power, info.m_nPower);
    EXPECT_EQ(basic.Magic, info.m_nMagic);
    EXPECT_EQ(7 + basic.Speed + basic.Jump + basic.Power + basic.Magic, info.m_nInfoCheckSum);
    EXPECT_FALSE(info.m_bUnlocked);
    EXPECT_EQ(info.m_nInfoCheckSum + 0 + 1 + 0, info.m_nEquipCheckSum);

    info.ResetMonsterInfo(0);
    EXPECT_TRUE(info.m_bUnlocked);
}

TEST_F(KZMonsterInfoTest, StatsOfASetWithAPart)
{
    KZMonsterInfo info;
    info.ResetMonsterInfo(7);
    info.m_nSetLevel = 2;
    info.m_nParts[1] = 3;
    KZMonsterInfo read;
    // Read as index 0 although the record is 7; the flag true allows this and works out the stats
    // from set 2 with part item 3 in slot 1.
    ASSERT_TRUE(read.SetMonsterInfo(0, info.GetMonsterInfo(), true));
    EXPECT_EQ(14, read.m_nSpeed);
    EXPECT_EQ(11, read.m_nJump);
    EXPECT_EQ(10, read.m_nControl);
    EXPECT_EQ(10, read.m_nHealth);
    EXPECT_EQ(13, read.m_nPower);
    EXPECT_EQ(13, read.m_nMagic);
}

TEST_F(KZMonsterInfoTest, RecomputeTakesTheTablesAndAnyIndex)
{
    // Stats 99 and check sums 1 in the text are ignored when recomputing.
    GXString* text = GXString::create("Pip;3;99;99;99;99;99;99;1;1;0;78;78;78;78;78;1;0;1;");
    KZMonsterInfo info;
    ASSERT_TRUE(info.SetMonsterInfo(0, text, true));
    const MON_STD_STAT basic = KZMonStd().GetSetStdStat(3, 0);
    EXPECT_EQ(basic.Speed, info.m_nSpeed);
    EXPECT_EQ(info.GetInfoCheckSum(), info.m_nInfoCheckSum);
    EXPECT_EQ(info.GetEquipCheckSum(), info.m_nEquipCheckSum);

    // The strict read fails on the index (3 in the text, 0 asked for), yet it has already stored
    // the text's fields.
    gx::test::GXLogCapture log;
    KZMonsterInfo strict;
    EXPECT_FALSE(strict.SetMonsterInfo(0, text, false));
    EXPECT_TRUE(log.contains("[[[ERROR]]]Index fault"));
    // The fields were taken before the index was compared.
    EXPECT_EQ(3, strict.m_nCharIndex);
}

// Each text is refused with its own log line, and the record stays as ResetMonsterInfo(5) left it.
// The refused texts are one field short, index 16 or -1, set level 5, and a worn part of 6 or 77;
// 78 and 0 to 5 are accepted.
TEST_F(KZMonsterInfoTest, RefusedTextsLeaveTheRecordAlone)
{
    struct Case {
        const char* text;
        const char* log;
    };
    const Case cases[] = {
        {"Pip;0;1;1;1;1;1;1;1;1;0;78;78;78;78;78;1;0;", "[[[ERROR]]]___1"},
        {"Pip;16;1;1;1;1;1;1;1;1;0;78;78;78;78;78;1;0;1;", "[[[ERROR]]]Character index 16 out of range"},
        {"Pip;-1;1;1;1;1;1;1;1;1;0;78;78;78;78;78;1;0;1;", "[[[ERROR]]]Character index -1 out of range"},
        {"Pip;0;1;1;1;1;1;1;1;1;5;78;78;78;78;78;1;0;1;", "[[[ERROR]]]Set level 5 out of range"},
        {"Pip;0;1;1;1;1;1;1;1;1;0;78;6;78;78;78;1;0;1;", "[[[ERROR]]]Worn part 6 out of range"},
        {"Pip;0;1;1;1;1;1;1;1;1;0;78;78;78;78;77;1;0;1;", "[[[ERROR]]]Worn part 77 out of range"},
    };
    for (const Case& c : cases) {
        KZMonsterInfo info;
        info.ResetMonsterInfo(5);
        const std::string before = fields(info);
        gx::test::GXLogCapture log;
        EXPECT_FALSE(info.SetMonsterInfo(5, GXString::create(c.text), true)) << c.text;
        EXPECT_TRUE(log.contains(c.log)) << c.text;
        EXPECT_EQ(before, fields(info)) << c.text;
    }
}

// A 35-letter name is cut to 29, and a shorter name replaces it whole, with no tail of the old one
// left behind.
TEST_F(KZMonsterInfoTest, NamesAreCutAndReplacedWhole)
{
    KZMonsterInfo info;
    ASSERT_TRUE(info.SetMonsterInfo(
        0, GXString::create(std::string(35, 'n') + ";0;1;1;1;1;1;1;1;1;0;78;78;78;78;78;1;0;1;"), false));
    EXPECT_EQ(std::string(29, 'n'), info.m_szName);
    ASSERT_TRUE(info.SetMonsterInfo(0, GXString::create("Al;0;1;1;1;1;1;1;1;1;0;78;78;78;78;78;1;0;1;"), false));
    EXPECT_STREQ("Al", info.m_szName);
}

// 0 to 8 give their digit, 10 to 15 give 'A' to 'F', and 9 gives 'v'.
TEST_F(KZMonsterInfoTest, LettersNameTheFiles)
{
    const struct {
        short index;
        char letter;
    } cases[] = {{0, '0'}, {8, '8'}, {9, 'v'}, {10, 'A'}, {15, 'F'}};
    for (const auto& c : cases) {
        KZMonsterInfo info;
        info.ResetMonsterInfo(c.index);
        EXPECT_EQ(c.letter, info.m_cCharLetter) << c.index;
    }
}

// GetSetIsUsable returns 2 for the worn set, 1 for an owned one and 0 for one not owned or for
// another character's index. A list with a second set is refused when the last argument is false
// and accepted when it is true.
TEST_F(KZMonsterInfoTest, OwnedSetsAndParts)
{
    KZMonsterInfo info;
    info.ResetMonsterInfo(2);
    ASSERT_TRUE(info.SetSetEquip(2, gx::GXArray::create(GXString::create("0"), nullptr), false));
    EXPECT_EQ(2, info.GetSetIsUsable(2, 0));
    EXPECT_EQ(0, info.GetSetIsUsable(2, 1));
    EXPECT_EQ(0, info.GetSetIsUsable(3, 0));

    gx::GXArray* two = gx::GXArray::create(GXString::create("0"), GXString::create("2"), nullptr);
    EXPECT_FALSE(info.SetSetEquip(2, two, false));
    EXPECT_EQ(0, info.GetSetIsUsable(2, 2));
    ASSERT_TRUE(info.SetSetEquip(2, two, true));
    EXPECT_EQ(1, info.GetSetIsUsable(2, 2));

    info.m_nParts[0] = 3;
    // In each part string the first digit is the part type and the second the item: "03" is type
    // 0, item 3, which is worn (2), and "15" is type 1, item 5, which is owned (1).
    ASSERT_TRUE(
        info.SetPartsEquip(2, gx::GXArray::create(GXString::create("03"), GXString::create("15"), nullptr), true));
    EXPECT_EQ(2, info.GetPartsIsUsable(2, 0, 3));
    EXPECT_EQ(1, info.GetPartsIsUsable(2, 1, 5));
    EXPECT_EQ(0, info.GetPartsIsUsable(2, 4, 0));
}

}  // namespace
