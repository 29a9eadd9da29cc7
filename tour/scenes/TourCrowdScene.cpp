#include "tour/scenes/TourCrowdScene.h"

#include <string>

#include "engine/actions/GXAnimate.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/gxCreate.h"
#include "engine/sprite_nodes/GXAnimation.h"
#include "engine/sprite_nodes/GXAnimationCache.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {110, 170, 90};
constexpr int kRows = 8;
constexpr int kColumns = 12;
constexpr float kStride = 60.0f;
// The back row's height, below the scene's caption.
constexpr float kTopRow = 500.0f;
// How far a walker goes before it turns back, and how long that takes.
constexpr float kWalkDistance = 60.0f;
constexpr float kWalkTime = 2.0f;

// The crowd's two animations, built from the sheet's frames and kept in the
// engine's animation cache under "Crowd-Walk" and "Crowd-Wave".
void cacheAnimation(const char* name, int firstFrame, float delay)
{
    GXAnimationCache* cache = GXAnimationCache::sharedAnimationCache();
    if (cache->animationByName(name)) {
        return;
    }
    GXArray* frames = GXArray::create();
    for (int frame = firstFrame; frame < firstFrame + 4; ++frame) {
        const std::string frameName = "crowd_" + std::to_string(frame) + ".png";
        frames->addObject(GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName.c_str()));
    }
    cache->addAnimation(GXAnimation::createWithSpriteFrames(frames, delay), name);
}

// A row walks together, every walker the same way at the same time, so that
// the gaps between them stay as they are and nobody walks through a
// neighbour; rows take turns setting off to the right or to the left.
GXAction* walkToAndFro(bool rightFirst)
{
    GXFiniteTimeAction* there = GXMoveBy::create(kWalkTime, GXPoint(kWalkDistance, 0));
    GXFiniteTimeAction* back = GXMoveBy::create(kWalkTime, GXPoint(-kWalkDistance, 0));
    GXSequence* walk = rightFirst ? GXSequence::create(there, back, nullptr) : GXSequence::create(back, there, nullptr);
    return GXRepeatForever::create(walk);
}

}  // namespace

GXScene* TourCrowdScene::createScene()
{
    return gxCreate<TourCrowdScene>([](TourCrowdScene* scene) { return scene->init(); });
}

bool TourCrowdScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));

    GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("CrowdSheet.plist");
    GXSpriteBatchNode* crowd = GXSpriteBatchNode::create("CrowdSheet.png", 0);
    if (!crowd) {
        return true;
    }
    addChild(crowd);
    cacheAnimation("Crowd-Walk", 0, 0.12f);
    cacheAnimation("Crowd-Wave", 4, 0.2f);
    GXAnimation* walk = GXAnimationCache::sharedAnimationCache()->animationByName("Crowd-Walk");
    GXAnimation* wave = GXAnimationCache::sharedAnimationCache()->animationByName("Crowd-Wave");

    for (int row = 0; row < kRows; ++row) {
        const bool walking = row % 2 == 0;
        for (int column = 0; column < kColumns; ++column) {
            GXSprite* figure = GXSprite::createWithSpriteFrameName(walking ? "crowd_0.png" : "crowd_4.png");
            // Each row covers the feet of the one behind it and stands a
            // little to its side.
            const float x = 140.0f + kStride * static_cast<float>(column) + 20.0f * static_cast<float>(row % 3);
            const float y = kTopRow - 60.0f * static_cast<float>(row);
            figure->setPosition(GXPoint(x, y));
            figure->setScale(2.0f);
            crowd->addChild(figure, row);
            GXAnimate* animate = GXAnimate::create(walking ? walk : wave);
            // Neighbours out of step, so the crowd does not move as one.
            GXAnimate* played = (row + column) % 2 == 0 ? animate : animate->reverse();
            figure->runAction(GXRepeatForever::create(played));
            if (walking) {
                figure->runAction(walkToAndFro(row % 4 == 0));
            }
        }
    }
    return true;
}

}  // namespace tour
