/*
 * Loads, tests and writes the player's one save: a dictionary read from GameData.plist in the
 * writable path, or built from the UserGame.plist template. init runs the loaders in a fixed
 * order, because later tests compare against values that earlier ones set. The coins come first,
 * then the arsenal's character records and owned lists, the user statistics, Env, Enr, the options
 * and the daily record. Most values are stored scrambled through KZScrambler and tied together by
 * sums and offsets, and a loader that finds a test failing passes the save to replaceDamagedSave.
 * Every write goes through WriteUserData, which a WriteBatch can hold so that a run of saves
 * becomes one file write.
 */
#include "game/shell/KZUserInfo.h"
#include "game/shell/DamagedFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/GXCommon.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "game/shell/KZScrambler.h"
#include "game/shell/KZUtils.h"
#include "game/shell/SaveNotices.h"
#include "game/shell/TutorialStep.h"

namespace {

// Env ties its values to the coin count through these offsets; any fixed
// numbers serve, as long as writing and testing use the same.
const int kEnvOffset1 = 1357;
const int kEnvOffset2 = 2468;
const int kEnvOffset3 = 975;
const int kEnvOffset4 = 4321;
const int kEnvOffset5 = 8642;

// Env's field count: field 13 is the rank string and the others are integers.
const int kEnvCount = 15;
const char kSaveFileName[] = "GameData.plist";
const char kTemplateFileName[] = "UserGame.plist";

// Made by sharedInstance on first use and kept for the program's life. It stays null while create
// fails, so each call tries again.
KZUserInfo* s_pSharedUserInfo = nullptr;

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// Formats into 512 bytes; vsnprintf cuts any longer output.
std::string format(const char* pattern, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof(buffer), pattern, args);
    va_end(args);
    return buffer;
}

// The pieces of an unscrambled value, as integers; fewer than wanted is false.
bool readInts(gx::GXString* text, int* values, unsigned int wanted)
{
    // A null text, such as a failed unscramble, reads as too short.
    if (!text) {
        return false;
    }
    gx::GXArray* pieces = SplitString(text, ";");
    const bool enough = pieces->count() >= wanted;
    for (unsigned int i = 0; enough && i < wanted; ++i) {
        values[i] = static_cast<gx::GXString*>(pieces->objectAtIndex(i))->intValue();
    }
    pieces->release();
    return enough;
}

}  // namespace

// Batches nest; each holds the counter up for its lifetime.
KZUserInfo::WriteBatch::WriteBatch(KZUserInfo* owner) : m_pOwner(owner)
{
    ++m_pOwner->m_nWriteHold;
}

KZUserInfo::WriteBatch::~WriteBatch()
{
    // Only the outermost batch writes, and only if a write was asked for in the meantime. The flag
    // is cleared first, so WriteUserData sees no hold and writes at once.
    if (--m_pOwner->m_nWriteHold == 0 && m_pOwner->m_bWritePending) {
        m_pOwner->m_bWritePending = false;
        m_pOwner->WriteUserData();
    }
}

KZUserInfo* KZUserInfo::sharedInstance()
{
    if (!s_pSharedUserInfo) {
        s_pSharedUserInfo = create();
    }
    return s_pSharedUserInfo;
}

// Returns true when there is no shared save or its end-of-run save succeeded; otherwise it hands
// back the path.
bool KZUserInfo::SaveSharedAtEnd(std::string& savePath)
{
    if (!s_pSharedUserInfo || s_pSharedUserInfo->SaveAtEnd()) {
        return true;
    }
    savePath = s_pSharedUserInfo->m_sSavePath;
    return false;
}

KZUserInfo* KZUserInfo::create()
{
    auto* userInfo = new KZUserInfo();
    if (!userInfo->init()) {
        gx::gxLog("[[[ERROR]]]No user data: the save template %s cannot be read", kTemplateFileName);
        userInfo->release();
        return nullptr;
    }
    return userInfo;
}

KZUserInfo::KZUserInfo()
{
    m_pFileUtils = gx::GXFileUtils::sharedFileUtils();
    if (m_pFileUtils) {
        // Without file utils the path stays empty, and CheckUserDataFile treats the save as new.
        m_sSavePath = m_pFileUtils->getWritablePath() + kSaveFileName;
    }
    gx::gxLogDetail("Creator: save file %s", m_sSavePath.c_str());
}

