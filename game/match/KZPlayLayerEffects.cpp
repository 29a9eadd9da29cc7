/*
 * Plays the match layer's pooled one-shot effect sprites and its blinking control hints, and sends
 * skill packets. kEffects describes the 15 effect kinds. initCustomEffects fills one retained
 * GXArray pool per wanted kind through CreateCustomEffect. Each Show* call takes an idle sprite
 * with TakeEffectSprite, places it and runs a sequence that ends in UnvisibleSprite; that call
 * stops the sprite's actions and hides it, which makes it idle again. initCustomEffects needs
 * monsters and animation set first, and ReleaseCustomEffects detaches and frees every pool.
 */
#include <set>
#include <string>

#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXArray.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/textures/GXTexture2D.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PT_SkillActionInfo.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"

namespace {

// An effect that cannot be shown (its animation missing from the bundle) is
// asked for at every hit of every match: said once for each effect, not at
// each request.
void sayNoEffectObject(int index)
{
    // Static, so it outlives a match; insert().second is true only the first time an index goes
    // in, so each index logs once while the process runs.
    static std::set<int> s_said;
    if (s_said.insert(index).second) {
        gx::gxLog("CAN'T FIND EFFECT OBJECT");
    }
}

// EffectNode attaches the sprite to the animation's batch node, and Layer attaches it to this
// layer at the row's z.
enum class Parent { EffectNode, Layer };

// One row per effect index: poolSize sprites are made at init, additive switches the blend to
// one-one, and anchor is applied only when anchored is true.
struct EffectKind {
    const char* name;
    int poolSize;
    Parent parent;
    int z;
    bool additive;
    bool anchored;
    gx::GXPoint anchor;
};

// The row order is the effect number the Show* functions test: 12 is CE-Skill, tinted by
// skillColour, 13 is CE-HitBall for ShowHitBallEffect, and 0 to 2 are slide effects chosen per
// fighter.
const EffectKind kEffects[15] = {
    {"CE-SlideHop", 2, Parent::EffectNode, 0, false, true, {1.0f, 0.0f}},
    {"CE-Slide", 2, Parent::EffectNode, 0, false, true, {1.0f, 0.0f}},
    {"CE-SlideRun", 2, Parent::EffectNode, 0, false, true, {1.0f, 0.0f}},
    {"CE-Jump", 2, Parent::EffectNode, 0, false, true, {0.5f, 0.0f}},
    {"CE-Down", 2, Parent::EffectNode, 0, false, true, {0.5f, 0.0f}},
    {"CE-Dust", 10, Parent::EffectNode, 0, false, true, {0.5f, 0.0f}},
    {"CE-Landing", 2, Parent::EffectNode, 0, false, true, {0.5f, 0.0f}},
    {"CE-Damage", 2, Parent::EffectNode, 0, false, false, {0.5f, 0.5f}},
    {"CE-BoomAir", 2, Parent::EffectNode, 0, false, true, {0.5f, 0.5f}},
    {"CE-BoomAirLight", 2, Parent::Layer, 11, true, false, {0.5f, 0.5f}},
    {"CE-BoomGround", 2, Parent::Layer, 11, true, true, {0.5f, 0.0f}},
    {"CE-BoomGroundBig", 2, Parent::Layer, 11, true, true, {0.5f, 0.0f}},
    {"CE-Skill", 2, Parent::Layer, 11, true, false, {0.5f, 0.5f}},
    {"CE-HitBall", 2, Parent::EffectNode, 0, false, true, {0.2f, 0.5f}},
    {"CE-Score", 1, Parent::Layer, 10, true, true, {0.5f, 0.0f}},
};

// GL_ONE on both sides adds the sprite's colour to what lies below, so dark pixels change little
// and bright ones lighten.
const gx::_gxBlendFunc kAdditive{GL_ONE, GL_ONE};

// The colour of the skill effect by the character it is shown for.
gx::_gxColor3B skillColour(const KZMonster* fighter, gx::_gxBlendFunc* blend)
{
    *blend = kAdditive;
    // A null fighter gives white. Only case 8 replaces the additive blend written above, and it
    // pairs that with black.
    switch (fighter ? fighter->character : -1) {
    case 1:
        return {166, 166, 166};
    case 2:
        return {0, 255, 0};
    case 3:
    case 13:
        return {0, 0, 255};
    case 4:
        return {255, 0, 0};
    case 7:
        return {255, 255, 0};
    case 8:
        *blend = gx::_gxBlendFunc{GL_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA};
        return {0, 0, 0};
    default:
        return {255, 255, 255};
    }
}

// Fades the node to transparent over 0.1 s, then calls UnvisibleSprite on target with node, which
// hides it and stops its actions.
gx::GXFiniteTimeAction* fadeOutAndHide(gx::GXObject* target, gx::GXNode* node)
{
    return gx::GXSequence::create(
        gx::GXFadeTo::create(0.1f, 0),
        gx::GXCallFuncO::create(target, static_cast<gx::GXCallFuncOSelector>(&KZPlayLayer::UnvisibleSprite), node),
        nullptr);
}

}  // namespace

