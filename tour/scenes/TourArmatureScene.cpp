#include "tour/scenes/TourArmatureScene.h"

#include <vector>

#include <box2d/box2d.h>

#include "engine/GXDirector.h"
#include "engine/draw_nodes/GXDrawNode.h"
#include "engine/foundation/gxCreate.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;
using namespace gx::extension;

namespace {

constexpr gxColor3B kBackground = {40, 30, 50};
constexpr const char* kWalkerFile = "armature/walker.ExportJson";
constexpr float kPointsPerMetre = 32.0f;
constexpr _gxColor4F kNoFill = {0, 0, 0, 0};
constexpr _gxColor4F kOutline = {1, 1, 1, 1};

}  // namespace

GXScene* TourArmatureScene::createScene()
{
    return gxCreate<TourArmatureScene>([](TourArmatureScene* scene) { return scene->init(); });
}

TourArmatureScene::TourArmatureScene() : m_pWorld(std::make_unique<b2World>(b2Vec2(0, 0))) {}

// The walker goes first: its sensors carry its bones and live on the world's body.
TourArmatureScene::~TourArmatureScene()
{
    removeAllChildrenWithCleanup(true);
}

bool TourArmatureScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));

    GXArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(kWalkerFile);
    m_pWalker = GXArmature::create("walker");
    if (!m_pWalker) {
        return true;
    }
    m_pWalker->setPosition(GXPoint(480, 160));
    m_pWalker->setScale(4.0f);
    m_pWalker->getAnimation()->play("walk");
    addChild(m_pWalker);

    b2BodyDef bodyDef;
    bodyDef.type = b2_kinematicBody;
    m_pWalker->setBody(m_pWorld->CreateBody(&bodyDef));
    m_pOutlines = GXDrawNode::create();
    addChild(m_pOutlines);
    return true;
}

void TourArmatureScene::onStartRunning()
{
    GXScene::onStartRunning();
    GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    scheduleUpdate();
}

void TourArmatureScene::onStopRunning()
{
    GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    unscheduleUpdate();
    GXScene::onStopRunning();
}

// Outlines the sensors where their fixtures are now.
void TourArmatureScene::update(float)
{
    if (!m_pOutlines) {
        return;
    }
    m_pOutlines->clear();
    for (b2Fixture* fixture = m_pWalker->getShapeList(); fixture; fixture = fixture->GetNext()) {
        const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
        std::vector<GXPoint> points;
        for (int i = 0; i < shape->m_count; ++i) {
            points.emplace_back(shape->m_vertices[i].x * kPointsPerMetre, shape->m_vertices[i].y * kPointsPerMetre);
        }
        m_pOutlines->drawPolygon(points.data(), static_cast<unsigned int>(points.size()), kNoFill, 1.0f, kOutline);
    }
}

bool TourArmatureScene::gxTouchBegan(GXTouch*, GXEvent*)
{
    if (GXBone* head = m_pWalker ? m_pWalker->getBone("head") : nullptr) {
        const int shown = head->getDisplayManager()->getCurrentDisplayIndex();
        head->changeDisplayByIndex(shown == 0 ? 1 : 0, true);
    }
    return true;
}

}  // namespace tour