KZUserInfo::~KZUserInfo()
{
    gx::gxLogDetail("terminator");
    GX_SAFE_RELEASE(m_pSaveDict);
    unlockDataFolder();
}

// Clears every loaded value so that a failed or partial load cannot leave numbers from an earlier
// one; m_bNewSave starts true.
void KZUserInfo::resetFields()
{
    m_bNewSave = true;
    m_bRecordsRepaired = false;
    m_nEnr5 = m_nCoin = m_nSelectedChar = m_nLose = m_nWin = 0;
    m_nMaxRecord2 = m_nMaxRecord = m_nFinishCount = m_nRecording = m_nRecordingSet = 0;
    m_nEnr7 = m_nSocialReward2 = m_nArenaLevel = m_nTourWinCount = m_nPurchaseCount = 0;
    std::memset(m_szOption, 0, sizeof(m_szOption));
    std::memset(m_nUserStat, 0, sizeof(m_nUserStat));
    std::memset(m_nAchievement, 0, sizeof(m_nAchievement));
    std::memset(m_nEnr, 0, sizeof(m_nEnr));
    m_nLastTime = m_nDailyTime = 0;
    m_nTutorialState = m_nRateAppState = m_nSocialReward1 = m_nDailyDay = 0;
    m_bDailyPending = false;
}

bool KZUserInfo::init()
{
    // Every save made while loading, by repairs or defaults, is held here and written once when
    // init returns.
    WriteBatch batch(this);
    gx::gxLogDetail("INIT USERINFO");
    resetFields();
    // Without the lock the game still loads, but nothing is written.
    if (!lockDataFolder()) {
        m_bSavingOff = true;
    }
    CheckUserDataFile();
    // Readability is tested only for a file that exists, and size only for one that can be opened.
    const std::string unreadable = m_bNewSave ? std::string() : UnreadableReason(m_sSavePath);
    const std::string oversized = m_bNewSave || !unreadable.empty() ? std::string() : oversizedSave();
    if (m_bNewSave) {
        // A first start is routine, not news on the terminal.
        gx::gxLogDetail("No save file at %s: a new save starts", m_sSavePath.c_str());
        MakeNewUserData();
    } else if (!unreadable.empty()) {
        // Not a damaged save: the player's progress may be whole behind a
        // permission, so it is neither read nor replaced.
        gx::gxLog("[[[ERROR]]]The save file %s cannot be opened (%s): it is left untouched and this game is not saved",
                  m_sSavePath.c_str(), unreadable.c_str());
        m_bSavingOff = true;
        SaveNotices::Show(SaveNotices::kNotSaved, m_sSavePath);
        MakeNewUserData();
    } else if (!oversized.empty()) {
        replaceDamagedSave(oversized);
    } else {
        GX_SAFE_RELEASE(m_pSaveDict);
        // A save that cannot be read is told in one line, below: the reader's
        // own account of it is a detail.
        auto* reader = dynamic_cast<gx::GXFileUtilsLinux*>(m_pFileUtils);
        // The quiet reader is used when the platform's file utils provide it, and keeps a parse
        // failure to the one line below.
        m_pSaveDict = reader ? reader->createGXDictionaryWithContentsOfFileQuietly(m_sSavePath)
                             : gx::GXDictionary::newWithContentsOfFile(m_sSavePath.c_str());
        if (!m_pSaveDict) {
            replaceDamagedSave("it cannot be read as a dictionary");
        }
    }
    // MakeNewUserData sets this when the template cannot be read; there is then no dictionary to
    // load from.
    if (m_bNoTemplate) {
        return false;
    }
    // Coins come first, because LoadUserStat and LoadEnv test their values against m_nCoin.
    LoadCoin();
    // MakeNewUserData has already set the arsenal for a new save; a loaded save finds it here. A
    // value that is present but not a dictionary is damage.
    if (!m_pArsenal) {
        gx::GXObject* arsenal = m_pSaveDict->objectForKey("Arsenal");
        m_pArsenal = dynamic_cast<gx::GXDictionary*>(arsenal);
        if (arsenal && !m_pArsenal) {
            replaceDamagedSave("Arsenal is not a dictionary");
        }
    }
    // While m_bNewSave is still true the records are plain text, and LoadArsenal scrambles and
    // stores them; the flag is cleared right after.
    LoadArsenal();
    m_bNewSave = false;
    // Runs after the arsenal, because Env tests the unlocked-character count and the selected
    // character's record.
    LoadUserStat();
    LoadEnv();
    if (m_bNoTemplate) {
        return false;
    }
    // Only 0 and 7 are kept; any other value is reset and written.
    if (m_nRateAppState != 0 && m_nRateAppState != 7) {
        m_nRateAppState = 0;
        SaveEnv();
    }
    gx::GXString* time = textForKey("Time");
    // A missing Time reads as 0, and strtoll also gives 0 for text with no leading digits.
    m_nLastTime = time ? std::strtoll(time->getCString(), nullptr, 10) : 0;
    gx::GXString* arena = textForKey("Arena");
    // A missing or empty Arena starts at level 0.
    if (!arena || arena->length() == 0) {
        m_nArenaLevel = 0;
        UpdateArenaLevel(0);
    } else {
        m_nArenaLevel = arena->intValue();
    }
    // Runs after the arena level is known, since readEnr requires Enr field 0 to equal it.
    LoadEnr();
    if (m_nRecordingSet == 0 && m_nRecording == 0) {
        // A save with neither recording value set gets recording 1.
        SetRecording(1);
    }
    LoadOptions();
    LoadDailyInfo();
    return !m_bNoTemplate;
}

