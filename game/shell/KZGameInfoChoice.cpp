/*
 * Chooses the next opponent with its set level and worn part, the stage background and ball, and
 * fills the 32-slot tournament, all from gxRandomInt draws. NextMatchCharacter first counts the
 * match, picks a character by mode, then asks GetNextSet and GetNextParts, or arenaLevels for
 * later arena matches, for its strength. Those weigh the pick against the player's own fighter in
 * m_aMonsterInfo[0], skip characters flagged in m_bCharUsed, and grow harder with m_nMatchCount.
 */
#include <algorithm>

#include "engine/platform/GXCommon.h"
#include "engine/support/GXRandom.h"
#include "game/shell/KZGameInfo.h"

namespace {

const int kModeArcade = 0;
const int kModeSurvival = 1;
const int kModePractice = 3;
const int kModeArena = 5;
const int16_t kNoPart = KZMonStd::kNoPart;

uint32_t draw()
{
    return static_cast<uint32_t>(gx::gxRandomInt());
}

bool oneInTwo()
{
    return (draw() & 1) == 0;
}

// GetNextSet gives 9 and 15 set 0, and GetNextParts gives them no part.
bool isSpecial(int character)
{
    return character == 9 || character == 15;
}

// A fresh character that is neither 9 nor 15.
int16_t ordinaryCharacter()
{
    int16_t character = 0;
    do {
        character = static_cast<int16_t>(draw() & 15);
    } while (isSpecial(character));
    return character;
}

}  // namespace

// Lower indexes are likelier: character c passes a second draw with
// probability 1 / max(c, 2).
int16_t KZGameInfo::weightedCharacter(bool excludeEight)
{
    for (;;) {
        const int16_t character = static_cast<int16_t>(draw() & 15);
        if (isSpecial(character) || (excludeEight && character == 8) || m_bCharUsed[character]) {
            continue;
        }
        if (draw() % std::max<uint32_t>(character, 2) == 0) {
            return character;
        }
    }
}

KZMatchChoice KZGameInfo::arenaLevels(int16_t character)
{
    int16_t setLevel = 0;
    int16_t parts = 0;
    // Match 4 gives set 1–2 and parts 1–2, match 5 set 2–4 and parts 3–6, match 6 set 2–5 and
    // parts 4–9, later set 3–7 and parts 5–10; the clamp to set 4 and parts 5 means every match
    // after 6 wears part 5.
    if (m_nMatchCount == 4) {
        setLevel = static_cast<int16_t>(1 + (draw() & 1));
        parts = static_cast<int16_t>(1 + (draw() & 1));
    } else if (m_nMatchCount == 5) {
        setLevel = static_cast<int16_t>(2 + draw() % 3);
        parts = static_cast<int16_t>(3 + (draw() & 3));
    } else if (m_nMatchCount == 6) {
        setLevel = static_cast<int16_t>(2 + (draw() & 3));
        parts = static_cast<int16_t>(4 + draw() % 6);
    } else {
        setLevel = static_cast<int16_t>(3 + draw() % 5);
        parts = static_cast<int16_t>(5 + draw() % 6);
    }
    return {character, std::min<int16_t>(setLevel, 4), std::min<int16_t>(parts, 5)};
}

KZMatchChoice KZGameInfo::NextMatchCharacter()
{
    // Counted before choosing, so the first call sees match 1.
    ++m_nMatchCount;
    const int16_t own = m_aMonsterInfo[0].m_nCharIndex;
    if (m_nGameMode == kModeArcade) {
        bool regular = false;
        // From the eighth match the loop never runs, so the run moves on to characters 8, 15 and
        // 9.
        for (int c = 0; c < KZMonStd::kCharacterCount && m_nMatchCount < 8; ++c) {
            regular = regular || (!m_bCharUsed[c] && c != 8 && !isSpecial(c));
        }
        if (regular) {
            int16_t character = 0;
            do {
                character = weightedCharacter(true);
            } while (character == own && draw() % 7 != 0);
            const int16_t setLevel = GetNextSet(character);
            const int16_t parts = GetNextParts(character, setLevel);
            gx::gxLogDetail("P : %d , S : %d", parts, setLevel);
            return {character, setLevel, parts};
        }
        // While 8 is unused it comes at even odds against 15; after it comes 9, then -1 ends the
        // run.
        if (!m_bCharUsed[8]) {
            if (oneInTwo()) {
                const int16_t setLevel = GetNextSet(8);
                return {8, setLevel, GetNextParts(8, setLevel)};
            }
            return {15, 0, kNoPart};
        }
        return m_bCharUsed[9] ? KZMatchChoice{-1, 0, kNoPart} : KZMatchChoice{9, 0, kNoPart};
    }
    if (m_nGameMode == kModeSurvival || m_nGameMode == kModeArena) {
        bool candidate = false;
        for (int c = 0; c < KZMonStd::kCharacterCount; ++c) {
            candidate = candidate || (!m_bCharUsed[c] && !isSpecial(c));
        }
        // Once every ordinary character has been met, the used flags are cleared and the choice is
        // made again.
        if (!candidate) {
            ResetMatchState();
            return NextMatchCharacter();
        }
        const int16_t character = weightedCharacter(false);
        if (m_nGameMode == kModeArena && m_nMatchCount > 3) {
            return arenaLevels(character);
        }
        const int16_t setLevel = GetNextSet(character);
        return {character, setLevel, GetNextParts(character, setLevel)};
    }
    if (m_nGameMode == kModePractice) {
        // Practice takes any character but 8, 9 and 15: half the time set 4 with part 5, a quarter
        // of the time set 3 with part 3 or 4, otherwise set 0–4 and part 0–5.
        int16_t character = 0;
        do {
            character = static_cast<int16_t>(draw() & 15);
        } while (character == 8 || isSpecial(character));
        if (oneInTwo()) {
            return {character, 4, 5};
        }
        if (oneInTwo()) {
            return {character, 3, static_cast<int16_t>(oneInTwo() ? 3 : 4)};
        }
        return {character, static_cast<int16_t>(draw() % 5), static_cast<int16_t>(draw() % 6)};
    }
    return {static_cast<int16_t>(draw() & 15), static_cast<int16_t>(draw() % 5), static_cast<int16_t>(draw() % 6)};
}

