/*
 * Builds the skeletal-animation scene. Three fighters are loaded from their exported armature
 * files and stood on a ground panel with a label under each. Each gets a kinematic body in a
 * gravity-free Box2D world that the scene owns. All fighters share one movement index, so each
 * plays the same movement under its own letter prefix. While the scene runs it takes touches ahead
 * of the page-turning layer and redraws every fighter's sensor outlines each frame; a tap on any
 * fighter advances the movement for all three.
 */
#include "tour/scenes/TourArmatureScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/GXDirector.h"
#include "engine/draw_nodes/GXDrawNode.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "tour/TourNextLayer.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;
using namespace gx::extension;

namespace {

constexpr gxColor3B kBackground = {40, 30, 50};
constexpr gxColor3B kGround = {90, 70, 110};
constexpr float kGroundTop = 150.0f;
constexpr float kCaptionBelow = 40.0f;
// Fixture vertices are multiplied by this to get scene points, so a vertex at (2.5, 4) is drawn at
// (80, 128).
constexpr float kPointsPerMetre = 32.0f;
constexpr _gxColor4F kNoFill = {0, 0, 0, 0};
constexpr _gxColor4F kOutline = {1, 1, 1, 1};
// Movements every fighter has, by the name after its letter.
const char* const kMovements[] = {"Idle", "Run", "SpikeReady", "Spike", "Win", "Slide", "Jump", "Lose"};
// Eight names, so the shared index wraps from Lose at 7 back to Idle at 0.
constexpr unsigned int kMovementCount = sizeof kMovements / sizeof kMovements[0];

}  // namespace

GXScene* TourArmatureScene::createScene()
{
    return gxCreate<TourArmatureScene>([](TourArmatureScene* scene) { return scene->init(); });
}

// Zero gravity, and the world is not stepped in this scene, so it only holds the bodies and
// fixtures the armatures use.
TourArmatureScene::TourArmatureScene() : m_pWorld(std::make_unique<b2World>(b2Vec2(0, 0))) {}

// The fighters go first: their sensors carry their bones and live on the
// world's bodies.
TourArmatureScene::~TourArmatureScene()
{
    // Members are destroyed only after this body runs, and the base destructor runs after that.
    // Removing the children here lets them go while m_pWorld and its bodies still exist.
    removeAllChildrenWithCleanup(true);
}

bool TourArmatureScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));
    addChild(tourPanel(kGround, GXSize(960, kGroundTop)));
    // A fighter whose files cannot be read fails the whole scene; tourScene then logs it, and the
    // tour passes it over.
    if (!addFighter("Char0_0", '0', 200) || !addFighter("Char6_0", '6', 480) || !addFighter("CharD_0", 'D', 760)) {
        return false;
    }
    // Added after the fighters, at the same z order, so the outlines draw over them.
    m_pOutlines = GXDrawNode::create();
    addChild(m_pOutlines);
    return true;
}

bool TourArmatureScene::addFighter(const char* armature, char prefix, float x)
{
    const std::string stem = armature;
    // Registers the texture, frame sheet and export data under names built on the stem: "Char0_0"
    // gives Char0_00.png, Char0_00.plist and Char0_0.ExportJson.
    GXArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        (stem + "0.png").c_str(), (stem + "0.plist").c_str(), (stem + ".ExportJson").c_str());
    GXArmature* fighter = GXArmature::create(armature);
    if (!fighter) {
        return false;
    }
    fighter->setPosition(GXPoint(x, kGroundTop));
    addChild(fighter);
    b2BodyDef bodyDef;
    bodyDef.type = b2_kinematicBody;
    // The armature's sensors go on this body; update later walks them through getShapeList.
    fighter->setBody(m_pWorld->CreateBody(&bodyDef));

    GXLabelTTF* label = GXLabelTTF::create("", "brimvale.ttf", 26);
    label->setPosition(GXPoint(x, kGroundTop - kCaptionBelow));
    addChild(label);
    m_fighters.push_back({fighter, label, prefix});
    // back() is used before any later push_back can move the element, and a new fighter starts on
    // the current shared movement.
    playMovement(m_fighters.back());
    return true;
}

void TourArmatureScene::playMovement(Fighter& fighter)
{
    // Movement names in the armature data are the prefix letter followed by the name. Fighter 'D'
    // at index 3 plays "DSpike", while its label shows just "Spike".
    const char* name = kMovements[m_uMovement];
    fighter.armature->getAnimation()->play((std::string(1, fighter.prefix) + name).c_str());
    fighter.movementName->setString(name);
}

void TourArmatureScene::onStartRunning()
{
    GXScene::onStartRunning();
    // Priority -2 puts the scene ahead of TourNextLayer at -1. With swallowing on, a touch the
    // scene claims never reaches the page-turning layer.
    GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTourControlTouchPriority, true);
    scheduleUpdate();
}

void TourArmatureScene::onStopRunning()
{
    GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    // Removed on stop, so a scene that is fading out or has been replaced gets no more touches or
    // frame updates.
    unscheduleUpdate();
    GXScene::onStopRunning();
}

// Outlines the sensors where their fixtures are now.
void TourArmatureScene::update(float)
{
    // Cleared each frame, so only the fixtures' current shapes are drawn.
    m_pOutlines->clear();
    for (const Fighter& fighter : m_fighters) {
        for (b2Fixture* fixture = fighter.armature->getShapeList(); fixture; fixture = fixture->GetNext()) {
            // Each sensor's shape is read as a polygon, and its vertices are used as they are
            // stored in the shape.
            const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
            std::vector<GXPoint> points;
            for (int i = 0; i < shape->m_count; ++i) {
                points.emplace_back(shape->m_vertices[i].x * kPointsPerMetre, shape->m_vertices[i].y * kPointsPerMetre);
            }
            m_pOutlines->drawPolygon(points.data(), static_cast<unsigned int>(points.size()), kNoFill, 1.5f, kOutline);
        }
    }
}

// Only a touch on a fighter is the scene's; any other turns the page.
bool TourArmatureScene::gxTouchBegan(GXTouch* pTouch, GXEvent*)
{
    const GXPoint at = pTouch->getLocation();
    if (std::none_of(m_fighters.begin(), m_fighters.end(),
                     [&at](const Fighter& fighter) { return fighter.armature->getBoundingBox().containsPoint(at); })) {
        // Returning false leaves the touch unclaimed, so TourNextLayer still receives it and turns
        // the page.
        return false;
    }
    // One shared index keeps every fighter in step: from Idle at 0, a tap moves all of them to Run
    // at 1.
    m_uMovement = (m_uMovement + 1) % kMovementCount;
    for (Fighter& fighter : m_fighters) {
        playMovement(fighter);
    }
    return true;
}

}  // namespace tour