// The digits index tables (the slide pairs, the control layouts): a saved
// string that is short or holds other characters would index past them. A
// digit out of its range reads as the template's; the file keeps its text
// until the next option change writes the whole string again.
void KZUserInfo::LoadOptions()
{
    // The highest digit each option position allows: 0 or 1 for the first four, 0 to 2 for the
    // fifth.
    static const int kHighest[kOptionDigits] = {1, 1, 1, 1, 2};
    std::memset(m_szOption, 0, sizeof(m_szOption));
    if (gx::GXString* options = textForKey("ControlType")) {
        std::strncpy(m_szOption, options->getCString(), sizeof(m_szOption) - 1);
    }
    gx::GXDictionary* source = nullptr;
    for (int i = 0; i < kOptionDigits; ++i) {
        // A string shorter than five leaves zero bytes, which fail this test and are filled like a
        // bad digit. "1013" keeps its four digits and takes the fifth from the template.
        if (m_szOption[i] >= '0' && m_szOption[i] <= '0' + kHighest[i]) {
            continue;
        }
        if (!source) {
            // The template is read at most once, and only if some digit needs it.
            source = gx::GXDictionary::createWithContentsOfFile(kTemplateFileName);
        }
        auto* fallback = source ? dynamic_cast<gx::GXString*>(source->objectForKey("ControlType")) : nullptr;
        const char digit =
            fallback && fallback->length() > static_cast<unsigned int>(i) ? fallback->getCString()[i] : '0';
        gx::gxLog("[[[ERROR]]]Option digit %d is '%c': the template's '%c' stands for it", i,
                  m_szOption[i] ? m_szOption[i] : ' ', digit);
        // A template digit out of range, or no template at all, gives '0'.
        m_szOption[i] = digit >= '0' && digit <= '0' + kHighest[i] ? digit : '0';
    }
}

bool KZUserInfo::WriteUserData()
{
    gx::gxLogDetail("%s", m_sSavePath.c_str());
    // With saving off the caller gets false and nothing is written. Inside a batch the write is
    // only marked pending and counts as done.
    if (m_bSavingOff) {
        return false;
    }
    if (m_nWriteHold > 0) {
        m_bWritePending = true;
        return true;
    }
    return writeSaveFile();
}

KZMonsterInfo* KZUserInfo::GetMonsterInfo(short character)
{
    // Returns null outside 0 to 15, with only a detail log.
    if (character < 0 || character >= KZMonStd::kCharacterCount) {
        gx::gxLogDetail("CHAR INDEX ERROR");
        return nullptr;
    }
    return &m_aMonsterInfo[character];
}

int KZUserInfo::GetUnlockCharCount()
{
    int count = 0;
    for (const KZMonsterInfo& info : m_aMonsterInfo) {
        count += info.m_bUnlocked ? 1 : 0;
    }
    return count;
}

