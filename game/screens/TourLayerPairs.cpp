/*
 * Drives the tournament bracket one match at a time from the per-frame update. It picks the next
 * pair of cards and moves them to the fight spot. Two computer entrants are simulated here, while
 * the player's match is handed to the Versus scene; either way the result is written back into
 * KZGameInfo. Per-slot states in m_nTourFirst sequence each pair: SelectNextPair sets 1 when a
 * card is readied, update sets 2 when the fight starts, and a pair counts as done once both slots
 * are back at 0. m_nTourState holds the current round size and m_nTourValue each entrant's result;
 * a round below 2 hands over to ShowEnding, and m_bReturning marks the pair coming back from a
 * played match.
 */
#include <algorithm>

#include "audio/AudioEngine.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZAnimation.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TourCard.h"
#include "game/screens/TourLayer.h"
#include "game/screens/Versus.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonsterInfo.h"

using namespace gx;

namespace {

// These overloads wrap a member of the layer or of a card as an action for delayed sequences.
GXCallFunc* call(TourLayer* layer, void (TourLayer::*member)())
{
    return GXCallFunc::create(layer, static_cast<GXCallFuncSelector>(member));
}

GXCallFunc* call(TourCard* card, void (TourCard::*member)())
{
    return GXCallFunc::create(card, static_cast<GXCallFuncSelector>(member));
}

// A computer entrant's strength: its character's base times its dress level
// and a throw of luck.
int strengthOf(const KZMonsterInfo* info)
{
    // The base runs 1 to 10 for indexes 0 to 9, and indexes 10 to 15 get fixed bases of 7 to 9.
    int base = info->m_nCharIndex + 1;
    switch (info->m_nCharIndex) {
    case 10:
    case 11:
        base = 7;
        break;
    case 12:
    case 14:
        base = 8;
        break;
    case 13:
    case 15:
        base = 9;
        break;
    default:
        break;
    }
    // Indexes 9 and 15 always count as level 4, whatever their dress. Example: index 3 at set
    // level 1 gives base 4 and level 2, and a throw of 5 makes 4 × (2 + 5) = 28.
    int level = info->m_nSetLevel + 1;
    if (info->m_nCharIndex == 9 || info->m_nCharIndex == 15) {
        level = 4;
    }
    return base * (level + gxRandomInt() % 7);
}

// Scores one point with odds of 1 in max(15, 110 − strength). Strength 28 scores with 1 in 82, and
// any strength of 95 or more reaches the 1 in 15 limit.
bool drawsPoint(int strength)
{
    return gxRandomInt() % std::max(15, 110 - strength) == 0;
}

}  // namespace

