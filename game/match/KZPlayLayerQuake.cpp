/*
 * Handles stage effects inside the match layer: the stage-1 gem that pays a one-time bonus when
 * touched, the earthquake that shakes the layer and drops stones, and the flicker of the backdrop.
 * CheckStageBonus routes a point to the current stage's check, and only stage 1's check does
 * anything. MakeEarthQuake runs the shake and the rumble sounds, then sends each stone through
 * MakeEnableDoll and MakeDisableDoll. Those two receive the stone's index boxed in a GXInteger and
 * keep the sprite and its physics body in step. MakeQuakeEffect tints the stage nodes and pulses
 * the flash sprite.
 */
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
#include "engine/foundation/GXInteger.h"
#include "engine/foundation/GXString.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/GXShake.h"
#include "game/fighters/KZAnimation.h"
#include "game/match/KZPlayLayer.h"
#include "game/match/MatchScreens.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

// The stage bonus gem, the earthquake that shakes the court and drops
// stones, and the flicker of the backdrop that the skills call.

using gx::GXPoint;

namespace {

// The amount paid in stones or coins for the gem; the "+200" label shown below must match it.
const int kStageBonus = 200;

// Wraps a layer method that takes one object into a call action, for use inside action sequences.
gx::GXCallFuncO* callWith(KZPlayLayer* layer, void (KZPlayLayer::*step)(gx::GXObject*), gx::GXObject* object)
{
    return gx::GXCallFuncO::create(layer, static_cast<gx::GXCallFuncOSelector>(step), object);
}

// A stone index from a boxed integer, or -1 for anything else.
int stoneIndex(gx::GXObject* boxed)
{
    auto* value = dynamic_cast<gx::GXInteger*>(boxed);
    const int index = value ? value->getValue() : -1;
    // The bound of 14 matches the stone sprite and body arrays, so an out-of-range box never
    // indexes them.
    return index >= 0 && index < 14 ? index : -1;
}

}  // namespace

void KZPlayLayer::CheckStageBonus(GXPoint point)
{
    switch (stageIndex) {
    case 1:
        CheckStageBonus1(point);
        break;
    case 2:
        CheckStageBonus2(point);
        break;
    case 3:
        CheckStageBonus3(point);
        break;
    case 4:
        CheckStageBonus4(point);
        break;
    default:
        break;
    }
}