void KZUserInfo::CheckUserDataFile()
{
    // Only a path where nothing is, or a link to where nothing is yet, makes a
    // new save: a link that leads nowhere (to itself, in a loop) is something
    // there that cannot be opened.
    struct stat info;
    // Any other stat error, such as a link loop or a permission, keeps m_bNewSave false, so init
    // goes on to test the file rather than replace it.
    m_bNewSave = !m_pFileUtils || (!m_pFileUtils->isFileExist(m_sSavePath) &&
                                   (::stat(m_sSavePath.c_str(), &info) == 0 || errno == ENOENT));
}

// Retains the new dictionary before releasing the old one. m_pArsenal is not retained by this
// class: it points into the dictionary, so it is cleared along with it. A null dictionary changes
// nothing.
bool KZUserInfo::takeSaveDictionary(gx::GXDictionary* dictionary)
{
    if (!dictionary) {
        return false;
    }
    dictionary->retain();
    GX_SAFE_RELEASE(m_pSaveDict);
    m_pSaveDict = dictionary;
    m_pArsenal = nullptr;
    return true;
}

void KZUserInfo::MakeNewUserData()
{
    // A fresh save passes every test; one that does not is a fault of this
    // program, and starting over again would never end.
    if (m_bMakingNew) {
        gx::gxLog("[[[ERROR]]]A new save failed its own test");
        return;
    }
    m_bMakingNew = true;
    // The rebuild's many saves become one write when the function ends.
    WriteBatch batch(this);
    m_bNewSave = true;
    m_nTutorialState = 1;
    m_nRateAppState = 0;
    m_nSocialReward1 = 0;
    if (!takeSaveDictionary(gx::GXDictionary::createWithContentsOfFile(kTemplateFileName))) {
        gx::gxLog("[[[ERROR]]]The save template %s cannot be read", kTemplateFileName);
        m_bNoTemplate = true;
        // Leaves nothing pending for the batch to write when it ends.
        m_bWritePending = false;
        m_bMakingNew = false;
        return;
    }
    // Stored as plain "100" only long enough to be read back into m_nCoin below.
    setText("Coin", gx::GXString::create("100"));
    m_pArsenal = dynamic_cast<gx::GXDictionary*>(m_pSaveDict->objectForKey("Arsenal"));
    if (!m_pArsenal) {
        // A template without an arsenal gets an empty one, stored into the dictionary so the
        // dictionary holds it.
        m_pArsenal = gx::GXDictionary::create();
        storeArsenal();
    }
    for (int character = 0; character < KZMonStd::kCharacterCount; ++character) {
        // Writes each character's plain record and lists; LoadArsenal, with m_bNewSave still true,
        // then scrambles them and loads the records.
        ResetCharacterData(character);
    }
    LoadArsenal();
    std::memset(m_nUserStat, 0, sizeof(m_nUserStat));
    std::memset(m_nAchievement, 0, sizeof(m_nAchievement));
    m_nLastTime = 0;
    m_nSelectedChar = m_nLose = m_nWin = m_nMaxRecord2 = m_nMaxRecord = 0;
    m_nArenaLevel = 0;
    UpdateArenaLevel(0);
    std::memset(m_nEnr, 0, sizeof(m_nEnr));
    // Enr and Env are written after the coin count and the unlocked records they encode. Env is
    // then read straight back, so its own tests run on what was written.
    SaveEnr();
    m_nCoin = textForKey("Coin")->intValue();
    UpdateCoin(0);
    SaveEnv();
    LoadEnv();
    m_bNewSave = false;
    m_bMakingNew = false;
}

void KZUserInfo::LoadCoin()
{
    // The empty test unscrambles once; ReadCoinString unscrambles again and checks the palindrome
    // and the marker.
    gx::GXString* plain = DecodeCoinString(textForKey("Coin"));
    if (!plain || plain->length() == 0) {
        replaceDamagedSave("Coin Information is Null");
        return;
    }
    int coins = 0;
    if (!ReadCoinString(textForKey("Coin"), &coins)) {
        replaceDamagedSave("the coin text fails its test");
        return;
    }
    m_nCoin = coins;
}