// Indexes 0 to 2 get a pool only when some fighter's slideEffect equals that index; every other
// index gets one only when monsters[0] exists. Slots left null make later Show* calls log and
// return.
void KZPlayLayer::initCustomEffects()
{
    for (int index = 0; index < 15; ++index) {
        customEffects[index] = nullptr;
        // The lambda is called at once, so wanted is a plain bool.
        const bool wanted = index >= 3 ? monsters[0] != nullptr : [&] {
            for (KZMonster* fighter : monsters) {
                if (fighter && fighter->slideEffect == index) {
                    return true;
                }
            }
            return false;
        }();
        if (!wanted) {
            continue;
        }
        customEffects[index] = gx::GXArray::create();
        // Without retain the autoreleased array would be freed; ReleaseCustomEffects gives up this
        // reference.
        customEffects[index]->retain();
        // CE-Dust gets 10 sprites, CE-Score 1, all others 2.
        for (int i = 0; i < kEffects[index].poolSize; ++i) {
            CreateCustomEffect(customEffects[index], index);
        }
    }
}

// Adds one hidden, fully transparent sprite built from the first frame of the row's animation;
// when there is no such frame it adds nothing, so a pool can stay short or empty.
void KZPlayLayer::CreateCustomEffect(gx::GXArray* pool, int index)
{
    const EffectKind& kind = kEffects[index];
    gx::GXSprite* sprite = animation->CreateFirstFrameSprite(kind.name);
    if (!sprite) {
        return;
    }
    sprite->setOpacity(0);
    sprite->setVisible(false);
    if (kind.additive) {
        sprite->setBlendFunc(kAdditive);
    }
    if (kind.anchored) {
        sprite->setAnchorPoint(kind.anchor);
    }
    // A batch node draws only children that use its own texture, so the GL texture names are
    // compared before adding the sprite there.
    gx::GXSpriteBatchNode* effectNode = animation->m_pBatchNode;
    // The effect node draws one sheet; a frame from another sheet stands on
    // the layer where the effect node stands.
    const bool sameSheet = effectNode && effectNode->getTexture() && sprite->getTexture() &&
                           effectNode->getTexture()->getName() == sprite->getTexture()->getName();
    if (kind.parent == Parent::EffectNode && sameSheet) {
        effectNode->addChild(sprite);
    } else {
        // EffectNode kinds that fall back to the layer always use z 11, not the row's z of 0.
        addChild(sprite, kind.parent == Parent::EffectNode ? 11 : kind.z);
    }
    // The pool keeps its own reference beside the parent's, so the sprite outlives being detached
    // until the pool lets go.
    pool->addObject(sprite);
}

// Empties and releases every pool and nulls its slot, so later Show* calls find null and return; a
// second call finds only null slots.
void KZPlayLayer::ReleaseCustomEffects()
{
    for (gx::GXArray*& pool : customEffects) {
        if (!pool) {
            continue;
        }
        for (unsigned int i = 0; i < pool->count(); ++i) {
            auto* sprite = static_cast<gx::GXSprite*>(pool->objectAtIndex(i));
            // Off the layer or the shared effect node, which may already
            // draw for the next match: only this match's own sprites go.
            sprite->stopAllActions();
            // Cleanup also clears whatever the sprite still has scheduled before it leaves its
            // parent.
            sprite->removeFromParentAndCleanup(true);
        }
        pool->removeAllObjects();
        pool->release();
        pool = nullptr;
    }
}

// A sprite counts as free when it runs no action, because each Show* sequence ends in
// UnvisibleSprite, which stops them all. The caller must already have checked that the pool is not
// null.
gx::GXSprite* KZPlayLayer::TakeEffectSprite(int index)
{
    gx::GXArray* pool = customEffects[index];
    for (unsigned int i = 0; i < pool->count(); ++i) {
        gx::GXSprite* sprite = static_cast<gx::GXSprite*>(pool->objectAtIndex(i));
        if (sprite->numberOfRunningActions() == 0) {
            return sprite;
        }
    }
    // Every sprite is busy: the pool grows by one for good.
    const unsigned int before = pool->count();
    CreateCustomEffect(pool, index);
    // When CreateCustomEffect added nothing the count is unchanged and null is returned.
    return pool->count() > before ? static_cast<gx::GXSprite*>(pool->objectAtIndex(before)) : nullptr;
}

