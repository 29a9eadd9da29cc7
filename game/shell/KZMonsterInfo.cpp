/*
 * Keeps one character's record and turns it into and out of its ";"-separated text.
 * ParseMonsterInfo checks the field count and the character, set and part indices before it writes
 * any field. It then either takes the stats from the text or recomputes them, and both check sums,
 * from the KZMonStd tables. GetMonsterInfo writes the same nineteen fields back in the same order.
 * The owned set and part lists are separate string arrays: SetSetEquip and SetPartsEquip take them
 * in only when their length matches the counts parsed from the record, and the two usable-state
 * queries read them.
 */
#include "game/shell/KZMonsterInfo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "game/shell/KZUtils.h"

namespace {

// Assumes the index is below the piece count and the piece is a string; ParseMonsterInfo checks
// the count before any call.
int pieceInt(gx::GXArray* pieces, unsigned int index)
{
    return static_cast<gx::GXString*>(pieces->objectAtIndex(index))->intValue();
}

// A worn-part slot holds an item 0 to 5, or kNoPart for an empty slot.
bool isWornPart(int value)
{
    return value == KZMonStd::kNoPart || (value >= 0 && value < KZMonStd::kPartItemCount);
}

// A record names its character's files and indexes every per-character
// table, so a text from a damaged save or a peer that names no character, set
// or part is refused whole before anything is taken.
bool piecesInRange(gx::GXArray* pieces)
{
    // Fields 1, 10 and 11 to 15 hold the character, the set level and the five worn parts.
    const int character = pieceInt(pieces, 1);
    if (character < 0 || character >= KZMonStd::kCharacterCount) {
        gx::gxLog("[[[ERROR]]]Character index %d out of range", character);
        return false;
    }
    const int setLevel = pieceInt(pieces, 10);
    if (setLevel < 0 || setLevel >= KZMonStd::kSetLevelCount) {
        gx::gxLog("[[[ERROR]]]Set level %d out of range", setLevel);
        return false;
    }
    for (unsigned int type = 0; type < KZMonStd::kPartTypeCount; ++type) {
        const int part = pieceInt(pieces, 11 + type);
        if (!isWornPart(part)) {
            gx::gxLog("[[[ERROR]]]Worn part %d out of range", part);
            return false;
        }
    }
    return true;
}

}  // namespace

KZMonsterInfo::KZMonsterInfo() = default;

// Drops the references to the two lists that setEquipList retained.
KZMonsterInfo::~KZMonsterInfo()
{
    gx::gxLogDetail("MONSTER INFO DIED..");
    GX_SAFE_RELEASE(m_pSets);
    GX_SAFE_RELEASE(m_pParts);
}

KZMonsterInfo* KZMonsterInfo::create()
{
    return gx::gxCreate<KZMonsterInfo>([](KZMonsterInfo* info) { return info->init(); });
}

bool KZMonsterInfo::init()
{
    return true;
}

bool KZMonsterInfo::SetMonsterInfo(short index, gx::GXString* text, bool recompute)
{
    gx::GXArray* pieces = SplitString(text, ";");
    const bool parsed = ParseMonsterInfo(index, pieces, recompute);
    // The split array is released once parsing ends; the record keeps no reference to it.
    pieces->release();
    return parsed;
}

