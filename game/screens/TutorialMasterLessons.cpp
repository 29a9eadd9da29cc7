#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/label_nodes/GXLabelAtlas.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/MagicStatUI.h"
#include "game/screens/TutorialMaster.h"
#include "game/shell/KZGameInfo.h"

// What a step does to the match: where the hands demonstrate, the touch
// locks of each lesson and the set-ups of ball, fighters and gauges that a
// lesson repeats.

namespace {

const gx::GXPoint kCentre(480, 320);
// A demonstration plays its move so that it scores: the learner is shown
// the move working. For a jumping hit the fighter jumps as the ball is let
// go and meets it at the top of its jump, where the bump sends it up least,
// the ball hanging this far in front so that it goes over the net and comes
// down well short of the far wall. A spike is shown this far nearer the net
// than the start (from the start, the low spike falls short of it). The
// swing (a drag, or the power spike's jump) follows the ball's release
// closely: later, the falling ball meets the fighter before the swing and is
// bumped away or missed.
const float kDemoHitReach = 30.0f;
const float kDemoNearNet = 180.0f;
const float kDemoSwingDelay = 0.15f;
// A drop shot's lob is always as long: to come down just over the net it is
// struck near the left wall, this far behind the start, left of the guide's
// bubble (the guide's body is hidden for it). Its ball hangs low, under the
// top-left gauge rather than behind it, and the fighter jumps this long
// before the ball is let go, to meet it at the top of the jump before it
// drops onto the fighter's head.
const float kDemoDropShotBack = 140.0f;
const float kDemoDropShotBobLow = 415.0f;
const float kDemoDropShotBobHigh = 455.0f;
const float kDemoDropShotLead = 0.2f;
const float kBobLow = 500.0f;
const float kBobHigh = 550.0f;

gx::GXPoint at(gx::GXNode* node)
{
    return node->getPosition();
}

float widthOf(gx::GXNode* node)
{
    return node->getContentSize().width;
}

}  // namespace

