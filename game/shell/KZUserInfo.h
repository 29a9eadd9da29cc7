#pragma once

#include <cstdint>
#include <string>

#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXFileUtils.h"
#include "game/shell/KZMonsterInfo.h"

// The player's progress, mirrored in the save file "GameData.plist" in the
// writable area. Loading is also a tamper test: scrambled values that do not
// agree replace the whole save with a new one made from the template
// "UserGame.plist". Every change is written at once, and everything one
// operation changes reaches the file in a single atomic write.
class KZUserInfo : public gx::GXNode {
public:
    static KZUserInfo* sharedInstance();
    // Owned by the caller. Null, with a log line, when neither the save nor
    // the template can give a save dictionary. A save that exists but cannot
    // be opened is left as it is, and nothing of this run is saved.
    static KZUserInfo* create();

    KZUserInfo();
    ~KZUserInfo() override;
    bool init() override;

    bool WriteUserData();
    // As the game ends: a write that failed is tried once more. False when
    // this run's progress is still not in the save file.
    bool SaveAtEnd();
    // The same for the shared user data, when it was made (true when not);
    // false with the save file's path.
    static bool SaveSharedAtEnd(std::string& savePath);
    KZMonsterInfo* GetMonsterInfo(short character);
    int GetUnlockCharCount();
    void CheckUserDataFile();
    void MakeNewUserData();
    void LoadCoin();
    void LoadArsenal();
    void LoadUserStat();
    void LoadEnv();
    void LoadEnr();
    void LoadDailyInfo();
    void LoadOptions();
    void SaveEnv();
    void SaveEnr();
    void ResetCharacterData(int character);

    void UpdateCoin(int delta);
    void UpdateUserStat(int index, int value);
    void UpdateAchievement(int index);
    void AddMatchResult(bool won);
    void UpdateMaxRecord2(int value);
    void UpdateMaxRecord(int value);
    void SetTutorialState(int state);
    void SetAppRated();
    void UpdateArenaLevel(int level);
    void AddTourWinCount(int n);
    void AddFinishCount(int n);
    void AddPurchaseCount(int n);
    void SetSocialReward1();
    void SetSocialReward2();
    void SetRecording(int on);
    void SaveLastTime(int64_t seconds);
    void UpdateDailyInfo();
    void UpdateUserOption(int n, int value);
    void SaveMonsterEquip(int character, int field, int value);
    void MakeEquipUsable(int character, int kind, int a, int b);

    int GetTutorialState() const { return m_nTutorialState; }
    int IsAppRated() const { return m_nRateAppState; }
    int getUserOption(int n) const;
    bool IsHoursPassed(int hours) const;
    bool IsDailyBonusTime();

    const std::string& getSavePath() const { return m_sSavePath; }
    gx::GXDictionary* getSaveDictionary() const { return m_pSaveDict; }

    // Holds back the file writes of nested saves until the outermost
    // operation returns (a screen that changes several things at once holds one too), so the file never holds half of
    // one change.
    class WriteBatch {
    public:
        explicit WriteBatch(KZUserInfo* owner);
        ~WriteBatch();

    private:
        KZUserInfo* m_pOwner;
    };

    static const int kStatCount = 10;
    // Music, effects, vibration, control type, slide mode.
    static const int kOptionDigits = 5;
    static const int kEnrCount = 21;

    gx::GXDictionary* m_pSaveDict = nullptr;
    gx::GXFileUtils* m_pFileUtils = nullptr;
    KZMonsterInfo m_aMonsterInfo[KZMonStd::kCharacterCount];
    std::string m_sSavePath;
    gx::GXDictionary* m_pArsenal = nullptr;
    bool m_bNewSave = true;
    bool m_bRecordsRepaired = false;
    int m_nEnr5 = 0;
    int m_nCoin = 0;
    int m_nSelectedChar = 0;
    int m_nLose = 0;
    int m_nWin = 0;
    int m_nMaxRecord2 = 0;
    int m_nMaxRecord = 0;
    int m_nFinishCount = 0;
    int m_nRecording = 0;
    int m_nRecordingSet = 0;
    int m_nEnr7 = 0;
    int m_nSocialReward2 = 0;
    int m_nArenaLevel = 0;
    int m_nTourWinCount = 0;
    char m_szOption[10] = {};
    int m_nUserStat[kStatCount] = {};
    int m_nAchievement[kStatCount] = {};
    int m_nEnr[kEnrCount] = {};
    int m_nPurchaseCount = 0;
    int64_t m_nLastTime = 0;
    int m_nTutorialState = 0;
    int m_nRateAppState = 0;
    int m_nSocialReward1 = 0;
    int64_t m_nDailyTime = 0;
    int m_nDailyDay = 0;
    bool m_bDailyPending = false;

private:
    void resetFields();
    void setText(const char* key, gx::GXString* value);
    void setArsenalText(const std::string& key, gx::GXString* value);
    gx::GXString* textForKey(const char* key) const;
    gx::GXString* arsenalText(const std::string& key) const;
    void storeArsenal();
    bool takeSaveDictionary(gx::GXDictionary* dictionary);
    bool readArsenalRecords(bool& repaired);
    bool readArsenalLists(const char* suffix, bool sets);
    bool readEnr();
    // The file side of a start (KZUserInfoFile.cpp): a save that cannot be
    // opened is never replaced, and a damaged one is kept beside its
    // replacement.
    void replaceDamagedSave(const std::string& what);
    // Holds the data folder's lock for the life of the user data; false,
    // with one line said, when another game holds it.
    bool lockDataFolder();
    void unlockDataFolder();
    // Why the save file is no save at all, judged before it is read (a size
    // no save reaches); empty when it may be read.
    std::string oversizedSave() const;
    // Whether what was read from the save file holds what a save holds,
    // however damaged: a file of another kind is none of the game's.
    bool looksLikeSave() const;
    // Writes the save dictionary, saying once when a write fails and again
    // when a later one brings the kept progress to the file.
    bool writeSaveFile();
    gx::GXString* envText();
    int enrSum() const;
    int achievementSum() const;
    int userStatSum() const;

    int m_nWriteHold = 0;
    bool m_bWritePending = false;
    bool m_bNoTemplate = false;
    bool m_bMakingNew = false;
    // Set when the save cannot be opened: the game plays on, nothing is written.
    bool m_bSavingOff = false;
    // This user data holds its share of the data folder's lock.
    bool m_bHoldsLock = false;
    // A write failed: what changed since lives in the save dictionary only.
    bool m_bProgressOnlyInMemory = false;

public:
    // The lock file beside the save: one game at a time writes a data folder
    // (a game may make its user data more than once; it is one game).
    static constexpr const char* kLockFileName = "GameData.plist.lock";
    // No real save comes near this (a few kilobytes); a larger file is not read.
    static constexpr long long kMaxSaveBytes = 4LL * 1024 * 1024;
    // Whether another game held the folder (its path, ending in "/") when
    // this one's user data looked: the other files kept there are then not
    // written by this game either.
    static bool IsFolderOfAnotherGame(const std::string& folder);
};