bool KZMonsterInfo::ParseMonsterInfo(short index, gx::GXArray* pieces, bool recompute)
{
    if (!pieces || pieces->count() < kFieldCount) {
        gx::gxLog("[[[ERROR]]]___1");
        return false;
    }
    // Nothing in the record changes unless both the count test and the range test pass.
    if (!piecesInRange(pieces)) {
        return false;
    }
    // Field 0, the name, is cut to 29 characters by setName.
    setName(static_cast<gx::GXString*>(pieces->objectAtIndex(0))->getCString());
    m_nCharIndex = static_cast<int16_t>(pieceInt(pieces, 1));
    // Refreshed right after the index, since the letter is derived from it.
    UpdateCharLetter();
    // The stored sum is taken as read; the recompute path replaces it.
    m_nInfoCheckSum = static_cast<int16_t>(pieceInt(pieces, 8));
    // The unlocked flag is field 9, read as a boolean.
    m_bUnlocked = static_cast<gx::GXString*>(pieces->objectAtIndex(9))->boolValue();
    m_nSetLevel = static_cast<int16_t>(pieceInt(pieces, 10));
    for (unsigned int type = 0; type < KZMonStd::kPartTypeCount; ++type) {
        m_nParts[type] = static_cast<int16_t>(pieceInt(pieces, 11 + type));
    }
    m_nSetCount = static_cast<int16_t>(pieceInt(pieces, 16));
    m_nPartsCount = static_cast<int16_t>(pieceInt(pieces, 17));
    m_nEquipCheckSum = static_cast<int16_t>(pieceInt(pieces, 18));

    // With recompute, the text's stat fields 2 to 7 and both check sums are ignored, and the index
    // argument is not compared.
    if (recompute) {
        setStats(CalculateStat());
        // Order matters here. The info sum reads the new stats, and the equip sum reads the info
        // sum and the counts parsed above.
        m_nInfoCheckSum = static_cast<int16_t>(GetInfoCheckSum());
        m_nEquipCheckSum = GetEquipCheckSum();
        return true;
    }
    // The text keeps the stats as speed, jump, control, health, power and magic in fields 2 to 7.
    m_nSpeed = static_cast<int16_t>(pieceInt(pieces, 2));
    m_nJump = static_cast<int16_t>(pieceInt(pieces, 3));
    m_nControl = static_cast<int16_t>(pieceInt(pieces, 4));
    m_nHealth = static_cast<int16_t>(pieceInt(pieces, 5));
    m_nPower = static_cast<int16_t>(pieceInt(pieces, 6));
    m_nMagic = static_cast<int16_t>(pieceInt(pieces, 7));
    // When this returns false, the record already holds every field taken from the text.
    if (m_nCharIndex != index) {
        gx::gxLog("[[[ERROR]]]Index fault");
        return false;
    }
    return true;
}

gx::GXString* KZMonsterInfo::GetMonsterInfo()
{
    // Field 8 is computed here from the current stats, while field 18 writes the stored equip sum
    // as it stands. The field order matches the order ParseMonsterInfo reads in.
    return gx::GXString::createWithFormat(
        "%s;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;", m_szName, m_nCharIndex, m_nSpeed, m_nJump,
        m_nControl, m_nHealth, m_nPower, m_nMagic, GetInfoCheckSum(), m_bUnlocked ? 1 : 0, m_nSetLevel, m_nParts[0],
        m_nParts[1], m_nParts[2], m_nParts[3], m_nParts[4], m_nSetCount, m_nPartsCount, m_nEquipCheckSum);
}

// Adds each worn part's stats to the set stats of the current level. Character 0 at set level 0,
// with item 2 in part type 1, gives {5,4,3,6,7,4} + {1,1,1,0,0,0} = {6,5,4,6,7,4}.
MON_STD_STAT KZMonsterInfo::CalculateStat()
{
    // KZMonStd holds no state, so a local instance is enough to reach the tables.
    KZMonStd std;
    MON_STD_STAT sum = std.GetSetStdStat(m_nCharIndex, m_nSetLevel);
    for (short type = 0; type < KZMonStd::kPartTypeCount; ++type) {
        // Empty slots are skipped; any other out-of-range item gets a logged zero row from the
        // getter.
        if (m_nParts[type] == KZMonStd::kNoPart) {
            continue;
        }
        const MON_STD_STAT part = std.GetPartsStdStat(m_nCharIndex, type, m_nParts[type]);
        sum.Power = static_cast<int16_t>(sum.Power + part.Power);
        sum.Speed = static_cast<int16_t>(sum.Speed + part.Speed);
        sum.Jump = static_cast<int16_t>(sum.Jump + part.Jump);
        sum.Control = static_cast<int16_t>(sum.Control + part.Control);
        sum.Health = static_cast<int16_t>(sum.Health + part.Health);
        sum.Magic = static_cast<int16_t>(sum.Magic + part.Magic);
    }
    return sum;
}