void KZUserInfo::LoadArsenal()
{
    // An empty or missing arsenal is not read, and the records keep what they hold.
    if (!m_pArsenal || m_pArsenal->count() == 0) {
        return;
    }
    bool repaired = false;
    // Records come first, because the list checks compare lengths with the set and part counts
    // each record carries.
    if (!readArsenalRecords(repaired) || !readArsenalLists("S", true) || !readArsenalLists("P", false)) {
        return;
    }
    // A fresh save's lists were just scrambled into the arsenal; storing and writing keeps them.
    if (m_bNewSave) {
        storeArsenal();
        WriteUserData();
    }
    // When a record was reset, m_bNewSave is cleared, the statistics and Env are loaded again, and
    // Env is rewritten with the rate-app state cleared.
    if (repaired) {
        m_bRecordsRepaired = true;
        m_bNewSave = false;
        LoadUserStat();
        LoadEnv();
        m_nRateAppState = 0;
        SaveEnv();
    }
}

// Reads Char0 to Char15 into the records. A missing or empty entry is reset to a new record and
// counts as repaired. An entry that is not text, fails to unscramble or fails ParseMonsterInfo
// sends the whole save to replaceDamagedSave and stops the pass.
bool KZUserInfo::readArsenalRecords(bool& repaired)
{
    for (int character = 0; character < KZMonStd::kCharacterCount; ++character) {
        const std::string key = format("Char%d", character);
        gx::GXObject* stored = m_pArsenal->objectForKey(key);
        gx::GXString* entry = dynamic_cast<gx::GXString*>(stored);
        if (stored && !entry) {
            replaceDamagedSave(key + " is not text");
            return false;
        }
        // Only this entry is repaired: the records after it are still read
        // in their scrambled form.
        bool thisRepaired = false;
        if (!entry || entry->length() == 0) {
            gx::gxLog("[[[ERROR]]]Data is not usable[%d] [%s]", character, key.c_str());
            repaired = thisRepaired = true;
            ResetCharacterData(character);
            entry = arsenalText(key);
        }
        gx::GXString* text = nullptr;
        // A fresh or just-reset entry is still plain text, so it is parsed as it is and its
        // scrambled form replaces it in the arsenal.
        if (m_bNewSave || thisRepaired) {
            text = entry;
            setArsenalText(key, EncodeExNameString(entry));
        } else {
            text = DecodeExNameString(entry);
        }
        if (!text) {
            replaceDamagedSave("Source info is null");
            return false;
        }
        gx::GXArray* pieces = SplitString(text, ";");
        // With recompute false, the stored stats are kept and the record must name this character.
        const bool parsed = m_aMonsterInfo[character].ParseMonsterInfo(character, pieces, false);
        pieces->release();
        if (!parsed) {
            replaceDamagedSave("Monster Setting is not clean");
            return false;
        }
    }
    return true;
}

// Reads the owned set lists ("0S" to "15S") or part lists ("0P" to "15P"). A missing entry, or an
// empty set list, logs and ends the pass with success, leaving that character's list and all later
// ones unread. An empty part list skips only its own character.
bool KZUserInfo::readArsenalLists(const char* suffix, bool sets)
{
    for (int character = 0; character < KZMonStd::kCharacterCount; ++character) {
        const std::string key = format("%d%s", character, suffix);
        gx::GXObject* stored = m_pArsenal->objectForKey(key);
        gx::GXString* entry = dynamic_cast<gx::GXString*>(stored);
        if (stored && !entry) {
            replaceDamagedSave(key + " is not text");
            return false;
        }
        if (!entry || (sets && entry->length() == 0)) {
            gx::gxLog(sets ? "[[[ERROR]]]SET Data is not usable" : "[[[ERROR]]]PARTS Data is not usable");
            return true;
        }
        if (!sets && entry->length() == 0) {
            continue;
        }
        if (sets) {
            gx::gxLogDetail("Temp SET data [%s]", entry->getCString());
        }
        gx::GXString* text = nullptr;
        if (m_bNewSave) {
            setArsenalText(key, EncodeExNameString(entry));
            text = entry;
        } else {
            text = DecodeExNameString(entry);
        }
        if (!text || (sets && text->length() == 0)) {
            replaceDamagedSave(sets ? "Source SET info is null" : "Source PARTS info is null");
            return false;
        }
        gx::GXArray* pieces = SplitString(text, ";");
        KZMonsterInfo& info = m_aMonsterInfo[character];
        const bool taken =
            sets ? info.SetSetEquip(character, pieces, false) : info.SetPartsEquip(character, pieces, false);
        pieces->release();
        if (!taken) {
            replaceDamagedSave("Monster Setting is not clean");
            return false;
        }
    }
    return true;
}

