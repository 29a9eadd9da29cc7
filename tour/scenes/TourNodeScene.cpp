#include "tour/scenes/TourNodeScene.h"

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "tour/TourPanel.h"
#include "tour/TourPicture.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {20, 30, 70};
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

    // The sun, 192 points square, is drawn a quarter larger: it fills (360,
    // 200) to (600, 440), and every child is scaled with it.
    GXSprite* parent = tourPicture("tour/sun.png");
    GXSprite* child = tourPicture("tour/flower.png");
    m_pSpinner = GXSprite::create("tour/pinwheel.png");
    if (!parent || !child || !m_pSpinner) {
        return false;
    }
    parent->setPosition(360, 200);
    parent->setScale(1.25f);
    addChild(parent);

    // At half its size over the sun's upper-left rays: 80 points on screen,
    // from (360, 360) to (440, 440).
    child->setPosition(0, 128);
    child->setScale(0.5f);
    parent->addChild(child);

    // Centred over the upper-right rays, at (560, 400) on screen.
    m_pSpinner->setPosition(160, 160);
    m_pSpinner->setScale(0.5f);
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