void TourLayer::update(float)
{
    // While m_bBusy is set the whole frame is skipped, including the music fade and the round
    // checks.
    if (m_bBusy) {
        return;
    }
    if (g_musicOn) {
        gxaudio::AudioEngine* audio = gxaudio::AudioEngine::sharedEngine();
        // Music volume climbs by 1/120 each frame, regardless of dt, and is capped at 1.
        audio->setBackgroundMusicVolume(std::min(1.0f, audio->getBackgroundMusicVolume() + 0.008333334f));
    }
    int* states = m_pGameInfo->m_nTourFirst;
    // A pair is done when both slots have dropped back to state 0 and neither card is still
    // moving.
    const bool pairDone = m_pCardA && m_pCardB && states[m_pCardA->m_nSlot] == 0 && states[m_pCardB->m_nSlot] == 0 &&
                          m_pCardA->numberOfRunningActions() == 0 && m_pCardB->numberOfRunningActions() == 0;
    if ((!m_pCardA && !m_bReturning) || (pairDone && !m_bReturning)) {
        SelectNextPair();
    }
    // A round size below 2 means the final is settled, and the ending takes over.
    if (m_pGameInfo->m_nTourState < 2) {
        unscheduleUpdate();
        ShowEnding();
        return;
    }
    if (!m_pCardA || !m_pCardB) {
        return;
    }
    // Coming back from the player's match, the scores are read from m_nScore, where index 0 is the
    // player's, and mapped to cards A and B. The cards reach the fight spot at 0.1 s, the result
    // shows at 0.17 s and the cards return at 0.67 s.
    if (m_bReturning) {
        m_bReturning = false;
        const bool playerIsA = IsPlayerCard(m_pCardA);
        m_nScoreA = m_pGameInfo->m_nScore[playerIsA ? 0 : 1];
        m_nScoreB = m_pGameInfo->m_nScore[playerIsA ? 1 : 0];
        for (TourCard* card : {m_pCardA, m_pCardB}) {
            card->runAction(GXSequence::create(GXDelayTime::create(0.1f), call(card, &TourCard::SetFightPos), nullptr));
        }
        runAction(GXSequence::create(GXDelayTime::create(0.17f), call(this, &TourLayer::ApplyMatchResult),
                                     GXDelayTime::create(0.5f), call(this, &TourLayer::ReturnPairCards), nullptr));
        return;
    }
    // Both cards must be readied before the fight starts; marking them 2 makes this branch run
    // once per pair.
    if (states[m_pCardA->m_nSlot] != 1 || states[m_pCardB->m_nSlot] != 1) {
        return;
    }
    states[m_pCardA->m_nSlot] = states[m_pCardB->m_nSlot] = 2;
    for (TourCard* card : {m_pCardA, m_pCardB}) {
        card->runAction(GXSequence::create(GXDelayTime::create(0.17f), call(card, &TourCard::MoveToFight), nullptr));
    }
    PlaySound("PageMove.mp3", 0.22f);
    // The flash bursts as the cards meet, at 0.68 s. If the CE-BoomAirLight animation is missing,
    // the spawn gets a zero delay instead, so the fade-in and the hit sound still play.
    if (m_pFlash) {
        GXAnimate* burst = m_pAnimation->GetAnimate("CE-BoomAirLight", 1.0f);
        m_pFlash->runAction(GXSequence::create(
            GXDelayTime::create(0.68f),
            GXSpawn::create(burst ? static_cast<GXFiniteTimeAction*>(burst) : GXDelayTime::create(0),
                            GXFadeTo::create(0.05f, 255),
                            GXCallFuncO::create(this, static_cast<GXCallFuncOSelector>(&TourLayer::PlayEfSound),
                                                GXString::create("CS_SkillHit.mp3")),
                            nullptr),
            GXFadeTo::create(0.1f, 0), nullptr));
    }
    // A computer against computer match is settled here: it is simulated at 0.8 s, shown at 0.9 s
    // and the cards return at 1.0 s.
    if (!IsPlayerCard(m_pCardA) && !IsPlayerCard(m_pCardB)) {
        runAction(GXSequence::create(
            GXDelayTime::create(0.8f), call(this, &TourLayer::SimulateMatch), GXDelayTime::create(0.1f),
            call(this, &TourLayer::ApplyMatchResult), GXDelayTime::create(0.1f),
            GXCallFuncO::create(this, static_cast<GXCallFuncOSelector>(&TourLayer::PlayEfSound),
                                GXString::create("CS_Page.mp3")),
            call(this, &TourLayer::ReturnPairCards), nullptr));
        return;
    }
    // The player's pair is simulated too, but its scores are not applied on this path. At 1.17 s
    // the Versus scene takes over, and the real scores come back through m_bReturning.
    runAction(GXSequence::create(GXDelayTime::create(0.8f), call(this, &TourLayer::SimulateMatch),
                                 GXDelayTime::create(0.37f), call(this, &TourLayer::StartPlayerMatch), nullptr));
}

void TourLayer::SelectNextPair()
{
    int* states = m_pGameInfo->m_nTourFirst;
    PairCardsIn(1);
    int& round = m_pGameInfo->m_nTourState;
    // A finished round moves the state on. Sizes 4 and 3 step down by one and stay in this call to
    // pick a pair; any other size halves (16 to 8, 2 to 1) and hands over to NextRound.
    if (IsRoundFinished()) {
        if (round == 4 || round == 3) {
            round -= 1;
        } else {
            round /= 2;
            // The cards are cleared when the new round is still 8 or more.
            if (round >= 8) {
                HideCards();
            }
            NextRound();
            return;
        }
    }
    // Once card A is set a pair is in play, and nothing more is readied.
    if (m_pCardA) {
        return;
    }
    // Large rounds are not paired here. The layer is held busy while the cards go, and the next
    // page appears 0.87 s later.
    if (round >= 8) {
        m_bBusy = true;
        runAction(GXSequence::create(GXDelayTime::create(0.57f), call(this, &TourLayer::HideCards),
                                     GXDelayTime::create(0.3f), call(this, &TourLayer::ShowNextPage), nullptr));
        return;
    }
    if (round < 2) {
        return;
    }
    int readied = 0;
    // The first two cards, in m_pCards order, whose entrant's value equals the round are readied.
    // The recursive call then runs the pairing again with them readied.
    for (TourCard* card : m_pCards) {
        if (card && readied < 2 && m_pGameInfo->m_nTourValue[card->m_nEntrant] == round) {
            states[card->m_nSlot] = 1;
            ++readied;
        }
    }
    // Without two entrants left in the round there is no match to play: a
    // lone one would be readied again for ever.
    if (readied < 2) {
        gxLog("The round of %d has no pair left", round);
        return;
    }
    SelectNextPair();
    if (m_pCardA && m_pCardB) {
        m_pCardA->MakeBracketPos(false);
        m_pCardB->MakeBracketPos(false);
    }
}

