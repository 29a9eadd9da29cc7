/*
 * Builds and plays a light-wing skill effect around one fighter. `InitSprites` puts a glow, a halo
 * and two mirrored wings in a back layer added to the fighter at z -1. It puts a light, three
 * small rings and a big ring in a front layer at z 1, and the falling particles on this node
 * itself. `ResetWing` stops and hides every part, and the other methods use all parts without null
 * checks, so `init` must have succeeded first. `MakeReadyWing` plays the appearance; each
 * particle's fall ends in `MakeWingGlow`, which starts endless pulses. `MakeWingParticle` fades
 * everything out and calls `ResetWing` again from each wing.
 */
#include "game/fighters/LightWing.h"

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"

namespace {

// Delay before the wings, light, rings and particles start, after the glow and halo have begun.
const float kShowDelay = 0.3f;

}  // namespace

LightWing* LightWing::create(KZSpecificAnimation* animationSet, KZMonster* fighter)
{
    auto* wing = new LightWing(animationSet, fighter);
    if (wing->init()) {
        wing->autorelease();
        return wing;
    }
    delete wing;
    return nullptr;
}

LightWing::LightWing(KZSpecificAnimation* animationSet, KZMonster* fighter)
    : fighter(fighter), animationSet(animationSet)
{
}

LightWing::~LightWing()
{
    // The layers hang on the fighter. Holding them too keeps this safe
    // whichever of the two goes first: a fighter that went first has already
    // let them go.
    for (gx::GXNode* layer : {backLayer, frontLayer}) {
        if (layer) {
            layer->removeAllChildrenWithCleanup(true);
            layer->removeFromParentAndCleanup(true);
            layer->release();
        }
    }
    removeAllChildrenWithCleanup(true);
}

bool LightWing::init()
{
    // The checks short-circuit, so sprites are built only with both pointers set and the node
    // initialised.
    return animationSet && fighter && gx::GXNode::init() && InitSprites();
}

gx::GXSprite* LightWing::Part(const char* frame, gx::GXNode* parent, int z, bool additive)
{
    // Null when the frame is not in the cache. `InitSprites` turns that into failure.
    gx::GXSprite* part = animationSet->CreateSprite(frame);
    if (part) {
        parent->addChild(part, z);
        if (additive) {
            // Additive blending, so these parts brighten whatever lies behind them.
            part->setBlendFunc({GL_ONE, GL_ONE});
        }
    }
    return part;
}

bool LightWing::InitSprites()
{
    backLayer = gx::GXNode::create();
    frontLayer = gx::GXNode::create();
    // Retained so the destructor's release is balanced whoever removes them from the fighter.
    backLayer->retain();
    frontLayer->retain();
    fighter->addChild(backLayer, -1);
    fighter->addChild(frontLayer, 1);
    const gx::GXSize box =
        fighter->armature ? fighter->armature->getBoundingBox().size : fighter->getBoundingBox().size;
    // The layers sit at half the box width and 1/1.6 of its height. A 100x160 box gives (50,100).
    const gx::GXPoint centre(box.width / 2.0f, box.height / 1.6f);
    backLayer->setPosition(centre);
    frontLayer->setPosition(centre);
    glow = Part("light_ef2_30.png", backLayer, 0, false);
    halo = Part("light_ef2_41.png", backLayer, 1, true);
    for (int side = 0; side < 2; ++side) {
        backWings[side] = Part("light_ef2_70.png", backLayer, 0, false);
        if (!backWings[side]) {
            return false;
        }
        // Wing 0 hangs left of the centre from its right corner. Wing 1 is flipped and hangs right
        // from its left corner.
        backWings[side]->setAnchorPoint(side == 0 ? gx::GXPoint(0.9f, 0.1f) : gx::GXPoint(0.1f, 0.1f));
        backWings[side]->setPosition(gx::GXPoint(side == 0 ? -60.0f : 60.0f, 0.0f));
        backWings[side]->setFlipX(side == 1);
    }
    // Particles belong to this node, not to the fighter's layers.
    for (gx::GXSprite*& particle : wingParticles) {
        particle = Part("light_ef2_70.png", this, 0, true);
        if (!particle) {
            return false;
        }
    }
    light = Part("light_ef2_20.png", frontLayer, 0, true);
    for (int k = 0; k < 3; ++k) {
        // z is 3-k, so the first ring draws on top.
        smallRings[k] = Part("light_ef2_50.png", frontLayer, 3 - k, true);
        if (!smallRings[k]) {
            return false;
        }
        smallRings[k]->setPositionY(-20.0f);
    }
    bigRing = Part("light_ef2_60.png", frontLayer, 4, true);
    // The wings, particles and small rings were checked as they were made; the four single parts
    // are checked here.
    if (!glow || !halo || !light || !bigRing) {
        return false;
    }
    glow->setPositionY(30.0f);
    halo->setPositionY(30.0f);
    PoseParticles();
    // This node and both layers are drawn at 1.7 times size.
    setScale(1.7f);
    frontLayer->setScale(1.7f);
    backLayer->setScale(1.7f);
    // Ends with every part hidden and the particles in their pose.
    ResetWing();
    return true;
}

