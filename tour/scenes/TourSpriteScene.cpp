#include "tour/scenes/TourSpriteScene.h"

#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/gxCreate.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {30, 30, 40};

GXSprite* place(GXSprite* sprite, float x, float y)
{
    sprite->setPosition(GXPoint(x, y));
    return sprite;
}

}  // namespace

GXScene* TourSpriteScene::createScene()
{
    return gxCreate<TourSpriteScene>([](TourSpriteScene* scene) { return scene->init(); });
}

bool TourSpriteScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));

    GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("tour/TourSheet.plist");

    // Top row: a plain frame; a frame stored turned and trimmed, which sits
    // in the lower right of its box; the same mirrored both ways; and the
    // same again through an alias.
    addChild(place(GXSprite::createWithSpriteFrameName("fish"), 150, 470));
    addChild(place(GXSprite::createWithSpriteFrameName("fish_trimmed"), 380, 470));
    GXSprite* mirrored = place(GXSprite::createWithSpriteFrameName("fish_trimmed"), 600, 470);
    mirrored->setFlipX(true);
    mirrored->setFlipY(true);
    addChild(mirrored);
    addChild(place(GXSprite::createWithSpriteFrameName("fish_again"), 820, 470));

    // Middle row: an image file spinning, then tinted and faded copies of a frame.
    if (GXSprite* spinner = GXSprite::create("tour/pinwheel.png")) {
        spinner->runAction(GXRepeatForever::create(GXRotateBy::create(4.0f, 360.0f)));
        addChild(place(spinner, 150, 290));
    }
    GXSprite* tinted = place(GXSprite::createWithSpriteFrameName("fish"), 380, 290);
    tinted->setColor({255, 120, 255});
    addChild(tinted);
    GXSprite* faded = place(GXSprite::createWithSpriteFrameName("fish"), 600, 290);
    faded->setOpacity(100);
    addChild(faded);
    // A sprite without a texture shows the blank white one, here tinted.
    GXSprite* blank = place(GXSprite::create(), 820, 290);
    blank->setTextureRect(GXRect(0, 0, 96, 96));
    blank->setColor({120, 80, 220});
    addChild(blank);

    // Bottom: a fish swimming back and forth.
    GXSprite* traveller = place(GXSprite::createWithSpriteFrameName("fish"), 120, 100);
    traveller->runAction(GXRepeatForever::create(GXSequence::create(
        GXMoveTo::create(2.0f, GXPoint(840, 100)), GXMoveTo::create(2.0f, GXPoint(120, 100)), nullptr)));
    addChild(traveller);
    return true;
}

}  // namespace tour
