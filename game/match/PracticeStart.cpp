/*
 * Starts a practice match from the mode and sub mode that the practice menu stored in KZGameInfo.
 * It checks the session, resets the match state, and fills fighter slot 0 from the user's record
 * for the selected character. For sub mode 0 it also fills slot 1 with a random different
 * character set up for the AI. It then picks the stage background and ball and fades into the
 * match scene. Each failure is logged and returns false before the scene is replaced.
 */
#include "game/match/PracticeStart.h"

#include "engine/GXDirector.h"
#include "engine/foundation/GXString.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/platform/GXCommon.h"
#include "engine/support/GXRandom.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonStd.h"
#include "game/shell/KZUserInfo.h"

namespace {

// This matches the practice mode value that PracticeMode.cpp stores.
const int kModePractice = 3;

// Copies the user's saved text for a character into a match slot. It fails if the user has no
// record for it, the record gives no text, or the slot rejects the text.
bool takeRecord(KZUserInfo* user, KZMonsterInfo& slot, short character)
{
    KZMonsterInfo* record = user->GetMonsterInfo(character);
    gx::GXString* text = record ? record->GetMonsterInfo() : nullptr;
    if (!text || !slot.SetMonsterInfo(character, text, false)) {
        gx::gxLog("[[[ERROR]]]The record of character %d cannot be read", character);
        return false;
    }
    return true;
}

}  // namespace

bool StartPracticeRun()
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    KZUserInfo* user = KZUserInfo::sharedInstance();
    if (!gameInfo || !user) {
        gx::gxLog("[[[ERROR]]]A practice needs the session and the user data");
        return false;
    }
    const int subMode = gameInfo->m_nSubMode;
    // Sub modes 0 to 2 correspond to the practice menu's three choice buttons.
    if (gameInfo->m_nGameMode != kModePractice || subMode < 0 || subMode > 2) {
        gx::gxLog("[[[ERROR]]]No practice was chosen (mode %d, sub mode %d)", gameInfo->m_nGameMode, subMode);
        return false;
    }
    gameInfo->ResetGameInformation(false);
    // A zero here sends Ready down its local path, which shows GO without waiting for a peer.
    gameInfo->m_nNetworkGame = 0;
    const int chosen = user->m_nSelectedChar;
    // A selection outside the character range falls back to character 0.
    const short own = static_cast<short>(chosen >= 0 && chosen < KZMonStd::kCharacterCount ? chosen : 0);
    if (!takeRecord(user, gameInfo->m_aMonsterInfo[0], own)) {
        return false;
    }
    if (subMode == 0) {
        // Any other character, at its plainest, to practise against.
        const short opponent = static_cast<short>((own + 1 + gx::gxRandomInt() % (KZMonStd::kCharacterCount - 1)) %
                                                  KZMonStd::kCharacterCount);
        if (!takeRecord(user, gameInfo->m_aMonsterInfo[1], opponent)) {
            return false;
        }
        // The AI set-up runs only after the record has been copied into slot 1.
        gameInfo->m_aMonsterInfo[1].GenerateAIMonsterInfo(opponent, 0, 0);
    }
    gameInfo->DecideNextStageBackgroundIndex();
    gameInfo->DecideNextStageBallIndex();
    // The scene is built only after every slot, background and ball has been decided.
    gx::GXScene* match = KZPlayLayer::scene();
    if (!match) {
        gx::gxLog("[[[ERROR]]]The practice match cannot be built");
        return false;
    }
    gx::GXDirector::sharedDirector()->replaceScene(
        gx::GXTransitionFade::create(0.2f, match, gx::_gxColor3B{255, 255, 255}));
    return true;
}
