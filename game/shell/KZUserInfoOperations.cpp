/*
 * Applies changes to the player's progress in KZUserInfo and writes them out. Each method updates
 * a member and mirrors it somewhere: into a text entry with setText, into an m_nEnr slot, or into
 * the arsenal texts. It then saves through SaveEnv, SaveEnr, WriteUserData or storeArsenal, and
 * several hold a WriteBatch until the method returns. Statistics and options are written as
 * ';'-joined or digit strings, some passed through EncodeInfoString first. Equipment is kept per
 * character in arsenal texts that are decoded, split on ';', edited, re-parsed into m_aMonsterInfo
 * and encoded again; MakeEquipUsable ends by calling SaveMonsterEquip.
 */
#include <cinttypes>

#include "engine/platform/GXCommon.h"
#include "game/shell/KZScrambler.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

namespace {

// Seconds that must pass since m_nDailyTime before IsDailyBonusTime reports a bonus, unless a
// bonus is pending.
const int kDailyInterval = 53989;
// Number of digit characters in m_szOption that UpdateUserOption and getUserOption accept.
const int kOptionCount = 5;
// Values of kind in MakeEquipUsable, which also passes them to SaveMonsterEquip as the field to
// increase.
const int kSetKind = 16;
const int kPartKind = 17;

// Shared range check for statistic and achievement indexes; anything outside 0 to kStatCount - 1
// is logged and rejected.
bool statIndex(int index)
{
    if (index >= 0 && index < KZUserInfo::kStatCount) {
        return true;
    }
    gx::gxLog("[[[ERROR]]]Statistic index %d out of range", index);
    return false;
}

}  // namespace

void KZUserInfo::UpdateCoin(int delta)
{
    WriteBatch batch(this);
    // Clamps at zero: 100 coins with a delta of -150 leave 0, not -50.
    m_nCoin = m_nCoin + delta < 0 ? 0 : m_nCoin + delta;
    setText("Coin", MakeCoinString(m_nCoin));
    SaveEnv();
    // Statistic 0 is overwritten, not added to, so it tracks the current coin total.
    UpdateUserStat(0, m_nCoin);
    WriteUserData();
}

void KZUserInfo::UpdateUserStat(int index, int value)
{
    if (!statIndex(index)) {
        return;
    }
    WriteBatch batch(this);
    // Statistics 0 and 8 are replaced by value and every other one accumulates, so a stat at 5
    // updated with 2 becomes 7.
    if (index == 0 || index == 8) {
        m_nUserStat[index] = value;
    } else {
        m_nUserStat[index] += value;
    }
    std::string text;
    // Rebuilds the whole list with no separator after the last entry, e.g. "10;0;3" for three
    // stats.
    for (int i = 0; i < kStatCount; ++i) {
        text += (i ? ";" : "") + std::to_string(m_nUserStat[i]);
    }
    setText("UserStat", EncodeInfoString(gx::GXString::create(text)));
    SaveEnv();
    WriteUserData();
}

void KZUserInfo::UpdateAchievement(int index)
{
    if (!statIndex(index)) {
        return;
    }
    // Each achievement counter stops at 3, and further calls only log.
    if (m_nAchievement[index] >= 3) {
        gx::gxLogDetail("Achievement index over");
        return;
    }
    ++m_nAchievement[index];
    SaveEnv();
}

void KZUserInfo::AddMatchResult(bool won)
{
    ++(won ? m_nWin : m_nLose);
    SaveEnv();
}

void KZUserInfo::UpdateMaxRecord2(int value)
{
    // Only a higher value is kept and saved; equal or lower values change nothing.
    if (value > m_nMaxRecord2) {
        m_nMaxRecord2 = value;
        SaveEnv();
    }
}

void KZUserInfo::UpdateMaxRecord(int value)
{
    if (value > m_nMaxRecord) {
        m_nMaxRecord = value;
        SaveEnv();
    }
}

void KZUserInfo::SetTutorialState(int state)
{
    m_nTutorialState = state;
    SaveEnv();
}

void KZUserInfo::SetAppRated()
{
    m_nRateAppState = 7;
    SaveEnv();
}