void TutorialMaster::decisionInteractMovement()
{
    KZPlayLayer* match = Match();
    if (!match) {
        gx::gxLogDetail("decisionInteractMovement FAILURE =================================");
        return;
    }
    gx::GXSprite* left = match->leftPadSprites[0];
    gx::GXSprite* right = match->rightPadSprites[0];
    gx::GXSprite* special = match->specialButtonSprites[0];
    gx::GXSprite* jump = match->jumpButtonSprites[0];
    gx::GXPoint from = kCentre;
    gx::GXPoint to(0, 0);
    switch (step.handTarget) {
    case 1:
        from = gx::GXPoint(at(left).x + widthOf(left) / 2, at(left).y);
        to = gx::GXPoint(at(left).x - widthOf(left) / 2, at(left).y);
        break;
    case 2:
        from = gx::GXPoint(at(right).x - widthOf(right) / 2, at(right).y);
        to = gx::GXPoint(at(right).x + widthOf(right) / 2, at(right).y);
        break;
    case 3:
        if (step.lesson == 3) {
            gx::gxLogDetail("MOVEMENT SLIDE");
            from = gx::GXPoint(at(left).x - widthOf(left) / 2, at(left).y);
            to = gx::GXPoint(at(right).x + widthOf(right) / 2, at(right).y);
        } else {
            gx::gxLogDetail("MOVEMENT WALK");
            from = gx::GXPoint(at(left).x - widthOf(left) / 5, at(left).y);
            to = gx::GXPoint(at(right).x + widthOf(right) / 6, at(right).y);
        }
        break;
    case 4:
    case 5:
        from = gx::GXPoint(at(special).x - 50, at(special).y);
        // The button shows only once the gauge holds a skill: the guide
        // shows it while it talks about it, so that the hand points at
        // something. The match fades it out again when it runs on empty.
        special->stopAllActions();
        special->setOpacity(255);
        break;
    case 6:
        if (match->magicStats[0]) {
            from = gx::GXPoint(at(match->magicStats[0]).x + 50, at(match->magicStats[0]).y - 77);
        }
        break;
    case 7:
        from = at(jump);
        break;
    case 8:
        from = at(jump);
        to = gx::GXPoint(at(jump).x + 100, at(jump).y + 100);
        break;
    case 9:
        if (match->clockLabel) {
            from = at(match->clockLabel);
        }
        break;
    default:
        break;
    }
    switch (step.hint) {
    case 1:
        HintTap(from);
        break;
    case 2:
    case 3:
    case 5:
        HintDrag(from, to);
        break;
    case 4:
        HintSweep(from, to);
        break;
    case 7: {
        // The hands stay where they are, but the last step's fade-out must
        // not dim the first press.
        for (gx::GXSprite* hand : hands) {
            hand->stopAllActions();
        }
        gx::GXArray* presses = gx::GXArray::create();
        for (int i = 0; i < 5; ++i) {
            presses->addObject(Call(&TutorialMaster::HandPress));
            presses->addObject(gx::GXDelayTime::create(1.5f));
            presses->addObject(Call(&TutorialMaster::HandRelease));
            presses->addObject(gx::GXDelayTime::create(1.0f));
        }
        hands[0]->runAction(gx::GXSequence::create(presses));
        break;
    }
    case 8:
        switch (step.lesson) {
        case 9:
            HandPositionSet(from);
            RunLoop(0, &TutorialMaster::SetupJumpHit, 3.7f);
            break;
        case 5:
        case 6:
            RunLoop(1, &TutorialMaster::SetupSpike, 5.0f);
            break;
        case 11:
            RunLoop(1, &TutorialMaster::SetupSpike, 3.0f);
            break;
        case 7:
            RunLoop(2, &TutorialMaster::SetupDropShot, 5.0f);
            break;
        case 12:
            RunLoop(3, &TutorialMaster::SetupJustGuard, 5.0f);
            break;
        case 8:
            RunLoop(4, &TutorialMaster::SetupSkill, 3.0f);
            break;
        case 10:
            RunLoop(5, &TutorialMaster::SetupBoostSpike, 7.0f);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    if (step.lesson == 16) {
        ShowReward();
    } else if (step.lesson == 15) {
        ShowEquipHint();
    }
    decisionInteractParent();
}

void TutorialMaster::decisionInteractParent()
{
    if (!Match()) {
        gx::gxLogDetail("decisionInteractParent FAILURE =================================");
        return;
    }
    if (!step.watch || step.pauseMatch) {
        return;
    }
    if (step.handTarget == 6) {
        runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.2f), Call(&TutorialMaster::updateBoost30),
                                         gx::GXDelayTime::create(1.0f), Call(&TutorialMaster::updateBoost100),
                                         gx::GXDelayTime::create(1.5f), Call(&TutorialMaster::updateBoost0), nullptr));
    } else {
        demoDrive = true;
    }
}

void TutorialMaster::SetBoost(KZMonster* fighter, float boost, bool full)
{
    if (fighter) {
        fighter->boost = boost;
        fighter->boostLocked = full;
    }
}

void TutorialMaster::updateBoost30()
{
    if (!Own()) {
        gx::gxLogDetail("updateBoost30 FAILURE =================================");
        return;
    }
    SetBoost(Own(), 30, false);
}

void TutorialMaster::updateBoost100()
{
    if (!Own()) {
        gx::gxLogDetail("updateBoost100 FAILURE =================================");
        return;
    }
    SetBoost(Own(), 100, true);
}

void TutorialMaster::updateBoost0()
{
    if (!Own()) {
        gx::gxLogDetail("updateBoost0 FAILURE =================================");
        return;
    }
    SetBoost(Own(), 0, false);
}

void TutorialMaster::decisionLockCheck()
{
    KZPlayLayer* match = Match();
    if (!match) {
        gx::gxLogDetail("decisionLockCheck FAILURE =================================");
        return;
    }
    lockLeft = lockRight = false;
    lockRect[0] = lockRect[1] = gx::GXRect(0, 0, 0, 0);
    const gx::GXRect rightHalf(480, 0, 480, 640);
    gx::GXSprite* left = match->leftPadSprites[0];
    switch (step.lesson) {
    case 0:
        lockLeft = lockRight = true;
        lockRect[0] = gx::GXRect(at(left).x - widthOf(left) / 5, 0, 1.5f * widthOf(left), 300);
        break;
    case 1:
    case 2:
        lockRight = true;
        lockRect[1] = rightHalf;
        break;
    case 3:
        lockLeft = lockRight = true;
        lockRect[0] = gx::GXRect(0, 0, 480, 300);
        break;
    case 4:
        lockLeft = lockRight = true;
        break;
    case 5:
    case 6:
        SetupSpike();
        break;
    case 7:
        SetupDropShot();
        break;
    case 8:
        SetupSkill();
        break;
    case 9:
        lockRight = true;
        lockRect[1] = rightHalf;
        SetupJumpHit();
        break;
    case 10:
        SetupBoostSpike();
        break;
    case 12:
        SetupJustGuard();
        break;
    case 13:
    case 14:
        match->StartMatch();
        break;
    default:
        break;
    }
    gx::gxLogDetail("LRECT %f,%f %f,%f", lockRect[0].origin.x, lockRect[0].origin.y, lockRect[0].size.width,
                    lockRect[0].size.height);
    gx::gxLogDetail("RRECT %f,%f %f,%f", lockRect[1].origin.x, lockRect[1].origin.y, lockRect[1].size.width,
                    lockRect[1].size.height);
}