// Control and health are left out. Character 0 with {P5,S4,J3,C6,H7,M4} gives 0+4+3+5+4 = 16.
int KZMonsterInfo::GetInfoCheckSum()
{
    return m_nCharIndex + m_nSpeed + m_nJump + m_nPower + m_nMagic;
}

// Builds on the stored info sum, so that sum must be set first. A reset character 0 gives 16 +
// level 0 + one set + no parts = 17.
short KZMonsterInfo::GetEquipCheckSum()
{
    return static_cast<short>(m_nInfoCheckSum + m_nSetLevel + m_nSetCount + m_nPartsCount);
}

// Maps the index to the letter that names the character's files: 0 to 8 become '0' to '8', 10 to
// 15 become 'A' to 'F' (12 gives 'C').
void KZMonsterInfo::UpdateCharLetter()
{
    // A negative index leaves the letter as it was.
    if (m_nCharIndex < 0) {
        return;
    }
    // Character 9's files are named with 'v', not '9'.
    if (m_nCharIndex == 9) {
        m_cCharLetter = 'v';
    } else if (m_nCharIndex < 10) {
        m_cCharLetter = static_cast<char>('0' + m_nCharIndex);
    } else {
        m_cCharLetter = static_cast<char>('A' + m_nCharIndex - 10);
    }
}

// Shared by both list setters. With takeCount the count is taken from the list, so the check
// always passes. Without it, the count parsed from the record must equal the list's length, and on
// a mismatch nothing changes. A null list counts as empty and leaves the list null.
bool KZMonsterInfo::setEquipList(gx::GXArray*& list, int16_t& count, gx::GXArray* entries, bool takeCount,
                                 const char* countLog, const char* errorLog)
{
    const unsigned int entryCount = entries ? entries->count() : 0;
    if (takeCount) {
        count = static_cast<int16_t>(entryCount);
    }
    gx::gxLogDetail(countLog, entryCount);
    if (static_cast<unsigned int>(count) != entryCount) {
        gx::gxLog("%s", errorLog);
        return false;
    }
    // The new list is retained before the old one is released, so passing the list already held
    // does not free it.
    GX_SAFE_RETAIN(entries);
    GX_SAFE_RELEASE(list);
    list = entries;
    return true;
}

bool KZMonsterInfo::SetSetEquip(short, gx::GXArray* sets, bool takeCount)
{
    return setEquipList(m_pSets, m_nSetCount, sets, takeCount, "SET UNLOCK COUNT : %d", "[[[ERROR]]]___3");
}

bool KZMonsterInfo::SetPartsEquip(short, gx::GXArray* parts, bool takeCount)
{
    return setEquipList(m_pParts, m_nPartsCount, parts, takeCount, "PARTS UNLOCK COUNT : %d", "[[[ERROR]]]___2");
}

// Entries are compared as exact decimal text, so "3" matches level 3 but "03" does not. A match
// gives 2 when it is also the current set level.
short KZMonsterInfo::GetSetIsUsable(short index, short level)
{
    if (index != m_nCharIndex) {
        gx::gxLog("[[[ERROR]]]CHAR INDEX NOT MATCH");
        return 0;
    }
    const std::string wanted = std::to_string(level);
    gx::GXObject* object = nullptr;
    GXARRAY_FOREACH(m_pSets, object)
    {
        auto* entry = static_cast<gx::GXString*>(object);
        if (entry->m_sString == wanted) {
            return m_nSetLevel == entry->intValue() ? 2 : 1;
        }
    }
    return 0;
}

short KZMonsterInfo::GetPartsIsUsable(short index, short type, short item)
{
    if (index != m_nCharIndex) {
        gx::gxLog("[[[ERROR]]]CHAR INDEX NOT MATCH1");
        return 0;
    }
    // Joins the type and item digits: type 2, item 4 looks for "24".
    const std::string wanted = std::to_string(type) + std::to_string(item);
    gx::GXObject* object = nullptr;
    GXARRAY_FOREACH(m_pParts, object)
    {
        auto* entry = static_cast<gx::GXString*>(object);
        gx::gxLogDetail("Parts string : %s", entry->getCString());
        if (entry->m_sString == wanted) {
            // The range test guards the array read, so a type out of range can be owned but never
            // worn.
            const bool worn = type >= 0 && type < KZMonStd::kPartTypeCount && m_nParts[type] == item;
            return worn ? 2 : 1;
        }
    }
    return 0;
}

