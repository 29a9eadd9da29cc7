/*
 * Looks up what each achievement rank needs and what it pays, in two fixed tables indexed by
 * achievement and then rank. Any index outside the tables gives 0.
 */
#include "game/shell/AchievementStd.h"

namespace {

// An all-zero row marks an achievement not in use, and within a row the ranks rise; for example,
// achievement 9 asks for 1, 20, then 40.
const int kConditions[AchievementStd::kAchievementCount][AchievementStd::kRankCount] = {
    {0, 0, 0}, {1, 10, 20}, {0, 0, 0},   {1, 10, 20},  {0, 0, 0},
    {0, 0, 0}, {1, 10, 20}, {1, 10, 20}, {10, 20, 30}, {1, 20, 40},
};

const int kRewards[AchievementStd::kAchievementCount][AchievementStd::kRankCount] = {
    {0, 0, 0}, {500, 1500, 3000}, {0, 0, 0},         {500, 1500, 3000}, {0, 0, 0},
    {0, 0, 0}, {500, 2000, 4000}, {500, 3000, 6000}, {500, 2000, 4000}, {500, 4000, 10000},
};

// Guards both lookups, so negative indices or ones past the end return 0 instead of reading
// outside the arrays.
bool inTable(int achievement, int rank)
{
    return achievement >= 0 && achievement < AchievementStd::kAchievementCount && rank >= 0 &&
           rank < AchievementStd::kRankCount;
}

}  // namespace

int AchievementStd::GetAchievementCondition(int achievement, int rank)
{
    return inTable(achievement, rank) ? kConditions[achievement][rank] : 0;
}

int AchievementStd::GetAchievementReward(int achievement, int rank)
{
    return inTable(achievement, rank) ? kRewards[achievement][rank] : 0;
}
