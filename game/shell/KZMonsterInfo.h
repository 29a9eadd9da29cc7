#pragma once

#include <cstdint>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXObject.h"
#include "engine/foundation/GXString.h"
#include "game/shell/KZMonStd.h"

// One character's record: who it is, its stats, what it wears and owns. It
// travels as a text of nineteen ";"-terminated fields, in the save file and
// in the monster-info packet.
class KZMonsterInfo : public gx::GXObject {
public:
    KZMonsterInfo();
    ~KZMonsterInfo() override;
    KZMonsterInfo(const KZMonsterInfo&) = delete;
    KZMonsterInfo& operator=(const KZMonsterInfo&) = delete;

    static KZMonsterInfo* create();
    virtual bool init();

    // Fills the record from a record text; with recompute the stats and check
    // sums come from the tables instead of the text.
    bool SetMonsterInfo(short index, gx::GXString* text, bool recompute);
    bool ParseMonsterInfo(short index, gx::GXArray* pieces, bool recompute);
    gx::GXString* GetMonsterInfo();

    MON_STD_STAT CalculateStat();
    int GetInfoCheckSum();
    short GetEquipCheckSum();
    void UpdateCharLetter();

    bool SetSetEquip(short index, gx::GXArray* sets, bool takeCount);
    bool SetPartsEquip(short index, gx::GXArray* parts, bool takeCount);
    // 0 not owned, 1 owned, 2 owned and worn.
    short GetSetIsUsable(short index, short level);
    short GetPartsIsUsable(short index, short type, short item);

    int GetTotalStat();
    int GetTotalImportantStat();
    KZMonsterInfo* Description();
    void ResetAIStatForUser(MON_STD_STAT stat, int a, int b, int c);
    void ResetMonsterInfo(short index);
    void GenerateAIMonsterInfo(short index, short setLevel, short partsItem);
    // The character's jump height in points and its slide time in seconds.
    float GetMaxJump() const;
    float GetSlideSpeed() const;

    static const int kNameSize = 30;
    static const int kFieldCount = 19;

    char m_szName[kNameSize] = {};
    int16_t m_nCharIndex = 0;
    char m_cCharLetter = '0';
    int16_t m_nSpeed = 1;
    int16_t m_nJump = 1;
    int16_t m_nControl = 1;
    int16_t m_nHealth = 1;
    int16_t m_nPower = 1;
    int16_t m_nMagic = 1;
    int16_t m_nInfoCheckSum = 0;
    bool m_bUnlocked = false;
    bool m_bTransformed = false;
    int16_t m_nSetLevel = 0;
    int16_t m_nParts[KZMonStd::kPartTypeCount] = {78, 78, 78, 78, 78};
    int16_t m_nSetCount = 1;
    int16_t m_nPartsCount = 0;
    int16_t m_nEquipCheckSum = 0;
    gx::GXArray* m_pSets = nullptr;
    gx::GXArray* m_pParts = nullptr;

private:
    void setStats(const MON_STD_STAT& stat);
    void setName(const char* name);
    bool setEquipList(gx::GXArray*& list, int16_t& count, gx::GXArray* entries, bool takeCount, const char* countLog,
                      const char* errorLog);
};
