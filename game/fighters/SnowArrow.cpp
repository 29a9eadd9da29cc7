/*
 * Water-arrow effect built from two sprites, the arrow and an additive burst, both made hidden at
 * init. MakeStart fades the arrow in after 0.87 s with its sound and start animation; MakeBurst
 * shows the burst looping and, 0.2 s later, MakeCollision plays the arrow's collision animation,
 * then fades both sprites out and hides them. The skill calls MakeStart before MakeBurst.
 */
#include "game/fighters/SnowArrow.h"

#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"

SnowArrow* SnowArrow::create(KZSpecificAnimation* animationSet)
{
    auto* arrow = new SnowArrow(animationSet);
    if (arrow->init()) {
        arrow->autorelease();
        return arrow;
    }
    delete arrow;
    return nullptr;
}

SnowArrow::SnowArrow(KZSpecificAnimation* animationSet) : animationSet(animationSet) {}

SnowArrow::~SnowArrow()
{
    removeAllChildrenWithCleanup(true);
}

bool SnowArrow::init()
{
    // Short-circuits: without an animation set neither the node nor the sprites are set up and
    // create returns null.
    return animationSet && gx::GXNode::init() && InitSprites();
}

bool SnowArrow::InitSprites()
{
    arrow = animationSet->CreateSprite("ef_etwater_100.png");
    burst = animationSet->CreateSprite("ef_etwater_130.png");
    if (!arrow || !burst) {
        return false;
    }
    addChild(arrow, 1);
    arrow->setAnchorPoint(gx::GXPoint(0.5f, 0.3f));
    arrow->setOpacity(0);
    arrow->setScale(1.57f);
    UnvisibleSprite(arrow);
    burst->setBlendFunc({GL_ONE, GL_ONE});
    addChild(burst, 1);
    burst->setOpacity(0);
    burst->setScale(2.0f);
    UnvisibleSprite(burst);
    return true;
}

void SnowArrow::MakeStart()
{
    arrow->setVisible(true);
    arrow->setOpacity(0);
    arrow->runAction(gx::GXSequence::create(
        SkillDelay(0.87f), SkillCallO(this, &SnowArrow::PlayEfSound, gx::GXString::create("C10_SpecialMove.mp3")),
        gx::GXSpawn::create(animationSet->GetAnimateOrPause("CED-Start", 1.0f), gx::GXFadeTo::create(0.05f, 255),
                            nullptr),
        nullptr));
}

void SnowArrow::MakeBurst()
{
    burst->setVisible(true);
    burst->setOpacity(0);
    // The burst loops its animation 30 times while MakeCollision, due 0.2 s later, fades it out
    // over 0.1 s.
    burst->runAction(gx::GXSpawn::create(gx::GXRepeat::create(animationSet->GetAnimateOrPause("CED-Burst", 1.0f), 30),
                                         gx::GXFadeTo::create(0.05f, 255), nullptr));
    runAction(gx::GXSequence::create(SkillDelay(0.2f), SkillCall(this, &SnowArrow::MakeCollision), nullptr));
}

void SnowArrow::MakeCollision()
{
    // The arrow fades only after its collision animation has finished; the burst's fade starts at
    // once.
    arrow->runAction(gx::GXSequence::create(animationSet->GetAnimateOrPause("CED-Collision", 1.0f),
                                            gx::GXFadeTo::create(0.05f, 0),
                                            SkillCallO(this, &SnowArrow::UnvisibleSprite, arrow), nullptr));
    burst->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.1f, 0),
                                            SkillCallO(this, &SnowArrow::UnvisibleSprite, burst), nullptr));
}
