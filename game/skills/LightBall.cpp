/*
 * Builds a glowing ball effect from a body, an additive glow and two pairs of mirrored wings, all
 * hidden by ResetSprites once made. MakeWings fades in the body and the front wings and starts the
 * glow pulsing with a loop sound. MakeReady stops that pulse, switches the front wings to their
 * ready animation, shows the back wings and schedules MakeFold one second later on the node
 * itself. MakeFold fades every sprite out and hides it. MakeReady shows only the back wings, so
 * the body and front wings appear only if MakeWings ran first.
 */
#include "game/skills/LightBall.h"

#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"

namespace {

// Played at the start of each half of the glow pulse.
const char* const kWingLoop = "CF_7WingLoop.mp3";

}  // namespace

// A failed init deletes the object and returns null; otherwise it is autoreleased.
LightBall* LightBall::create(KZSpecificAnimation* animationSet)
{
    auto* light = new LightBall(animationSet);
    if (light->init()) {
        light->autorelease();
        return light;
    }
    delete light;
    return nullptr;
}

LightBall::LightBall(KZSpecificAnimation* animationSet) : animationSet(animationSet) {}

LightBall::~LightBall()
{
    removeAllChildrenWithCleanup(true);
}

bool LightBall::init()
{
    return animationSet && gx::GXNode::init() && CreateSprites();
}

// Returns null without adding anything when the frame cannot be created.
gx::GXSprite* LightBall::AddSprite(const char* frame, int z)
{
    gx::GXSprite* sprite = animationSet->CreateSprite(frame);
    if (sprite) {
        addChild(sprite, z);
    }
    return sprite;
}

bool LightBall::CreateSprites()
{
    bodySprite = AddSprite("light_ef2_90.png", 0);
    glowSprite = AddSprite("light_ef2_100.png", 1);
    if (!bodySprite || !glowSprite) {
        return false;
    }
    // GL_ONE, GL_ONE blending adds the glow's colour to what lies beneath.
    glowSprite->setBlendFunc({GL_ONE, GL_ONE});
    const char* const frames[2] = {"light_ef2_110.png", "light_ef2_130.png"};
    const float offsets[2] = {15.0f, 10.0f};
    // Pointers into the two member arrays let one loop fill the front pair and then the back pair.
    gx::GXSprite** pairs[2] = {wingSprites, backWingSprites};
    for (int pair = 0; pair < 2; ++pair) {
        for (int side = 0; side < 2; ++side) {
            gx::GXSprite* wing = AddSprite(frames[pair], 0);
            if (!wing) {
                return false;
            }
            if (pair == 0) {
                // Only the front wings blend additively; the back wings keep the default blend.
                wing->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
            }
            // The right wing mirrors the left one about the body.
            wing->setFlipX(side == 1);
            // Each wing hinges near its inner lower corner and sits off the centre: front wings at
            // -15 and 15, back wings at -10 and 10.
            wing->setAnchorPoint(side == 0 ? gx::GXPoint(0.9f, 0.1f) : gx::GXPoint(0.1f, 0.1f));
            wing->setPosition(gx::GXPoint(side == 0 ? -offsets[pair] : offsets[pair], 0.0f));
            pairs[pair][side] = wing;
        }
    }
    ResetSprites();
    return true;
}

void LightBall::ResetSprites()
{
    for (gx::GXSprite* sprite : {bodySprite, glowSprite}) {
        // Stopping actions first keeps a running fade or pulse from showing a sprite again after
        // it is hidden.
        sprite->stopAllActions();
        sprite->setVisible(false);
    }
    for (int side = 0; side < 2; ++side) {
        wingSprites[side]->stopAllActions();
        wingSprites[side]->runAction(animationSet->GetAnimateOrPause("CE7-BallWing1", 1.0f));
        wingSprites[side]->setVisible(false);
        backWingSprites[side]->stopAllActions();
        backWingSprites[side]->runAction(animationSet->GetAnimateOrPause("CE7-BallWing2", 1.0f));
        backWingSprites[side]->setVisible(false);
    }
}

void LightBall::MakeWings()
{
    bodySprite->setVisible(true);
    bodySprite->setOpacity(0);
    bodySprite->runAction(gx::GXFadeTo::create(1.0f, 255));
    glowSprite->setVisible(true);
    glowSprite->setOpacity(0);
    // The glow rises from 0 to 255 and falls to 80, 1 s each way, with the loop sound at the start
    // of each half, until MakeReady stops it.
    glowSprite->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        SkillCallO(this, &LightBall::PlayEfSound, gx::GXString::create(kWingLoop)), gx::GXFadeTo::create(1.0f, 255),
        SkillCallO(this, &LightBall::PlayEfSound, gx::GXString::create(kWingLoop)), gx::GXFadeTo::create(1.0f, 80),
        nullptr)));
    // Front wings fade in while repeating their flap animation; the back wings stay hidden until
    // MakeReady.
    for (gx::GXSprite* wing : wingSprites) {
        wing->setVisible(true);
        wing->setOpacity(0);
        wing->runAction(gx::GXFadeTo::create(1.0f, 255));
        wing->runAction(gx::GXRepeatForever::create(animationSet->GetAnimateOrPause("CE7-BallWing1", 1.0f)));
    }
}

void LightBall::MakeReady()
{
    // Stopping the pulse leaves the glow at whatever opacity it had reached.
    glowSprite->stopAllActions();
    for (gx::GXSprite* wing : wingSprites) {
        wing->stopAllActions();
        wing->runAction(animationSet->GetAnimateOrPause("CE7-BallWingReady", 1.0f));
    }
    for (gx::GXSprite* wing : backWingSprites) {
        wing->setVisible(true);
        wing->setOpacity(0);
        wing->runAction(gx::GXFadeTo::create(0.05f, 255));
        wing->runAction(animationSet->GetAnimateOrPause("CE7-BallWing2Ready", 1.0f));
    }
    // Runs on the node rather than a sprite, so the stopAllActions calls on the sprites cannot
    // cancel the fold.
    runAction(gx::GXSequence::create(SkillDelay(1.0f), SkillCall(this, &LightBall::MakeFold), nullptr));
}

void LightBall::FadeAndHide(gx::GXSprite* sprite)
{
    // Stopping first keeps the glow's endless pulse or a wing's flap from running against the
    // fade.
    sprite->stopAllActions();
    sprite->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.3f, 0),
                                             SkillCallO(this, &LightBall::UnvisibleSprite, sprite), nullptr));
}

void LightBall::MakeFold()
{
    FadeAndHide(glowSprite);
    FadeAndHide(bodySprite);
    for (gx::GXSprite** pair : {wingSprites, backWingSprites}) {
        for (int side = 0; side < 2; ++side) {
            FadeAndHide(pair[side]);
            // Started after FadeAndHide so that its stopAllActions does not cancel it; the wings
            // fold while they fade over 0.3 s.
            pair[side]->runAction(animationSet->GetAnimateOrPause("CE7-BallWingReadyBack", 1.0f));
        }
    }
}