int KZMonsterInfo::GetTotalStat()
{
    // Adds all six stats; GetTotalImportantStat leaves out control and health.
    return m_nSpeed + m_nJump + m_nControl + m_nHealth + m_nPower + m_nMagic;
}

int KZMonsterInfo::GetTotalImportantStat()
{
    return m_nSpeed + m_nJump + m_nPower + m_nMagic;
}

KZMonsterInfo* KZMonsterInfo::Description()
{
    return this;
}

void KZMonsterInfo::ResetAIStatForUser(MON_STD_STAT, int, int, int) {}

// Rebuilds the record as a new save holds it. It takes the level 0 stats from the table, unlocks
// only character 0, empties every slot and owns one set and no parts. It then sets both check sums
// in the order they depend on each other.
void KZMonsterInfo::ResetMonsterInfo(short index)
{
    gx::gxLogDetail("ResetMonsterInfo");
    KZMonStd std;
    // An out-of-range index gets an empty name and zero stats from the getters.
    setName(std.GetCharName(index)->getCString());
    gx::gxLogDetail("RESET MONSTER NAME [%s]", m_szName);
    m_nCharIndex = index;
    UpdateCharLetter();
    setStats(std.GetSetStdStat(index, 0));
    m_nInfoCheckSum = static_cast<int16_t>(GetInfoCheckSum());
    m_bUnlocked = index == 0;
    m_nSetLevel = 0;
    for (auto& part : m_nParts) {
        part = KZMonStd::kNoPart;
    }
    // One owned set, level 0, matching the "0;" set list that the save writes for a reset
    // character.
    m_nSetCount = 1;
    m_nPartsCount = 0;
    m_nEquipCheckSum = GetEquipCheckSum();
}

// Every part type gets the same item, and the stats come from the tables; the name, flags, lists
// and check sums keep their values. Passing kNoPart as partsItem gives a bare set.
void KZMonsterInfo::GenerateAIMonsterInfo(short index, short setLevel, short partsItem)
{
    gx::gxLogDetail("GenerateAIMonsterInfo [%d]", m_nCharIndex);
    m_nCharIndex = index;
    UpdateCharLetter();
    m_nSetLevel = setLevel;
    for (auto& part : m_nParts) {
        part = partsItem;
    }
    setStats(CalculateStat());
}

void KZMonsterInfo::setStats(const MON_STD_STAT& stat)
{
    m_nPower = stat.Power;
    m_nSpeed = stat.Speed;
    m_nJump = stat.Jump;
    m_nControl = stat.Control;
    m_nHealth = stat.Health;
    m_nMagic = stat.Magic;
}

// Zero-fills first, then copies at most 29 characters, so the name always ends in a zero byte.
void KZMonsterInfo::setName(const char* name)
{
    std::memset(m_szName, 0, sizeof(m_szName));
    std::strncpy(m_szName, name, kNameSize - 1);
}

namespace {

// Indexed by character, and read only through tableIndex.
const float kMaxJump[KZMonStd::kCharacterCount] = {230, 240, 240, 240, 240, 240, 175, 240,
                                                   240, 210, 250, 240, 195, 240, 220, 200};
const float kSlideSpeed[KZMonStd::kCharacterCount] = {0.5f,  0.4f, 0.45f, 0.42f, 0.43f, 0.3f, 0.6f, 0.3f,
                                                      0.25f, 0.6f, 0.4f,  0.3f,  0.5f,  0.3f, 0.4f, 0.3f};

// A record read from a file or a packet may hold any index: outside the
// table the first character's value stands in.
int tableIndex(int16_t index)
{
    // An index of 20 or -1 reads character 0's jump of 230 and slide of 0.5.
    return (index >= 0 && index < KZMonStd::kCharacterCount) ? index : 0;
}

}  // namespace

float KZMonsterInfo::GetMaxJump() const
{
    return kMaxJump[tableIndex(m_nCharIndex)];
}

float KZMonsterInfo::GetSlideSpeed() const
{
    return kSlideSpeed[tableIndex(m_nCharIndex)];
}