// Order matters: scale 2, then 3 for the skill, then the flip negates X, so a flipped skill starts
// at -3. Every index but 8 and 9 is moved to ground height with a bottom-centre anchor, overriding
// the table.
void KZPlayLayer::ShowCustomEffect(gx::GXPoint point, int index, bool flip, KZMonster* fighter)
{
    if (index < 0 || index >= 15 || !customEffects[index]) {
        gx::gxLogDetail("Custom Effect is nil");
        return;
    }
    gx::GXSprite* sprite = TakeEffectSprite(index);
    if (!sprite) {
        sayNoEffectObject(index);
        return;
    }
    sprite->setVisible(true);
    sprite->setOpacity(0);
    sprite->setScale(2.0f);
    if (index == 12) {
        gx::_gxBlendFunc blend = kAdditive;
        sprite->setScale(3.0f);
        // For a fighter of character 4 the skill effect is red and additive, at scale 3.
        sprite->setColor(skillColour(fighter, &blend));
        sprite->setBlendFunc(blend);
    }
    if (index == 11) {
        PlaySound("CS_BoomGroundBig.mp3");
    } else if (index == 10) {
        PlaySound("CS_BoomGround.mp3");
    } else if (index == 8) {
        PlaySound("CS_BoomAir.mp3");
    }
    if (flip) {
        sprite->setScaleX(-sprite->getScaleX());
    }
    if (index != 8 && index != 9) {
        point.y = g_groundHeight;
        sprite->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
    }
    if (index == 9) {
        sprite->setScale(3.0f);
    }
    sprite->setPosition(point);
    // The targets are the current scale plus 0.1: 2 goes to 2.1, and a flipped -2 goes to -1.9.
    sprite->runAction(gx::GXSequence::create(
        animation->GetEffectAction(kEffects[index].name, index == 9 ? 197 : 227, sprite->getScaleX() + 0.1f,
                                   sprite->getScaleY() + 0.1f, 1.0f, 0.1f, 0.3f),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZPlayLayer::UnvisibleSprite), sprite),
        nullptr));
}

// d mirrors only the slide effects (0 to 2), to -1 when the fighter is not walking right; every
// other kind keeps d at 1.
void KZPlayLayer::ShowMonsterEffect(KZMonster* fighter, int index)
{
    if (index < 0 || index >= 15 || !customEffects[index]) {
        gx::gxLogDetail("Custom Effect is nil");
        return;
    }
    gx::GXSprite* sprite = TakeEffectSprite(index);
    if (!sprite || !fighter) {
        sayNoEffectObject(index);
        return;
    }
    float d = 1.0f;
    if (index <= 2) {
        d = fighter->walkType == KZE_MWALK_RIGHT ? 1.0f : -1.0f;
    }
    sprite->setScaleX(1.3f * d);
    sprite->setScaleY(1.3f);
    sprite->setVisible(true);
    sprite->setOpacity(0);
    const gx::GXPoint at = fighter->getPosition();
    // Kinds whose anchor x is not 0.5 are moved by half their width in direction d: with width 80,
    // fighter x 200 and d -1, the sprite goes to x 160.
    if (sprite->getAnchorPoint().x != 0.5f) {
        sprite->setPosition(gx::GXPoint(at.x + d * sprite->getContentSize().width / 2.0f, g_groundHeight));
    } else if (index == 7 && fighter->bodySkin) {
        const gx::GXSize skin = fighter->bodySkin->getContentSize();
        const gx::GXPoint world =
            fighter->bodySkin->convertToWorldSpace(gx::GXPoint(skin.width / 2.0f, skin.height / 2.0f));
        sprite->setPosition(convertToNodeSpace(world));
    } else if (index == 14 && ballSprite) {
        // CE-Score is placed under the ball rather than under the fighter.
        sprite->setPosition(gx::GXPoint(ballSprite->getPositionX(), g_groundHeight));
    } else {
        sprite->setPosition(gx::GXPoint(at.x, g_groundHeight));
    }
    if (index == 3) {
        // walkType selects one of three tilts for CE-Jump.
        const float tilt[3] = {-10.0f, 10.0f, 0.0f};
        sprite->setRotation(tilt[fighter->walkType]);
    }
    // ScaleTo and the effect action run together. With d at -1, 1.3 becomes -1.3 and then -1.4, so
    // the growth keeps the mirror.
    const float sx = sprite->getScaleX();
    const float sy = sprite->getScaleY();
    sprite->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(
            gx::GXScaleTo::create(0.2f, sx + 0.1f * d, sy + 0.1f),
            animation->GetEffectAction(kEffects[index].name, 255, sx + 0.2f * d, sy + 0.1f, 1.0f, 0.1f, 0.3f), nullptr),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZPlayLayer::UnvisibleSprite), sprite),
        nullptr));
}

