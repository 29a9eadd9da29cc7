/*
 * Tests the fixed tables behind KZMonStd and AchievementStd: character names, zeroed results and a
 * logged message for lookups outside the tables, set and part prices, unlock conditions, and a
 * largest-stats record that bounds every AI record a player can dress and is reached by one of
 * them. Each test gets its own KZMonStd, and the autorelease pool is popped after each test.
 */
#include "game/shell/KZMonStd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/foundation/GXAutoreleasePool.h"
#include "game/shell/AchievementStd.h"
#include "game/shell/KZMonsterInfo.h"
#include "tests/harness/GXLogCapture.h"

namespace {

class KZMonStdTest : public ::testing::Test {
protected:
    void TearDown() override { gx::GXAutoreleasePoolManager::sharedManager()->popPool(); }
    KZMonStd std;
};

// Byte comparison against a value-initialized record, so every stat field must be zero.
bool isZero(const MON_STD_STAT& stat)
{
    const MON_STD_STAT zero{};
    return std::memcmp(&stat, &zero, sizeof(stat)) == 0;
}

// Names must be non-empty, at most 19 characters and printable ASCII, with no space or ';' (';'
// separates fields in the record text KZMonsterInfo reads), and no two characters may share a
// name.
TEST_F(KZMonStdTest, NamesAreShortAsciiAndDistinct)
{
    for (short a = 0; a < KZMonStd::kCharacterCount; ++a) {
        const std::string name = std.GetCharName(a)->m_sString;
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 19u);
        for (char c : name) {
            EXPECT_TRUE(c > 32 && c < 127 && c != ';') << name;
        }
        for (short b = 0; b < a; ++b) {
            EXPECT_NE(name, std.GetCharName(b)->m_sString);
        }
    }
}

// Out of range here means character 16 or -1, set level or part type 5 or -1, item 6, and
// character 9 with item 78. Each gives zeroed stats and a price of 0.
TEST_F(KZMonStdTest, IndexesOutsideTheTablesGiveZeros)
{
    const struct {
        short character, setLevel;
    } sets[] = {{16, 0}, {-1, 0}, {0, 5}, {0, -1}};
    for (const auto& c : sets) {
        // A new capture for each case, so each bad lookup must log the message on its own.
        gx::test::GXLogCapture log;
        EXPECT_TRUE(isZero(std.GetSetStdStat(c.character, c.setLevel)));
        EXPECT_EQ(0, std.GetSetPrice(c.character, c.setLevel));
        EXPECT_TRUE(log.contains("NOT FOUND STANDARD INFORMATION"));
    }
    const struct {
        short character, partType, item;
    } parts[] = {{16, 0, 0}, {-1, 0, 0}, {0, 5, 0}, {0, -1, 0}, {0, 0, 6}, {9, 0, 78}};
    for (const auto& c : parts) {
        gx::test::GXLogCapture log;
        EXPECT_TRUE(isZero(std.GetPartsStdStat(c.character, c.partType, c.item)));
        EXPECT_EQ(0, std.GetPartsPrice(c.character, c.partType, c.item));
        EXPECT_TRUE(log.contains("NOT FOUND STANDARD INFORMATION"));
    }
}

// Character 9 alone costs 100 for its basic set and 100 * (item + 1) + type + 1 for a part, e.g.
// type 2, item 3 is 403. For every other character a part's price is the same for all part types.
TEST_F(KZMonStdTest, Prices)
{
    for (short character = 0; character < KZMonStd::kCharacterCount; ++character) {
        EXPECT_EQ(character == 9 ? 100 : 0, std.GetSetPrice(character, 0));
        for (short item = 0; item < KZMonStd::kPartItemCount; ++item) {
            for (short type = 0; type < KZMonStd::kPartTypeCount; ++type) {
                const int expected =
                    character == 9 ? 100 * (item + 1) + type + 1 : std.GetPartsPrice(character, 0, item);
                EXPECT_EQ(expected, std.GetPartsPrice(character, type, item));
            }
        }
    }
    EXPECT_EQ(2280, std.GetPartsPrice(0, 3, 5));
    EXPECT_EQ(50000, std.GetSetPrice(15, 4));
}

TEST_F(KZMonStdTest, UnlockConditions)
{
    EXPECT_EQ(170000, std.GetCharUnlockCondition(15).value[0]);
    EXPECT_EQ(40, std.GetCharUnlockCondition(8).value[8]);
    const MON_UNLOCK_SECOND_CONDITION fifteen = std.GetCharUnlockSecondCondition(15);
    EXPECT_EQ(25, fifteen.value[2]);
    EXPECT_EQ(35, fifteen.value[3]);
    EXPECT_EQ(30, fifteen.value[5]);
    EXPECT_EQ(12, std.GetCharUnlockSecondCondition(14).value[0]);
}

// The peer's fighter's health and speed are bounded by this: no record a
// player can dress, at any set level, with any part, may pass it.
TEST_F(KZMonStdTest, TheLargestStatsHoldEveryDressedRecord)
{
    const MON_STD_STAT largest = std.GetLargestStdStat();
    MON_STD_STAT reached{};
    for (short character = 0; character < KZMonStd::kCharacterCount; ++character) {
        for (short setLevel = 0; setLevel < KZMonStd::kSetLevelCount; ++setLevel) {
            // The extra pass, item == kPartItemCount, dresses the record with kNoPart, i.e. no
            // part at all.
            for (short item = 0; item <= KZMonStd::kPartItemCount; ++item) {
                KZMonsterInfo record;
                record.GenerateAIMonsterInfo(character, setLevel,
                                             item == KZMonStd::kPartItemCount ? KZMonStd::kNoPart : item);
                const std::pair<int16_t, int16_t> stats[] = {
                    {record.m_nPower, largest.Power},   {record.m_nSpeed, largest.Speed},
                    {record.m_nJump, largest.Jump},     {record.m_nControl, largest.Control},
                    {record.m_nHealth, largest.Health}, {record.m_nMagic, largest.Magic}};
                for (const auto& [stat, bound] : stats) {
                    EXPECT_LE(stat, bound) << "character " << character << ", set " << setLevel << ", part " << item;
                }
                // Only health and speed are tracked, because only those two bounds are checked for
                // tightness below.
                reached.Health = std::max(reached.Health, record.m_nHealth);
                reached.Speed = std::max(reached.Speed, record.m_nSpeed);
            }
        }
    }
    // And a real record reaches it: the bound is no looser than play.
    EXPECT_EQ(reached.Health, largest.Health);
    EXPECT_EQ(reached.Speed, largest.Speed);
}

// Unknown ids and ranks give 0 for both condition and reward, and ids 0, 2, 4 and 5 have no
// entries at any rank.
TEST(AchievementStdTest, ConditionsAndRewards)
{
    AchievementStd achievements;
    EXPECT_EQ(40, achievements.GetAchievementCondition(9, 2));
    EXPECT_EQ(10000, achievements.GetAchievementReward(9, 2));
    EXPECT_EQ(0, achievements.GetAchievementCondition(9, 3));
    EXPECT_EQ(0, achievements.GetAchievementReward(10, 0));
    EXPECT_EQ(0, achievements.GetAchievementCondition(-1, 0));
    for (int unused : {0, 2, 4, 5}) {
        for (int rank = 0; rank < AchievementStd::kRankCount; ++rank) {
            EXPECT_EQ(0, achievements.GetAchievementCondition(unused, rank));
            EXPECT_EQ(0, achievements.GetAchievementReward(unused, rank));
        }
    }
}

}  // namespace
