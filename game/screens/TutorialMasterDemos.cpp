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
#include "game/shell/KZGameInfo.h"

// The timed parts of the lesson set-ups: the rounds of a demonstration, the
// ball's release, the countdown and the hands' swipes and taps that show the
// move.

namespace {

// A demonstration's point stays on the board this long before the next round
// wipes it, so that the learner sees the move score.
const float kPointShown = 1.2f;
// How often a held-back round looks again, and how long at most it waits for
// a ball still in the air.
const float kRoundPoll = 0.05f;
const float kRoundWaitLimit = 4.0f;

}  // namespace

void TutorialMaster::RunLoop(int carrier, Step setup, float pause)
{
    loopCarrier = carrier;
    loopSetup = setup;
    loopPause = pause;
    pointShownFor = 0;
    schedule(static_cast<gx::GXScheduleSelector>(&TutorialMaster::WatchPoint), 0);
    PlayRound();
}

void TutorialMaster::PlayRound()
{
    ++demoRounds;
    roundWait = 0;
    (this->*loopSetup)();
    RunAfter(carriers[loopCarrier], loopPause, &TutorialMaster::NextRound);
}

void TutorialMaster::NextRound()
{
    // A window's frames are not all alike: a round's ball may come down late.
    // The next round waits for its point and leaves it on the board a while.
    KZPlayLayer* match = Match();
    const bool inAir = match && match->ballInPlay == 1 && !gameInfo->m_bRallyOver;
    const bool pointJustScored = pointShownFor > 0 && pointShownFor < kPointShown;
    if ((inAir || pointJustScored) && roundWait < kRoundWaitLimit) {
        roundWait += kRoundPoll;
        RunAfter(carriers[loopCarrier], kRoundPoll, &TutorialMaster::NextRound);
        return;
    }
    PlayRound();
}

void TutorialMaster::WatchPoint(float dt)
{
    const bool shown = gameInfo->m_bRallyOver && gameInfo->m_nScore[0] > 0;
    pointShownFor = shown ? pointShownFor + dt : 0;
}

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

void TutorialMaster::DemoSwipe(gx::GXPoint aim, int carrier)
{
    KZPlayLayer* match = Match();
    if (!match) {
        return;
    }
    // The finger comes down on the attack control and drags from there; the
    // match aims from 20 points left of where it came down.
    const gx::GXPoint start = match->attackTouchPoint;
    const gx::GXPoint target(start.x + aim.x - 20, start.y + aim.y);
    handRest = start;
    HandPositionSet(start);
    HandPress();
    auto move = [target]() { return gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.15f, target)); };
    hands[0]->runAction(
        gx::GXSequence::create(gx::GXDelayTime::create(0.1f), Call(&TutorialMaster::MakeTouchMove), move(), nullptr));
    hands[1]->runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.1f), move(), nullptr));
    RunAfter(carriers[carrier], 0.47f, &TutorialMaster::LiftHand);
}

void TutorialMaster::DemoSwipeSpike()
{
    // Three slants down into the far court: steeper, the ball meets the net;
    // flatter or upward, it flies into the far wall or the ceiling. A drag
    // this long arms the spike; a longer one would leave the screen.
    const gx::GXPoint aims[3] = {gx::GXPoint(60, -26), gx::GXPoint(60, -22), gx::GXPoint(60, -18)};
    const gx::GXPoint aim = aims[swipeIndex];
    swipeIndex = (swipeIndex + 1) % 3;
    DemoSwipe(aim, 1);
}

void TutorialMaster::DemoSwipeBack()
{
    DemoSwipe(gx::GXPoint(-60, 0), 2);
}

void TutorialMaster::TriggerOpponentAttack()
{
    if (KZMonster* opponent = Opponent()) {
        opponent->skillState = 1;
    }
}

void TutorialMaster::QuickTap(gx::GXPoint point, int carrier, Step release)
{
    HandPositionSet(point);
    hands[0]->setOpacity(255);
    hands[0]->runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.1f), gx::GXFadeTo::create(0.1f, 0), nullptr));
    hands[1]->setOpacity(0);
    hands[1]->runAction(
        gx::GXSequence::create(gx::GXDelayTime::create(0.1f), gx::GXFadeTo::create(0.1f, 255), nullptr));
    hands[0]->runAction(
        gx::GXSequence::create(gx::GXDelayTime::create(0.05f), Call(&TutorialMaster::MakeTouchBegin), nullptr));
    RunAfter(carriers[carrier], 0.15f, release);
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
    QuickTap(match->rightPadSprites[0]->getPosition(), 3, &TutorialMaster::HandRelease);
}

void TutorialMaster::DemoSpecialTap()
{
    KZPlayLayer* match = Match();
    if (!match) {
        return;
    }
    // The button fades out once pressed: the hand goes with it rather than
    // point at the empty edge until the next round.
    const gx::GXPoint special = match->specialButtonSprites[0]->getPosition();
    QuickTap(gx::GXPoint(special.x - 30, special.y), 4, &TutorialMaster::LiftHandAway);
}

void TutorialMaster::DemoJumpTap()
{
    if (KZPlayLayer* match = Match()) {
        QuickTap(match->jumpButtonSprites[0]->getPosition(), 5, &TutorialMaster::HandRelease);
    }
}
