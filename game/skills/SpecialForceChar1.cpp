// Character 1, the wind fighter: a wind head thrown across the court, and a
// special that turns the ball into a wind head flying a curve into the
// opponent's half, laying puffs behind it and stunning under a whirl.
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXBezierActions.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"
#include "game/skills/SpecialForce.h"

namespace {

// Builds and drives the wind fighter's throwable heads and its ball special. InitSkillChar1
// creates three heads with physics bodies, one large effect head, a pool of kPuffCount additive
// puffs in the fighter's batch node and one ground whirl, and hides them all. SpecialStep1Char1,
// SpecialStep2Char1 and SpecialStep3Char1 run in that order: the head fades in beside the fighter,
// the spike plays, then head and ball fly the same curve. While they fly, UpdateSkillChar1 lays
// puffs along the path, using point as the previous head position. SpecialHitChar1 frees the ball,
// dissolves the live puffs and stuns or just-guards the opponent; with every puff busy, no new one
// is laid.
const int kPuffCount = 20;

}  // namespace

void SpecialForce::InitSkillChar1()
{
    // The three throwable heads fill skillObjects 0 to 2, each with a body from CreateSkillBody;
    // if any sprite cannot be made, initialisation stops at that point.
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* head = SkillSprite("wind_ef_1.png", this, 0);
        if (!head) {
            return;
        }
        head->setTag(kSkillTag);
        // Flipping when positionFlag is false mirrors the art for the fighter on the other side;
        // every sprite below uses the same rule.
        head->setFlipX(!fighter->positionFlag);
        skillObjects[i] = head;
        skillObjectBodies[i] = CreateSkillBody(head);
        HideSkillObject(head);
    }
    gx::GXSprite* head = SkillSprite("wind_ef_1.png", this, 1);
    if (!head) {
        return;
    }
    head->setScale(1.7f);
    head->setFlipX(!fighter->positionFlag);
    effectSprites[0] = head;
    HideNode(head);
    for (int i = 0; i < kPuffCount; ++i) {
        // Puffs are children of the fighter's batch node rather than of this controller, which is
        // why ReleaseSkillChar1 clears that batch node.
        gx::GXSprite* puff = SkillSprite("wind_ef_10.png", specificAnimation->m_pBatchNode, 0);
        if (!puff) {
            return;
        }
        // GL_ONE, GL_ONE is additive blending, so overlapping puffs brighten instead of covering
        // each other.
        puff->setBlendFunc({GL_ONE, GL_ONE});
        puff->setFlipX(!fighter->positionFlag);
        effectList->addObject(puff);
        HideNode(puff);
    }
    gx::GXSprite* whirl = SkillSprite("wind_ef_30.png", this, 3);
    if (!whirl) {
        return;
    }
    whirl->setScale(2.0f);
    // Anchored at the bottom centre so the whirl stands on g_groundHeight when SpecialHitChar1
    // places it there.
    whirl->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
    whirl->setFlipX(!fighter->positionFlag);
    extraSprites[0] = whirl;
    HideNode(whirl);
    specialOnBall = true;
}