void KZPlayLayer::ShowHitBallEffect(gx::GXPoint point, float angle)
{
    if (!customEffects[13]) {
        gx::gxLogDetail("Custom Effect is nil");
        return;
    }
    gx::GXSprite* sprite = TakeEffectSprite(13);
    if (!sprite) {
        sayNoEffectObject(13);
        return;
    }
    sprite->setVisible(true);
    sprite->setOpacity(0);
    // Stretched along the angle of the hit, growing to 2.6 by 1.6 while it plays.
    sprite->setScaleX(2.5f);
    sprite->setScaleY(1.5f);
    sprite->setPosition(point);
    sprite->setRotation(angle);
    sprite->runAction(gx::GXSequence::create(
        animation->GetEffectAction("CE-HitBall", 227, 2.6f, 1.6f, 1.0f, 0.1f, 0.3f),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZPlayLayer::UnvisibleSprite), sprite),
        nullptr));
}

void KZPlayLayer::UnvisibleSprite(gx::GXObject* node)
{
    // Non-node objects are ignored. Stopping the actions is what TakeEffectSprite reads as idle.
    if (gx::GXNode* target = dynamic_cast<gx::GXNode*>(node)) {
        target->stopAllActions();
        target->setVisible(false);
    }
}

void KZPlayLayer::PushAction(bool show)
{
    gx::GXSprite* first = fastTouchSprites[0];
    gx::GXSprite* second = fastTouchSprites[1];
    if (!first || !second) {
        return;
    }
    // Starts only while the first prompt is hidden. When show is true and it is already visible,
    // control falls to the loop below and both prompts fade out.
    if (show && !first->isVisible()) {
        // The two prompts take turns for about 1.4 s.
        const auto blink = [this](gx::GXSprite* sprite, GLubyte from, GLubyte to) {
            sprite->setVisible(true);
            sprite->setOpacity(from);
            sprite->stopAllActions();
            sprite->runAction(gx::GXSequence::create(
                gx::GXRepeat::create(
                    gx::GXSequence::create(gx::GXFadeTo::create(0.07f, to), gx::GXDelayTime::create(0.05f),
                                           gx::GXFadeTo::create(0.07f, from), nullptr),
                    7),
                fadeOutAndHide(this, sprite), nullptr));
        };
        // The prompts run in opposite phase: each cycle takes 0.19 s, times 7 that is 1.33 s, and
        // the final fade adds 0.1 s.
        blink(first, 255, 0);
        blink(second, 0, 255);
        return;
    }
    for (gx::GXSprite* sprite : fastTouchSprites) {
        sprite->stopAllActions();
        sprite->runAction(fadeOutAndHide(this, sprite));
    }
}

void KZPlayLayer::DragAction(bool moveHint, bool show)
{
    // Game mode 5 shows no drag hints at all.
    if (!dragMoveSprites[0] || !dragAttackSprites[0] || gameInfo->m_nGameMode == 5) {
        return;
    }
    if (!show) {
        for (gx::GXSprite* sprite :
             {dragMoveSprites[0], dragMoveSprites[1], dragAttackSprites[0], dragAttackSprites[1]}) {
            sprite->stopAllActions();
            sprite->runAction(fadeOutAndHide(this, sprite));
        }
        return;
    }
    if (moveHint) {
        if (dragMoveSprites[0]->isVisible()) {
            return;
        }
        // Each cycle takes 1.2 s; four cycles make 4.8 s before the 0.1 s fade-out.
        const auto pulse = [this](gx::GXSprite* sprite, GLubyte from, GLubyte to) {
            sprite->setVisible(true);
            sprite->setOpacity(from);
            sprite->stopAllActions();
            sprite->runAction(gx::GXSequence::create(
                gx::GXRepeat::create(
                    gx::GXSequence::create(gx::GXFadeTo::create(0.2f, to), gx::GXDelayTime::create(0.4f),
                                           gx::GXFadeTo::create(0.2f, from), gx::GXDelayTime::create(0.4f), nullptr),
                    4),
                fadeOutAndHide(this, sprite), nullptr));
        };
        pulse(dragMoveSprites[0], 255, 0);
        pulse(dragMoveSprites[1], 0, 255);
        return;
    }
    if (dragAttackSprites[0]->isVisible()) {
        return;
    }
    // Each arrow starts at -45 degrees and turns 22.5 degrees per cycle, ending at 45 after four
    // cycles. The turn comes while that arrow is transparent.
    for (gx::GXSprite* sprite : dragAttackSprites) {
        sprite->setRotation(-45.0f);
        sprite->setVisible(true);
        sprite->setOpacity(0);
        sprite->stopAllActions();
    }
    dragAttackSprites[0]->runAction(gx::GXSequence::create(
        gx::GXRepeat::create(
            gx::GXSequence::create(gx::GXFadeTo::create(0.2f, 0), gx::GXRotateBy::create(0.01f, 22.5f),
                                   gx::GXDelayTime::create(0.4f), gx::GXFadeTo::create(0.2f, 255), nullptr),
            4),
        fadeOutAndHide(this, dragAttackSprites[0]), nullptr));
    dragAttackSprites[1]->runAction(gx::GXSequence::create(
        gx::GXRepeat::create(
            gx::GXSequence::create(gx::GXFadeTo::create(0.2f, 255), gx::GXDelayTime::create(0.4f),
                                   gx::GXFadeTo::create(0.2f, 0), gx::GXRotateBy::create(0.01f, 22.5f), nullptr),
            4),
        fadeOutAndHide(this, dragAttackSprites[1]), nullptr));
}

