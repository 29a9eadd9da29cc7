/*
 * Animates the two hand images and the touch effects that follow them. By the cross-fades,
 * hands[0] is the lifted hand and hands[1] the pressed one. Timed calls on the hands set
 * touchPhase to 0 on press, 1 on move and 2 on release. These calls ride on the hand sprites, so a
 * later stopAllActions on a hand also cancels its pending touch calls. The hint methods loop
 * presses and moves forever, and RestHandOn records handRest for ReturnHands. FireBeginEffect,
 * MoveBeginEffect and EndBeginEffect show, stretch and fade the ripple, the drag marker and the
 * bar.
 */
#include <cmath>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/TutorialMaster.h"
#include "game/shell/KZUtils.h"

// The demonstrating hands and the ripple that follows them. The touch
// phases they set are fed into the match by the per-frame update.

namespace {

gx::GXActionInterval* easedMove(float seconds, gx::GXPoint to)
{
    return gx::GXEaseSineInOut::create(gx::GXMoveTo::create(seconds, to));
}

gx::GXDelayTime* wait(float seconds)
{
    return gx::GXDelayTime::create(seconds);
}

gx::GXFadeTo* fade(float seconds, GLubyte opacity)
{
    return gx::GXFadeTo::create(seconds, opacity);
}

}  // namespace

void TutorialMaster::HandPositionSet(gx::GXPoint point)
{
    for (gx::GXSprite* hand : hands) {
        hand->setPosition(point);
    }
}

// Existing actions are not stopped, so the move actions of a running hint keep going through the
// press.
void TutorialMaster::HandPress()
{
    for (gx::GXSprite* hand : hands) {
        hand->setVisible(true);
    }
    hands[0]->setOpacity(255);
    hands[1]->setOpacity(0);
    hands[0]->runAction(gx::GXSequence::create(wait(0.2f), fade(0.1f, 0), nullptr));
    hands[1]->runAction(gx::GXSequence::create(wait(0.2f), fade(0.1f, 255), nullptr));
    // The touch begins at 0.05 s, well before the 0.2 s cross-fade, so the ripple appears as the
    // press starts.
    hands[0]->runAction(gx::GXSequence::create(wait(0.05f), Call(&TutorialMaster::MakeTouchBegin), nullptr));
}

void TutorialMaster::HandRelease()
{
    for (gx::GXSprite* hand : hands) {
        hand->setVisible(true);
    }
    hands[0]->setOpacity(0);
    hands[1]->setOpacity(255);
    hands[1]->runAction(gx::GXSequence::create(wait(0.2f), fade(0.1f, 0), nullptr));
    hands[0]->runAction(gx::GXSequence::create(wait(0.2f), fade(0.1f, 255), nullptr));
    // The release reaches the match at 0.1 s, halfway through the wait before the cross-fade.
    hands[0]->runAction(gx::GXSequence::create(wait(0.1f), Call(&TutorialMaster::MakeTouchEnd), nullptr));
}

void TutorialMaster::RestHandOn(gx::GXPoint control)
{
    handRest = control;
    for (gx::GXSprite* hand : hands) {
        hand->stopAllActions();
        hand->setVisible(true);
    }
    HandPositionSet(control);
    hands[1]->setOpacity(0);
    // The fade runs only when the hand is not already opaque, so repeated calls on a resting hand
    // do not dim it first.
    if (hands[0]->getOpacity() < 255) {
        hands[0]->runAction(fade(0.2f, 255));
    }
}

void TutorialMaster::LiftHand()
{
    Lift(true);
}

void TutorialMaster::LiftHandAway()
{
    Lift(false);
}

void TutorialMaster::Lift(bool rest)
{
    // The pressed hand fades where the move ended and the touch ends with
    // it; then the hand comes back to rest on its control, or stays gone.
    for (gx::GXSprite* hand : hands) {
        hand->stopAllActions();
    }
    // The timed calls ride on hands[0]. A RestHandOn or hint started within 0.2 s stops them, so
    // no touch end or return follows.
    hands[0]->setOpacity(0);
    hands[1]->runAction(fade(0.1f, 0));
    hands[0]->runAction(gx::GXSequence::create(wait(0.1f), Call(&TutorialMaster::MakeTouchEnd), nullptr));
    if (rest) {
        hands[0]->runAction(gx::GXSequence::create(wait(0.2f), Call(&TutorialMaster::ReturnHands), nullptr));
    }
}

void TutorialMaster::ReturnHands()
{
    RestHandOn(handRest);
}

void TutorialMaster::HintTap(gx::GXPoint point)
{
    for (gx::GXSprite* hand : hands) {
        hand->stopAllActions();
    }
    HandPositionSet(point);
    hands[0]->setOpacity(255);
    hands[1]->setOpacity(0);
    // One tap every 0.6 s: the finger is down from 0.4 s to the cycle's end.
    hands[0]->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        fade(0.1f, 0), wait(0.2f), fade(0.1f, 255), Call(&TutorialMaster::MakeTouchBegin), wait(0.2f), nullptr)));
    // Both loops last 0.6 s (0.1 + 0.2 + 0.1 + 0.2), so the pressed and lifted images stay in step
    // on every cycle.
    hands[1]->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        fade(0.1f, 255), wait(0.2f), fade(0.1f, 0), wait(0.2f), Call(&TutorialMaster::MakeTouchEnd), nullptr)));
}