void KZUserInfo::UpdateArenaLevel(int level)
{
    // A lower level is rejected, but 0 is always accepted: at level 5, a call with 3 is ignored
    // while a call with 0 sets the level to 0.
    if (level != 0 && level < m_nArenaLevel) {
        return;
    }
    WriteBatch batch(this);
    m_nArenaLevel = level;
    // Slot 0 of m_nEnr mirrors the arena level; the Add and Set methods below mirror into slots 1,
    // 3, 4, 6, 8, 9 and 10 before SaveEnr.
    m_nEnr[0] = level;
    setText("Arena", gx::GXString::create(std::to_string(level)));
    SaveEnr();
}

void KZUserInfo::AddTourWinCount(int n)
{
    m_nTourWinCount += n;
    m_nEnr[1] = m_nTourWinCount;
    SaveEnr();
}

void KZUserInfo::AddFinishCount(int n)
{
    m_nFinishCount += n;
    m_nEnr[10] = m_nFinishCount;
    SaveEnr();
}

void KZUserInfo::AddPurchaseCount(int n)
{
    m_nPurchaseCount += n;
    m_nEnr[3] = m_nPurchaseCount;
    SaveEnr();
}

void KZUserInfo::SetSocialReward1()
{
    m_nSocialReward1 = m_nEnr[4] = 1;
    SaveEnr();
}

void KZUserInfo::SetSocialReward2()
{
    m_nSocialReward2 = m_nEnr[8] = 1;
    SaveEnr();
}

void KZUserInfo::SetRecording(int on)
{
    // Slot 6 holds the chosen value and slot 9 marks that a choice has been made.
    m_nRecording = m_nEnr[6] = on;
    m_nRecordingSet = m_nEnr[9] = 1;
    SaveEnr();
}

void KZUserInfo::SaveLastTime(int64_t seconds)
{
    m_nLastTime = seconds;
    setText("Time", gx::GXString::createWithFormat("%" PRId64, seconds));
    WriteUserData();
}

void KZUserInfo::UpdateDailyInfo()
{
    m_nDailyTime = GetCurrentSeconds();
    // Cycles through 0 to 6, and the double modulo keeps a negative stored day in range: 6 becomes
    // 0, -3 becomes 5.
    m_nDailyDay = ((m_nDailyDay + 1) % 7 + 7) % 7;
    setText("Info0", EncodeInfoString(gx::GXString::createWithFormat("%" PRId64 ";%d", m_nDailyTime, m_nDailyDay)));
    WriteUserData();
}

void KZUserInfo::UpdateUserOption(int n, int value)
{
    if (n < 0 || n >= kOptionCount) {
        gx::gxLog("[[[ERROR]]]Option %d out of range", n);
        return;
    }
    // Each option is stored as a single digit character, so value 3 stores '3'.
    m_szOption[n] = static_cast<char>('0' + value);
    setText("ControlType", gx::GXString::create(m_szOption));
    WriteUserData();
}

int KZUserInfo::getUserOption(int n) const
{
    // Option numbers out of range read as 0.
    return n >= 0 && n < kOptionCount ? m_szOption[n] - '0' : 0;
}

bool KZUserInfo::IsHoursPassed(int hours) const
{
    const int64_t passed = GetCurrentSeconds() - m_nLastTime;
    // A clock earlier than the saved time counts as not passed.
    if (passed < 0) {
        return false;
    }
    // A last time of 0 always counts as passed; otherwise, for hours 24, more than 86400 seconds
    // must have elapsed.
    return m_nLastTime == 0 || passed > static_cast<int64_t>(hours) * 3600;
}

bool KZUserInfo::IsDailyBonusTime()
{
    const int64_t passed = GetCurrentSeconds() - m_nDailyTime;
    if (passed <= 0) {
        return false;
    }
    // The pending flag grants one bonus and is then cleared, so the next call falls back to the
    // interval test; the flag is only checked when time has moved forward.
    if (m_bDailyPending) {
        m_bDailyPending = false;
        return true;
    }
    return passed > kDailyInterval;
}