void LightWing::PoseParticles()
{
    // Pairs mirror each other; the second pair sits wider, lower and tilted.
    float x = 125.0f;
    // The first four particles go to (-125,45) at 0°, (125,45) at -0°, (-145,75) at 20° and
    // (145,75) at -20°.
    float y = 45.0f;
    float angle = 0.0f;
    for (int i = 0; i < kParticles; ++i) {
        gx::GXSprite* particle = wingParticles[i];
        const bool odd = i % 2 == 1;
        particle->setFlipX(odd);
        particle->setPosition(gx::GXPoint(odd ? x : -x, y));
        particle->setRotation(odd ? -angle : angle);
        if (odd) {
            x += 20.0f;
            y += 30.0f;
            angle = 20.0f;
        }
    }
}

void LightWing::ResetWing()
{
    for (gx::GXSprite* part : {glow, halo, light, smallRings[0], smallRings[1], smallRings[2], bigRing}) {
        part->stopAllActions();
        part->setVisible(false);
    }
    for (gx::GXSprite* wing : backWings) {
        wing->stopAllActions();
        // The wings run their initial animation while hidden, so the next appearance starts from
        // that frame.
        wing->runAction(animationSet->GetAnimateOrPause("CE7-ReadyWingInitial", 1.0f));
        wing->setVisible(false);
    }
    for (gx::GXSprite* particle : wingParticles) {
        particle->stopAllActions();
        particle->setVisible(false);
    }
    // Re-posing undoes the +20 lift of `MakeWingParticle` and the -20 drop of `ParticleFall`.
    PoseParticles();
}

gx::GXFiniteTimeAction* LightWing::ParticleFall()
{
    // The particle fades in within 0.05 s and plays its animation while it eases 20 px down over 1
    // s. It fades out from 0.9 s to 1.1 s.
    return gx::GXSpawn::create(
        gx::GXFadeTo::create(0.05f, 255), animationSet->GetAnimateOrPause("CE7-WingParticle", 1.0f),
        gx::GXEaseIn::create(gx::GXMoveBy::create(1.0f, {0.0f, -20.0f}), 2.0f),
        gx::GXSequence::create(SkillDelay(0.9f), gx::GXFadeTo::create(0.2f, 0), nullptr), nullptr);
}

