#include "game/match/KZPlayLayer.h"

#include <string>

#include "engine/GXDirector.h"
#include "engine/foundation/GXArray.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/match/KZContactListner.h"
#include "game/match/KZFighterMatchLink.h"
#include "game/match/KZPeerPauseWatch.h"
#include "game/match/KZStandstillWatch.h"
#include "game/match/b2DebugDraw.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

float g_groundHeight = 50.0f;
KZPlayLayer* g_currentPlayLayer = nullptr;

gx::GXScene* KZPlayLayer::scene()
{
    KZPlayLayer* layer = create();
    if (!layer) {
        return nullptr;
    }
    gx::GXScene* scene = gx::GXScene::create();
    const gx::GXSize window = gx::GXDirector::sharedDirector()->getWinSize();
    // Scaled from the corner, as every screen is: a touch's GL point over the
    // scale is then the design point drawn there, for the controls, the keys
    // that stand in for them and the overlays over the match alike.
    layer->setAnchorPoint(gx::GXPoint(0, 0));
    layer->setScaleX(window.width / 960.0f);
    layer->setScaleY(window.height / 640.0f);
    scene->addChild(layer);
    return scene;
}

KZPlayLayer* KZPlayLayer::create()
{
    // The fighters made for the match report through it from the start.
    KZFighterMatchLink::PlugIn();
    KZPlayLayer* layer = new KZPlayLayer();
    if (!layer->init()) {
        // Whatever init had scheduled lets go of the layer the usual way.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

namespace {

// The router's way to the running match: the current one.
class CurrentMatch : public NetworkMatch::Lookup {
public:
    NetworkMatch* Running() override { return g_currentPlayLayer; }
};

CurrentMatch s_currentMatch;

}  // namespace

KZPlayLayer::KZPlayLayer()
{
    NetworkMatch::Lookup::Plug(&s_currentMatch);
}

KZPlayLayer::~KZPlayLayer()
{
    if (m_pPeerPauseWatch) {
        m_pPeerPauseWatch->Stop();
        m_pPeerPauseWatch->release();
        m_pPeerPauseWatch = nullptr;
    }
    if (m_pStandstillWatch) {
        m_pStandstillWatch->Stop();
        m_pStandstillWatch->release();
        m_pStandstillWatch = nullptr;
    }
    stopAllActions();
    unscheduleAllSelectors();
    unscheduleUpdate();
    if (g_currentPlayLayer == this) {
        g_currentPlayLayer = nullptr;
    }
    if (stageAnimation) {
        if (stageAnimation->m_pBatchNode) {
            stageAnimation->m_pBatchNode->removeAllChildrenWithCleanup(true);
        }
        // The set holds one reference of ours; its creator's went with the
        // autorelease pool, and a second release would free it under others.
        stageAnimation->release();
        stageAnimation = nullptr;
    }
    ReleaseCustomEffects();
    // The controllers go first: character 7's wings hang on its fighter.
    for (SpecialForce*& force : specialForces) {
        if (force) {
            removeChild(force, true);
            force = nullptr;
        }
    }
    // A match that failed to start leaves fighters made this frame to the
    // autorelease pool, past the world: their bodies go with the world.
    for (KZMonster* fighter : monsters) {
        if (fighter && fighter->getParent() == this) {
            fighter->world = nullptr;
        }
    }
    removeAllChildrenWithCleanup(true);
    gameInfo = nullptr;
    userInfo = nullptr;
    // The fighters' bodies live in the world: the world goes after them.
    delete debugDraw;
    debugDraw = nullptr;
    delete world;
    world = nullptr;
    delete predictionWorld;
    predictionWorld = nullptr;
    delete contactListener;
    contactListener = nullptr;
}

void KZPlayLayer::cleanup()
{
    gx::GXLayer::cleanup();
    ReleaseCustomEffects();
}

KZMonster* KZPlayLayer::GetMonster(short side)
{
    for (KZMonster* fighter : monsters) {
        if (!fighter) {
            break;
        }
        if (fighter->side == side) {
            return fighter;
        }
    }
    return nullptr;
}

void KZPlayLayer::PlaySound(const char* name)
{
    if (gameInfo && gameInfo->m_bRallyOver && std::string(name) == "CS_BallWallBounce.mp3") {
        return;
    }
    HC::PlaySound(name);
}

gx::GXPoint MidPoint(gx::GXPoint a, gx::GXPoint b)
{
    return gx::GXPoint((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
}
