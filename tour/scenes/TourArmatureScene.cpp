#include "tour/scenes/TourArmatureScene.h"

#include <vector>

#include <box2d/box2d.h>

#include "engine/GXDirector.h"
#include "engine/draw_nodes/GXDrawNode.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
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
constexpr const char* kWalkerXmlFile = "armature/walker.xml";
constexpr const char* kWalkerBinaryFile = "armature/walker-zlib.csb";
constexpr const char* kWalkerSheet = "armature/walker0.plist";
constexpr const char* kWalkerImage = "armature/walker0.png";
constexpr float kCaptionBelow = 20.0f;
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

    // Every file is read before any walker is made: the three name the same
    // textures, and a later file replaces an earlier one's.
    GXArmatureDataManager* manager = GXArmatureDataManager::sharedArmatureDataManager();
    manager->addArmatureFileInfo(kWalkerFile);
    // The XML file names no sheet: it is given the JSON file's.
    manager->addArmatureFileInfo(kWalkerImage, kWalkerSheet, kWalkerXmlFile);
    manager->addArmatureFileInfo(kWalkerBinaryFile);
    addWalker("walker_xml", GXPoint(180, 160), 3.0f, "XML");
    addWalker("walker_bin", GXPoint(780, 160), 3.0f, "binary");
    m_pWalker = addWalker("walker", GXPoint(480, 160), 4.0f, "JSON");
    if (!m_pWalker) {
        return true;
    }

    b2BodyDef bodyDef;
    bodyDef.type = b2_kinematicBody;
    m_pWalker->setBody(m_pWorld->CreateBody(&bodyDef));
    m_pOutlines = GXDrawNode::create();
    addChild(m_pOutlines);
    return true;
}

GXArmature* TourArmatureScene::addWalker(const char* name, const GXPoint& position, float scale, const char* caption)
{
    GXArmature* walker = GXArmature::create(name);
    if (!walker) {
        return nullptr;
    }
    walker->setPosition(position);
    walker->setScale(scale);
    walker->getAnimation()->play("walk");
    addChild(walker);
    m_walkers.push_back(walker);

    GXLabelTTF* label = GXLabelTTF::create(caption, "Helvetica", 24);
    label->setPosition(GXPoint(position.x, position.y - kCaptionBelow));
    addChild(label);
    return walker;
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
    for (GXArmature* walker : m_walkers) {
        if (GXBone* head = walker->getBone("head")) {
            const int shown = head->getDisplayManager()->getCurrentDisplayIndex();
            head->changeDisplayByIndex(shown == 0 ? 1 : 0, true);
        }
    }
    return true;
}

}  // namespace tour