short KZGameInfo::GetNextSet(short character)
{
    if (isSpecial(character)) {
        return 0;
    }
    const int own = m_aMonsterInfo[0].m_nCharIndex;
    // An own character of 9 or above counts as set 4.
    const int ownSet = own >= 9 ? 4 : m_aMonsterInfo[0].m_nSetLevel;
    const bool arcade = m_nGameMode == kModeArcade;
    if (arcade && character == own) {
        // An arcade rematch of the player's own character sits one set above it, or at 3 when the
        // player is at 4.
        return static_cast<short>(ownSet == 4 ? ownSet - 1 : ownSet + 1);
    }
    if (!arcade) {
        // Outside arcade the set rises every 15 matches up to 4: match 31 gives 2.
        return static_cast<short>(std::min(m_nMatchCount / 15, 4));
    }
    const bool weak = own < 3 && ownSet < 2;
    if (m_nMatchCount < 3) {
        // A weak player (character 0–2, set below 2) gets set 0 in matches 1 and 2 unless all
        // three 1-in-3 draws miss, which happens 8 times in 27.
        if (weak) {
            const bool anyThird = draw() % 3 == 0 || draw() % 3 == 0 || draw() % 3 == 0;
            return anyThird ? 0 : 1;
        }
        if (own < character && ownSet >= 2) {
            return static_cast<short>(draw() % ownSet);
        }
        // Set 0 three times in four, set 1 otherwise.
        return (oneInTwo() || oneInTwo()) ? 0 : 1;
    }
    if (m_nMatchCount <= 4) {
        if (weak) {
            if (character - own > 3 || draw() % 3 == 0 || draw() % 3 == 0) {
                return 0;
            }
            return static_cast<short>(draw() & 1);
        }
        if (own < character) {
            if (ownSet < 2) {
                if (oneInTwo()) {
                    return 0;
                }
                return draw() % 3 != 0 ? 1 : 2;
            }
            return static_cast<short>(draw() % ownSet);
        }
        return static_cast<short>(std::min(ownSet + 1, 4));
    }
    if (weak) {
        if (character - own > 3 && oneInTwo()) {
            return 0;
        }
        return draw() % 3 == 0 ? 0 : static_cast<short>(draw() % 3);
    }
    // From match 5, a lead of 3 or more in character index gives 1, plus 1 past a lead of 4, plus
    // a draw below the lead, capped at 4: own 7 against 2 gives lead 5 and set 2–4.
    const int lead = own - character;
    if (lead > 2) {
        return static_cast<short>(std::min(1 + (lead > 4 ? 1 : 0) + static_cast<int>(draw() % lead), 4));
    }
    if (lead > 0) {
        // A lead of 1 or 2 gives the player's set or one above, capped at 4.
        return static_cast<short>(std::min(ownSet + static_cast<int>(draw() % std::max(lead, 2)), 4));
    }
    return static_cast<short>(draw() & 1);
}

