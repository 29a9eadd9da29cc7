/*
 * Answers every lookup of fixed per-character data from constant tables in this file, through
 * KZMonStd's getters. Each getter checks its indices first. Outside the tables it returns a zero
 * stat, a zero price, an empty name or an all-zero condition instead of reading, and the set and
 * part getters also log one line. Character 9 is the one exception in the part lookups: one stat
 * row serves all its part types, and its part price is computed rather than read.
 * GetLargestStdStat runs the set and part getters over every index to build a per-stat ceiling.
 */
#include "game/shell/KZMonStd.h"

#include <algorithm>

#include "engine/platform/GXCommon.h"

namespace {

// Display names; the resource files name characters by letter, not by these.
const char kNames[16][20] = {
    "Pip",    "Fizz",   "Mossy",   "Sparky", "Coral", "Pebble", "Boulder", "Zip",
    "Frosty", "Vortex", "Twister", "Nova",   "Thorn", "Blaze",  "Aurora",  "Titan",
};

// Set standard stats by character and set level (Power Speed Jump Control Health Magic).
const MON_STD_STAT kSetStats[16][5] = {
    {{5, 4, 3, 6, 7, 4}, {6, 5, 3, 7, 8, 5}, {7, 6, 4, 9, 10, 6}, {8, 7, 5, 10, 12, 7}, {10, 8, 6, 12, 14, 8}},
    {{5, 5, 6, 7, 5, 4}, {6, 6, 7, 8, 6, 5}, {7, 7, 9, 10, 7, 6}, {8, 8, 10, 12, 8, 7}, {10, 10, 12, 14, 10, 8}},
    {{6, 5, 5, 6, 6, 5}, {7, 6, 6, 7, 7, 6}, {9, 7, 7, 9, 9, 7}, {10, 8, 8, 10, 10, 8}, {12, 10, 10, 12, 12, 10}},
    {{6, 6, 5, 7, 6, 6}, {7, 7, 6, 8, 7, 7}, {9, 9, 7, 10, 9, 9}, {10, 10, 8, 12, 10, 10}, {12, 12, 10, 14, 12, 12}},
    {{7, 6, 7, 5, 7, 6}, {8, 7, 8, 6, 8, 7}, {10, 9, 10, 7, 10, 9}, {12, 10, 12, 8, 12, 10}, {14, 12, 14, 10, 14, 12}},
    {{7, 7, 8, 5, 7, 7},
     {8, 8, 10, 6, 8, 8},
     {10, 10, 12, 7, 10, 10},
     {12, 12, 14, 8, 12, 12},
     {14, 14, 16, 10, 14, 14}},
    {{9, 2, 1, 7, 8, 2}, {11, 2, 1, 8, 10, 2}, {13, 3, 1, 10, 12, 3}, {15, 3, 1, 12, 14, 3}, {18, 4, 2, 14, 16, 4}},
    {{8, 9, 7, 7, 6, 9},
     {10, 11, 8, 8, 7, 11},
     {12, 13, 10, 10, 9, 13},
     {14, 15, 12, 12, 10, 15},
     {16, 18, 14, 14, 12, 18}},
    {{9, 9, 8, 7, 8, 8},
     {11, 11, 10, 8, 10, 10},
     {13, 13, 12, 10, 12, 12},
     {15, 15, 14, 12, 14, 14},
     {18, 18, 16, 14, 16, 16}},
    {{20, 20, 1, 15, 20, 15}, {28, 28, 5, 20, 30, 15}, {1, 0, 0, 1, 2, 0}, {1, 1, 1, 0, 1, 0}, {1, 1, 0, 0, 0, 1}},
    {{8, 7, 8, 7, 8, 7},
     {10, 8, 10, 8, 10, 8},
     {12, 10, 12, 10, 12, 10},
     {14, 12, 14, 12, 14, 12},
     {16, 14, 16, 14, 16, 14}},
    {{8, 8, 8, 8, 8, 8},
     {10, 10, 10, 10, 10, 10},
     {12, 12, 12, 12, 12, 12},
     {14, 14, 14, 14, 14, 14},
     {16, 16, 16, 16, 16, 16}},
    {{10, 5, 8, 7, 8, 8},
     {12, 6, 10, 8, 10, 10},
     {15, 7, 12, 10, 12, 12},
     {17, 8, 14, 12, 14, 14},
     {20, 10, 16, 14, 16, 16}},
    {{10, 10, 8, 8, 8, 9},
     {12, 12, 10, 10, 10, 11},
     {15, 15, 12, 12, 12, 13},
     {17, 17, 14, 14, 14, 15},
     {20, 20, 16, 16, 16, 18}},
    {{8, 8, 8, 9, 9, 9},
     {10, 10, 10, 11, 11, 11},
     {12, 12, 12, 13, 13, 13},
     {14, 14, 14, 15, 15, 15},
     {16, 16, 16, 18, 18, 18}},
    {{23, 20, 20, 25, 30, 20},
     {10, 10, 10, 11, 11, 11},
     {12, 12, 12, 13, 13, 13},
     {14, 14, 14, 15, 15, 15},
     {16, 16, 16, 18, 18, 18}},
};

// Set prices by set level, then part prices by item (equal for every part type but character 9's).
const int32_t kSetPrices[16][5] = {
    {0, 2500, 5000, 7500, 10000},    {0, 2500, 5000, 7500, 10000},    {0, 3750, 7500, 11250, 15000},
    {0, 5000, 10000, 15000, 20000},  {0, 6250, 12500, 18750, 25000},  {0, 7500, 15000, 22500, 30000},
    {0, 8750, 17500, 26250, 35000},  {0, 10000, 20000, 30000, 40000}, {0, 11250, 22500, 33750, 45000},
    {100, 200, 300, 400, 500},       {0, 10625, 21250, 31875, 42500}, {0, 9375, 18750, 28125, 37500},
    {0, 9375, 18750, 28125, 37500},  {0, 11250, 22500, 33750, 45000}, {0, 12500, 25000, 37500, 50000},
    {0, 12500, 25000, 37500, 50000},
};
// Indexed [character][item]. The part type does not change a price here; character 9's part prices
// are computed by GetPartsPrice instead.
const int32_t kPartPrices[16][6] = {
    {250, 650, 1060, 1460, 1870, 2280},   {250, 650, 1060, 1460, 1870, 2280},   {370, 900, 1430, 1960, 2500, 3030},
    {500, 1150, 1810, 2460, 3120, 3780},  {620, 1400, 2180, 2960, 3750, 4530},  {750, 1650, 2560, 3460, 4370, 5280},
    {870, 1900, 2930, 3960, 5000, 6030},  {1000, 2150, 3310, 4460, 5620, 6780}, {1120, 2400, 3680, 4960, 6250, 7530},
    {101, 201, 301, 401, 501, 601},       {1060, 2275, 3495, 4710, 5935, 7155}, {1000, 2150, 3310, 4460, 5620, 6780},
    {1000, 2150, 3310, 4460, 5620, 6780}, {1120, 2400, 3680, 4960, 6250, 7530}, {1260, 2700, 4140, 5580, 7030, 8470},
    {1260, 2700, 4140, 5580, 7030, 8470},
};

// Part stats by part type and item, shared by every character but 9.
const MON_STD_STAT kPartStats[5][6] = {
    {{0, 1, 0, 0, 0, 0},
     {0, 1, 0, 1, 0, 0},
     {0, 1, 0, 1, 0, 1},
     {0, 2, 0, 1, 0, 1},
     {0, 2, 0, 2, 0, 1},
     {0, 2, 0, 2, 0, 2}},
    {{1, 0, 0, 0, 0, 0},
     {1, 1, 0, 0, 0, 0},
     {1, 1, 1, 0, 0, 0},
     {1, 1, 1, 0, 1, 0},
     {2, 1, 1, 0, 1, 0},
     {2, 2, 1, 0, 1, 0}},
    {{1, 0, 0, 0, 0, 0},
     {1, 0, 0, 1, 0, 0},
     {1, 0, 0, 1, 0, 1},
     {1, 0, 0, 1, 1, 1},
     {2, 0, 0, 1, 1, 1},
     {2, 0, 0, 1, 1, 2}},
    {{0, 1, 0, 0, 0, 0},
     {0, 1, 1, 0, 0, 0},
     {0, 1, 1, 1, 0, 0},
     {0, 1, 1, 1, 1, 0},
     {0, 2, 1, 1, 1, 0},
     {0, 2, 2, 1, 1, 0}},
    {{1, 0, 0, 0, 0, 0},
     {2, 0, 0, 0, 0, 0},
     {2, 0, 0, 1, 0, 0},
     {2, 1, 0, 1, 0, 0},
     {2, 1, 1, 1, 0, 0},
     {2, 2, 1, 1, 0, 0}},
};
// Character 9 wears one row for all five part types.
const MON_STD_STAT kPartStatsOfNine[6] = {{0, 1, 0, 1, 1, 1}, {1, 1, 0, 0, 1, 1}, {1, 0, 0, 1, 2, 0},
                                          {1, 1, 1, 0, 1, 0}, {1, 1, 0, 0, 0, 1}, {0, 1, 0, 1, 1, 1}};

// Indexed by character: value[0] is the price and value[1] to value[9] the thresholds. Character
// 0's row is all zeros, so it has no price and no requirement.
const MON_UNLOCK_CONDITION kUnlock[16] = {
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},        {{10000, 1, 0, 0, 0, 0, 0, 1, 5, 0}},
    {{20000, 0, 5, 0, 0, 0, 3, 3, 0, 0}},    {{30000, 0, 0, 0, 5, 0, 0, 0, 10, 5}},
    {{40000, 0, 0, 10, 0, 10, 10, 0, 0, 0}}, {{50000, 5, 0, 0, 0, 20, 0, 0, 20, 0}},
    {{60000, 0, 10, 0, 0, 0, 0, 10, 0, 10}}, {{70000, 0, 0, 0, 10, 0, 0, 20, 30, 0}},
    {{80000, 15, 0, 0, 0, 0, 25, 0, 40, 0}}, {{250000, 0, 0, 0, 0, 0, 40, 30, 70, 0}},
    {{75000, 0, 0, 0, 0, 0, 0, 0, 0, 20}},   {{65000, 0, 0, 0, 0, 0, 0, 15, 35, 0}},
    {{65000, 20, 0, 20, 0, 0, 0, 0, 0, 15}}, {{80000, 30, 20, 0, 0, 0, 0, 0, 0, 0}},
    {{90000, 0, 0, 0, 0, 0, 0, 0, 0, 25}},   {{170000, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// Only characters 10, 11, 13, 14 and 15 have a nonzero second condition.
const MON_UNLOCK_SECOND_CONDITION kUnlockSecond[16] = {
    {{0, 0, 0, 0, 0, 0, 0}}, {{0, 0, 0, 0, 0, 0, 0}},  {{0, 0, 0, 0, 0, 0, 0}},   {{0, 0, 0, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0, 0, 0}}, {{0, 0, 0, 0, 0, 0, 0}},  {{0, 0, 0, 0, 0, 0, 0}},   {{0, 0, 0, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0, 0, 0}}, {{0, 0, 0, 0, 0, 0, 0}},  {{10, 10, 0, 0, 0, 0, 0}}, {{0, 5, 0, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0, 0, 0}}, {{0, 15, 0, 0, 0, 0, 0}}, {{12, 25, 0, 0, 0, 0, 0}}, {{0, 0, 25, 35, 0, 30, 0}},
};

// The answer for any index outside the tables, and the start value of every maximum and sum below.
// With every stat at zero, it leaves a maximum or a sum unchanged.
const MON_STD_STAT kNoStat = {0, 0, 0, 0, 0, 0};

// Unlike knownSet and knownPart this test logs nothing, so a bad index passed to the name and
// unlock getters goes by silently.
bool isCharacter(short character)
{
    return character >= 0 && character < KZMonStd::kCharacterCount;
}

// Every index a caller passes is checked: a record read from a save or a
// peer must never reach past a table.
bool knownSet(short character, short setLevel)
{
    // The character must be 0 to 15 and the set level 0 to 4.
    if (isCharacter(character) && setLevel >= 0 && setLevel < KZMonStd::kSetLevelCount) {
        return true;
    }
    gx::gxLog("NOT FOUND STANDARD INFORMATION");
    return false;
}

bool knownPart(short character, short partType, short item)
{
    // The part type must be 0 to 4 and the item 0 to 5. kNoPart (78) fails here, so callers skip
    // empty slots before asking.
    if (isCharacter(character) && partType >= 0 && partType < KZMonStd::kPartTypeCount && item >= 0 &&
        item < KZMonStd::kPartItemCount) {
        return true;
    }
    gx::gxLog("NOT FOUND STANDARD INFORMATION");
    return false;
}

// The one character whose parts use kPartStatsOfNine and the computed price.
const int kSpecialCharacter = 9;

// Takes each stat's maximum separately, so the result can mix stats from different rows. From
// {5,4,...} and {3,6,...}, Power is 5 and Speed is 6.
MON_STD_STAT largerOfEach(const MON_STD_STAT& a, const MON_STD_STAT& b)
{
    return {std::max(a.Power, b.Power),     std::max(a.Speed, b.Speed),   std::max(a.Jump, b.Jump),
            std::max(a.Control, b.Control), std::max(a.Health, b.Health), std::max(a.Magic, b.Magic)};
}

// Adds stat by stat and casts each sum back to the stat's own int16_t type.
MON_STD_STAT sumOfEach(const MON_STD_STAT& a, const MON_STD_STAT& b)
{
    return {static_cast<int16_t>(a.Power + b.Power),   static_cast<int16_t>(a.Speed + b.Speed),
            static_cast<int16_t>(a.Jump + b.Jump),     static_cast<int16_t>(a.Control + b.Control),
            static_cast<int16_t>(a.Health + b.Health), static_cast<int16_t>(a.Magic + b.Magic)};
}

}  // namespace

gx::GXString* KZMonStd::GetCharName(short character)
{
    // Returns a new string; an out-of-range character gets an empty name, not null.
    return gx::GXString::create(isCharacter(character) ? kNames[character] : "");
}

MON_UNLOCK_CONDITION KZMonStd::GetCharUnlockCondition(short character)
{
    // Returns the row by value; outside the table, the value-initialised condition has every entry
    // 0.
    return isCharacter(character) ? kUnlock[character] : MON_UNLOCK_CONDITION{};
}

MON_UNLOCK_SECOND_CONDITION KZMonStd::GetCharUnlockSecondCondition(short character)
{
    return isCharacter(character) ? kUnlockSecond[character] : MON_UNLOCK_SECOND_CONDITION{};
}

MON_STD_STAT KZMonStd::GetSetStdStat(short character, short setLevel)
{
    // Character 0 at set level 2 gives {7,6,4,9,10,6}; set level 5 logs and gives all zeros.
    return knownSet(character, setLevel) ? kSetStats[character][setLevel] : kNoStat;
}

int KZMonStd::GetSetPrice(short character, short setLevel)
{
    // Set level 0 costs nothing for every character but 9, whose first level costs 100.
    return knownSet(character, setLevel) ? kSetPrices[character][setLevel] : 0;
}

MON_STD_STAT KZMonStd::GetPartsStdStat(short character, short partType, short item)
{
    if (!knownPart(character, partType, item)) {
        return kNoStat;
    }
    // For character 9 the part type plays no part: item 1 gives {1,1,0,0,1,1} for type 0 and for
    // type 4 alike.
    return character == kSpecialCharacter ? kPartStatsOfNine[item] : kPartStats[partType][item];
}

int KZMonStd::GetPartsPrice(short character, short partType, short item)
{
    if (!knownPart(character, partType, item)) {
        return 0;
    }
    if (character == kSpecialCharacter) {
        // The hundreds come from the item and the units from the part type: item 2 of part type 3
        // costs 100*3+3+1 = 304.
        return 100 * (item + 1) + partType + 1;
    }
    // Character 2's item 3 costs 1960 whatever its part type.
    return kPartPrices[character][item];
}

// For each character, takes the best set (each stat's maximum over the five levels) and adds, per
// part type, each stat's maximum over the six items; then takes each stat's maximum over the
// characters. For character 0's Power this is a best set of 10 plus parts of 0+2+2+0+2, a total of
// 16. Because every maximum is taken stat by stat, the result bounds every real record but may
// match none.
MON_STD_STAT KZMonStd::GetLargestStdStat()
{
    MON_STD_STAT largest = kNoStat;
    for (short character = 0; character < kCharacterCount; ++character) {
        MON_STD_STAT best = kNoStat;
        for (short setLevel = 0; setLevel < kSetLevelCount; ++setLevel) {
            // Goes through the checking getter; the indices here are always in range, so no log
            // line is written.
            best = largerOfEach(best, GetSetStdStat(character, setLevel));
        }
        for (short partType = 0; partType < kPartTypeCount; ++partType) {
            MON_STD_STAT part = kNoStat;
            for (short item = 0; item < kPartItemCount; ++item) {
                part = largerOfEach(part, GetPartsStdStat(character, partType, item));
            }
            // The part maxima are summed across types because a record wears one part of each type
            // at once.
            best = sumOfEach(best, part);
        }
        largest = largerOfEach(largest, best);
    }
    return largest;
}
