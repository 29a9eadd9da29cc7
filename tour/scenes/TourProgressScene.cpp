#include "tour/scenes/TourProgressScene.h"

#include "engine/actions/GXProgressActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/gxCreate.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {30, 40, 30};

// A picture of the bundle as a timer of the given type, placed.
GXProgressTimer* pictureTimer(const char* picture, int type, float x, float y)
{
    GXSprite* sprite = GXSprite::create(picture);
    if (!sprite) {
        return nullptr;
    }
    GXProgressTimer* timer = GXProgressTimer::create(sprite);
    timer->setType(type);
    timer->setPosition(GXPoint(x, y));
    return timer;
}

}  // namespace

GXScene* TourProgressScene::createScene()
{
    return gxCreate<TourProgressScene>([](TourProgressScene* scene) { return scene->init(); });
}

bool TourProgressScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));

    // A cool-down: it fills clockwise from twelve o'clock, then starts over.
    if (GXProgressTimer* radial = pictureTimer("tour/sun.png", kGXProgressTimerTypeRadial, 240, 380)) {
        radial->runAction(GXRepeatForever::create(GXProgressTo::create(3.0f, 100.0f)));
        addChild(radial);
    }
    // A gauge growing from the left, then emptying again.
    if (GXProgressTimer* gauge = pictureTimer("tour/gauge.png", kGXProgressTimerTypeBar, 660, 380)) {
        gauge->setMidpoint(GXPoint(0.0f, 0.5f));
        gauge->setBarChangeRate(GXPoint(1.0f, 0.0f));
        GXProgressFromTo* fill = GXProgressFromTo::create(2.0f, 0.0f, 100.0f);
        gauge->runAction(GXRepeatForever::create(GXSequence::create(fill, fill->reverse(), nullptr)));
        addChild(gauge);
    }
    // A bar opening from the middle on both axes.
    if (GXProgressTimer* opening = pictureTimer("tour/flower.png", kGXProgressTimerTypeBar, 480, 140)) {
        opening->runAction(GXRepeatForever::create(GXProgressFromTo::create(2.5f, 0.0f, 100.0f)));
        addChild(opening);
    }
    return true;
}

}  // namespace tour