short KZGameInfo::GetNextParts(short character, short setLevel)
{
    if (isSpecial(character)) {
        return kNoPart;
    }
    // Set 4 wears part 5 half the time; sets 0 and 1 go without a part three times in four.
    if (setLevel == 4 && oneInTwo()) {
        return 5;
    }
    if (setLevel < 2 && (oneInTwo() || oneInTwo())) {
        return kNoPart;
    }
    const int own = m_aMonsterInfo[0].m_nCharIndex;
    const int ownSet = m_aMonsterInfo[0].m_nSetLevel;
    if (own < 3 && ownSet < 2) {
        // Weak players face a part below the set level, or 0–1 when the set is under 2.
        return static_cast<short>(setLevel >= 2 ? draw() % setLevel : draw() & 1);
    }
    return static_cast<short>(draw() % 6);
}

void KZGameInfo::DecideNextStageBackgroundIndex()
{
    const int opponent = m_aMonsterInfo[1].m_nCharIndex;
    if (m_nNetworkGame != 0) {
        // Network games cycle backgrounds 1–4 by match count: match 3 gives 4, match 4 gives 1.
        m_nBackground = m_nMatchCount % 4 + 1;
    } else if (m_nGameMode == kModePractice) {
        m_nBackground = 0;
    } else if (m_nMatchCount <= 1) {
        m_nBackground = 1;
    } else if (opponent == 9) {
        m_nBackground = 4;
    } else if ((opponent == 8 || opponent == 15) && m_nGameMode == kModeArcade) {
        m_nBackground = 3;
    } else {
        m_nBackground = 1 + static_cast<int>(draw() % 3);
    }
    m_bStageBonus = false;
    gx::gxLogDetail("BACKGROUND : [%d]", m_nBackground);
}

void KZGameInfo::DecideNextStageBallIndex()
{
    m_nBallIndex = static_cast<int>(draw() % 5);
}

void KZGameInfo::InitTourInformation()
{
    m_nTourMySlot = -1;
    m_nTourState = kTourSlots;
    bool ninePlaced = false;
    // 15 is barred from the start two times in three, and in any case once one 15 is placed.
    bool fifteenBarred = draw() % 3 != 0;
    const int16_t favoured = ordinaryCharacter();
    bool used[KZMonStd::kCharacterCount][KZMonStd::kSetLevelCount] = {};

    for (int slot = 0; slot < kTourSlots; ++slot) {
        int16_t character = static_cast<int16_t>(draw() & 15);
        if (ninePlaced && character == 9) {
            while (isSpecial(character)) {
                character = static_cast<int16_t>(draw() & 15);
            }
        }
        if (fifteenBarred && character == 15) {
            while (isSpecial(character)) {
                character = static_cast<int16_t>(draw() & 15);
            }
        }
        for (int tries = 1;; ++tries) {
            // A character may hold at most 3 of the first five set levels, the favoured one 4,
            // before an ordinary character is swapped in; after 100 tries with no 9 placed the
            // slot takes 9.
            const int taken = static_cast<int>(std::count(used[character], used[character] + 5, true));
            if (tries >= 100 && !ninePlaced) {
                character = 9;
                break;
            }
            if ((taken >= 3 && character != favoured) || (taken >= 4 && character == favoured)) {
                character = ordinaryCharacter();
                continue;
            }
            break;
        }
        int16_t setLevel = static_cast<int16_t>(draw() % 5);
        if (character == 9) {
            setLevel = 0;
            ninePlaced = true;
        } else if (character == 15) {
            setLevel = 0;
            fifteenBarred = true;
        } else {
            // A character holds each set level at most once; after 20 failed redraws another
            // ordinary character is tried.
            for (int tries = 0; used[character][setLevel];) {
                setLevel = static_cast<int16_t>(draw() % 5);
                if (++tries > 20) {
                    character = ordinaryCharacter();
                    tries = 0;
                }
            }
        }
        // Parts follow the set: set 2 wears part 2, set 4 wears 4 or 5.
        int16_t parts = setLevel == 4 ? static_cast<int16_t>(4 + (draw() & 1)) : setLevel;
        if (isSpecial(character)) {
            parts = kNoPart;
        }
        gx::gxLogDetail("INDEX : %d MONSTER INDEX : %d Set : %d Parts : %d", slot, character, setLevel, parts);
        m_aTourInfo[slot].ResetMonsterInfo(character);
        m_aTourInfo[slot].GenerateAIMonsterInfo(character, setLevel, parts);
        used[character][setLevel] = true;
        m_nTourValue[slot] = 0;
        m_bTourAlive[slot] = true;
    }
    std::fill(std::begin(m_nTourFirst), std::end(m_nTourFirst), 1);
    std::fill(std::begin(m_nTourSecond), std::end(m_nTourSecond), 0);
    // The player takes one of the 32 slots at random, overwriting the opponent generated there
    // with its own record.
    m_nTourMySlot = static_cast<int>(draw() & 31);
    KZMonsterInfo& own = m_aMonsterInfo[0];
    m_aTourInfo[m_nTourMySlot].SetMonsterInfo(own.m_nCharIndex, own.GetMonsterInfo(), true);
}