void KZUserInfo::LoadUserStat()
{
    // UserStat holds kStatCount integers, and the first must equal the coin count.
    int values[kStatCount] = {};
    if (!readInts(DecodeInfoString(textForKey("UserStat")), values, kStatCount) || values[0] != m_nCoin) {
        replaceDamagedSave("COIN INFORMATION MISMATCH");
        return;
    }
    std::memcpy(m_nUserStat, values, sizeof(values));
}

// Env's fields, worked for 100 coins and one unlocked character: 0 is coins+1357 = 1457, 4 is
// coins-2468 = -2368 and 5 is the unlocked count 1. Field 6 is unlocked+coins-975 = -874, and
// -874-100+975 gives back 1. Field 9 is m_nMaxRecord2+4321, 10 is m_nMaxRecord+8642+field 9, 11 is
// the statistics sum, 12 is that sum plus coins, 13 the ranks and 14 the rank sum plus coins.
void KZUserInfo::LoadEnv()
{
    gx::GXString* plain = DecodeInfoString(textForKey("Env"));
    if (!plain || plain->length() == 0) {
        replaceDamagedSave("Env Information is Null");
        return;
    }
    gx::GXArray* pieces = SplitString(plain, ";");
    const bool enough = pieces->count() >= kEnvCount;
    int element[kEnvCount] = {};
    std::string ranks;
    for (unsigned int i = 0; enough && i < kEnvCount; ++i) {
        auto* piece = static_cast<gx::GXString*>(pieces->objectAtIndex(i));
        element[i] = piece->intValue();
        if (i == 13) {
            ranks = piece->m_sString;
        }
    }
    pieces->release();

    // The rank string needs at least kStatCount characters, each a digit from 0 to 3.
    bool ranksRead = enough && ranks.size() >= kStatCount;
    if (enough) {
        // These are taken before the tests run, so a failing Env still leaves them set when
        // replaceDamagedSave is called.
        m_nSelectedChar = element[1];
        m_nTutorialState = element[2];
        m_nRateAppState = element[3];
        m_nLose = element[7];
        m_nWin = element[8];
        m_nMaxRecord2 = element[9] - kEnvOffset4;
        m_nMaxRecord = element[10] - kEnvOffset5 - element[9];
        for (int i = 0; ranksRead && i < kStatCount; ++i) {
            const int rank = ranks[i] - '0';
            if (ranks[i] < '0' || ranks[i] > '9' || rank > 3) {
                gx::gxLog("Information Is Not Correct : %s , %d , %c", ranks.c_str(), rank, ranks[i]);
                ranksRead = false;
            } else {
                m_nAchievement[i] = rank;
            }
        }
    }
    const int coinsFromEnv = element[0] - kEnvOffset1;
    // Tested before the record is indexed by field 1; the || chain stops at the first failure, so
    // that index is never used out of range.
    const bool selectedKnown = element[1] >= 0 && element[1] < KZMonStd::kCharacterCount;
    const bool damaged = !enough || m_nMaxRecord2 < 0 || m_nMaxRecord < 0 || coinsFromEnv != m_nCoin ||
                         coinsFromEnv != element[4] + kEnvOffset2 || element[5] != GetUnlockCharCount() ||
                         element[6] - coinsFromEnv + kEnvOffset3 != element[5] || !selectedKnown ||
                         !m_aMonsterInfo[element[1]].m_bUnlocked || element[11] != userStatSum() ||
                         element[12] - m_nCoin != element[11] || element[14] - m_nCoin != achievementSum() ||
                         !ranksRead;
    if (damaged) {
        // The statistics-sum mismatch is the one case logged with both numbers.
        replaceDamagedSave(enough && element[11] != userStatSum()
                               ? format("ENV info is null[%d %d]", element[11], userStatSum())
                               : std::string("ENV info is null"));
        return;
    }
    // Any other state would name no step of the script: the tutorial ends.
    if (m_nTutorialState != kTutorialFinished && (m_nTutorialState < 1 || m_nTutorialState > kTutorialSteps)) {
        gx::gxLog("Tutorial state %d is outside the script: the tutorial ends", m_nTutorialState);
        SetTutorialState(kTutorialFinished);
    }
    gx::gxLogDetail("GETENV END");
}

