/*
 * Builds the ice spike effect as a node holding three spike sprites, a mist and a glow, all hidden
 * until MakeReady runs. CreateSprites places the spikes from kSpikes and records their target
 * scales in spikeScales. MakeReady shrinks the spikes to zero and grows them back to those scales
 * while the mist pulses and the glow plays its ready animation. MakeBling replays the glints, and
 * MakeBroken plays the break animations and hands each sprite to UnvisibleSprite once it has
 * faded. MakeBling and MakeBroken rely on MakeReady having made the sprites visible.
 */
#include "game/skills/Frozener.h"

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"

namespace {

// The two outer spikes lean out and are mirrored; their x scale is a little
// wider than their height, the middle one stands upright at full size.
struct SpikePose {
    // Child z order; the mist and glow use 4, above every spike.
    int z;
    float rotation;
    gx::GXPoint position;
    bool mirrored;
    gx::GXPoint scale;
};

// The index sets the order in which the spikes glint and break in the staggered sequences below.
const SpikePose kSpikes[3] = {
    {0, -25.0f, {-20.0f, 10.0f}, true, {0.75f + 0.14f, 0.75f}},
    {1, 25.0f, {30.0f, 10.0f}, true, {0.58f + 0.14f, 0.58f}},
    {2, 0.0f, {0.0f, 10.0f}, false, {1.0f, 1.0f}},
};

// Wraps PlayEfSound with the file name so that a sound can take its place in an action sequence.
gx::GXCallFuncO* PlayLater(Frozener* target, const char* file)
{
    return SkillCallO(target, &Frozener::PlayEfSound, gx::GXString::create(file));
}

}  // namespace

// A failed init deletes the object and returns null; otherwise it is autoreleased.
Frozener* Frozener::create(KZSpecificAnimation* specificAnimation, KZPlayLayer* playLayer)
{
    auto* frozener = new Frozener(specificAnimation, playLayer);
    if (frozener->init()) {
        frozener->autorelease();
        return frozener;
    }
    delete frozener;
    return nullptr;
}

Frozener::Frozener(KZSpecificAnimation* specificAnimation, KZPlayLayer* playLayer)
    : playLayer(playLayer), specificAnimation(specificAnimation)
{
}

Frozener::~Frozener()
{
    removeAllChildrenWithCleanup(true);
}

bool Frozener::init()
{
    // A null animation set fails before the node is initialised or any sprite is requested.
    return specificAnimation && gx::GXNode::init() && CreateSprites();
}

bool Frozener::CreateSprites()
{
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* spike = specificAnimation->CreateSprite("water_ef_1.png");
        if (!spike) {
            // A missing frame fails creation; sprites added before it stay as children and are
            // removed by the destructor.
            return false;
        }
        const SpikePose& pose = kSpikes[i];
        addChild(spike, pose.z);
        // Anchored at the bottom centre so rotation and scaling happen about the base and the
        // spike grows up from the ground.
        spike->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        spike->setRotation(pose.rotation);
        spike->setPosition(pose.position);
        spike->setFlipX(pose.mirrored);
        spike->setScaleX(pose.scale.x);
        spike->setScaleY(pose.scale.y);
        spike->setVisible(false);
        // Kept because MakeReady sets the scale to 0 and needs the pose scale to grow back to.
        spikeScales[i] = pose.scale;
        spikes[i] = spike;
    }
    mistSprite = specificAnimation->CreateSprite("water_ef_60.png");
    glowSprite = specificAnimation->CreateSprite("water_ef_35.png");
    if (!mistSprite || !glowSprite) {
        return false;
    }
    // Additive blending lightens what lies beneath; 150 is also the opacity MakeReady fades the
    // mist back to.
    mistSprite->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
    mistSprite->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
    mistSprite->setOpacity(150);
    mistSprite->setScaleX(1.5f);
    mistSprite->setPositionY(-20.0f);
    addChild(mistSprite, 4);
    mistSprite->setVisible(false);
    glowSprite->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
    addChild(glowSprite, 4);
    glowSprite->setVisible(false);
    return true;
}