void TutorialMaster::ResetRally()
{
    KZPlayLayer* match = Match();
    if (!match) {
        return;
    }
    gameInfo->m_bRallyOver = false;
    gameInfo->m_bPlaying = true;
    match->padPhase = 2;
    match->leftTapTimer = match->rightTapTimer = 1.0f;
    gx::GXDirector::sharedDirector()->getScheduler()->setTimeScale(1.0f);
    match->pointDecided = false;
    match->floorTouched = false;
    // Keeps the just-guard window shut until the lesson opens it.
    match->frameCounter = 100;
    match->aimStart.Set(0, 0);
    match->predictionTimer = 0;
    match->bonusActionDone = true;
    match->ballInPlay = 0;
    match->ballSprite->setRotation(0);
    match->B2BodyFollowSprite(match->ballSprite, match->ballBody, gx::GXPoint(0.5f, 0.5f));
}

void TutorialMaster::PlaceFighterAtStart(KZMonster* fighter)
{
    fighter->setPosition(fighter->startPosition);
}

void TutorialMaster::ResetFighter(KZMonster* fighter)
{
    if (!fighter) {
        return;
    }
    PlaceFighterAtStart(fighter);
    fighter->stopAllActions();
    fighter->ResetMonster();
}

void TutorialMaster::ZeroScores()
{
    gameInfo->m_nScore[0] = gameInfo->m_nScore[1] = 0;
    if (KZPlayLayer* match = Match()) {
        match->UpdateScoreLabels();
    }
}

void TutorialMaster::OpenSetup(bool stopBall)
{
    ResetFighter(Own());
    if (stopBall) {
        Match()->ballSprite->stopAllActions();
    }
    ZeroScores();
    ResetRally();
    bobLow = kBobLow;
    bobHigh = kBobHigh;
}

float TutorialMaster::SetupTime(float solveTime) const
{
    return interactive ? solveTime : 1.7f;
}

void TutorialMaster::ShowBall(float x)
{
    KZPlayLayer* match = Match();
    gx::GXSprite* ball = match->ballSprite;
    ball->setPosition(gx::GXPoint(x, bobLow));
    ball->setOpacity(0);
    ball->setColor(gx::_gxColor3B{255, 255, 255});
    ball->setVisible(true);
    // The body goes up with the sprite before the match steps again. Left
    // where the last round's ball lay, it would still touch the floor in
    // that step, and the rally reopened by the set-up would score that touch
    // where the ball now shows: on the learner's side.
    match->B2BodyFollowSprite(ball, match->ballBody, gx::GXPoint(0.5f, 0.5f));
}

void TutorialMaster::BobBall()
{
    Match()->ballSprite->runAction(
        gx::GXSequence::create(gx::GXFadeTo::create(0.2f, 255), Call(&TutorialMaster::StartBob), nullptr));
}

void TutorialMaster::StartBob()
{
    KZPlayLayer* match = Match();
    if (!match) {
        return;
    }
    auto bob = [this](float y) {
        return gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.5f, gx::GXPoint(bobX, y)));
    };
    match->ballSprite->runAction(
        gx::GXRepeatForever::create(gx::GXSequence::create(bob(bobHigh), bob(bobLow), nullptr)));
}