// The inverse of LoadEnv's reading: every offset and sum here must match the tests there, or the
// next load sees damage.
gx::GXString* KZUserInfo::envText()
{
    std::string ranks;
    for (int rank : m_nAchievement) {
        ranks += static_cast<char>('0' + rank);
    }
    const int unlocked = GetUnlockCharCount();
    const int bestDefence = m_nMaxRecord2 + kEnvOffset4;
    const int statSum = userStatSum();
    return gx::GXString::createWithFormat("%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%s;%d", m_nCoin + kEnvOffset1,
                                          m_nSelectedChar, m_nTutorialState, m_nRateAppState, m_nCoin - kEnvOffset2,
                                          unlocked, unlocked + m_nCoin - kEnvOffset3, m_nLose, m_nWin, bestDefence,
                                          m_nMaxRecord + kEnvOffset5 + bestDefence, statSum, statSum + m_nCoin,
                                          ranks.c_str(), achievementSum() + m_nCoin);
}

void KZUserInfo::SaveEnv()
{
    // Setting Env and writing form one batch, written when it ends unless an outer batch is open.
    WriteBatch batch(this);
    setText("Env", EncodeInfoString(envText()));
    WriteUserData();
}

// Copies all kEnrCount values and the counters in fields 3 to 10 before testing. Field 20 must be
// the sum of fields 0 to 19, field 2 the sum of fields 0 and 1, and field 0 the arena level. Only
// on success is field 1 taken as the tournament win count. Level 2 with 3 wins needs field 2 = 5.
bool KZUserInfo::readEnr()
{
    gx::GXString* plain = DecodeInfoString(textForKey("Enr"));
    int values[kEnrCount] = {};
    if (!readInts(plain, values, kEnrCount)) {
        return false;
    }
    std::memcpy(m_nEnr, values, sizeof(values));
    m_nPurchaseCount = m_nEnr[3];
    m_nSocialReward1 = m_nEnr[4];
    m_nEnr5 = m_nEnr[5];
    m_nRecording = m_nEnr[6];
    m_nEnr7 = m_nEnr[7];
    m_nSocialReward2 = m_nEnr[8];
    m_nRecordingSet = m_nEnr[9];
    m_nFinishCount = m_nEnr[10];
    if (enrSum() != m_nEnr[20] || m_nEnr[0] + m_nEnr[1] != m_nEnr[2] || m_nEnr[0] != m_nArenaLevel) {
        return false;
    }
    m_nTourWinCount = m_nEnr[1];
    return true;
}

void KZUserInfo::LoadEnr()
{
    WriteBatch batch(this);
    gx::GXString* plain = DecodeInfoString(textForKey("Enr"));
    // Missing Enr text only logs; text that fails its tests falls through to the same restart.
    if (!plain || plain->length() == 0) {
        gx::gxLog("Enr Information is Null");
    } else if (readEnr()) {
        return;
    }
    // A missing or failing record starts over from zeros; the coins and the
    // characters are not touched.
    std::memset(m_nEnr, 0, sizeof(m_nEnr));
    m_nPurchaseCount = m_nSocialReward1 = m_nEnr5 = m_nRecording = m_nEnr7 = 0;
    m_nSocialReward2 = m_nRecordingSet = m_nFinishCount = 0;
    m_nArenaLevel = m_nTourWinCount = 0;
    UpdateArenaLevel(0);
    // Reads the stored text again, and the result is not tested.
    readEnr();
}