bool TourLayer::IsRoundFinished()
{
    const int round = m_pGameInfo->m_nTourState;
    for (int entrant = 0; entrant < KZGameInfo::kTourSlots; ++entrant) {
        const int result = m_pGameInfo->m_nTourValue[entrant];
        // An entrant with no result yet, or a living one still at the round's value, keeps the
        // round open. In round 4, for example, the round ends once no living entrant still holds
        // 4.
        if (result == 0 || (result == round && m_pGameInfo->m_bTourAlive[entrant])) {
            return false;
        }
    }
    return true;
}

void TourLayer::NextRound()
{
    unscheduleUpdate();
    const int round = m_pGameInfo->m_nTourState;
    float wait = 0.5f;
    // Rounds 16 and 8 swap the round title: the old one rises out and is replaced at 0.3 s, and
    // the next step waits 1.2 s instead of 0.5 s.
    if (round == 16 || round == 8) {
        m_pRoundTitle->runAction(GXEaseSineInOut::create(GXMoveBy::create(0.2f, GXPoint(0, 300))));
        runAction(GXSequence::create(GXDelayTime::create(0.3f), call(this, &TourLayer::RemoveRoundTitle),
                                     call(this, &TourLayer::ShowRoundTitle), nullptr));
        wait = 1.2f;
    }
    if (round == 8) {
        // Round 8 also brings in the bracket frame, which fades in after a second.
        InitBracketFrame();
        m_pBracketFrame->runAction(GXSequence::create(GXDelayTime::create(1.0f), GXFadeTo::create(0.3f, 255), nullptr));
    }
    runAction(GXSequence::create(GXDelayTime::create(wait), call(this, &TourLayer::run), nullptr));
}

void TourLayer::RemoveRoundTitle()
{
    // A title must exist here; the pointer is cleared so that later null checks see it gone.
    m_pRoundTitle->removeFromParentAndCleanup(true);
    m_pRoundTitle = nullptr;
}

void TourLayer::ShowRoundTitle()
{
    // Rounds below 8 reuse the image for 8.
    m_pRoundTitle =
        SpriteOrEmpty(GXString::createWithFormat("tour_b%d.png", std::max(8, m_pGameInfo->m_nTourState))->getCString());
    addChild(m_pRoundTitle, 0);
    RunTitleEntrance();
}

void TourLayer::InitBracketFrame()
{
    // Built once and kept invisible until NextRound fades it in.
    if (m_pBracketFrame) {
        return;
    }
    m_pBracketFrame = SpriteOrEmpty("tour_8set.png");
    m_pBracketFrame->setPosition(m_pGameInfo->m_obWinCenter);
    m_pBracketFrame->setOpacity(0);
    addChild(m_pBracketFrame, 0);
}

void TourLayer::SimulateMatch()
{
    if (!m_pCardA || !m_pCardB) {
        gxLogDetail("CARD IS NIL");
        return;
    }
    const int strengthA = strengthOf(m_pCardA->m_pInfo);
    const int strengthB = strengthOf(m_pCardB->m_pInfo);
    m_nScoreA = m_nScoreB = 0;
    // Each side gets 100 independent chances at a point. Both scores are reset first, so a reused
    // pair starts from nothing.
    for (int i = 0; i < 100; ++i) {
        m_nScoreA += drawsPoint(strengthA);
        m_nScoreB += drawsPoint(strengthB);
    }
    // A simulated match never ends level: for example, 1–1 with strengths 40 against 30 becomes
    // 1–2.
    if (m_nScoreA == m_nScoreB) {
        // The weaker side takes a tie; equal strength gives it to card A.
        if (strengthA > strengthB) {
            ++m_nScoreB;
        } else {
            ++m_nScoreA;
        }
    }
}