void Frozener::MakeReady()
{
    for (int i = 0; i < 3; ++i) {
        gx::GXSprite* spike = spikes[i];
        spike->setOpacity(0);
        spike->setVisible(true);
        // Starting at scale 0 and opacity 0 lets the spawn below fade in within 0.05 s and ease up
        // to the pose scale within 0.08 s, alongside the appear sound and the ready animation.
        spike->setScale(0.0f);
        // After its spawn, spike i waits i * 0.6 s before its glint, so the three glints come at
        // 0, 0.6 and 1.2 s.
        spike->runAction(gx::GXSequence::create(
            gx::GXSpawn::create(
                PlayLater(this, "CF_3PowerSpikeAppear.mp3"), specificAnimation->GetAnimateOrPause("CE3-Ready1", 1.0f),
                gx::GXFadeTo::create(0.05f, 255),
                gx::GXEaseIn::create(gx::GXScaleTo::create(0.08f, spikeScales[i].x, spikeScales[i].y), 1.5f), nullptr),
            SkillDelay(static_cast<float>(i) * 0.6f), PlayLater(this, "CF_3PowerSpikeBling.mp3"),
            specificAnimation->GetAnimateOrPause("CE3-Bling1", 1.0f), nullptr));
    }
    mistSprite->setOpacity(0);
    mistSprite->setVisible(true);
    mistSprite->runAction(gx::GXFadeTo::create(0.08f, 150));
    // The two mist actions run side by side. The first fades in over 0.08 s; this one waits those
    // 0.08 s, then pulses between 160 and 140 ten times at 2 s each, about 20 s in all.
    mistSprite->runAction(gx::GXSequence::create(
        SkillDelay(0.08f),
        gx::GXRepeat::create(
            gx::GXSequence::create(gx::GXFadeTo::create(1.0f, 160), gx::GXFadeTo::create(1.0f, 140), nullptr), 10),
        nullptr));
    glowSprite->setOpacity(0);
    glowSprite->setVisible(true);
    glowSprite->runAction(
        gx::GXSequence::create(gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 255),
                                                   specificAnimation->GetAnimateOrPause("CE3-Ready2", 1.0f), nullptr),
                               specificAnimation->GetAnimateOrPause("CE3-Bling2", 1.0f), nullptr));
}

void Frozener::MakeBling()
{
    for (int i = 0; i < 3; ++i) {
        // Glints are staggered at 0.4, 0.8 and 1.2 s.
        spikes[i]->runAction(gx::GXSequence::create(SkillDelay(static_cast<float>(i + 1) * 0.4f),
                                                    PlayLater(this, "CF_3PowerSpikeBling.mp3"),
                                                    specificAnimation->GetAnimateOrPause("CE3-Bling1", 1.0f), nullptr));
    }
    glowSprite->runAction(specificAnimation->GetAnimateOrPause("CE3-Bling2", 1.0f));
}

void Frozener::MakeBroken()
{
    for (int i = 0; i < 3; ++i) {
        // Spikes break at 0.3, 0.6 and 0.9 s. Each fades out over 0.1 s after its break animation
        // and is then handed to UnvisibleSprite.
        spikes[i]->runAction(gx::GXSequence::create(
            SkillDelay(static_cast<float>(i + 1) * 0.3f), PlayLater(this, "CF_3PowerSpikeBreak.mp3"),
            specificAnimation->GetAnimateOrPause("CE3-Broken1", 1.0f), gx::GXFadeTo::create(0.1f, 0),
            SkillCallO(this, &Frozener::UnvisibleSprite, spikes[i]), nullptr));
    }
    // The mist brightens to 200 over 0.4 s, then fades out over 0.1 s.
    mistSprite->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.4f, 200), gx::GXFadeTo::create(0.1f, 0),
                                                 SkillCallO(this, &Frozener::UnvisibleSprite, mistSprite), nullptr));
    glowSprite->runAction(gx::GXSequence::create(specificAnimation->GetAnimateOrPause("CE3-Broken2", 1.0f),
                                                 gx::GXFadeTo::create(0.1f, 0),
                                                 SkillCallO(this, &Frozener::UnvisibleSprite, glowSprite), nullptr));
}