void SpecialForce::UpdateSkillChar1(float dt)
{
    // The trail only updates in specialState 5, which SpecialStep3Char1 sets and SpecialHitChar1
    // clears.
    if (fighter->specialState != 5) {
        return;
    }
    gx::GXSprite* head = effectSprites[0];
    const gx::GXPoint at = head->getPosition();
    // The head turns along its motion, from point (last frame's position) to the current one; the
    // argument order swaps with the side so the angle matches the flipped art.
    head->setRotation(fighter->positionFlag ? GetAngleBetweenPoints(point, at) : GetAngleBetweenPoints(at, point));
    gx::GXSprite* previous = nullptr;
    gx::GXSprite* free = nullptr;
    // A puff with no running action is free. The scan stops at the first free one, and previous is
    // left as the busy puff just before it in the list.
    for (unsigned int i = 0; i < effectList->count(); ++i) {
        auto* puff = static_cast<gx::GXSprite*>(effectList->objectAtIndex(i));
        if (puff->numberOfRunningActions() == 0) {
            free = puff;
            break;
        }
        previous = puff;
    }
    if (free) {
        // After an earlier puff, the next is laid once the head is at least width / 1.3 from it; a
        // 65-pixel-wide puff needs 50 pixels of travel. With no busy puff, the first waits until
        // auxTimer passes 0.03 s.
        const bool lay = previous ? at.getDistance(previous->getPosition()) >= free->getContentSize().width / 1.3f
                                  : auxTimer > 0.03f;
        if (lay) {
            free->setScale(1.0f);
            free->setRotation(head->getRotation());
            // Placed at point, the previous head position, so the puff sits just behind the head.
            free->setPosition(point);
            free->setVisible(true);
            free->setOpacity(0);
            // Fades in to 150 while growing to 2.5 over 0.5 s. The repeating CE1-Trail animation
            // keeps the puff busy, so the scan skips it until SpecialHitChar1 stops it.
            free->runAction(
                gx::GXSpawn::create(gx::GXFadeTo::create(0.1f, 150), gx::GXScaleTo::create(0.5f, 2.5f), nullptr));
            free->runAction(gx::GXRepeatForever::create(static_cast<gx::GXActionInterval*>(SkillAnimate("CE1-Trail"))));
        }
    }
    // point is updated after use, so next frame's angle and spacing measure this frame's motion.
    auxTimer += dt;
    point = at;
}

void SpecialForce::ExecuteSkillChar1(gx::GXNode* guarded)
{
    ThrowSkillObject(guarded);
}

void SpecialForce::SkillCollisionChar1(gx::GXNode* object, bool hitFighter)
{
    CollideSkillObject(object, hitFighter);
}

void SpecialForce::FinishSkillObjectChar1(gx::GXNode* object)
{
    HideSkillObject(object);
}

void SpecialForce::SpecialStep1Char1()
{
    fighter->stopAllActions();
    fighter->bodyState = 2;
    fighter->jumpPhase = 1;
    // ballInPlay stays 0 from here until SpecialHitChar1 sets it back to 1.
    playLayer->ballInPlay = 0;
    fighter->stopAllActions();
    // The spike plays at once; progress 0 is reported 0.4 s later.
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::SpikeCharacter), SkillDelay(0.4f),
                                     SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0), nullptr));
    runAction(gx::GXSequence::create(SkillDelay(0.3f), SkillCallInt(this, &SpecialForce::MakeStageTint, 70), nullptr));
    // The ball fades out from 0.24 s while the head fades in from 0.5 s, so the ball appears to
    // turn into the head.
    ball->runAction(gx::GXSequence::create(SkillDelay(0.24f), gx::GXFadeTo::create(0.3f, 0), nullptr));
    gx::GXSprite* head = effectSprites[0];
    head->setVisible(true);
    head->setOpacity(0);
    head->setScale(2.0f);
    // Starts 50 pixels from the fighter along direction, at the fighter's height.
    head->setPosition(gx::GXPoint(fighter->getPositionX() + 50.0f * direction, fighter->getPositionY()));
    head->runAction(gx::GXSequence::create(SkillDelay(0.5f), gx::GXFadeTo::create(0.3f, 255), nullptr));
    head->runAction(gx::GXRepeatForever::create(static_cast<gx::GXActionInterval*>(SkillAnimate("CE1-Head"))));
    ShowPowerBurst();
}

void SpecialForce::SpecialStep2Char1()
{
    vibration();
    // Progress 1 is reported 0.05 s after the power spike begins.
    runAction(gx::GXSequence::create(SkillCall(this, &SpecialForce::PowerSpikeCharacter), SkillDelay(0.05f),
                                     SkillCallInt(this, &SpecialForce::MakeDoneProgress, 1), nullptr));
}

