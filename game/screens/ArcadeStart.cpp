/*
 * Moves the arcade run on to its next match. StartNextMatch checks the shared session and user
 * data and has PrepareNextOpponent fill slot 1 of the session's monster records. Only when that
 * succeeds does it replace the scene with the versus screen. PrepareNextOpponent loads the
 * opponent from the user's stored record of that character, regenerates it as an AI at the run's
 * set level and parts, and resets its stats against slot 0, the player's record, and the match
 * count.
 */
#include "game/screens/ArcadeStart.h"

#include "engine/GXDirector.h"
#include "engine/foundation/GXString.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/platform/GXCommon.h"
#include "game/screens/Versus.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonStd.h"
#include "game/shell/KZUserInfo.h"

namespace {

// The user's stored record of a character, as its text.
gx::GXString* storedRecord(KZUserInfo* user, short character)
{
    KZMonsterInfo* record = user->GetMonsterInfo(character);
    // A character without a stored record gives null, which PrepareNextOpponent reports as
    // unreadable.
    return record ? record->GetMonsterInfo() : nullptr;
}

}  // namespace

bool StartNextMatch()
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    KZUserInfo* user = KZUserInfo::sharedInstance();
    if (!gameInfo || !user) {
        gx::gxLog("[[[ERROR]]]A match needs the session and the user data");
        return false;
    }
    // When the opponent cannot be prepared, the scene is left as it is.
    if (!PrepareNextOpponent()) {
        return false;
    }
    gx::GXDirector::sharedDirector()->replaceScene(
        gx::GXTransitionFade::create(0.2f, Versus::scene(), gx::_gxColor3B{255, 255, 255}));
    return true;
}

bool PrepareNextOpponent()
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    KZUserInfo* user = KZUserInfo::sharedInstance();
    const KZMatchChoice next = gameInfo->NextMatchCharacter();
    // Any value outside 0 to kCharacterCount - 1, such as a negative one, means no opponent
    // remains.
    if (next.character < 0 || next.character >= KZMonStd::kCharacterCount) {
        gx::gxLog("[[[ERROR]]]The run has no opponent left");
        return false;
    }
    // Character 15 stands in the run for character 8, so that the run moves on to the boss.
    gameInfo->m_bCharUsed[next.character == 15 ? 8 : next.character] = true;
    gx::GXString* opponentText = storedRecord(user, next.character);
    // Slot 1 is first loaded from the stored text; the AI generation below works on that loaded
    // record.
    if (!opponentText || !gameInfo->m_aMonsterInfo[1].SetMonsterInfo(next.character, opponentText, false)) {
        gx::gxLog("[[[ERROR]]]The record of character %d cannot be read", next.character);
        return false;
    }
    KZMonsterInfo& opponent = gameInfo->m_aMonsterInfo[1];
    opponent.GenerateAIMonsterInfo(next.character, next.setLevel, next.parts);
    KZMonsterInfo& own = gameInfo->m_aMonsterInfo[0];
    // The opponent's stats are reset from the player's computed stat, its two totals and the
    // session's match count.
    opponent.ResetAIStatForUser(own.CalculateStat(), own.GetTotalStat(), own.GetTotalImportantStat(),
                                gameInfo->m_nMatchCount);
    gx::gxLogDetail("SET : %d , PARTS : %d", next.setLevel, next.parts);
    gx::gxLogDetail("%d %d %d %d %d %d", opponent.m_nSpeed, opponent.m_nJump, opponent.m_nControl, opponent.m_nHealth,
                    opponent.m_nPower, opponent.m_nMagic);
    // The background and ball are picked only after the opponent is ready, so a failed preparation
    // leaves the previous picks.
    gameInfo->DecideNextStageBackgroundIndex();
    gameInfo->DecideNextStageBallIndex();
    return true;
}
