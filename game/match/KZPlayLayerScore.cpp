/*
 * Decides how each point and each match ends. UpdateClock advances the match clock and, when it
 * runs out, either ends the match or starts sudden death. CheckScore gives the point to one side
 * when the ball lands, and EndRally closes that rally once. EndRally then either finishes the
 * match or schedules the next rally. These steps share the flags finished, suddenDeath and
 * pointDecided and the scores in gameInfo. In a network game the host (position 1) settles
 * time-outs and starts the next rally, while the device on whose half the ball lands counts the
 * point and sends it.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXTintTo.h"
#include "engine/label_nodes/GXLabelAtlas.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/misc_nodes/GXRenderTexture.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/match/Ready.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMatchStats.h"
#include "game/shell/KZUserInfo.h"

using namespace gx;

// The match clock, the point decision, the end of a rally and the score board.

namespace {

const int kModeSurvival = 1;
const int kModePractice = 3;
const int kDotTag = 10191;
const int kRallyEndEffect = 14;

GXScheduler* scheduler()
{
    return GXDirector::sharedDirector()->getScheduler();
}

}  // namespace

// Runs every tick. Once the clock reads zero or the match is finished, each later call returns at
// once, so the time-out branch below acts only in the call that brings the clock to zero.
void KZPlayLayer::UpdateClock(float dt)
{
    if (gameInfo->m_fRemainTime == 0 || finished) {
        return;
    }
    // A call with exactly 90 comes from the peer's end or sudden-death packet.
    const bool forced = dt == 90.0f;
    const int mode = gameInfo->m_nGameMode;
    // The clock runs only in timed matches: not in sudden death, solo practice, sub-mode 0 or
    // survival, the same cases initScoreBoard shows as endless.
    if (!suddenDeath && !soloPractice && gameInfo->m_nSubMode != 0 && mode != kModeSurvival) {
        const float before = gameInfo->m_fRemainTime;
        gameInfo->UpdateRemainTime(dt);
        if (gameInfo->m_fRemainTime != before) {
            ++m_uMoves;
        }
        // A crossing test, so the signal plays once: 9.3 to 8.9 plays it, 8.9 to 8.4 does not.
        if (before > 9 && gameInfo->m_fRemainTime <= 9) {
            PlaySound("PUS_EndSignal.mp3");
        }
        char text[16];
        // "%.0f" rounds to the nearest whole second, so 8.6 shows as 9.
        std::snprintf(text, sizeof text, "%.0f", gameInfo->m_fRemainTime);
        clockLabel->setString(text);
    }
    const int* scores = gameInfo->m_nScore;
    // Practice sub-mode 0 is first to 15: 15 to 9 ends it, 14 to 14 plays on.
    if (mode == kModePractice && gameInfo->m_nSubMode == 0) {
        if (scores[0] >= 15 || scores[1] >= 15) {
            finished = true;
            FinishGame();
            return;
        }
    }
    if (mode == kModeSurvival) {
        // Survival ends on a two-point lead with no clock: 5 to 3 ends it, 4 to 3 plays on.
        if (std::abs(scores[0] - scores[1]) >= 2) {
            finished = true;
            FinishGame();
            return;
        }
    }
    const bool host = gameInfo->m_nPosition == 1;
    if (gameInfo->m_nNetworkGame != 0 && !host) {
        // The guest waits for the host's end; the argument is true only when its own clock reached
        // zero in a call that is not forced.
        AwaitPeerEnd(gameInfo->m_fRemainTime == 0 && !forced);
    }
    if (gameInfo->m_fRemainTime == 0 && (host || forced)) {
        // Unequal scores end the match; equal ones go to sudden death, where EndRally ends the
        // match on the next point.
        if (scores[0] != scores[1]) {
            finished = true;
            // A guest leaves the end to the host's packet.
            if (host || gameInfo->m_nNetworkGame == 0) {
                FinishGame();
            }
            return;
        }
        if (!suddenDeath) {
            suddenDeath = true;
            if (ready) {
                ready->ShowSuddenDeath();
            }
            if (host && gameInfo->m_nNetworkGame != 0) {
                SendNetworkData(PacketType::SuddenDeath);
            }
        }
    }
    if ((suddenDeath || soloPractice) && clockLabel->getRotation() != 90) {
        clockLabel->setString("8");
        clockLabel->setScaleX(1.5f);
        clockLabel->setScaleY(1.0f);
        clockLabel->setRotation(90);
    }
}

void KZPlayLayer::CheckScore(bool authoritative)
{
    for (int slot = 0; slot < 2; ++slot) {
        KZMonster* fighter = monsters[slot];
        if (!fighter || (slot == 1 && soloPractice)) {
            break;
        }
        if ((fighter->specialState == 2 || fighter->specialState == 3) && ballInPlay == 0) {
            gxLogDetail("SPSCHECK Check Score %d kzeSPPStarted", slot);
            return;
        }
    }
    if (soloPractice) {
        return;
    }
    const bool network = gameInfo->m_nNetworkGame != 0;
    if (pointDecided && !authoritative) {
        gxLogDetail("SCORE RETURNED 0");
        return;
    }
    if (finished && !network) {
        gxLogDetail("SCORE RETURNED 1");
        return;
    }
    // Once the match has ended its scores are the ones both devices show.
    if (m_bFinishStarted) {
        gxLogDetail("SCORE RETURNED AFTER THE END");
        return;
    }
    KZMonster* own = GetMonster(0);
    KZMonster* other = GetMonster(1);
    if (!other) {
        other = GetMonster(2);
    }
    const float ballX = ballBody->GetPosition().x;
    ballLandedRight = ballX * kPixelsPerMetre > gameInfo->m_obWinCenter.x;
    int* scores = gameInfo->m_nScore;
    // A ball off this device's half counts for scores[0]; a network device leaves such a point
    // unless the call is authoritative, while the device whose half took the ball counts it in the
    // else branch and sends a Score packet.
    if (!BallOnOwnHalf(ballX)) {
        if (network && !authoritative) {
            gxLogDetail(ballLandedRight ? "SCORE RETURNED 1" : "SCORE RETURNED 2");
            if (ballInPlay == 1) {
                ++networkStartCounter;
            }
            return;
        }
        const bool level = scores[0] == scores[1];
        // g_matchStats[2] counts points scored from level in the last 7 seconds; a point from
        // level in sudden death clears that count and adds to g_matchStats[3].
        if (gameInfo->m_fRemainTime <= 7 && level && !suddenDeath) {
            ++g_matchStats[2];
        }
        if (gameInfo->m_fRemainTime == 0 && level && suddenDeath) {
            g_matchStats[2] = 0;
            ++g_matchStats[3];
        }
        ++scores[0];
        // The 25 boost goes to the fighter on whose half the ball landed.
        if (other) {
            other->UpdateBoost(25);
        }
        ++g_matchStats[0];
    } else {
        ++scores[1];
        if (own) {
            own->UpdateBoost(25);
        }
        ++g_matchStats[1];
        SendNetworkData(PacketType::Score);
    }
    PlaySound("CS_Score.mp3");
    EndRally();
    // About one point in five tries a screenshot, and CaptureScreenshot keeps one only if none is
    // held yet.
    if (gxRandomInt() % 5 == 0) {
        CaptureScreenshot();
    }
}

bool KZPlayLayer::BallOnOwnHalf(float x) const
{
    const bool ballRight = x * kPixelsPerMetre > gameInfo->m_obWinCenter.x;
    // Position 1 owns the left half: for it a ball right of the centre gives true != true, so
    // false, and a ball left of it gives true; the right player gets the reverse.
    return ballRight != (gameInfo->m_nPosition == 1);
}

void KZPlayLayer::EndRally()
{
    // The flag keeps EndRally to one run per point, even when it is called again for the same
    // point.
    if (gameInfo->m_bRallyOver) {
        return;
    }
    ++m_uMoves;
    gameInfo->m_bRallyOver = true;
    if (!pauseShown && !IsTutorialPlay()) {
        // The rally ends in slow motion at a fifth of normal speed; newWorld sets the scale back
        // to 1.
        scheduler()->setTimeScale(0.2f);
        if (KZMonster* own = GetMonster(0)) {
            ShowMonsterEffect(own, kRallyEndEffect);
        }
    }
    UpdateScoreLabels();
    ballSprite->runAction(GXTintTo::create(0.2f, static_cast<GLubyte>(gxRandomInt() % 255),
                                           static_cast<GLubyte>(gxRandomInt() % 255),
                                           static_cast<GLubyte>(gxRandomInt() % 255)));
    pointDecided = true;
    if (GXNode* dot = getChildByTag(kDotTag)) {
        dot->setPosition(ballSprite->getPosition());
    } else if (GXSprite* newDot = GXSprite::create("Dot.png")) {
        newDot->setVisible(false);
        newDot->setPosition(ballSprite->getPosition());
        newDot->setScale(2.0f);
        addChild(newDot, 20, kDotTag);
    }
    const bool guest = gameInfo->m_nNetworkGame != 0 && gameInfo->m_nPosition != 1;
    // Sudden death and solo practice end on this point; a guest never calls FinishGame here.
    if (suddenDeath || soloPractice) {
        finished = true;
        if (!IsTutorialPlay()) {
            setTouchEnabled(false);
            if (!guest) {
                FinishGame();
            }
        }
        // The sudden death's end is the left-hand side's to send, and waited
        // for no longer than a pause.
        if (guest) {
            AwaitPeerEnd(true);
        }
        return;
    }
    // Only the host or a local game starts the next rally, after 0.5 s, and tells the peer;
    // finished, set by UpdateClock, stops this after the last point.
    if (!guest && !finished && !IsTutorialPlay()) {
        ScheduleMatchOnce(static_cast<GXScheduleSelector>(&KZPlayLayer::StartMatch), 0.5f);
        SendNetworkData(PacketType::NextRally);
    }
}

void KZPlayLayer::UpdateScoreLabels()
{
    for (int slot = 0; slot < 2; ++slot) {
        KZMonster* fighter = monsters[slot];
        if (!fighter) {
            break;
        }
        char text[16];
        // Labels follow slots but scores follow sides: the label of a side-0 fighter shows
        // m_nScore[0], and any other side shows m_nScore[1].
        std::snprintf(text, sizeof text, "%d", gameInfo->m_nScore[fighter->side == 0 ? 0 : 1]);
        if (scoreLabels[slot]) {
            scoreLabels[slot]->setString(text);
        }
    }
}

void KZPlayLayer::CaptureScreenshot()
{
    // Needs a recording user, a local non-tutorial match and no shot held yet.
    if (!userInfo || userInfo->m_nRecording != 1 || gameInfo->m_nNetworkGame != 0 || IsTutorialPlay() ||
        gameInfo->m_pMatchShot) {
        return;
    }
    GXDirector* director = GXDirector::sharedDirector();
    // A director that skips its draws shows no screen to take: drawing the
    // scene here would be the only software rendering of a headless match.
    if (director->isSkipDraw()) {
        return;
    }
    const GXSize size = director->getWinSize();
    GXRenderTexture* texture = GXRenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    GXScene* scene = director->getRunningScene();
    if (!texture || !scene) {
        return;
    }
    texture->begin();
    scene->drawSubtree();
    texture->end();
    gameInfo->m_pMatchShot = GXSprite::createWithTexture(texture->getSprite()->getTexture());
    // retain gives gameInfo its own reference to the sprite beyond this call.
    gameInfo->m_pMatchShot->retain();
}
