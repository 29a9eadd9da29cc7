/*
 * Turns raw touches into actions for the own fighter (GetMonster(0)) and lays out, animates and
 * publishes the on-screen controls. Each touch callback refills touchPoints with the event's
 * points in design coordinates, and DispatchTouch then routes them by screen half to HandlePad,
 * which sets walking, sliding and pad sprite states, or to HandleButtons, which handles the
 * special buttons, the slide button and the attack drag. The attack drag runs from aimStart to
 * aimEnd, and its length and direction arm spikes, pick the attack type and steer the aim mark.
 * ArrangeMovePads and ArrangeControlButtons place the sprites for the control type and slide
 * option, and both finish with PublishControls, which reads those positions and attackTouchPoint
 * so that key presses land where a finger would.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXSet.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"

using namespace gx;

// The on-screen controls and the touches that drive the own fighter: the
// screen is split at its centre into a walk pad half and a button half.

namespace {

// Passed as the short phase argument. Each value comes from one of the four touch callbacks below.
enum Phase { kBegan, kMoved, kEnded, kCancelled };
// StoreTouchPoints stops filling touchPoints at this count and drops any further touches of the
// event.
const int kMaxTouchPoints = 10;
// Half of kWidth. Touches left of it go to one handler and the rest to the other, and
// ArrangeMovePads also uses it to shift the pads into the right half.
const float kCentreX = 480.0f;
const float kCentreY = 320.0f;
const float kWidth = 960.0f;
// Points between the buttons of the column at the screen's edge.
const float kColumnGap = 4.0f;
// Seconds. With slide option 2, a touch that begins on a pad while that pad's tap timer is at most
// this value flags a slide. Touch end resets the timer to zero.
const float kDoubleTapTime = 0.27f;
// How far a key drags the attack control, in design points.
const float kKeyDrag = 60.0f;

// Every edge is inclusive, so a point lying exactly on the border counts as inside.
bool contains(const GXRect& rect, const GXPoint& point)
{
    return point.x >= rect.origin.x && point.x <= rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
           point.y <= rect.origin.y + rect.size.height;
}

// The button's rectangle: centred on the sprite, or starting at its x.
GXRect buttonRect(GXSprite* sprite, bool centred)
{
    // The height is always centred on the sprite. Example: a centred sprite at (900,100) with size
    // 80x60 gives x 860..940 and y 70..130.
    const GXSize size = sprite->getContentSize();
    const GXPoint at = sprite->getPosition();
    const float x = centred ? at.x - size.width / 2 : at.x;
    return GXRect(x, at.y - size.height / 2, size.width, size.height);
}

// Where a key presses a button: the middle of the part of its rectangle on
// the screen. A button at the right edge is centred on its sprite and half
// off the screen; its left edge would miss by a rounding.
GXPoint keyPointOf(GXSprite* sprite, bool centred)
{
    // Example: a centred sprite at x 954 with width 100 spans 904..1004. It is clipped to
    // 904..960, so the key point is x 932 rather than the sprite's own x.
    const GXRect rect = buttonRect(sprite, centred);
    const float left = std::max(rect.origin.x, 0.0f);
    const float right = std::min(rect.origin.x + rect.size.width, kWidth);
    return GXPoint((left + right) / 2, rect.origin.y + rect.size.height / 2);
}

// A null node is skipped, so callers can pass array slots that may be unset.
void fadeTo(GXNode* node, float seconds, GLubyte opacity)
{
    if (node) {
        node->runAction(GXFadeTo::create(seconds, opacity));
    }
}

}  // namespace

void KZPlayLayer::registerWithTouchDispatcher()
{
    GXLayer::registerWithTouchDispatcher();
}

// Each callback rebuilds touchPoints from this event's set before dispatch, so DispatchTouch only
// sees touches of the phase it is given.
void KZPlayLayer::gxTouchesBegan(GXSet* touches, GXEvent*)
{
    StoreTouchPoints(touches);
    DispatchTouch(kBegan);
}

void KZPlayLayer::gxTouchesMoved(GXSet* touches, GXEvent*)
{
    StoreTouchPoints(touches);
    DispatchTouch(kMoved);
}

void KZPlayLayer::gxTouchesEnded(GXSet* touches, GXEvent*)
{
    StoreTouchPoints(touches);
    DispatchTouch(kEnded);
}

void KZPlayLayer::gxTouchesCancelled(GXSet* touches, GXEvent*)
{
    StoreTouchPoints(touches);
    DispatchTouch(kCancelled);
}

// Gives GL coordinates only. StoreTouchPoints then divides them by the game scale to get design
// points.
GXPoint KZPlayLayer::locationInGLFromTouch(GXTouch& touch)
{
    return GXDirector::sharedDirector()->convertToGL(touch.getLocationInView());
}

GXPoint KZPlayLayer::prevLocationInGLFromTouch(GXTouch& touch)
{
    return GXDirector::sharedDirector()->convertToGL(touch.getPreviousLocationInView());
}

void KZPlayLayer::StoreTouchPoints(GXSet* touches)
{
    // Clearing first means slots not filled by this event read as (0,0), which DispatchTouch
    // treats as the end of the list.
    ClearTouchPoints();
    if (!touches) {
        return;
    }
    int stored = 0;
    for (GXObject* object : *touches) {
        if (stored == kMaxTouchPoints) {
            gxLogDetail("TOUCH OVER");
            break;
        }
        const GXPoint gl = locationInGLFromTouch(*static_cast<GXTouch*>(object));
        // Dividing by m_fScaleX/m_fScaleY puts touches in the same design space as kCentreX and
        // the sprite positions. A touch at exactly (0,0) would end DispatchTouch's loop.
        touchPoints[stored++] = GXPoint(gl.x / gameInfo->m_fScaleX, gl.y / gameInfo->m_fScaleY);
    }
}

void KZPlayLayer::ClearTouchPoints()
{
    for (GXPoint& point : touchPoints) {
        point = GXPoint(0, 0);
    }
}

void KZPlayLayer::DispatchTouch(short phase)
{
    // With no own fighter, touches do nothing at all.
    KZMonster* own = GetMonster(0);
    if (!own) {
        return;
    }
    // Tapping shortens a stun.
    if (phase == kBegan && own->stunTimer > 0.33333334f && !gameInfo->m_bSkillTime) {
        own->stunTimer -= 0.2f;
    }
    // Control type 1 puts the walk pad on the left half and the buttons on the right; any other
    // value swaps the two halves.
    const bool padLeft = gameInfo->m_nControlType == 1;
    bool leftServed = false;
    bool rightServed = false;
    // The loop stops at the first empty (0,0) slot. The served flags let each handler take at most
    // one touch per event.
    for (const GXPoint& point : touchPoints) {
        if (point.x == 0 && point.y == 0) {
            break;
        }
        // Every new touch is offered to CheckStageBonus until bonusActionDone is set.
        if (phase == kBegan && !bonusActionDone) {
            CheckStageBonus(point);
        }
        const bool left = point.x < kCentreX;
        if (left && !leftServed) {
            leftServed = true;
            if (padLeft) {
                HandlePad(own, point, phase);
            } else {
                HandleButtons(own, point, phase);
            }
        } else if (!rightServed) {
            rightServed = true;
            if (padLeft) {
                HandleButtons(own, point, phase);
            } else {
                HandlePad(own, point, phase);
            }
        }
        // This is checked for every began touch whatever half served it, but only for x below 475.
        if (phase == kBegan && point.x < kCentreX - 5 && own->IsArenaCharacter()) {
            SetArenaTarget(own, point);
        }
    }
}

void KZPlayLayer::HandlePad(KZMonster* fighter, GXPoint point, short phase)
{
    // padPhase and the frameCounter reset are recorded even for arena characters, which return
    // right after without walking.
    padPhase = phase;
    if (phase == kBegan) {
        frameCounter = 0;
    }
    if (fighter->IsArenaCharacter()) {
        return;
    }
    // leftEdge is the right edge of the left pad and rightEdge is the left edge of the right pad;
    // touches between them press neither pad. The quarter points lie a quarter of a width outward
    // from each pad centre. Example: a left pad at x 50 with width 100 gives leftEdge 100 and
    // leftQuarter 25.
    const float leftEdge = leftPadSprites[0]->getPositionX() + leftPadSprites[0]->getContentSize().width / 2;
    const float rightEdge = rightPadSprites[0]->getPositionX() - rightPadSprites[0]->getContentSize().width / 2;
    const float leftQuarter = leftPadSprites[0]->getPositionX() - leftPadSprites[0]->getContentSize().width / 4;
    const float rightQuarter = rightPadSprites[0]->getPositionX() + rightPadSprites[0]->getContentSize().width / 4;
    const int slideOption = gameInfo->m_nSlideType;

    // On release, zeroing the pad's tap timer opens the double-tap window. padState becomes 2, and
    // BallSteer is sent only if the state changed, so repeated releases send nothing.
    if (phase == kEnded || phase == kCancelled) {
        if (point.x <= leftEdge) {
            leftTapTimer = 0;
        } else if (point.x >= rightEdge) {
            rightTapTimer = 0;
        }
        fighter->setWalkType(KZE_MWALK_STOP);
        fighter->previousPadState = fighter->padState;
        fighter->padState = 2;
        if (fighter->previousPadState != fighter->padState) {
            SendNetworkData(PacketType::BallSteer);
        }
        ButtonArrayPushed(leftPadSprites, false);
        ButtonArrayPushed(rightPadSprites, false);
        return;
    }
    const bool leftPad = point.x <= leftEdge;
    const bool rightPad = point.x >= rightEdge;
    if (leftPad || rightPad) {
        const KZE_MWALK_TYPE walk = leftPad ? KZE_MWALK_LEFT : KZE_MWALK_RIGHT;
        GXSprite** pressed = leftPad ? leftPadSprites : rightPadSprites;
        GXSprite** released = leftPad ? rightPadSprites : leftPadSprites;
        // The pads only light up when setWalkType accepts the walk, or always for character 7.
        // Character 7 also mirrors the walk into padState and sends BallSteer on each change.
        if (fighter->setWalkType(walk) || fighter->character == 7) {
            ButtonArrayPushed(pressed, true);
            ButtonArrayPushed(released, false);
            if (fighter->character == 7) {
                fighter->previousPadState = fighter->padState;
                fighter->padState = walk;
                if (fighter->previousPadState != fighter->padState) {
                    SendNetworkData(PacketType::BallSteer);
                }
            }
        }
        // Slide option 0 slides when a pad is pressed on its outer quarter. The left side is
        // refused while againstBack holds. Example: with positionFlag false, width 80 and x 500,
        // 500 < 560 is true, so a left slide is blocked.
        if (slideOption == 0) {
            const float width = fighter->getContentSize().width;
            const float x = fighter->getPositionX();
            const bool againstBack = fighter->positionFlag ? x < width : x < width + kCentreX;
            if ((leftPad && point.x <= leftQuarter && !againstBack) || (rightPad && point.x >= rightQuarter)) {
                fighter->moveFlags |= 4;
                ButtonArraySlidePushed(pressed);
                ButtonArrayPushed(released, false);
            }
        }
    }
    // The pad is judged from this touch's own point. Only a began touch within kDoubleTapTime of
    // that pad's last release sets the slide bit.
    if (slideOption == 2 && phase == kBegan) {
        if ((leftPad && leftTapTimer <= kDoubleTapTime) || (rightPad && rightTapTimer <= kDoubleTapTime)) {
            fighter->moveFlags |= 4;
        }
    }
}

void KZPlayLayer::HandleButtons(KZMonster* fighter, GXPoint point, short phase)
{
    // Hit tests are centred on the sprites when control type 1 places the buttons at the right
    // edge; otherwise each rectangle starts at its sprite's x.
    const bool centred = gameInfo->m_nControlType == 1;
    const int slideOption = gameInfo->m_nSlideType;
    KZMonster* opponent = fighter->opponent;
    // Specials are refused in solo practice, or while an opponent with specialStyle 0 has reached
    // specialState 2. deadBallWait blocks them after a rally ends for specialStyle 0.
    const bool mayStart = !soloPractice && !(opponent && opponent->specialStyle == 0 && opponent->specialState >= 2);
    const bool deadBallWait = gameInfo->m_bRallyOver && fighter->specialStyle == 0;

    if (phase == kBegan) {
        // Character 15 has two extra buttons, always hit-tested centred. A hit ends the touch
        // whether it is refused or not. A trigger costs 50 boost, needs a gauge of at least 1.3,
        // empties that gauge and stores k+1 as the seed.
        if (fighter->character == 15) {
            for (int k = 0; k < 2; ++k) {
                if (!contains(buttonRect(specialsButtonSprites[k], true), point)) {
                    continue;
                }
                if (fighter->boost < 50 || fighter->specialState != 0 || fighter->skillState != 0 || !mayStart ||
                    (fighter->lockBits & 64) != 0 || deadBallWait || fighter->specialGauges[k] < 1.3f) {
                    return;
                }
                fighter->specialGauges[k] = 0;
                specialsButtonSprites[k]->runAction(
                    fighter->boostLocked ? static_cast<GXFiniteTimeAction*>(GXSequence::create(
                                               GXFadeTo::create(0.2f, 0), GXFadeTo::create(0.1f, 255), nullptr))
                                         : static_cast<GXFiniteTimeAction*>(GXFadeTo::create(0.2f, 0)));
                fighter->specialState = 1;
                fighter->specialAttackSeed = static_cast<short>(k + 1);
                SendNetworkData(PacketType::SpecialTriggered);
                fighter->boostLocked = false;
                fighter->boost -= 50;
                return;
            }
        }
        // A touch on the special button is used up even when the checks fail. With boostLocked the
        // special fires and the boost resets. Otherwise 30 boost buys the skill, unless the
        // opponent's specialState has reached 2, in which case nothing is spent.
        if (contains(buttonRect(specialButtonSprites[0], centred), point)) {
            if (fighter->boost >= 30 && fighter->specialState == 0 && mayStart && (fighter->lockBits & 64) == 0 &&
                fighter->skillState == 0 && !deadBallWait) {
                ButtonArrayPushed(specialButtonSprites, true);
                for (GXSprite* sprite : specialButtonSprites) {
                    sprite->runAction(
                        GXSequence::create(GXDelayTime::create(0.2f), GXFadeTo::create(0.2f, 0), nullptr));
                }
                if (fighter->boostLocked) {
                    if (fighter->character == 15) {
                        fighter->specialAttackSeed = 0;
                    }
                    fighter->specialState = 1;
                    SendNetworkData(PacketType::SpecialTriggered);
                    fighter->ResetBoost();
                } else if (!opponent || opponent->specialState < 2) {
                    fighter->boost -= 30;
                    fighter->skillState = 1;
                }
            }
            return;
        }
        // Only slide option 1 has this button. A stopped fighter is first given a walk direction
        // chosen by positionFlag, and then the two slide sprites cross-fade over 0.6 s.
        if (slideOption == 1 && contains(buttonRect(slideButtonSprites[0], centred), point)) {
            if (fighter->walkType == KZE_MWALK_STOP) {
                fighter->setWalkType(fighter->positionFlag ? KZE_MWALK_RIGHT : KZE_MWALK_LEFT);
            }
            fighter->moveFlags |= 4;
            slideButtonSprites[0]->runAction(GXSequence::create(GXFadeTo::create(0.2f, 0), GXDelayTime::create(0.2f),
                                                                GXFadeTo::create(0.2f, 255), nullptr));
            slideButtonSprites[1]->runAction(GXSequence::create(GXFadeTo::create(0.2f, 255), GXDelayTime::create(0.2f),
                                                                GXFadeTo::create(0.2f, 0), nullptr));
            return;
        }
        // Any other began touch starts an attack drag. aimStart sits 20 points left of the touch,
        // the jump sprites move there swapping visibility, bit 1 is set and the attack type is
        // cleared.
        aimStart.Set(point.x - 20, point.y);
        const GXPoint start(aimStart.x, aimStart.y);
        jumpButtonSprites[0]->stopAllActions();
        jumpButtonSprites[1]->stopAllActions();
        jumpButtonSprites[0]->runAction(GXSpawn::create(GXEaseSineInOut::create(GXMoveTo::create(0.05f, start)),
                                                        GXFadeTo::create(0.1f, 0), nullptr));
        jumpButtonSprites[1]->runAction(GXSpawn::create(GXEaseSineInOut::create(GXMoveTo::create(0.05f, start)),
                                                        GXFadeTo::create(0.1f, 255), nullptr));
        fighter->moveFlags |= 1;
        fighter->setAttackType(KZE_MHIT_NONE);
        return;
    }
    if (phase == kMoved) {
        // Example: a touch beginning at (700,200) sets aimStart to (680,200). Moving to (740,200)
        // gives a distance of 60, which is over 39, so a jumping fighter with no armed or used
        // spike gets bit 2 and the spike animation.
        aimEnd.Set(point.x, point.y);
        const float distance = (aimEnd - aimStart).Length();
        const bool inJump = fighter->jumpPhase == 1 || fighter->jumpPhase == 2;
        if (inJump && (fighter->moveFlags & 2) == 0 && !fighter->spikeUsed && distance > 39) {
            fighter->PlayAnimation(6, 0);
            SendNetworkData(PacketType::SpikeReady);
            fighter->moveFlags |= 2;
            attackPressedSprite->stopAllActions();
            attackPressedSprite->setPosition(GXPoint(aimStart.x, aimStart.y));
            attackPressedSprite->setOpacity(0);
            attackPressedSprite->setScale(0.5f);
            attackPressedSprite->runAction(
                GXSpawn::create(GXSequence::create(GXScaleTo::create(0.1f, 1.5f), GXScaleTo::create(0.1f, 0.8f),
                                                   GXScaleTo::create(0.1f, 1.0f), nullptr),
                                GXFadeIn::create(0.15f), nullptr));
        } else if (fighter->character == 7 && fighter->specialState == 3 && fighter->specialSubState == 0 &&
                   distance > 100) {
            fighter->specialState = 4;
        }
        // The attack type is recomputed on every move, so reversing the drag flips it.
        const int attack = DecideAttackType(fighter);
        fighter->setAttackType(static_cast<KZE_MHIT_TYPE>(attack));
        // strength = min((d+50)/170, 1). Example: d 60 gives about 0.65, and any d of 120 or more
        // gives 1. Attack type 2 always hides the mark.
        if (fighter->side == 0 && fighter->bodyState == 2 && distance > 10 && fighter->stunTimer <= 0 && attack != 2) {
            const float strength = std::min((distance + 50) / 170, 1.0f);
            const GXPoint from(aimStart.x, aimStart.y);
            const GXPoint to(aimEnd.x, aimEnd.y);
            fighter->UpdateMyMark(
                strength, fighter->positionFlag ? GetAngleBetweenPoints(from, to) : GetAngleBetweenPoints(to, from));
        } else {
            fighter->HideMyMark(false);
        }
        return;
    }
    // A cancelled touch returns here, leaving the aim state and the jump sprites as they stood.
    if (phase != kEnded) {
        return;
    }
    // On release, the jump sprites slide back to attackTouchPoint and swap their opacities back.
    jumpButtonSprites[0]->stopAllActions();
    jumpButtonSprites[1]->stopAllActions();
    jumpButtonSprites[0]->runAction(GXSpawn::create(GXEaseSineInOut::create(GXMoveTo::create(0.1f, attackTouchPoint)),
                                                    GXFadeTo::create(0.1f, 255), nullptr));
    jumpButtonSprites[1]->runAction(GXSpawn::create(GXEaseSineInOut::create(GXMoveTo::create(0.1f, attackTouchPoint)),
                                                    GXFadeTo::create(0.1f, 0), nullptr));
    if (fighter->jumpPhase == 2 && fighter->specialState < 2 && specialRequestState == 0) {
        fighter->stopAllActions();
        fighter->MakeJumpBack();
    }
    // An armed spike fires unless the fighter is stunned or has a special under way with a nonzero
    // style. Network games send Spike before DoSpike. Without a firing, bits 1 and 2 are cleared
    // so the next drag starts fresh.
    const bool armed = (fighter->moveFlags & 2) != 0;
    if (armed && (fighter->specialState == 0 || fighter->specialStyle == 0) && fighter->stunTimer <= 0) {
        if (gameInfo->m_nNetworkGame != 0) {
            SendNetworkData(PacketType::Spike);
        }
        if (fighter->IsArenaCharacter()) {
            fighter->DecideAIAction();
        }
        fighter->DoSpike(true);
    } else {
        fighter->moveFlags &= ~3u;
    }
    // Slide option 0 drops the slide bit when the attack touch ends.
    if (slideOption == 0) {
        fighter->moveFlags &= ~4u;
    }
    // The pressed marker is only animated away if it was shown, so releases that never armed a
    // spike leave it off-screen.
    if (attackPressedSprite->getOpacity() != 0) {
        attackPressedSprite->stopAllActions();
        attackPressedSprite->runAction(
            GXSpawn::create(GXSequence::create(GXFadeTo::create(0.3f, 0), GXScaleTo::create(0.1f, 1.2f),
                                               GXScaleTo::create(0.2f, 0), nullptr),
                            GXMoveTo::create(0.1f, attackTouchPoint), nullptr));
    }
}

void KZPlayLayer::SetArenaTarget(KZMonster* fighter, GXPoint point)
{
    // A hidden marker starts at opacity 1, so a later touch during its fade-in skips this block
    // instead of restarting the fade.
    if (anchorMarker->getOpacity() == 0) {
        anchorMarker->setVisible(true);
        anchorMarker->setOpacity(1);
        anchorMarker->runAction(GXFadeTo::create(0.1f, 255));
    }
    anchorMarker->setPosition(GXPoint(point.x, g_groundHeight + anchorMarker->getContentSize().height));
    landingMarker->setPosition(GXPoint(point.x, g_groundHeight + landingMarker->getContentSize().height / 1.57f));
    landingMarker->setVisible(true);
    // This overrides the forecast's landing x with the touch x, and ballFollowType 0 is set
    // alongside it.
    ballForecast.predictedLanding.x = point.x;
    fighter->ballFollowType = 0;
}

int KZPlayLayer::DecideAttackType(KZMonster* fighter)
{
    // A drag against the direction given by positionFlag counts as back. Example: with
    // positionFlag set and aimStart.x 680, an end at 600 returns 2 and an end at 740 returns 3.
    // Equal x returns 3.
    const bool back = fighter->positionFlag ? aimStart.x > aimEnd.x : aimStart.x < aimEnd.x;
    return back ? 2 : 3;
}

void KZPlayLayer::ButtonArrayPushed(GXSprite** pair, bool pushed)
{
    // Pad arrays hold three sprites, where index 2 is the one ButtonArraySlidePushed fades in;
    // other arrays hold two. Index 1 shows the pushed look and index 0 the released one.
    const bool pad = pair == leftPadSprites || pair == rightPadSprites;
    const int count = pad ? 3 : 2;
    for (int i = 0; i < count; ++i) {
        pair[i]->stopAllActions();
    }
    if (pushed) {
        // The fades start only when the target sprite is not already fully opaque. Repeated move
        // events therefore do not restart them, though any running fade is stopped first.
        if (pair[1]->getOpacity() != 255) {
            fadeTo(pair[0], 0.2f, 0);
            fadeTo(pair[1], 0.2f, 255);
            if (pad) {
                fadeTo(pair[2], 0.2f, 0);
            }
        }
    } else if (pair[0]->getOpacity() != 255) {
        fadeTo(pair[1], 0.2f, 0);
        if (pad) {
            fadeTo(pair[2], 0.2f, 0);
        }
        fadeTo(pair[0], 0.2f, 255);
    }
}

void KZPlayLayer::ButtonArraySlidePushed(GXSprite** pad)
{
    for (int i = 0; i < 3; ++i) {
        pad[i]->stopAllActions();
    }
    // The other two sprites are hidden at once rather than faded, so only the slide look shows.
    if (pad[2]->getOpacity() != 255) {
        pad[0]->setOpacity(0);
        pad[1]->setOpacity(0);
        fadeTo(pad[2], 0.2f, 255);
    }
}

void KZPlayLayer::ArrangeMovePads()
{
    const GXSize left = leftPadSprites[0]->getContentSize();
    const GXSize right = rightPadSprites[0]->getContentSize();
    // Example: a pad width of 100 puts the left pad at x 50 and the right one at about 155.6. Any
    // control type other than 1 shifts both by 580, to 630 and 735.6.
    GXPoint leftAt(left.width / 2, left.height / 1.5f);
    GXPoint rightAt(right.width + right.width / 1.8f, right.height / 1.5f);
    if (gameInfo->m_nControlType != 1) {
        leftAt.x += kCentreX + 100;
        rightAt.x += kCentreX + 100;
    }
    // All three sprites of each pad share one position, so ButtonArrayPushed only swaps their
    // opacity.
    for (int i = 0; i < 3; ++i) {
        leftPadSprites[i]->setPosition(leftAt);
        rightPadSprites[i]->setPosition(rightAt);
    }
    for (GXSprite* hint : dragMoveSprites) {
        if (hint) {
            hint->setPosition(GXPoint(leftAt.x, kCentreY));
        }
    }
    KZMonster* own = GetMonster(0);
    if (own && own->IsArenaCharacter()) {
        for (int i = 0; i < 3; ++i) {
            leftPadSprites[i]->setVisible(false);
            rightPadSprites[i]->setVisible(false);
        }
    }
    // PublishControls runs last so the key points follow the new pad positions.
    PublishControls();
}

void KZPlayLayer::ArrangeControlButtons()
{
    KZMonster* own = GetMonster(0);
    const bool right = gameInfo->m_nControlType == 1;
    const bool slideButton = gameInfo->m_nSlideType == 1;
    // The two extra specials are positioned below even when hidden.
    if (!own || own->character != 15) {
        for (int i = 0; i < 2; ++i) {
            specialsButtonSprites[i]->setVisible(false);
            specialsPressedSprites[i]->setVisible(false);
        }
    }
    // In the right-hand layout each x is measured from kWidth, and flip mirrors the sprites' scale
    // for the left-hand one.
    const float flip = right ? 1.0f : -1.0f;
    const float specialsX[2] = {187.5f, 62.5f};
    const float pressedX[2] = {213.0f, 40.0f};
    for (int i = 0; i < 2; ++i) {
        specialsButtonSprites[i]->setPosition(GXPoint(right ? kWidth - specialsX[i] : specialsX[i], 40));
        specialsButtonSprites[i]->setScaleX(flip);
        specialsPressedSprites[i]->setPosition(GXPoint(right ? kWidth - pressedX[i] : pressedX[i], 35));
        specialsPressedSprites[i]->setFlipX(!right);
    }
    // The attack control, the slide button and the special button stand in
    // one column at the screen's edge, bottom up: out in the court the
    // attack control stood on the opponent waiting for the serve.
    const GXSize attack = jumpButtonSprites[0]->getContentSize();
    // Example: an attack sprite of 120x80 in the right layout gives (894,120), 6 points in from
    // the edge.
    attackTouchPoint = GXPoint(right ? kWidth - attack.width / 2 - 6 : attack.width / 2 + 6, 1.5f * attack.height);
    for (GXSprite* sprite : jumpButtonSprites) {
        sprite->setPosition(attackTouchPoint);
    }
    const float specialHeight = specialButtonSprites[0]->getContentSize().height;
    // Example: an attack height of 80 and a special height of 70 give slideY 120+40+4+35 = 199.
    // The special then sits at 273 with the slide button, or at 175 without it.
    const float slideY = attackTouchPoint.y + attack.height / 2 + kColumnGap + specialHeight / 2;
    const GXPoint specialAt(right ? kWidth - 6 : 6,
                            slideButton ? slideY + specialHeight + kColumnGap : 2.5f * specialHeight);
    for (GXSprite* sprite : specialButtonSprites) {
        sprite->setPosition(specialAt);
        sprite->setScaleX(flip);
    }
    for (GXSprite* sprite : slideButtonSprites) {
        // The slide button is centred on the screen edge, half off-screen, which is why keyPointOf
        // clips it. Without slide option 1 it is parked at -1000 so no touch can hit it.
        sprite->setPosition(slideButton ? GXPoint(right ? kWidth : 0, slideY) : GXPoint(-1000, -1000));
        sprite->setScaleX(flip);
    }
    attackPressedSprite->setPosition(GXPoint(-1000, -1000));
    for (int i = 0; i < 2; ++i) {
        // The glows sit 38.7 and 30 points inward from the special button.
        const float offset = 30 + (i == 0 ? 8.7f : 0.0f);
        specialGlowSprites[i]->setPosition(GXPoint(right ? specialAt.x - offset : specialAt.x + offset, specialAt.y));
    }
    specialGlowSprites[1]->setFlipX(!right);
    UpdateControlIndicators();
    for (GXSprite* hint : dragAttackSprites) {
        if (hint) {
            const GXSize size = hint->getContentSize();
            hint->setPosition(GXPoint(attackTouchPoint.x - size.width / 2, attackTouchPoint.y + 1.77f * size.height));
        }
    }
    if (own && own->IsArenaCharacter()) {
        slideButtonSprites[0]->setVisible(false);
        slideButtonSprites[1]->setVisible(false);
    }
    PublishControls();
}

void KZPlayLayer::HideControls()
{
    // Only the first two entries of each two-sprite array are hidden, while all three pad sprites
    // are. Null entries are skipped.
    std::vector<GXNode*> controls = {attackPressedSprite, pauseMenu};
    for (GXSprite* sprite : leftPadSprites) {
        controls.push_back(sprite);
    }
    for (GXSprite* sprite : rightPadSprites) {
        controls.push_back(sprite);
    }
    for (GXSprite** pair : {jumpButtonSprites, specialButtonSprites, specialGlowSprites, slideButtonSprites,
                            specialsButtonSprites, specialsPressedSprites, dragMoveSprites, dragAttackSprites}) {
        controls.push_back(pair[0]);
        controls.push_back(pair[1]);
    }
    for (GXNode* control : controls) {
        if (control) {
            control->setVisible(false);
        }
    }
}

void KZPlayLayer::PublishControls()
{
    KZMonster* own = GetMonster(0);
    GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    // This returns before clear() when the fighter or the sprites are not ready, so earlier
    // bindings stay in place.
    if (!own || !leftPadSprites[0] || !jumpButtonSprites[0]) {
        return;
    }
    bindings->clear();
    bindings->setOwner(this);
    // Points are given in this layer's design space and are published in world space.
    auto publish = [this, bindings](GXTouchControl control, const GXPoint& design) {
        bindings->publish(control, convertToWorldSpace(design));
    };
    const float leftX = leftPadSprites[0]->getPositionX();
    const float rightX = rightPadSprites[0]->getPositionX();
    const float leftWidth = leftPadSprites[0]->getContentSize().width;
    const float rightWidth = rightPadSprites[0]->getContentSize().width;
    const float padY = leftPadSprites[0]->getPositionY();
    publish(GXTouchControl::kWalkLeft, GXPoint(leftX, padY));
    publish(GXTouchControl::kWalkRight, GXPoint(rightX, padY));
    // 0.4 of a width out lies past the quarter point HandlePad uses but inside the sprite's
    // half-width, so a press here slides under option 0.
    publish(GXTouchControl::kSlideLeft, GXPoint(leftX - leftWidth * 0.4f, padY));
    publish(GXTouchControl::kSlideRight, GXPoint(rightX + rightWidth * 0.4f, padY));
    const int slideOption = gameInfo->m_nSlideType;
    // This follows HandlePad's reading of m_nSlideType: 1 is the slide button, 2 is a double tap,
    // and anything else is a pad's outer quarter.
    bindings->setSlideGesture(slideOption == 1   ? GXSlideGesture::kTap
                              : slideOption == 2 ? GXSlideGesture::kDoubleTap
                                                 : GXSlideGesture::kPadEdge);
    const bool centred = gameInfo->m_nControlType == 1;
    if (slideOption == 1) {
        publish(GXTouchControl::kSlide, keyPointOf(slideButtonSprites[0], centred));
    }
    // A drag toward the net aims a spike along it; one away from it is the
    // drop shot. A key cannot aim as a finger does, so its spike goes up and
    // toward the net on the diagonal: a level one, from the height of a jump,
    // meets the net and drops back on the player's own side. The drag starts
    // 20 points left of where the touch began (aimStart).
    const float towardNet = own->positionFlag ? kKeyDrag : -kKeyDrag;
    // cos 45°, so each axis of the forward drag is about 42.43 points.
    const float diagonal = 0.70710678f;
    publish(GXTouchControl::kAttack, attackTouchPoint);
    // If the key's touch begins at kAttack, aimStart is 20 points left of it. With positionFlag
    // set, the end lies (42.43, 42.43) from aimStart: a length of 60, over 39, so a spike is
    // armed, and the type is 3.
    publish(GXTouchControl::kAttackForward, attackTouchPoint + GXPoint(towardNet * diagonal - 20, kKeyDrag * diagonal));
    // The end lies 60 points behind aimStart at the same height, so DecideAttackType returns 2 and
    // the distance still exceeds 39.
    publish(GXTouchControl::kAttackBack, attackTouchPoint + GXPoint(-towardNet - 20, 0));
    publish(GXTouchControl::kSpecial, keyPointOf(specialButtonSprites[0], centred));
    if (pauseMenu) {
        publish(GXTouchControl::kPause, pauseMenu->getPosition());
    }
}

void KZPlayLayer::UpdateControlIndicators()
{
    KZMonster* own = GetMonster(0);
    if (soloPractice || !own) {
        return;
    }
    // boostLocked is shown as charged, and a boost of at least 30 as skill ready.
    const bool charged = own->boostLocked;
    const bool skillReady = own->boost >= 30;
    GXSprite* button = specialButtonSprites[0];
    GXSprite* pressed = specialButtonSprites[1];
    auto turn = [button, pressed](float from, float to) {
        button->setRotation(from);
        pressed->setRotation(from);
        button->runAction(GXEaseSineInOut::create(GXRotateTo::create(0.1f, to)));
        pressed->runAction(GXEaseSineInOut::create(GXRotateTo::create(0.1f, to)));
    };
    if (charged || skillReady) {
        if (button->getOpacity() == 0) {
            // Starting at 2 instead of 0 means the next call no longer sees 0 and does not restart
            // the fade. The values 254, 250, 50 and 79 below do the same against their own checks.
            button->setOpacity(2);
            button->runAction(GXFadeTo::create(0.15f, 255));
        }
        // Upside down while only the skill is ready, upright once the special is charged.
        if (charged && button->getRotation() == 180) {
            // The turn starts at 179 or 1 so the ==180 or ==0 test fails while it runs and the
            // rotation is not restarted.
            turn(179, 0);
        } else if (!charged && button->getRotation() == 0) {
            turn(1, 180);
        }
    } else if (button->getOpacity() == 255) {
        button->setOpacity(254);
        button->runAction(GXFadeTo::create(0.15f, 0));
    }
    if (own->character == 15) {
        for (int k = 0; k < 2; ++k) {
            GXSprite* special = specialsButtonSprites[k];
            GXSprite* specialPressed = specialsPressedSprites[k];
            // The extra specials light up only above a gauge of 1.3, while HandleButtons accepts a
            // gauge of exactly 1.3.
            if (own->boost >= 50 && special->getOpacity() < 50 && own->specialGauges[k] > 1.3f) {
                special->setOpacity(50);
                special->runAction(GXFadeTo::create(0.15f, 255));
                specialPressed->setOpacity(255);
                specialPressed->runAction(GXSequence::create(GXScaleTo::create(0.2f, 2.0f),
                                                             GXScaleTo::create(0.1f, 0.9f),
                                                             GXScaleTo::create(0.05f, 1.0f), nullptr));
            } else if ((own->boost < 50 || own->specialGauges[k] < 1.3f) && special->getOpacity() == 255) {
                special->setOpacity(250);
                special->runAction(GXFadeTo::create(0.15f, 0));
                specialPressed->setOpacity(0);
            }
        }
    }
    auto glowUp = [this](int index) {
        GXSprite* glow = specialGlowSprites[index];
        ShowCustomEffect(glow->getPosition(), 9, false, nullptr);
        glow->setVisible(true);
        glow->setOpacity(0);
        glow->setScale(3.0f);
        glow->runAction(GXSequence::create(GXDelayTime::create(0.2f), GXScaleTo::create(0.1f, 0.9f),
                                           GXScaleTo::create(0.1f, 1.5f), GXScaleTo::create(0.1f, 1.0f), nullptr));
        // These repeat forever, so the glow keeps running actions. The numberOfRunningActions
        // checks below then stop glowUp from restarting it on every call.
        glow->runAction(GXRepeatForever::create(
            GXSequence::create(GXFadeTo::create(0.2f, 100), GXFadeTo::create(0.2f, 50), nullptr)));
        glow->runAction(GXRepeatForever::create(
            GXSequence::create(GXScaleTo::create(0.2f, 2.0f), GXScaleTo::create(0.2f, 1.0f), nullptr)));
    };
    auto glowDown = [this](int index) {
        GXSprite* glow = specialGlowSprites[index];
        if (glow->isVisible()) {
            glow->stopAllActions();
            glow->runAction(GXSequence::create(
                GXFadeTo::create(0.2f, 0),
                GXCallFuncO::create(this, static_cast<GXCallFuncOSelector>(&KZPlayLayer::UnvisibleSprite), glow),
                nullptr));
        }
    };
    // Charged lights glow 1, skill-ready lights glow 0, and each dims the other. With neither,
    // only glows still bright (opacity 80 or more) are faded out.
    if (charged) {
        if (specialGlowSprites[1]->numberOfRunningActions() == 0) {
            glowUp(1);
            glowDown(0);
        }
    } else if (skillReady) {
        if (specialGlowSprites[0]->numberOfRunningActions() == 0) {
            glowUp(0);
            glowDown(1);
        }
    } else {
        if (specialGlowSprites[0]->isVisible() && specialGlowSprites[0]->getOpacity() >= 80) {
            specialGlowSprites[0]->setOpacity(79);
            glowDown(0);
        }
        if (specialGlowSprites[1]->isVisible() && specialGlowSprites[1]->getOpacity() >= 80) {
            specialGlowSprites[1]->setOpacity(79);
            glowDown(1);
        }
    }
}

void KZPlayLayer::ShowSideIndicator(KZMonster* fighter, int text)
{
    // Nothing is shown while specialState is 2 to 6 or when text is outside 0..2.
    if (!fighter || (fighter->specialState >= 2 && fighter->specialState <= 6) || text < 0 || text > 2) {
        return;
    }
    // Each text has two copies, and positionFlag picks which one is used.
    const int copy = fighter->positionFlag ? 0 : 1;
    for (int i = 0; i < 3; ++i) {
        GXSprite* sprite = controlTextSprites[i][copy];
        // Any running text of this copy fades out and hides. If it is the chosen one,
        // stopAllActions below cancels that fade again.
        if (sprite->numberOfRunningActions() > 0) {
            sprite->stopAllActions();
            sprite->runAction(GXSequence::create(
                GXFadeTo::create(0.1f, 0),
                GXCallFuncO::create(this, static_cast<GXCallFuncOSelector>(&KZPlayLayer::UnvisibleSprite), sprite),
                nullptr));
        }
    }
    GXSprite* sprite = controlTextSprites[text][copy];
    // s mirrors the wobble's rotation to match positionFlag.
    const float s = fighter->positionFlag ? 1.0f : -1.0f;
    sprite->stopAllActions();
    sprite->setVisible(true);
    sprite->setOpacity(0);
    sprite->setScale(0);
    sprite->setColor(_gxColor3B{255, 255, 255});
    sprite->setRotation(0);
    // The pop-in takes 0.21 s, set by its longest branch (the rotation). It then holds for 0.5 s,
    // turns black, stretches and fades over 0.15 s, and is finally hidden.
    sprite->runAction(GXSequence::create(
        GXSpawn::create(GXSequence::create(GXScaleTo::create(0.1f, 1.1f, 0.9f), GXScaleTo::create(0.05f, 0.9f, 1.1f),
                                           GXScaleTo::create(0.03f, 1.0f), nullptr),
                        GXFadeTo::create(0.077f, 255),
                        GXSequence::create(GXDelayTime::create(0.1f), GXRotateTo::create(0.05f, 5 * s),
                                           GXRotateTo::create(0.03f, -3 * s), GXRotateTo::create(0.03f, 0), nullptr),
                        nullptr),
        GXDelayTime::create(0.5f),
        GXSpawn::create(GXTintTo::create(0.1f, 0, 0, 0), GXScaleTo::create(0.15f, 1.0f, 1.77f),
                        GXFadeTo::create(0.15f, 0), nullptr),
        GXCallFuncO::create(this, static_cast<GXCallFuncOSelector>(&KZPlayLayer::UnvisibleSprite), sprite), nullptr));
}