void TutorialMaster::SetupJumpHit()
{
    if (!Match() || !Own()) {
        return;
    }
    OpenSetup(true);
    bobX = Own()->getPositionX() + (interactive ? 77 : kDemoHitReach);
    ShowBall(bobX);
    BobBall();
    const float wait = SetupTime(2.7f);
    RunAfter(carriers[0], wait, &TutorialMaster::ReleaseBall);
    if (!interactive) {
        RunAfter(carriers[0], wait, &TutorialMaster::DemoHoldTap);
    }
}

void TutorialMaster::SetupSpike()
{
    if (!Match() || !Own()) {
        return;
    }
    OpenSetup(true);
    if (!interactive) {
        Own()->setPositionX(Own()->getPositionX() + kDemoNearNet);
        RestHandOn(Match()->attackTouchPoint);
    }
    bobX = Own()->getPositionX();
    ShowBall(bobX);
    const bool directionsOnly = step.lesson == 11;
    const float wait = SetupTime(2.7f);
    if (!directionsOnly) {
        BobBall();
        RunAfter(carriers[1], wait, &TutorialMaster::ReleaseBall);
    }
    if (!interactive) {
        RunAfter(carriers[1], directionsOnly ? wait - 0.2f : wait + kDemoSwingDelay, &TutorialMaster::DemoSwipeSpike);
    }
    if (step.solve) {
        RunAfter(this, step.lesson == 6 ? 1.2f : 1.0f, &TutorialMaster::StartCountdown);
    }
}

void TutorialMaster::SetupDropShot()
{
    if (!Match() || !Own()) {
        return;
    }
    OpenSetup(true);
    if (!interactive) {
        Own()->setPositionX(Own()->getPositionX() - kDemoDropShotBack);
        bobLow = kDemoDropShotBobLow;
        bobHigh = kDemoDropShotBobHigh;
        RestHandOn(Match()->attackTouchPoint);
    }
    bobX = Own()->getPositionX();
    ShowBall(bobX);
    Match()->ballInPlay = 0;
    BobBall();
    const float wait = SetupTime(2.7f);
    RunAfter(carriers[2], wait, &TutorialMaster::ReleaseBall);
    if (!interactive) {
        RunAfter(carriers[2], wait - kDemoDropShotLead, &TutorialMaster::DemoSwipeBack);
    }
    if (step.solve) {
        RunAfter(this, 1.0f, &TutorialMaster::StartCountdown);
    }
}

void TutorialMaster::SetupJustGuard()
{
    KZPlayLayer* match = Match();
    if (!match || !Own()) {
        return;
    }
    OpenSetup(false);
    ResetFighter(Opponent());
    SetBoost(Opponent(), 30, false);
    match->ballSprite->setOpacity(0);
    match->ballSprite->setVisible(false);
    const float wait = SetupTime(3.7f);
    RunAfter(carriers[3], wait, &TutorialMaster::TriggerOpponentAttack);
    if (!interactive) {
        RunAfter(carriers[3], wait + 0.5f, &TutorialMaster::DemoGuardTap);
    }
}

void TutorialMaster::SetupSkill()
{
    KZPlayLayer* match = Match();
    KZMonster* own = Own();
    if (!match || !own) {
        return;
    }
    OpenSetup(true);
    SetBoost(own, 30, false);
    match->ballSprite->setOpacity(0);
    match->ballSprite->setColor(gx::_gxColor3B{255, 255, 255});
    match->ballSprite->setVisible(false);
    if (!interactive) {
        RunAfter(carriers[4], 1.0f, &TutorialMaster::DemoSpecialTap);
    } else {
        own->ClearAllStatAndEffect();
        own->bodyState = 0;
    }
}

void TutorialMaster::SetupBoostSpike()
{
    KZPlayLayer* match = Match();
    KZMonster* own = Own();
    if (!match || !own) {
        return;
    }
    OpenSetup(true);
    own->specialState = 0;
    SetBoost(own, 100, true);
    bobX = own->getPositionX() + (interactive ? 77 : kDemoHitReach);
    ShowBall(bobX);
    BobBall();
    const float wait = SetupTime(3.7f);
    RunAfter(carriers[5], wait, &TutorialMaster::ReleaseBall);
    if (!interactive) {
        RunAfter(carriers[5], 1.0f, &TutorialMaster::DemoSpecialTap);
        RunAfter(carriers[5], wait + kDemoSwingDelay, &TutorialMaster::DemoJumpTap);
    }
    if (step.solve) {
        RunAfter(this, 2.0f, &TutorialMaster::StartCountdown);
    }
}
