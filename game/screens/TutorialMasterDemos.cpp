#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/TutorialMaster.h"
#include "game/screens/TutorialMessage.h"

// The timed parts of the lesson set-ups: the ball's release, the countdown
// and the hands' swipes and taps that show the move.

namespace {

const float kCentreX = 480.0f;
const float kCentreY = 320.0f;

}  // namespace

void TutorialMaster::ReleaseBall()
{
    KZPlayLayer* match = Match();
    if (!match) {
        return;
    }
    match->ballSprite->stopAllActions();
    match->StopBall();
    match->ballInPlay = 1;
    if (step.solve && step.lesson == 6 && interactive) {
        // A slow, spinning ball leaves time to charge the spike.
        match->ballBody->SetGravityScale(0.07f);
        match->ballBody->ApplyAngularImpulse(-10, true);
    } else {
        match->ballBody->SetGravityScale(1);
    }
}

void TutorialMaster::StartCountdown()
{
    if (KZPlayLayer* match = Match()) {
        // The panel hangs down to the middle of the court, over the
        // countdown's numbers: it goes up as the count begins.
        if (message) {
            message->SlideOut();
        }
        match->LazyResume(true);
    }
}

void TutorialMaster::DemoHoldTap()
{
    for (gx::GXSprite* hand : hands) {
        hand->setVisible(true);
    }
    hands[0]->runAction(gx::GXSequence::create(Call(&TutorialMaster::HandPress), gx::GXDelayTime::create(0.77f),
                                               Call(&TutorialMaster::HandRelease), nullptr));
}

void TutorialMaster::DemoSwipe(gx::GXPoint start, gx::GXPoint target, int carrier)
{
    HandPositionSet(start);
    HandPress();
    auto move = [target]() { return gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.2f, target)); };
    hands[0]->runAction(
        gx::GXSequence::create(gx::GXDelayTime::create(0.15f), Call(&TutorialMaster::MakeTouchMove), move(), nullptr));
    hands[1]->runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.15f), move(), nullptr));
    RunAfter(carriers[carrier], 0.47f, &TutorialMaster::HandRelease);
}

void TutorialMaster::DemoSwipeSpike()
{
    const gx::GXPoint targets[3] = {gx::GXPoint(kCentreX * 1.67f, kCentreY * 1.17f),
                                    gx::GXPoint(kCentreX * 1.77f, kCentreY / 1.5f),
                                    gx::GXPoint(kCentreX * 1.67f, kCentreY / 1.87f)};
    const gx::GXPoint target = targets[swipeIndex];
    swipeIndex = (swipeIndex + 1) % 3;
    DemoSwipe(gx::GXPoint(kCentreX * 1.5f, kCentreY / 1.5f), target, 1);
}

void TutorialMaster::DemoSwipeBack()
{
    DemoSwipe(gx::GXPoint(kCentreX * 1.67f, kCentreY / 1.5f), gx::GXPoint(kCentreX * 1.27f, kCentreY / 1.5f), 2);
}

void TutorialMaster::TriggerOpponentAttack()
{
    if (KZMonster* opponent = Opponent()) {
        opponent->skillState = 1;
    }
}

void TutorialMaster::QuickTap(gx::GXPoint point, int carrier)
{
    HandPositionSet(point);
    hands[0]->setOpacity(255);
    hands[0]->runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.1f), gx::GXFadeTo::create(0.1f, 0), nullptr));
    hands[1]->setOpacity(0);
    hands[1]->runAction(
        gx::GXSequence::create(gx::GXDelayTime::create(0.1f), gx::GXFadeTo::create(0.1f, 255), nullptr));
    hands[0]->runAction(
        gx::GXSequence::create(gx::GXDelayTime::create(0.05f), Call(&TutorialMaster::MakeTouchBegin), nullptr));
    RunAfter(carriers[carrier], 0.15f, &TutorialMaster::HandRelease);
}

void TutorialMaster::DemoGuardTap()
{
    KZPlayLayer* match = Match();
    if (!match) {
        return;
    }
    if (KZMonster* own = Own()) {
        own->justGuardWindow = true;
    }
    QuickTap(match->rightPadSprites[0]->getPosition(), 3);
}

void TutorialMaster::DemoSpecialTap()
{
    KZPlayLayer* match = Match();
    if (!match) {
        return;
    }
    const gx::GXPoint special = match->specialButtonSprites[0]->getPosition();
    QuickTap(gx::GXPoint(special.x - 30, special.y), 4);
}

void TutorialMaster::DemoJumpTap()
{
    if (KZPlayLayer* match = Match()) {
        QuickTap(match->jumpButtonSprites[0]->getPosition(), 5);
    }
}