void TutorialMaster::HintDrag(gx::GXPoint from, gx::GXPoint to)
{
    for (gx::GXSprite* hand : hands) {
        hand->stopAllActions();
    }
    HandPositionSet(from);
    // Each loop takes 1.11 s: a 0.3 s hold, a 0.5 s move, a 0.3 s hold and a 0.01 s snap back.
    // hands[1] follows the same path without the calls.
    hands[0]->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        Call(&TutorialMaster::HandPress), wait(0.3f), easedMove(0.5f, to), Call(&TutorialMaster::HandRelease),
        wait(0.3f), gx::GXMoveTo::create(0.01f, from), nullptr)));
    hands[1]->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        wait(0.3f), easedMove(0.5f, to), wait(0.3f), gx::GXMoveTo::create(0.01f, from), nullptr)));
    // Moved only once: later cycles feed the match their presses and releases.
    RunAfter(this, 0.3f, &TutorialMaster::MakeTouchMove);
}

void TutorialMaster::HintSweep(gx::GXPoint from, gx::GXPoint to)
{
    for (gx::GXSprite* hand : hands) {
        hand->stopAllActions();
    }
    HandPositionSet(from);
    // The touch begins at 0.05 s. The move phase at 0.27 s then holds for the whole 1.2 s
    // back-and-forth loop.
    HandPress();
    // The press is held for the whole sweep, back and forth.
    for (gx::GXSprite* hand : hands) {
        hand->runAction(gx::GXRepeatForever::create(
            gx::GXSequence::create(easedMove(0.5f, to), wait(0.2f), easedMove(0.5f, from), nullptr)));
    }
    RunAfter(this, 0.27f, &TutorialMaster::MakeTouchMove);
}

void TutorialMaster::MakeHandOut()
{
    for (gx::GXSprite* hand : hands) {
        hand->stopAllActions();
        // Hides the hands at once without ending the touch phase; only the effects are faded out.
        hand->setOpacity(0);
    }
    EndBeginEffect();
}

void TutorialMaster::FadeHandsOut()
{
    for (gx::GXSprite* hand : hands) {
        // Unlike MakeHandOut, this leaves the touch effects and touchPhase as they are.
        hand->stopAllActions();
        hand->runAction(fade(0.1f, 0));
    }
}

void TutorialMaster::MakeTouchBegin()
{
    touchPhase = 0;
    FireBeginEffect();
}

void TutorialMaster::MakeTouchMove()
{
    touchPhase = 1;
}

void TutorialMaster::MakeTouchEnd()
{
    touchPhase = 2;
    EndBeginEffect();
}

bool TutorialMaster::ShowsDragMarker() const
{
    const int lesson = step.lesson;
    // Only lessons 5, 6, 7 and 11 show the drag marker and bar; other lessons get the ripple
    // alone.
    return lesson == 5 || lesson == 6 || lesson == 7 || lesson == 11;
}

void TutorialMaster::FireBeginEffect()
{
    const gx::GXPoint finger = hands[0]->getPosition();
    ripple->stopAllActions();
    ripple->setPosition(finger);
    ripple->setVisible(true);
    ripple->setOpacity(255);
    ripple->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(gx::GXScaleTo::create(0.2f, 1.0f), gx::GXScaleTo::create(0.2f, 0.8f), nullptr)));
    ripple->setPosition(demoPoint);
    // The marker starts at the hand, transparent; it fades to 150 and pulses between scale 0.3 and
    // 0.5.
    if (ShowsDragMarker()) {
        dragMarker->setPosition(demoPoint);
        dragMarker->stopAllActions();
        dragMarker->setPosition(finger);
        dragMarker->setVisible(true);
        dragMarker->setOpacity(0);
        dragMarker->runAction(fade(0.2f, 150));
        dragMarker->runAction(gx::GXRepeatForever::create(
            gx::GXSequence::create(gx::GXScaleTo::create(0.2f, 0.5f), gx::GXScaleTo::create(0.2f, 0.3f), nullptr)));
    }
}

void TutorialMaster::MoveBeginEffect()
{
    ripple->setPosition(demoPoint);
    if (!ShowsDragMarker()) {
        return;
    }
    const gx::GXPoint from = dragMarker->getPosition();
    const gx::GXPoint finger = hands[0]->getPosition();
    // The bar is anchored at its left middle, so it starts at the marker and, once rotated, points
    // at the hand.
    dragBar->setPosition(from);
    dragBar->setVisible(true);
    dragBar->setOpacity(180);
    const float width = dragBar->getContentSize().width;
    const float distance = std::hypot(finger.x - from.x, finger.y - from.y);
    // The bar stretches to the gap: a 200-wide bar with the hand 100 away gets scale 0.5. A
    // zero-width image gets scale 0.
    dragBar->setScaleX(width > 0 ? distance / width : 0);
    dragBar->setRotation(GetAngleBetweenPoints(from, finger));
}

void TutorialMaster::EndBeginEffect()
{
    for (gx::GXSprite* sprite : {ripple, dragMarker, dragBar}) {
        // The ripple always ends; the marker and bar end only in the lessons that show them.
        if (sprite != ripple && !ShowsDragMarker()) {
            continue;
        }
        sprite->stopAllActions();
        sprite->setPosition(hands[0]->getPosition());
        // Each sprite snaps to the hand, fades over 0.1 s, and is then hidden by UnvisibleSprite.
        sprite->runAction(gx::GXSequence::create(
            fade(0.1f, 0),
            gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&TutorialMaster::UnvisibleSprite),
                                    sprite),
            nullptr));
    }
}

void TutorialMaster::UnvisibleSprite(gx::GXObject* node)
{
    auto* sprite = static_cast<gx::GXNode*>(node);
    // Stops any pulse that is still repeating before the sprite is hidden.
    sprite->stopAllActions();
    sprite->setVisible(false);
}