void KZPlayLayer::MakeSpecialFlash(KZMonster* fighter)
{
    // Only characters 0 and 4 flash. The ball jumps to 1.3, then 0.8, then shrinks to nothing
    // within 0.3 s while it tints black and fades over 0.2 s.
    if (!fighter || (fighter->character != 0 && fighter->character != 4)) {
        return;
    }
    ballSprite->runAction(gx::GXSpawn::create(
        gx::GXSequence::create(gx::GXScaleTo::create(0.05f, 1.3f), gx::GXScaleTo::create(0.05f, 0.8f),
                               gx::GXScaleTo::create(0.2f, 0.0f), nullptr),
        gx::GXTintTo::create(0.2f, 0, 0, 0), gx::GXFadeTo::create(0.2f, 0), nullptr));
}

void KZPlayLayer::MakeSpecialDark(bool on)
{
    flashSprite->stopAllActions();
    // Tinting back to black leaves the sprite visible; with the inverting blend a black source
    // changes nothing on screen.
    if (!on) {
        flashSprite->runAction(gx::GXTintTo::create(0.2f, 0, 0, 0));
        return;
    }
    flashSprite->setVisible(true);
    flashSprite->setOpacity(0);
    flashSprite->setColor(gx::_gxColor3B{0, 0, 0});
    // Drawn white over the picture with these factors, the court shows as its negative.
    flashSprite->setBlendFunc(gx::_gxBlendFunc{GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR});
    flashSprite->runAction(gx::GXTintTo::create(0.2f, 255, 255, 255));
}

void KZPlayLayer::MakeBallPulse(KZMonster* fighter)
{
    if (fighter) {
        // Marks the fighter's last hit as kind 4 and shows its full-power effect before the ball
        // throbs to 1.5 and back over 0.2 s.
        fighter->lastHitKind = 4;
        fighter->SetEffectVisible(fighter->powerFullEffect, true);
    }
    ballSprite->runAction(
        gx::GXSequence::create(gx::GXScaleTo::create(0.1f, 1.5f), gx::GXScaleTo::create(0.1f, 1.0f), nullptr));
}

void KZPlayLayer::SendSkillBoom(int type, int* pair, int controller, int object, gx::GXPoint point)
{
    // The packet is zeroed, so fields this type does not use go out as zero: a boom carries the
    // skill pair, a just guard or collision carries the object and controller, both carry the
    // point, and any other type sends only its header.
    PT_SkillActionInfo packet{};
    packet.header.sequence = NextSendSequence();
    packet.header.type = static_cast<int16_t>(type);
    const bool boom = IsPacket(static_cast<short>(type), PacketType::SkillBoom);
    const bool objectHit = IsPacket(static_cast<short>(type), PacketType::SkillJustGuard) ||
                           IsPacket(static_cast<short>(type), PacketType::SkillCollision);
    if (boom && pair) {
        packet.skillIndex[0] = pair[0];
        packet.skillIndex[1] = pair[1];
    }
    if (objectHit) {
        packet.objectIndex = object;
        packet.controllerIndex = controller;
    }
    if (boom || objectHit) {
        packet.point = point;
    }
    SendPacket(&packet, sizeof(packet));
}
