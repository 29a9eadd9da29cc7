/*
 * Works out what a finished match earns and shows it. `FeatHolds` reads the feats from the match
 * statistics. `RecordRunFacts` and `ResultValues` stage the user-data changes in `pending`, and
 * `UpdateCoin` writes them in one batch with `rewardStones`, once only. The result panel or the
 * win/lose text leads into `WinRewardAction`, which either skips ahead or flies the gems, pays on
 * the first landing, and continues after the last. The mission, achievement and unlock checks each
 * show their alerts one by one, and an alert's callback moves on to the next step.
 * `CreateRewardIcons` marks every slot of `rewardAmounts` with -1; the checks fill the slots that
 * were earned, and `ShowRewardIcons` shows those.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXEaseElastic.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXString.h"
#include "engine/label_nodes/GXLabelAtlas.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/MagicDummy.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/KZLeaderBoard.h"
#include "game/screens/KZFinishSteps.h"
#include "game/screens/MagicStone.h"
#include "game/screens/RewardGems.h"
#include "game/screens/UserAlert.h"
#include "game/shell/AchievementStd.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMatchStats.h"
#include "game/shell/KZMonStd.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

using namespace gx;
using namespace finish;

namespace {

// Feat numbers 1 to 8 also serve as slots in `rewardAmounts` and `rewardIcons` and as stat indices
// for `UpdateUserStat`. Slot 9 is the mission.
enum Feat { kPerfect = 1, kBuzzer, kNoSlide, kNoSpecial, kSuddenDeath, kCrushing, kArcadeClear, kSurvivalRecord };
// Indices passed to `SubmitScore`. The arena board is numbered 6 explicitly, not one past the
// offence board.
enum Board { kArcadeBoard = 0, kMultiplayerBoard, kSurvivalBoard, kDefenceBoard, kOffenceBoard, kArenaBoard = 6 };
// The icon word of each reward slot; slot 0 is never shown.
const char kIconWords[10][10] = {"", "perf", "buzz", "slidx", "smx", "sdth", "cgam", "arca", "surv", "smis"};
const _gxColor3B kLabelColour{89, 51, 29};
const int kMissionSlot = 9;

// The tournament's round value as a reward factor: the later the round, the more it pays.
int roundFactor(int round)
{
    // Takes the value of `m_nTourState`. A round of 8 gives 3, so `ComputeReward` adds 40 × 3 =
    // 120 stones. Any value not listed, 0 included, gives 1.
    switch (round) {
    case 1:
    case 2:
        return 5;
    case 3:
    case 4:
        return 4;
    case 8:
        return 3;
    case 16:
        return 2;
    default:
        return 1;
    }
}

// Pays through the stone display when it exists, else into the user data directly.
void payStones(KZUserInfo* user, int amount)
{
    if (g_magicStone) {
        g_magicStone->UpdateCoin(amount);
    } else {
        user->UpdateCoin(amount);
    }
}

}  // namespace

// Slots 0 and 1 of the match statistics are the points won and conceded. A buzzer counts only when
// the player is also ahead. Crushing needs a margin over 6: 10-3 holds, 9-3 does not. A survival
// record needs the match count to pass stored stat 8.
bool KZFinishLayer::FeatHolds(int feat) const
{
    const int ownPoints = g_matchStats[0];
    const int conceded = g_matchStats[1];
    switch (feat) {
    case kPerfect:
        return conceded == 0;
    case kBuzzer:
        return g_matchStats[2] > 0 && ownPoints > conceded;
    case kNoSlide:
        return g_matchStats[4] == 0;
    case kNoSpecial:
        return g_matchStats[5] == 0;
    case kSuddenDeath:
        return g_matchStats[3] > 0;
    case kCrushing:
        return ownPoints - conceded > 6;
    case kArcadeClear:
        return gameInfo->m_nGameMode == kModeArcade && won && OpponentCharacter() == 9;
    case kSurvivalRecord:
        return gameInfo->m_nGameMode == kModeSurvival && won && gameInfo->m_nMatchCount > userInfo->m_nUserStat[8];
    default:
        return false;
    }
}

// Only records are staged here, so they reach the save file with the stones in `UpdateCoin`. An
// arcade win over opponent 9 sets `arcadeCleared` even with a try-out character, but the clear
// counts only when not trying out. The board score then adds one for the pending clear.
void KZFinishLayer::RecordRunFacts()
{
    const int mode = gameInfo->m_nGameMode;
    const bool tryOut = gameInfo->IsTryOutChar(OwnCharacter());
    if ((mode == kModeArcade || mode == kModeTournament) && OpponentCharacter() == 15 && !tryOut) {
        pending.finishCount = true;
    }
    if (mode == kModeArcade && OpponentCharacter() == 9) {
        arcadeCleared = true;
        pending.arcadeClear = !tryOut;
        if (leaderBoard) {
            leaderBoard->SubmitScore(userInfo->m_nLose + (pending.arcadeClear ? 1 : 0), kArcadeBoard);
        }
    }
}

// Fields at their defaults (false, or -1) change nothing. Practice index 2 goes to
// `UpdateMaxRecord` and index 1 to `UpdateMaxRecord2`, as `ResultValues` fills them by course.
// Index 0 is never written.
void KZFinishLayer::CommitRecords()
{
    if (pending.finishCount) {
        userInfo->AddFinishCount(1);
    }
    if (pending.arcadeClear) {
        userInfo->AddMatchResult(false);
    }
    if (pending.multiplayerWin) {
        userInfo->AddMatchResult(true);
    }
    if (pending.arenaLevel >= 0) {
        userInfo->UpdateArenaLevel(pending.arenaLevel);
    }
    if (pending.practiceBest[2] >= 0) {
        userInfo->UpdateMaxRecord(pending.practiceBest[2]);
    }
    if (pending.practiceBest[1] >= 0) {
        userInfo->UpdateMaxRecord2(pending.practiceBest[1]);
    }
}

// The batch lives until the end of the function, so the records and the stones are written
// together. The records are committed even when no stones are paid. `recordsCommitted` makes any
// later call a no-op.
void KZFinishLayer::UpdateCoin()
{
    if (recordsCommitted) {
        return;
    }
    recordsCommitted = true;
    // The stones and the records that say they were earned reach the save
    // file in one write: a run stopped in between keeps both or neither.
    KZUserInfo::WriteBatch batch(userInfo);
    CommitRecords();
    if (rewardStones > 0) {
        payStones(userInfo, rewardStones);
    }
}

// In a network match, the set score rises for the winning side before it is read, so winning at
// 1-0 shows 2-0. Left and right follow the screen sides by `m_nPosition`. Survival and arena show
// the level reached: losing on match 5 shows 4. Practice compares with the stored best of its
// course: 1200 against 1000 shows 1200 on both sides and marks a new record.
void KZFinishLayer::ResultValues(int& left, int& right, bool& newRecord)
{
    const int mode = gameInfo->m_nGameMode;
    const int count = gameInfo->m_nMatchCount;
    const int own = gameInfo->m_nScore[0];
    newRecord = false;
    if (networkMatch) {
        ++gameInfo->m_nSetScore[won ? 0 : 1];
        if (won) {
            pending.multiplayerWin = true;
            if (leaderBoard) {
                leaderBoard->SubmitScore(userInfo->m_nWin + 1, kMultiplayerBoard);
            }
        }
        const bool ownOnLeft = gameInfo->m_nPosition == 1;
        left = gameInfo->m_nSetScore[ownOnLeft ? 0 : 1];
        right = gameInfo->m_nSetScore[ownOnLeft ? 1 : 0];
        return;
    }
    int storedBest = 0;
    if (mode == kModeSurvival) {
        left = won ? count : count - 1;
        storedBest = userInfo->m_nUserStat[8];
        right = storedBest;
        if (leaderBoard) {
            leaderBoard->SubmitScore(left, kSurvivalBoard);
        }
    } else if (mode == kModeArena) {
        left = won ? count : count - 1;
        storedBest = userInfo->m_nArenaLevel;
        right = storedBest;
        if (won) {
            pending.arenaLevel = count;
            if (leaderBoard) {
                leaderBoard->SubmitScore(count, kArenaBoard);
            }
        }
    } else {
        const int course = gameInfo->m_nSubMode == 2 ? 2 : 1;
        left = own;
        storedBest = course == 2 ? userInfo->m_nMaxRecord : userInfo->m_nMaxRecord2;
        right = storedBest;
        if (leaderBoard) {
            leaderBoard->SubmitScore(own, course == 2 ? kOffenceBoard : kDefenceBoard);
        }
        if (own > storedBest) {
            pending.practiceBest[course] = own;
            right = own;
        }
    }
    newRecord = storedBest < left;
}

// Without the panel image, `ResultValues` still runs, so set scores, board scores and pending
// records are not lost.
void KZFinishLayer::CreateResultPanel()
{
    resultPanel = GXSprite::create("ing_result.png");
    if (!resultPanel) {
        gxLog("[[[ERROR]]]The result panel is missing");
        int left = 0;
        int right = 0;
        bool newRecord = false;
        ResultValues(left, right, newRecord);
        return;
    }
    resultPanel->setAnchorPoint(GXPoint(0.5f, 0));
    resultPanel->setPosition(GXPoint(480, 0));
    // The panel grows from scale 0 when `WinLoseTextEffect`'s wobble ends at 1.0.
    resultPanel->setScale(0);
    addChild(resultPanel, 1);
    const GXSize panel = resultPanel->getContentSize();
    resultTitle = GXSprite::create(networkMatch ? "ing_result_set.png" : "ing_result_win.png");
    if (resultTitle) {
        resultTitle->setPosition(GXPoint(panel.width / 2 + 9.7f, panel.height / 1.8f));
        resultPanel->addChild(resultTitle, 1);
    }
    newRecordBadge = GXSprite::create("ing_resultns.png");
    if (newRecordBadge) {
        newRecordBadge->setPosition(GXPoint(115.7f, panel.height / 2 + 4.7f));
        newRecordBadge->setOpacity(0);
        resultPanel->addChild(newRecordBadge);
    }
    int values[2] = {};
    bool newRecord = false;
    ResultValues(values[0], values[1], newRecord);
    if (newRecord && newRecordBadge) {
        // An opacity of 1 leaves the badge invisible but serves as a marker: `WinLoseTextEffect`
        // blinks the badge only when it finds that value.
        newRecordBadge->setOpacity(1);
    }
    for (int i = 0; i < 2; ++i) {
        // Network scores are large and centred at x 137 and 257. Other results are left-aligned at
        // x 237 on two rows, current value above and best below.
        resultLabels[i] =
            GXLabelTTF::create(FormatThousands(values[i])->getCString(), "brimvale.ttf", networkMatch ? 60 : 32);
        resultLabels[i]->setColor(kLabelColour);
        if (networkMatch) {
            resultLabels[i]->setAnchorPoint(GXPoint(0.5f, 0.5f));
            resultLabels[i]->setPosition(GXPoint(i == 0 ? 137 : 257, panel.height / 2.4f));
        } else {
            resultLabels[i]->setAnchorPoint(GXPoint(0, 0.5f));
            resultLabels[i]->setPosition(GXPoint(237, i == 0 ? panel.height / 2 + 4.7f : panel.height / 2.4f - 7));
        }
        resultPanel->addChild(resultLabels[i], 14);
    }
}

// There are three paths, and each reaches `WinRewardAction`. With a result panel, the reward
// starts at once and the panel wobbles in after 2.7 s on a win, or at once on a loss. Survival,
// arena, network and solo practice skip the text. Otherwise, a win or lose image plays and calls
// it at its end. A missing image still moves the flow on.
void KZFinishLayer::WinLoseTextEffect()
{
    if (resultPanel) {
        GXFiniteTimeAction* wobble = GXEaseSineInOut::create(
            GXSequence::create(GXScaleTo::create(0.2f, 0.9f, 1.1f), GXScaleTo::create(0.1f, 1.05f, 0.95f),
                               GXScaleTo::create(0.06f, 1.0f), nullptr));
        resultPanel->runAction(GXSequence::create(step(this, &KZFinishLayer::WinRewardAction),
                                                  GXDelayTime::create(won ? 2.7f : 0.0f), wobble,
                                                  GXDelayTime::create(0.2f), nullptr));
        if (newRecordBadge && newRecordBadge->getOpacity() == 1) {
            newRecordBadge->runAction(GXRepeatForever::create(
                GXSequence::create(GXFadeTo::create(0.17f, 0), GXFadeTo::create(0.17f, 255), nullptr)));
        }
        return;
    }
    const int mode = gameInfo->m_nGameMode;
    if (mode == kModeSurvival || mode == kModeArena || networkMatch || soloPractice) {
        WinRewardAction();
        return;
    }
    const char* file = won ? "win.png" : "lose.png";
    GXTextureCache::sharedTextureCache()->keepWhileUnused(file);
    GXSprite* front = GXSprite::create(file);
    GXSprite* glow = GXSprite::create(file);
    if (!front || !glow) {
        gxLog("[[[ERROR]]]The text %s is missing", file);
        WinRewardAction();
        return;
    }
    for (GXSprite* copy : {front, glow}) {
        copy->setPosition(GXPoint(480, 470));
    }
    addChild(front, 16);
    addChild(glow, 17);
    glow->setOpacity(0);
    // On a win, the text grows and tints from black to near white, snaps back to 1.0, holds, then
    // shrinks out, calling `WinRewardAction` about 1.6 s in. The glow copy flashes at 0.8 s.
    if (won) {
        front->setBlendFunc(_gxBlendFunc{GL_SRC_ALPHA, GL_ONE});
        front->setScale(0);
        front->setColor(_gxColor3B{0, 0, 0});
        front->runAction(
            GXSequence::create(GXDelayTime::create(0.5f),
                               GXSpawn::create(GXEaseSineOut::create(GXScaleTo::create(0.2f, 1.3f)),
                                               GXTintTo::create(0.3f, 250, 250, 250), nullptr),
                               GXEaseElasticOut::create(GXScaleTo::create(0.1f, 1.0f), 0.2f), GXDelayTime::create(0.5f),
                               GXSpawn::create(GXEaseSineIn::create(GXScaleTo::create(0.2f, 0)),
                                               GXTintTo::create(0.1f, 0, 0, 0), GXFadeOut::create(0.1f), nullptr),
                               step(this, &KZFinishLayer::WinRewardAction), nullptr));
        glow->runAction(GXSequence::create(
            GXDelayTime::create(0.8f),
            GXSpawn::create(GXScaleTo::create(0.2f, 1.1f),
                            GXSequence::create(GXFadeTo::create(0.1f, 150), GXFadeTo::create(0.2f, 0), nullptr),
                            nullptr),
            nullptr));
        PlaySound("CV_YouWin.mp3", 0.5f);
        return;
    }
    // On a loss, the inverting blend darkens the text in over 0.3 s. It holds 1.5 s and fades, so
    // `WinRewardAction` runs about 2.1 s in.
    front->setBlendFunc(_gxBlendFunc{GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR});
    front->setOpacity(0);
    front->runAction(
        GXSequence::create(GXFadeIn::create(0.3f), GXDelayTime::create(1.5f),
                           GXSpawn::create(GXFadeOut::create(0.3f), GXTintTo::create(0.2f, 50, 50, 50), nullptr),
                           step(this, &KZFinishLayer::WinRewardAction), nullptr));
    PlaySound("CV_YouLose.mp3", 0.2f);
}

// For example, an arcade win at 7-2 gives 5 × 40 = 200, plus 40 for no special, so 240 under the
// cap of 500. A tournament win at 7-2 in round 8 gives min(300, 300) + 120 = 420 before bonuses.
// An arcade clear starts at 1000 and is capped at 1200. Practice course 1 with 23 points pays 230
// + 200 = 430, and course 2 pays 345 + 300 = 645. Survival adds 50 per ten matches on every tenth
// match: match 20 adds 100.
int KZFinishLayer::ComputeReward() const
{
    if (networkMatch || gameInfo->IsTryOutChar(OwnCharacter())) {
        return 0;
    }
    const int own = gameInfo->m_nScore[0];
    const int opponent = gameInfo->m_nScore[1];
    const int mode = gameInfo->m_nGameMode;
    if (mode == kModePractice) {
        switch (gameInfo->m_nSubMode) {
        case 1:
            return own * 10 + (own / 10) * 100;
        case 2:
            return own * 15 + (own / 10) * 150;
        default:
            return won ? 200 : 0;
        }
    }
    if (!won) {
        return 0;
    }
    int reward = std::min((own - opponent) * (mode == kModeTournament ? 60 : 40), 300);
    if (arcadeCleared) {
        reward = 1000;
    }
    if (mode == kModeArcade || mode == kModeTournament) {
        if (mode == kModeTournament) {
            reward += 40 * roundFactor(gameInfo->m_nTourState);
        }
        const std::pair<int, int> bonuses[] = {{kBuzzer, 100},  {kNoSpecial, 40}, {kSuddenDeath, 80},
                                               {kPerfect, 120}, {kNoSlide, 60},   {kCrushing, 50}};
        for (const auto& [feat, bonus] : bonuses) {
            if (FeatHolds(feat)) {
                reward += bonus;
            }
        }
        return std::min(reward, arcadeCleared ? 1200 : 500);
    }
    if (mode == kModeSurvival) {
        if (FeatHolds(kPerfect)) {
            reward += 70;
        }
        const int count = gameInfo->m_nMatchCount;
        if (count % 10 == 0) {
            reward += (count / 10) * 50;
        }
        return std::min(reward, 300);
    }
    if (mode == kModeArena) {
        return 80;
    }
    return reward;
}

// Network matches, try-out characters and unpaid practice jump straight to `UnlockComplete`. Other
// matches with nothing to pay go to `WinLoseTextEffectFinished`, and the rest fly the gems.
void KZFinishLayer::WinRewardAction()
{
    if (networkMatch || gameInfo->IsTryOutChar(OwnCharacter()) ||
        (gameInfo->m_nGameMode == kModePractice && rewardStones <= 0)) {
        UnlockComplete();
        return;
    }
    if (rewardStones <= 0) {
        WinLoseTextEffectFinished();
        return;
    }
    ShowWinReward();
}

void KZFinishLayer::ShowWinReward()
{
    PlaySound("MS_Chime.mp3");
    if (magicDummy) {
        magicDummy->MakeMagicEffect(rewardStones);
    }
    // `FlyRewardGems` returns when the first and the last gem land. The stones are committed at
    // the first landing, and the flow continues 0.5 s after the last.
    const RewardGemTimes landed =
        FlyRewardGems(this, animation, rewardStones, [this](float delay) { PlaySound("MS_Arrive.mp3", delay); });
    runAction(GXSequence::create(GXDelayTime::create(landed.last + 0.5f),
                                 step(this, &KZFinishLayer::WinLoseTextEffectFinished), nullptr));
    runAction(GXSequence::create(GXDelayTime::create(landed.first), step(this, &KZFinishLayer::UpdateCoin), nullptr));
}

void KZFinishLayer::CheckMission()
{
    const int mission = gameInfo->m_nMission;
    // Only missions 1 to 6, Perfect through Crushing, can complete. Any other mission, or one not
    // met, moves straight on.
    if (mission < kPerfect || mission > kCrushing || !FeatHolds(mission)) {
        MissionComplete();
        return;
    }
    // The alert counts the mission with its stones when they land.
    if (UserAlert* alert =
            UserAlert::create(2, static_cast<short>(mission), true, step(this, &KZFinishLayer::MissionComplete))) {
        addChild(alert, 18);
    }
    // Slot 9 set to 1 shows the mission icon as "+1". `statChanged` makes `CheckAchievements`
    // rescan the ranks.
    rewardAmounts[kMissionSlot] = 1;
    statChanged = true;
}

void KZFinishLayer::CheckAchievements()
{
    const int mode = gameInfo->m_nGameMode;
    {
        // One match's feats reach the save file together.
        KZUserInfo::WriteBatch batch(userInfo);
        if (mode == kModeArcade || mode == kModeTournament) {
            // In arcade and tournament, each held feat adds 1 to its stat and lights its icon.
            // Only Perfect, NoSlide and Crushing, together with the arcade clear and the survival
            // record below, set `statChanged`, so the other feats alone never start an achievement
            // scan.
            for (int feat : {kBuzzer, kNoSpecial, kSuddenDeath, kPerfect, kNoSlide, kCrushing}) {
                if (!FeatHolds(feat)) {
                    continue;
                }
                userInfo->UpdateUserStat(feat, 1);
                rewardAmounts[feat] = 1;
                if (feat == kPerfect || feat == kNoSlide || feat == kCrushing) {
                    statChanged = true;
                }
            }
        }
        if (FeatHolds(kArcadeClear)) {
            userInfo->UpdateUserStat(kArcadeClear, 1);
            rewardAmounts[kArcadeClear] = 1;
            statChanged = true;
        }
        if (FeatHolds(kSurvivalRecord)) {
            // The survival record stores the match count itself, and its icon shows that count
            // without a plus sign.
            userInfo->UpdateUserStat(kSurvivalRecord, gameInfo->m_nMatchCount);
            rewardAmounts[kSurvivalRecord] = gameInfo->m_nMatchCount;
            statChanged = true;
        }
    }
    if (statChanged) {
        AchievementStd table;
        bool any = false;
        for (int j = 0; j < AchievementStd::kAchievementCount; ++j) {
            const int rank = userInfo->m_nAchievement[j];
            const int target = table.GetAchievementCondition(j, rank);
            // An achievement is reached when its next target is not 0, its rank is below 3, and
            // the stat has met the target.
            achievementReached[j] = target != 0 && rank < 3 && userInfo->m_nUserStat[j] >= target;
            any = any || achievementReached[j];
        }
        if (any) {
            ShowNextAchievement();
            return;
        }
    }
    AchievementComplete();
}

// Shows one reached achievement per call, clearing its flag first. The alert's callback comes back
// here, so the alerts play one after another until `AchievementComplete`.
void KZFinishLayer::ShowNextAchievement()
{
    for (int j = 0; j < AchievementStd::kAchievementCount; ++j) {
        if (!achievementReached[j]) {
            continue;
        }
        achievementReached[j] = false;
        // The alert raises the rank together with the stones it pays.
        if (UserAlert* alert =
                UserAlert::create(1, static_cast<short>(j), true, step(this, &KZFinishLayer::ShowNextAchievement))) {
            addChild(alert, 18);
        }
        return;
    }
    AchievementComplete();
}

// Stops at the first locked character whose conditions all hold. Its alert leads to
// `UnlockComplete`, so at most one character unlocks per call. First-condition values 1 to 9 are
// compared with stats 1 to 9. Second-condition values 0 to 5 are compared, in order, with arena
// level, tournament wins, both practice records, wins and finish count.
void KZFinishLayer::CheckUnlock()
{
    KZMonStd table;
    for (short character = 0; character < KZMonStd::kCharacterCount; ++character) {
        KZMonsterInfo* record = userInfo->GetMonsterInfo(character);
        if (!record || record->m_bUnlocked) {
            continue;
        }
        const MON_UNLOCK_CONDITION first = table.GetCharUnlockCondition(character);
        const MON_UNLOCK_SECOND_CONDITION second = table.GetCharUnlockSecondCondition(character);
        bool holds = true;
        for (int k = 1; k <= 9; ++k) {
            holds = holds && first.value[k] <= userInfo->m_nUserStat[k];
        }
        const int reached[6] = {userInfo->m_nArenaLevel, userInfo->m_nTourWinCount, userInfo->m_nMaxRecord,
                                userInfo->m_nMaxRecord2, userInfo->m_nWin,          userInfo->m_nFinishCount};
        for (int k = 0; k < 6; ++k) {
            holds = holds && second.value[k] <= reached[k];
        }
        if (!holds) {
            continue;
        }
        userInfo->SaveMonsterEquip(character, 9, 1);
        if (UserAlert* alert = UserAlert::create(0, character, true, step(this, &KZFinishLayer::UnlockComplete))) {
            addChild(alert, 18);
        }
        return;
    }
    UnlockComplete();
}

void KZFinishLayer::CreateRewardIcons()
{
    // -1 means not earned. Slot 0 has no icon and is never shown.
    std::fill(std::begin(rewardAmounts), std::end(rewardAmounts), -1);
    for (int slot = 1; slot < 10; ++slot) {
        GXString* file =
            GXString::createWithFormat("UI/brimvaleUI/brimvale_UI2.psd_Psd.Dir/us_ic_%s_bn.png", kIconWords[slot]);
        GXSprite* icon = GXSprite::create(file->getCString());
        if (!icon) {
            gxLog("[[[ERROR]]]The reward icon %s is missing", file->getCString());
            // A slot whose icon failed to load stays null, and `ShowRewardIcons` skips it even
            // when it was earned.
            continue;
        }
        rewardIcons[slot] = icon;
        icon->setVisible(false);
        icon->setOpacity(0);
        icon->setAnchorPoint(GXPoint(0.5f, 0.97f));
        addChild(icon, 16);
        rewardLabels[slot] = GXLabelTTF::create("", "brimvale.ttf", 30);
        rewardLabels[slot]->setAnchorPoint(GXPoint(1, 0.5f));
        rewardLabels[slot]->setPosition(GXPoint(icon->getContentSize().width - 10, 20));
        icon->addChild(rewardLabels[slot]);
    }
}

// Shows the earned icons in one row, 101 points apart, centred on x 480. They drop from y 790 to
// 633, and after an arcade clear they rise off the top again at 2 s. With nothing earned, the
// scoreboard stays visible.
void KZFinishLayer::ShowRewardIcons()
{
    if (g_magicStone && g_magicStone->getParent() == this) {
        g_magicStone->MakeMoveOut();
    }
    std::vector<int> shown;
    for (int slot = 1; slot < 10; ++slot) {
        if (rewardAmounts[slot] != -1 && rewardIcons[slot]) {
            shown.push_back(slot);
        }
    }
    if (shown.empty()) {
        return;
    }
    // The icons hang where the match's clock and scores stand: they take
    // the scoreboard's place, which would read through them.
    if (KZPlayLayer* match = g_currentPlayLayer) {
        for (GXNode* board : {static_cast<GXNode*>(match->clockLabel), static_cast<GXNode*>(match->scoreLabels[0]),
                              static_cast<GXNode*>(match->scoreLabels[1])}) {
            if (board) {
                board->setVisible(false);
            }
        }
    }
    // The first shown icon's width is used for every icon. With width 90 and three icons, first is
    // 45, last is 247, and the shift is 480 - 146 = 334, so the icons sit at x 379, 480 and 581.
    const float width = rewardIcons[shown.front()]->getContentSize().width;
    const float first = width / 2;
    const float last = width / 2 + 101.0f * static_cast<float>(shown.size() - 1);
    const float shift = 480 - (first + last) / 2;
    for (size_t k = 0; k < shown.size(); ++k) {
        const int slot = shown[k];
        GXSprite* icon = rewardIcons[slot];
        const float x = width / 2 + 101.0f * static_cast<float>(k) + shift;
        rewardLabels[slot]->setString(
            GXString::createWithFormat(slot == kSurvivalRecord ? "%d" : "+%d", rewardAmounts[slot])->getCString());
        icon->setVisible(true);
        icon->setScale(0);
        icon->setOpacity(0);
        icon->setPosition(GXPoint(x, 790));
        icon->runAction(
            GXSpawn::create(GXSequence::create(GXScaleTo::create(0.1f, 1.3f), GXScaleTo::create(0.05f, 1.0f), nullptr),
                            GXFadeTo::create(0.1f, 255), GXMoveTo::create(0.17f, GXPoint(x, 633)), nullptr));
        if (arcadeCleared) {
            icon->runAction(
                GXSequence::create(GXDelayTime::create(2.0f), GXMoveTo::create(0.17f, GXPoint(x, 833)), nullptr));
        }
        icon->setRotation(-7);
        icon->runAction(GXRepeatForever::create(
            GXSequence::create(GXEaseSineInOut::create(GXRotateTo::create(1.0f, 7)),
                               GXEaseSineInOut::create(GXRotateTo::create(1.0f, -7)), nullptr)));
    }
}