void KZUserInfo::SaveMonsterEquip(int character, int field, int value)
{
    // Unknown characters and field numbers outside the record are ignored.
    if (!GetMonsterInfo(static_cast<short>(character)) || field < 0 || field >= KZMonsterInfo::kFieldCount) {
        return;
    }
    WriteBatch batch(this);
    const std::string key = "Char" + std::to_string(character);
    // The record is a ';'-separated list decoded from the arsenal text "Char<character>".
    gx::GXString* plain = DecodeExNameString(arsenalText(key));
    if (!plain) {
        return;
    }
    gx::GXArray* pieces = SplitString(plain, ";");
    // A record with fewer pieces than kFieldCount is left unchanged.
    if (pieces->count() < KZMonsterInfo::kFieldCount) {
        pieces->release();
        return;
    }
    auto piece = [&](int index) { return static_cast<gx::GXString*>(pieces->objectAtIndex(index)); };
    auto setPiece = [&](int index, int number) {
        pieces->replaceObjectAtIndex(index, gx::GXString::create(std::to_string(number)));
    };
    // Fields 2 to 7 and 10 to 15 are overwritten and field 9 becomes 1. Any other field has value
    // added, so field 16 holding 2 with value 1 becomes 3.
    if ((field >= 2 && field <= 7) || (field >= 10 && field <= 15)) {
        setPiece(field, value);
    } else if (field == 9) {
        pieces->replaceObjectAtIndex(9, gx::GXString::create("1"));
    } else {
        setPiece(field, piece(field)->intValue() + value);
    }
    KZMonsterInfo& info = m_aMonsterInfo[character];
    // The edited pieces are re-parsed into the cached info. Only on success are stats 2 to 7
    // written back from the parsed info, checksums stored at 8 and 18, and the record encoded and
    // saved.
    if (info.ParseMonsterInfo(static_cast<short>(character), pieces, true)) {
        const int stats[6] = {info.m_nSpeed,  info.m_nJump,  info.m_nControl,
                              info.m_nHealth, info.m_nPower, info.m_nMagic};
        for (int i = 0; i < 6; ++i) {
            setPiece(2 + i, stats[i]);
        }
        setPiece(8, info.GetInfoCheckSum());
        setPiece(18, info.GetEquipCheckSum());
        setArsenalText(key, EncodeExNameString(JoinStrings(pieces)));
        storeArsenal();
        WriteUserData();
        SaveEnv();
    }
    // SplitString returned a retained array, which is released on every path after it was made.
    pieces->release();
}

void KZUserInfo::MakeEquipUsable(int character, int kind, int a, int b)
{
    KZMonsterInfo* info = GetMonsterInfo(static_cast<short>(character));
    if (!info) {
        return;
    }
    // An item that is already usable ends the call without writing; any kind other than the two
    // constants is ignored.
    if (kind == kPartKind) {
        if (info->GetPartsIsUsable(static_cast<short>(character), static_cast<short>(a), static_cast<short>(b)) != 0) {
            gx::gxLogDetail("Parts Already Usable[%d%d] count[%d]", a, b, info->m_nPartsCount);
            return;
        }
    } else if (kind == kSetKind) {
        if (info->GetSetIsUsable(static_cast<short>(character), static_cast<short>(a)) != 0) {
            gx::gxLogDetail("Set Already Usable [%d] count[%d]", a, info->m_nSetCount);
            return;
        }
    } else {
        return;
    }
    WriteBatch batch(this);
    // The key is the character number plus P for parts or S for sets, e.g. "2P".
    const std::string key = std::to_string(character) + (kind == kPartKind ? "P" : "S");
    gx::GXString* stored = arsenalText(key);
    std::string text;
    // Existing entries are decoded and kept; text starts empty when nothing is stored or decoding
    // fails.
    if (stored && stored->length() > 0) {
        gx::GXString* plain = DecodeExNameString(stored);
        text = plain ? plain->m_sString : "";
    }
    // A part appends a and b run together, so character 2 with part 1,3 adds "13;"; a set appends
    // just "a;".
    text += kind == kPartKind ? std::to_string(a) + std::to_string(b) + ";" : std::to_string(a) + ";";
    gx::GXArray* list = SplitString(gx::GXString::create(text), ";");
    if (kind == kPartKind) {
        info->SetPartsEquip(static_cast<short>(character), list, true);
    } else {
        info->SetSetEquip(static_cast<short>(character), list, true);
    }
    setArsenalText(key, EncodeExNameString(JoinStrings(list)));
    list->release();
    storeArsenal();
    // Passing kind as the field makes SaveMonsterEquip add 1 to the count stored at field 16 or
    // 17.
    SaveMonsterEquip(character, kind, 1);
}
