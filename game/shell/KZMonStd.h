#pragma once

#include <cstdint>

#include "engine/foundation/GXObject.h"
#include "engine/foundation/GXString.h"

// Six stats in the tables' own order; the character record keeps another
// order and maps them by name.
struct MON_STD_STAT {
    int16_t Power;
    int16_t Speed;
    int16_t Jump;
    int16_t Control;
    int16_t Health;
    int16_t Magic;
};

// The first unlock condition: the price in magic stones, then the values of
// the user's statistics 1 to 9 that must be reached (0: no requirement).
struct MON_UNLOCK_CONDITION {
    int32_t value[10];
};

// The second unlock condition: arena level, tournament wins, best offence,
// best defence, an always-zero slot, finish count, and a slot never compared.
struct MON_UNLOCK_SECOND_CONDITION {
    int32_t value[7];
};

// The constant tables of the sixteen characters: names, unlock conditions,
// stats and prices of sets and parts.
class KZMonStd : public gx::GXObject {
public:
    static const int kCharacterCount = 16;
    static const int kSetLevelCount = 5;
    static const int kPartTypeCount = 5;
    static const int kPartItemCount = 6;
    static const int kNoPart = 78;

    KZMonStd() = default;
    ~KZMonStd() override = default;

    gx::GXString* GetCharName(short character);
    MON_UNLOCK_CONDITION GetCharUnlockCondition(short character);
    MON_UNLOCK_SECOND_CONDITION GetCharUnlockSecondCondition(short character);
    MON_STD_STAT GetSetStdStat(short character, short setLevel);
    int GetSetPrice(short character, short setLevel);
    MON_STD_STAT GetPartsStdStat(short character, short partType, short item);
    int GetPartsPrice(short character, short partType, short item);
    // The most of each stat any record can carry: the best set of any
    // character with the best part of each type.
    MON_STD_STAT GetLargestStdStat();
};