void TourLayer::ApplyMatchResult()
{
    if (!m_pCardA || !m_pCardB) {
        gxLogDetail("CARD IS NIL");
        return;
    }
    m_pCardA->m_pScoreLabel->setString(GXString::createWithFormat("%d", m_nScoreA)->getCString());
    m_pCardB->m_pScoreLabel->setString(GXString::createWithFormat("%d", m_nScoreB)->getCString());
    int& round = m_pGameInfo->m_nTourState;
    const int playedIn = round;
    // Results are round sizes. In a round of 8 the loser keeps 8 and the winner moves to 4. The
    // semi-final (round 4) gives losers 3 and winners 2. The play-off between the two 3s (round 3)
    // gives 4 and 3, retires both and jumps the state to the final. In the final the loser keeps 2
    // and the winner takes 1.
    int loserValue = round;
    int winnerValue = round / 2;
    if (round == 3) {
        loserValue = 4;
        winnerValue = 3;
        m_pGameInfo->m_bTourAlive[m_pCardA->m_nEntrant] = false;
        m_pGameInfo->m_bTourAlive[m_pCardB->m_nEntrant] = false;
        round = 2;
    } else if (round == 4) {
        loserValue = 3;
    }
    // A real match can end level: it goes to card B.
    TourCard* winner = m_nScoreB < m_nScoreA ? m_pCardA : m_pCardB;
    TourCard* loser = winner == m_pCardA ? m_pCardB : m_pCardA;
    m_pGameInfo->m_nTourValue[loser->m_nEntrant] = loser->m_nResult = loserValue;
    // Only results above 2 are greyed, so the final's loser keeps its colour.
    if (loserValue > 2) {
        loser->SetLoseColor(true);
    }
    // Semi-final losers stay alive for the play-off; every other loser is out.
    if (playedIn != 4) {
        m_pGameInfo->m_bTourAlive[loser->m_nEntrant] = false;
    }
    m_pGameInfo->m_nTourValue[winner->m_nEntrant] = winner->m_nResult = winnerValue;
    const int mine = m_pGameInfo->m_nTourMySlot;
    // Once the player is out, their place is their stored value and the end menu appears at once,
    // while the remaining matches play on.
    if (mine >= 0 && mine < KZGameInfo::kTourSlots && !m_pGameInfo->m_bTourAlive[mine]) {
        m_nMyPlace = m_pGameInfo->m_nTourValue[mine];
        ShowEndMenu();
        // The player's own loss ends their tournament: they are told so once
        // the end menu is in, rather than left watching strangers play on.
        if (IsKnockedOut() && (IsPlayerCard(m_pCardA) || IsPlayerCard(m_pCardB))) {
            runAction(GXSequence::create(GXDelayTime::create(0.4f), call(this, &TourLayer::TellKnockedOut), nullptr));
        }
    }
}

void TourLayer::ReturnPairCards()
{
    // Either card may be missing; each card that is present moves back on its own.
    for (TourCard* card : {m_pCardA, m_pCardB}) {
        if (card) {
            card->MoveBack();
        }
    }
}

void TourLayer::StartPlayerMatch()
{
    TourCard* opponent = IsPlayerCard(m_pCardA) ? m_pCardB : m_pCardA;
    if (!opponent) {
        gxLogDetail("CARD IS NIL");
        return;
    }
    // The opponent's entrant fills fighter slot 1 with its character, stored info, set level and
    // first part. The stage and the ball are chosen next, and then the Versus scene fades in.
    m_pGameInfo->m_nPosition = 1;
    KZMonsterInfo* entrant = opponent->m_pInfo;
    KZMonsterInfo& other = m_pGameInfo->m_aMonsterInfo[1];
    other.SetMonsterInfo(entrant->m_nCharIndex, entrant->GetMonsterInfo(), false);
    other.GenerateAIMonsterInfo(entrant->m_nCharIndex, entrant->m_nSetLevel, entrant->m_nParts[0]);
    m_pGameInfo->DecideNextStageBackgroundIndex();
    m_pGameInfo->DecideNextStageBallIndex();
    ReplaceSceneWithFade(Versus::scene());
}
