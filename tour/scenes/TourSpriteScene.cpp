#include "tour/scenes/TourSpriteScene.h"

#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {30, 30, 40};
// The sheet's frames are 16 points at most: shown six times larger.
constexpr float kFrameScale = 6.0f;

GXSprite* place(GXSprite* sprite, float x, float y, float scale)
{
    sprite->setPosition(GXPoint(x, y));
    sprite->setScale(scale);
    return sprite;
}

}  // namespace

GXScene* TourSpriteScene::createScene()
{
    auto* scene = new TourSpriteScene();
    scene->init();
    scene->autorelease();
    return scene;
}

bool TourSpriteScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));

    GXSpriteFrameCache* frames = GXSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("sheets/format2.plist");
    frames->addSpriteFramesWithFile("sheets/format3.plist");

    // Top row: a plain frame; a frame stored turned and trimmed, which sits
    // in the lower right of its box; the same mirrored both ways; and the
    // same again through an alias of another sheet.
    addChild(place(GXSprite::createWithSpriteFrameName("f2_plain"), 150, 480, kFrameScale));
    addChild(place(GXSprite::createWithSpriteFrameName("f2_turned"), 380, 480, kFrameScale));
    GXSprite* mirrored = place(GXSprite::createWithSpriteFrameName("f2_turned"), 600, 480, kFrameScale);
    mirrored->setFlipX(true);
    mirrored->setFlipY(true);
    addChild(mirrored);
    addChild(place(GXSprite::createWithSpriteFrameName("turned"), 820, 480, kFrameScale));

    // Middle row: an image file spinning, then tinted and faded copies of a frame.
    GXSprite* spinner = GXSprite::create("images/quadrants_opaque.png");
    if (spinner) {
        spinner->runAction(GXRepeatForever::create(GXRotateBy::create(4.0f, 360.0f)));
        addChild(place(spinner, 150, 280, 12));
    }
    GXSprite* tinted = place(GXSprite::createWithSpriteFrameName("f2_plain"), 380, 280, kFrameScale);
    tinted->setColor({255, 160, 60});
    addChild(tinted);
    GXSprite* faded = place(GXSprite::createWithSpriteFrameName("f2_plain"), 600, 280, kFrameScale);
    faded->setOpacity(100);
    addChild(faded);
    // A sprite without a texture shows the blank white one, here tinted.
    GXSprite* blank = place(GXSprite::create(), 820, 280, 1);
    blank->setTextureRect(GXRect(0, 0, 96, 96));
    blank->setColor({120, 80, 220});
    addChild(blank);

    // Bottom: a sprite travelling back and forth.
    GXSprite* traveller = place(GXSprite::createWithSpriteFrameName("f2_plain"), 120, 90, 4);
    traveller->runAction(GXRepeatForever::create(GXSequence::create(
        GXMoveTo::create(2.0f, GXPoint(840, 90)), GXMoveTo::create(2.0f, GXPoint(120, 90)), nullptr)));
    addChild(traveller);
    return true;
}

}  // namespace tour