void SpecialForce::SpecialStep3Char1()
{
    // State 5 starts the trail in UpdateSkillChar1. point and auxTimer are reset so the first puff
    // is measured from the head's start.
    fighter->specialState = 5;
    gx::GXSprite* head = effectSprites[0];
    ball->setPosition(head->getPosition());
    point = head->getPosition();
    auxTimer = 0.0f;
    const float width = gameInfo->m_obWinSize.width;
    const float centre = width / 2.0f;
    const float height = gameInfo->m_obWinSize.height;
    // The walking direction at the spike steers the landing: short, middle or deep.
    const float left[3] = {centre + 50.0f, centre * 1.5f, width - 50.0f};
    const float right[3] = {50.0f, centre / 2.0f, width - 50.0f - centre};
    // The left table keeps landings in the right half. On a 960-wide screen (centre 480) it gives
    // 530, 720 or 910, and the right table gives 50, 240 or 430.
    const float* choices = fighter->positionFlag ? left : right;
    // Walking left picks index 0, walking right index 2, anything else the middle. For the fighter
    // using the right table, index 0 is the far landing at 50 and index 2 lies nearest the centre.
    const int pick = fighter->walkType == KZE_MWALK_LEFT ? 0 : fighter->walkType == KZE_MWALK_RIGHT ? 2 : 1;
    const float landingX = choices[pick];
    gx::_gxBezierConfig curve;
    curve.controlPoint_1 = point;
    // The second control point sits at 1.7 times the screen height, so the curve arcs high before
    // dropping. With direction 1 and landingX 720, its x is 480 + 720 / 1.5 = 960.
    curve.controlPoint_2 = gx::GXPoint(centre + landingX * direction / 1.5f, height * 1.7f);
    // This end y puts the ball's bottom at 65, with its centre half its height above.
    curve.endPosition = gx::GXPoint(landingX, 65.0f + ball->getContentSize().height / 2.0f);
    head->runAction(gx::GXEaseIn::create(gx::GXBezierTo::create(1.0f, curve), 1.0f));
    // Head and ball run identical one-second eased curves from the same start, so they stay
    // together.
    ball->runAction(gx::GXEaseIn::create(gx::GXBezierTo::create(1.0f, curve), 1.0f));
    // The wind loop sound repeats every 0.2 s while this action lives; the stopAllActions on the
    // head in SpecialHitChar1 ends it.
    head->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        SkillDelay(0.2f), SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create("CF_1SmallWindLoop.mp3")),
        nullptr)));
}