void LightWing::MakeReadyWing()
{
    ResetWing();
    // Parts are made visible at opacity 0, so the fades below reveal them.
    const auto show = [](gx::GXSprite* sprite) {
        sprite->setVisible(true);
        sprite->setOpacity(0);
    };
    setScale(1.0f);
    // Pops the effect from 1.0 to 1.7, 1.75 and back to 1.7 in 0.09 s.
    runAction(gx::GXEaseIn::create(
        gx::GXSequence::create(gx::GXScaleTo::create(0.05f, 1.7f), gx::GXScaleTo::create(0.02f, 1.75f),
                               gx::GXScaleTo::create(0.02f, 1.7f), nullptr),
        2.0f));
    show(glow);
    glow->runAction(gx::GXFadeTo::create(0.1f, 255));
    show(halo);
    halo->runAction(gx::GXSequence::create(SkillDelay(0.05f), gx::GXFadeTo::create(0.2f, 255),
                                           gx::GXFadeTo::create(0.1f, 70), nullptr));
    for (gx::GXSprite* wing : backWings) {
        show(wing);
        wing->runAction(gx::GXSequence::create(
            SkillDelay(0.1f),
            gx::GXSpawn::create(
                gx::GXFadeTo::create(0.2f, 255),
                gx::GXEaseIn::create(
                    gx::GXSequence::create(gx::GXScaleTo::create(0.1f, 1.0f), gx::GXScaleTo::create(0.05f, 1.1f),
                                           gx::GXScaleTo::create(0.05f, 1.0f), nullptr),
                    2.0f),
                nullptr),
            nullptr));
        // A second action runs alongside the fade-and-bounce: the wing animation starts at
        // `kShowDelay`.
        wing->runAction(gx::GXSequence::create(SkillDelay(kShowDelay),
                                               animationSet->GetAnimateOrPause("CE7-ReadyWing", 1.0f), nullptr));
    }
    show(light);
    light->setScale(1.0f);
    // The light fades to 150 and grows to 1.5 then shrinks to 0.5 over 0.35 s. It fades out from
    // 0.35 s and is hidden when done.
    light->runAction(gx::GXSequence::create(
        SkillDelay(kShowDelay),
        gx::GXSpawn::create(
            gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 150),
                                animationSet->GetAnimateOrPause("CE7-ReadyLight", 1.0f), nullptr),
            gx::GXSequence::create(SkillDelay(0.35f), gx::GXFadeTo::create(0.1f, 0), nullptr),
            gx::GXSequence::create(gx::GXScaleTo::create(0.25f, 1.5f), gx::GXScaleTo::create(0.1f, 0.5f), nullptr),
            nullptr),
        SkillCallO(this, &LightWing::UnvisibleSprite, light), nullptr));
    for (int k = 0; k < 3; ++k) {
        gx::GXSprite* ring = smallRings[k];
        show(ring);
        ring->setScale(1.0f);
        // The rings start 0.1 s apart, at 0.3, 0.4 and 0.5 s. Each grows to 3 times size and is
        // hidden at the end.
        ring->runAction(gx::GXSequence::create(
            SkillDelay(kShowDelay + 0.1f * static_cast<float>(k)),
            gx::GXSpawn::create(gx::GXSpawn::create(gx::GXFadeTo::create(0.1f, 250),
                                                    animationSet->GetAnimateOrPause("CE7-ReadyRing1", 1.0f), nullptr),
                                gx::GXSequence::create(SkillDelay(0.35f), gx::GXFadeTo::create(0.1f, 0), nullptr),
                                gx::GXScaleTo::create(0.45f, 3.0f), nullptr),
            SkillCallO(this, &LightWing::UnvisibleSprite, ring), nullptr));
    }
    show(bigRing);
    bigRing->setScale(1.0f);
    // The big ring turns 3 × 120 = 360 degrees in 0.45 s, the same time as its growth to 2 times
    // size.
    bigRing->runAction(gx::GXSequence::create(
        SkillDelay(kShowDelay),
        gx::GXSpawn::create(gx::GXSpawn::create(gx::GXFadeTo::create(0.2f, 250),
                                                animationSet->GetAnimateOrPause("CE7-ReadyRing2", 1.0f), nullptr),
                            gx::GXSequence::create(SkillDelay(0.35f), gx::GXFadeTo::create(0.1f, 0), nullptr),
                            gx::GXScaleTo::create(0.45f, 2.0f),
                            gx::GXRepeat::create(gx::GXRotateBy::create(0.15f, 120.0f), 3), nullptr),
        SkillCallO(this, &LightWing::UnvisibleSprite, bigRing), nullptr));
    for (gx::GXSprite* particle : wingParticles) {
        show(particle);
        // After its fall, each particle calls `MakeWingGlow` and is then hidden.
        particle->runAction(gx::GXSequence::create(SkillDelay(kShowDelay + 0.05f), ParticleFall(),
                                                   SkillCall(this, &LightWing::MakeWingGlow),
                                                   SkillCallO(this, &LightWing::UnvisibleSprite, particle), nullptr));
    }
}

void LightWing::MakeWingGlow()
{
    // The halo pulses between 30 and 150 and the wings between 190 and 255, each cycle taking 2 s.
    // This runs until actions are stopped.
    halo->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(gx::GXFadeTo::create(1.0f, 30), gx::GXFadeTo::create(1.0f, 150), nullptr)));
    for (gx::GXSprite* wing : backWings) {
        wing->runAction(gx::GXRepeatForever::create(
            gx::GXSequence::create(gx::GXFadeTo::create(1.0f, 190), gx::GXFadeTo::create(1.0f, 255), nullptr)));
    }
}

void LightWing::MakeWingParticle()
{
    // Stopping first ends the endless pulses, so the fade-outs are not overridden.
    halo->stopAllActions();
    halo->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.5f, 255), gx::GXFadeTo::create(0.5f, 0),
                                           SkillCallO(this, &LightWing::UnvisibleSprite, halo), nullptr));
    glow->stopAllActions();
    glow->runAction(gx::GXSequence::create(gx::GXFadeTo::create(1.0f, 0),
                                           SkillCallO(this, &LightWing::UnvisibleSprite, glow), nullptr));
    for (gx::GXSprite* wing : backWings) {
        wing->stopAllActions();
        wing->runAction(gx::GXSequence::create(
            gx::GXSpawn::create(
                animationSet->GetAnimateOrPause("CE7-ReadyWingBack", 1.0f),
                gx::GXSequence::create(gx::GXFadeTo::create(0.6f, 255), gx::GXFadeTo::create(0.4f, 0), nullptr),
                nullptr),
            SkillCall(this, &LightWing::ResetWing), nullptr));
    }
    for (gx::GXSprite* particle : wingParticles) {
        // Lifting by 20 means the 20 px fall ends on the posed spot.
        particle->setPositionY(particle->getPositionY() + 20.0f);
        particle->setVisible(true);
        particle->setOpacity(0);
        particle->runAction(gx::GXSequence::create(SkillDelay(0.05f), ParticleFall(), nullptr));
    }
}