void KZUserInfo::SaveEnr()
{
    WriteBatch batch(this);
    // Fields 0 to 10 in Enr's order, where index 2 is a placeholder derived below. Fields 11 to 19
    // keep the values last read.
    const int fields[11] = {m_nArenaLevel, m_nTourWinCount, 0,       m_nPurchaseCount, m_nSocialReward1,
                            m_nEnr5,       m_nRecording,    m_nEnr7, m_nSocialReward2, m_nRecordingSet,
                            m_nFinishCount};
    for (int i = 0; i < 11; ++i) {
        if (i != 2) {
            m_nEnr[i] = fields[i];
        }
    }
    // The derived fields are set last, so the sums cover the values just set: field 2 is fields
    // 0+1, and field 20 is fields 0 to 19.
    m_nEnr[2] = m_nEnr[0] + m_nEnr[1];
    m_nEnr[20] = enrSum();
    std::string text;
    for (int i = 0; i < kEnrCount; ++i) {
        text += (i ? ";" : "") + std::to_string(m_nEnr[i]);
    }
    setText("Enr", EncodeInfoString(gx::GXString::create(text)));
    WriteUserData();
}

void KZUserInfo::LoadDailyInfo()
{
    // Info0 holds the daily time and day. Fewer than two pieces, or text that does not unscramble,
    // starts the daily record over.
    gx::GXString* plain = DecodeInfoString(textForKey("Info0"));
    if (plain) {
        gx::GXArray* pieces = SplitString(plain, ";");
        const bool enough = pieces->count() >= 2;
        if (enough) {
            m_nDailyTime =
                std::strtoll(static_cast<gx::GXString*>(pieces->objectAtIndex(0))->getCString(), nullptr, 10);
            m_nDailyDay = static_cast<gx::GXString*>(pieces->objectAtIndex(1))->intValue();
        }
        pieces->release();
        if (enough) {
            return;
        }
    }
    m_bDailyPending = true;
    // Sets the day to -1 and the time to now, and saves them through UpdateDailyInfo.
    m_nDailyDay = -1;
    m_nDailyTime = GetCurrentSeconds();
    UpdateDailyInfo();
}

// Resets one character's record and stores it in the arsenal as plain text, with a set list of
// "0;" (level 0 owned) and no parts. Indices outside 0 to 15 are ignored.
void KZUserInfo::ResetCharacterData(int character)
{
    if (!GetMonsterInfo(static_cast<short>(character))) {
        return;
    }
    KZMonsterInfo& info = m_aMonsterInfo[character];
    info.ResetMonsterInfo(static_cast<short>(character));
    setArsenalText(format("Char%d", character), info.GetMonsterInfo());
    setArsenalText(format("%dS", character), gx::GXString::create("0;"));
    setArsenalText(format("%dP", character), gx::GXString::create(""));
}

void KZUserInfo::setText(const char* key, gx::GXString* value)
{
    // A null value, such as a failed scramble, leaves the old entry in place.
    if (m_pSaveDict && value) {
        m_pSaveDict->setObject(value, key);
    }
}

void KZUserInfo::setArsenalText(const std::string& key, gx::GXString* value)
{
    if (m_pArsenal && value) {
        m_pArsenal->setObject(value, key);
    }
}

gx::GXString* KZUserInfo::textForKey(const char* key) const
{
    // A value that is not a string reads as null, the same as a missing key.
    return m_pSaveDict ? dynamic_cast<gx::GXString*>(m_pSaveDict->objectForKey(key)) : nullptr;
}

gx::GXString* KZUserInfo::arsenalText(const std::string& key) const
{
    return m_pArsenal ? dynamic_cast<gx::GXString*>(m_pArsenal->objectForKey(key)) : nullptr;
}

void KZUserInfo::storeArsenal()
{
    // Sets the arsenal only when the dictionary does not already hold this one.
    if (m_pSaveDict && m_pArsenal && m_pSaveDict->objectForKey("Arsenal") != m_pArsenal) {
        m_pSaveDict->setObject(m_pArsenal, "Arsenal");
    }
}

int KZUserInfo::enrSum() const
{
    int sum = 0;
    // Leaves out the last field, where the sum itself is stored.
    for (int i = 0; i < kEnrCount - 1; ++i) {
        sum += m_nEnr[i];
    }
    return sum;
}

int KZUserInfo::achievementSum() const
{
    int sum = 0;
    for (int rank : m_nAchievement) {
        sum += rank;
    }
    return sum;
}

int KZUserInfo::userStatSum() const
{
    int sum = 0;
    for (int value : m_nUserStat) {
        sum += value;
    }
    return sum;
}
