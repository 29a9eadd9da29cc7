#include "tour/scenes/TourNodeScene.h"

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {20, 30, 70};
constexpr gxColor3B kParent = {240, 200, 40};
constexpr gxColor3B kChild = {200, 40, 40};
constexpr gxColor3B kSpinner = {40, 170, 80};
constexpr gxColor3B kMarker = {255, 255, 255};

// Degrees a second.
constexpr float kSpinSpeed = 90.0f;

}  // namespace

GXScene* TourNodeScene::createScene()
{
    return gxCreate<TourNodeScene>([](TourNodeScene* scene) { return scene->init(); });
}

bool TourNodeScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));

    // The parent fills (360, 200) to (600, 440); its children sit in its top
    // half, so the lower half shows the parent's own colour.
    GXLayerColor* parent = tourPanel(kParent, GXSize(240, 240));
    parent->setPosition(360, 200);
    addChild(parent);

    // Drawn at half its size: 40 by 40 at (20, 180) in the parent.
    GXLayerColor* child = tourPanel(kChild, GXSize(80, 80));
    child->setPosition(20, 180);
    child->setScale(0.5f);
    parent->addChild(child);

    m_pSpinner = tourPanel(kSpinner, GXSize(60, 60));
    m_pSpinner->setAnchorPoint(GXPoint(0.5f, 0.5f));
    m_pSpinner->setPosition(170, 190);
    parent->addChild(m_pSpinner);

    m_pMarker = tourPanel(kMarker, GXSize(20, 20));
    m_pMarker->setAnchorPoint(GXPoint(0.5f, 0.5f));
    m_pMarker->setVisible(false);
    addChild(m_pMarker, 1);
    return true;
}

void TourNodeScene::onStartRunning()
{
    GXScene::onStartRunning();
    GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    scheduleUpdate();
}

void TourNodeScene::onStopRunning()
{
    GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    unscheduleUpdate();
    GXScene::onStopRunning();
}

void TourNodeScene::update(float dt)
{
    m_pSpinner->setRotation(m_pSpinner->getRotation() + kSpinSpeed * dt);
}

bool TourNodeScene::gxTouchBegan(GXTouch* pTouch, GXEvent*)
{
    moveMarker(pTouch);
    m_pMarker->setVisible(true);
    return true;
}

void TourNodeScene::gxTouchMoved(GXTouch* pTouch, GXEvent*)
{
    moveMarker(pTouch);
}

void TourNodeScene::moveMarker(GXTouch* pTouch)
{
    m_pMarker->setPosition(GXDirector::sharedDirector()->convertToGL(pTouch->getLocationInView()));
}

}  // namespace tour
