#pragma once

#include "engine/foundation/GXObject.h"

// What each of the ten achievements asks of its statistic at each of its
// three ranks, and what passing the rank pays.
class AchievementStd : public gx::GXObject {
public:
    static const int kAchievementCount = 10;
    static const int kRankCount = 3;

    AchievementStd() = default;
    ~AchievementStd() override = default;

    // 0 for an achievement not in use and for any rank past the last, so a
    // completed achievement never rises again.
    int GetAchievementCondition(int achievement, int rank);
    int GetAchievementReward(int achievement, int rank);
};