void SpecialForce::SpecialHitChar1(bool onCourt)
{
    fighter->SetLockType(KZMonster::kAllLocks, false);
    vibration();
    StandLocalFighter();
    // Jumps back only if the fighter is still in the jump phase that SpecialStep1Char1 set.
    if (fighter->jumpPhase == 1) {
        fighter->MakeJumpBack();
    }
    fighter->GenerateSpecialAttackSeed();
    // Returns the ball to play, stops its curve and restores its scale.
    playLayer->ballInPlay = 1;
    ball->stopAllActions();
    ball->setScale(1.0f);
    // specialState 0 stops UpdateSkillChar1 from laying more puffs.
    fighter->specialState = 0;
    ResetProcess();
    runAction(gx::GXSequence::create(SkillCallInt(this, &SpecialForce::MakeEarthQuake, 7), SkillDelay(0.1f),
                                     SkillCallInt(this, &SpecialForce::MakeStageTint, 255), nullptr));
    // The puffs dissolve one after the other, from the oldest.
    float delay = 0.02f;
    for (unsigned int i = 0; i < effectList->count(); ++i) {
        auto* puff = static_cast<gx::GXSprite*>(effectList->objectAtIndex(i));
        // Idle puffs were never laid or are already gone, so they are skipped and the delay does
        // not grow.
        if (puff->numberOfRunningActions() == 0) {
            continue;
        }
        // Each busy puff is stopped, ending its repeating trail animation, and 0.001 s later gets
        // TrailFadeChar1. The delays step by 0.03 s: 0.02, 0.05, 0.08 and so on.
        runAction(
            gx::GXSequence::create(SkillDelay(delay), SkillCallO(this, &SpecialForce::StopAllAction, puff), nullptr));
        runAction(gx::GXSequence::create(SkillDelay(delay + 0.001f),
                                         SkillCallO(this, &SpecialForce::TrailFadeChar1, puff), nullptr));
        delay += 0.03f;
    }
    gx::GXSprite* head = effectSprites[0];
    head->stopAllActions();
    // The head fades and hides while five CE1-Head loops run alongside; the stopAllActions above
    // removed the endless loop.
    head->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.1f, 0),
                                           SkillCallO(this, &SpecialForce::HideNode, head), nullptr));
    head->runAction(gx::GXRepeat::create(SkillAnimate("CE1-Head"), 5));
    ball->runAction(gx::GXSpawn::create(gx::GXFadeTo::create(0.07f, 255), gx::GXScaleTo::create(0.07f, 1.0f),
                                        gx::GXTintTo::create(0.07f, 255, 255, 255), nullptr));
    KZMonster* opponent = fighter->opponent;
    bool blocked = false;
    // Health changes only for a hit off the court with an opponent present. Inside justGuardWindow
    // the opponent just-guards, HealthSet(100) runs and the whirl is skipped; otherwise
    // HealthStun(2, false) applies.
    if (!onCourt && opponent) {
        if (opponent->justGuardWindow) {
            opponent->JustGuard();
            opponent->HealthSet(100.0f);
            blocked = true;
        } else {
            opponent->HealthStun(2, false);
        }
    }
    if (!blocked) {
        // The whirl rises under the opponent when they were hit, and otherwise under the ball.
        const float x = (!onCourt && opponent) ? opponent->getPositionX() : ball->getPositionX();
        gx::GXSprite* whirl = extraSprites[0];
        whirl->stopAllActions();
        whirl->setVisible(true);
        whirl->setScale(2.0f);
        whirl->setOpacity(0);
        whirl->setPosition(gx::GXPoint(x, g_groundHeight));
        // The whirl fades to 230 while CE1-Ground plays, then widens to 2.2 by 2.0 and fades out
        // over 0.1 s, then hides.
        whirl->runAction(gx::GXSequence::create(
            gx::GXSpawn::create(gx::GXFadeTo::create(0.1f, 230), SkillAnimate("CE1-Ground"), nullptr),
            gx::GXSpawn::create(gx::GXScaleTo::create(0.1f, 2.2f, 2.0f), gx::GXFadeTo::create(0.1f, 0), nullptr),
            SkillCallO(this, &SpecialForce::HideNode, whirl), nullptr));
    }
    PlaySound("CF_1BigWind.mp3");
    PlaySound("CS_BoomGround.mp3");
}

void SpecialForce::TrailFadeChar1(gx::GXObject* object)
{
    // The callback passes a GXObject; anything that is not a sprite is ignored.
    auto* puff = dynamic_cast<gx::GXSprite*>(object);
    if (!puff) {
        return;
    }
    // The puff plays its animation, stretches to 2.0 by 2.2 and fades over 0.5 s, then hides; with
    // its actions finished it counts as free again in UpdateSkillChar1.
    puff->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(SkillAnimate("CE1-TrailFade"), gx::GXScaleTo::create(0.5f, 2.0f, 2.2f),
                            gx::GXFadeTo::create(0.5f, 0), nullptr),
        SkillCallO(this, &SpecialForce::HideNode, puff), nullptr));
}

void SpecialForce::ReleaseSkillChar1()
{
    // Removes every child of the batch node, the puffs among them, and cleans up their actions.
    specificAnimation->m_pBatchNode->removeAllChildrenWithCleanup(true);
}