void KZPlayLayer::CheckStageBonus1(GXPoint point)
{
    gx::GXNode* gem = stageNodesC[1];
    // The gem pays only once per game and only while play is on.
    if (gameInfo->m_bStageBonus || !gem || !gameInfo->m_bPlaying) {
        return;
    }
    // The gem's middle, where the player sees it: its origin is a corner.
    const GXPoint world = gem->convertToWorldSpaceAR(GXPoint(0, 0));
    // Dividing by the game's scale brings the gem's world position into the same space as the
    // touched point.
    const GXPoint centre(world.x / gameInfo->m_fScaleX, world.y / gameInfo->m_fScaleY);
    const gx::GXSize size = gem->getContentSize();
    const gx::GXRect hit(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    if (!hit.containsPoint(point)) {
        return;
    }
    // The gem is retained across its removal so it survives the move from its stage parent to the
    // layer, where it draws above the court at the same spot.
    gem->retain();
    gem->removeFromParentAndCleanup(false);
    addChild(gem, 14);
    gem->release();
    gem->setPosition(centre);
    gameInfo->m_bStageBonus = true;

    gx::GXFiniteTimeAction* show =
        gx::GXSequence::create(gx::GXScaleTo::create(0.2f, 1.2f), gx::GXScaleTo::create(0.1f, 0.9f),
                               gx::GXScaleTo::create(0.1f, 1.0f), nullptr);
    // Without the bling animation, the gem only pops, scaling to 1.2, then 0.9, then 1.0 over 0.4
    // s.
    if (gx::GXAnimate* bling = animation->GetAnimate("CEMS-Bling", 1.0f)) {
        show = gx::GXSpawn::create(show, gx::GXRepeat::create(bling, 3), nullptr);
    }
    gem->stopAllActions();
    gem->runAction(gx::GXSequence::create(gx::GXSpawn::create(gx::GXRotateTo::create(0.3f, 0.0f), show, nullptr),
                                          gx::GXFadeOut::create(0.5f), nullptr));
    MatchScreens* screens = MatchScreens::For("the stone counter");
    // Stones go to the match screens when they accept them; otherwise, or with no screens, the
    // user's coins rise instead, if a user is known.
    if (!(screens && screens->AddStones(kStageBonus)) && userInfo) {
        userInfo->UpdateCoin(kStageBonus);
    }
    PlaySound("MS_Chime.mp3");

    gx::GXLabelTTF* label = gx::GXLabelTTF::create("+200", "Helvetica-Bold", 25);
    label->setAnchorPoint(GXPoint(0.5f, 0.5f));
    label->enableShadow(gx::GXSize(1.5f, -1.0f), 200, 0.5f);
    label->setColor(gx::_gxColor3B{255, 255, 255});
    // The label starts invisible, waits a second, fades in while rising 70 points, then fades out
    // while rising 30 more.
    label->setOpacity(0);
    addChild(label, 14);
    label->setPosition(centre);
    label->setScale(1.0f);
    label->runAction(
        gx::GXSequence::create(gx::GXDelayTime::create(1.0f),
                               gx::GXSpawn::create(gx::GXFadeTo::create(0.5f, 255), gx::GXScaleTo::create(0.8f, 1.0f),
                                                   gx::GXMoveBy::create(0.8f, GXPoint(0, 70)), nullptr),
                               gx::GXSpawn::create(gx::GXFadeTo::create(0.5f, 0), gx::GXScaleTo::create(0.5f, 1.0f),
                                                   gx::GXMoveBy::create(0.5f, GXPoint(0, 30)), nullptr),
                               nullptr));
}

void KZPlayLayer::CheckStageBonus2(GXPoint) {}

void KZPlayLayer::CheckStageBonus3(GXPoint) {}

void KZPlayLayer::CheckStageBonus4(GXPoint) {}

void KZPlayLayer::MakeEarthQuake(float duration, float strength)
{
    // A quake never overlaps a quake, nor anything else the layer runs.
    if (numberOfRunningActions() > 0) {
        return;
    }
    // Owned by the layer's actions alone: a shake dropped with the layer goes
    // with it, not later from a pool when the layer it puts back is gone.
    auto* shake = new GXShake();
    // After runAction the layer's actions hold the shake, so releasing the reference from new
    // leaves them as its sole owner; if init fails, this release frees it.
    if (shake->initWithDuration(duration, strength, strength)) {
        runAction(shake);
    }
    shake->release();
    // A quake of up to a second gets one rumble; otherwise the count is duration/0.7 + 1,
    // truncated, so a 2 s quake plays 3 rumbles, at 0, 0.7 and 1.4 s.
    const int rumbles = duration <= 1.0f ? 1 : static_cast<int>(duration / 0.7f + 1.0f);
    for (int i = 0; i < rumbles; ++i) {
        runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(0.7f * static_cast<float>(i)),
            callWith(this, &KZPlayLayer::PlayEfSound, gx::GXString::create("CF_8EarthQuakeBig.mp3")), nullptr));
    }
    // Returns the layer to its origin 0.03 s after the shake ends.
    runAction(gx::GXSequence::create(gx::GXDelayTime::create(duration + 0.03f),
                                     gx::GXMoveTo::create(0.01f, GXPoint(0, 0)), nullptr));
    int count = 0;
    for (int i = 0; i < 14; ++i) {
        gx::GXSprite* stone = stoneSprites[i];
        // Stones that are already falling or lack a body are skipped and not counted.
        if (!stone || !stoneBodies[i] || stone->numberOfRunningActions() > 0) {
            continue;
        }
        // Each stone waits a tenth of the duration plus the duration divided by 1..10, so a 2 s
        // quake gives a wait between 0.4 and 2.2 s.
        const float wait = duration / 10.0f + duration / static_cast<float>(gx::gxRandomInt() % 10 + 1);
        ++count;
        // The stronger the quake, the more stones: a third of its strength at most.
        if (strength / static_cast<float>(count) < 3.0f) {
            // With a strength of 10 the ratios run 10, 5, 3.33 and 2.5, so three stones fall and
            // the fourth check ends the method.
            return;
        }
        stone->setVisible(true);
        stone->setOpacity(0);
        // Each stone starts transparent at the top edge, at an x of 30..929, and its body is moved
        // there before it is enabled.
        stone->setPosition(GXPoint(static_cast<float>(30 + gx::gxRandomInt() % 900), 640.0f));
        B2BodyFollowSprite(stone, stoneBodies[i], GXPoint(0.5f, 0.5f));
        stone->runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(wait),
            gx::GXSpawn::create(callWith(this, &KZPlayLayer::MakeEnableDoll, gx::GXInteger::create(i)),
                                gx::GXFadeTo::create(0.1f, 255), nullptr),
            gx::GXDelayTime::create(3.0f), gx::GXFadeTo::create(0.3f, 0),
            callWith(this, &KZPlayLayer::MakeDisableDoll, gx::GXInteger::create(i)), nullptr));
    }
}

void KZPlayLayer::MakeEnableDoll(gx::GXObject* boxed)
{
    const int i = stoneIndex(boxed);
    if (i < 0 || !stoneBodies[i]) {
        gx::gxLogDetail("No stone to throw");
        return;
    }
    // The body is enabled first and then moved to the sprite, so it starts where the stone
    // appeared.
    stoneBodies[i]->SetEnabled(true);
    B2BodyFollowSprite(stoneSprites[i], stoneBodies[i], GXPoint(0.5f, 0.5f));
}

void KZPlayLayer::MakeDisableDoll(gx::GXObject* boxed)
{
    const int i = stoneIndex(boxed);
    if (i < 0 || !stoneBodies[i]) {
        gx::gxLogDetail("No stone to park");
        return;
    }
    // The sprite is parked far off screen and the body is synced to it before being disabled, so
    // the idle body also rests off screen.
    stoneSprites[i]->setVisible(false);
    stoneSprites[i]->setPosition(GXPoint(-1000, -1000));
    B2BodyFollowSprite(stoneSprites[i], stoneBodies[i], GXPoint(0.5f, 0.5f));
    stoneBodies[i]->SetEnabled(false);
}

void KZPlayLayer::MakeQuakeEffect(float delay, int times)
{
    // Stage nodes are packed from the front, so the first null ends the loop.
    for (gx::GXNode* node : stageNodesA) {
        if (!node) {
            break;
        }
        // A busy node keeps its own action. Each cycle darkens in 0.1 s and lightens in 0.07 s, so
        // a times of 3 lasts 0.51 s.
        if (node->numberOfRunningActions() > 0 || times <= 0) {
            continue;
        }
        node->runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(delay),
            gx::GXRepeat::create(
                gx::GXSequence::create(gx::GXEaseSineOut::create(gx::GXTintTo::create(0.1f, 0, 0, 0)),
                                       gx::GXEaseSineIn::create(gx::GXTintTo::create(0.07f, 250, 250, 250)), nullptr),
                static_cast<unsigned>(times)),
            nullptr));
    }
    if (!flashSprite) {
        return;
    }
    if (flashSprite->numberOfRunningActions() > 0) {
        flashSprite->stopAllActions();
    }
    flashSprite->setVisible(true);
    // Additive blending makes the white sprite brighten the scene.
    flashSprite->setBlendFunc(gx::_gxBlendFunc{GL_SRC_ALPHA, GL_ONE});
    flashSprite->setOpacity(0);
    flashSprite->setColor(gx::_gxColor3B{255, 255, 255});
    // After the delay, the flash stays transparent for 0.07 s per time, rises to 150 over 0.1 s
    // per time, fades over 0.3 s and is then hidden; a times of 3 gives 0.21 s and 0.3 s.
    const float k = static_cast<float>(times);
    flashSprite->runAction(gx::GXSequence::create(gx::GXDelayTime::create(delay), gx::GXFadeTo::create(0.07f * k, 0),
                                                  gx::GXFadeTo::create(0.1f * k, 150), gx::GXFadeTo::create(0.3f, 0),
                                                  callWith(this, &KZPlayLayer::UnvisibleSprite, flashSprite), nullptr));
}
