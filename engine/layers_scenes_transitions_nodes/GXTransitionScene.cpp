#include "engine/layers_scenes_transitions_nodes/GXTransitionScene.h"

#include "engine/GXDirector.h"
#include "engine/base_nodes/GXCamera.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"

namespace gx {

namespace {

void resetForHandOver(GXScene* pScene, bool bVisible)
{
    pScene->setVisible(bVisible);
    pScene->setPosition(GXPoint(0.0f, 0.0f));
    pScene->setScale(1.0f);
    pScene->setRotation(0.0f);
    pScene->getCamera()->restore();
}

}  // namespace

GXTransitionScene::GXTransitionScene()
    : m_pInScene(nullptr),
      m_pOutScene(nullptr),
      m_fDuration(0.0f),
      m_bIsInSceneOnTop(false),
      m_bIsSendCleanupToScene(false),
      m_bHandedOver(false)
{
}

GXTransitionScene::~GXTransitionScene()
{
    GX_SAFE_RELEASE(m_pInScene);
    GX_SAFE_RELEASE(m_pOutScene);
}

bool GXTransitionScene::initWithDuration(float t, GXScene* scene)
{
    GXAssert(scene != nullptr, "Argument scene must be non-nil");
    if (!GXScene::init()) {
        return false;
    }
    m_fDuration = t;
    m_pInScene = scene;
    m_pInScene->retain();

    m_pOutScene = GXDirector::sharedDirector()->getRunningScene();
    if (m_pOutScene == nullptr) {
        m_pOutScene = GXScene::create();
        m_pOutScene->init();
    }
    m_pOutScene->retain();

    GXAssert(m_pInScene != m_pOutScene, "Incoming scene must be different from the outgoing scene");
    sceneOrder();
    return true;
}

void GXTransitionScene::sceneOrder()
{
    m_bIsInSceneOnTop = true;
}

void GXTransitionScene::draw()
{
    GXScene::draw();
    if (m_bIsInSceneOnTop) {
        m_pOutScene->drawSubtree();
        m_pInScene->drawSubtree();
    } else {
        m_pInScene->drawSubtree();
        m_pOutScene->drawSubtree();
    }
}

void GXTransitionScene::finish()
{
    resetForHandOver(m_pInScene, true);
    resetForHandOver(m_pOutScene, false);
    schedule(static_cast<GXScheduleSelector>(&GXTransitionScene::setNewScene), 0.0f);
}

void GXTransitionScene::setNewScene(float)
{
    unschedule(static_cast<GXScheduleSelector>(&GXTransitionScene::setNewScene));
    GXDirector* pDirector = GXDirector::sharedDirector();
    // Covered by a newer transition before its end, this one is only that
    // one's picture of the way out: bringing its scene in now would undo the
    // newer change. The director drops its scenes when the newer one arrives.
    if (pDirector->getRunningScene() != this) {
        return;
    }
    // A scene asked for since this transition began (in this very frame,
    // before its hand-over came round: a network event, say) is the newer
    // wish: handing over now would overwrite it, and the director drops this
    // transition's scenes when that one arrives.
    if (pDirector->getNextScene()) {
        return;
    }
    // The director cleans this transition up at the switch when it was told
    // to; the outgoing scene then goes with it.
    m_bIsSendCleanupToScene = pDirector->isSendCleanupToScene();
    m_bHandedOver = true;
    pDirector->replaceScene(m_pInScene);
    m_pOutScene->setVisible(true);
}

void GXTransitionScene::hideOutShowIn()
{
    m_pInScene->setVisible(true);
    m_pOutScene->setVisible(false);
}

void GXTransitionScene::onStartRunning()
{
    GXScene::onStartRunning();
    GXDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false);
    m_pOutScene->onTransitionOutStarted();
    m_pInScene->onStartRunning();
}

void GXTransitionScene::onStopRunning()
{
    GXScene::onStopRunning();
    GXDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
    m_pOutScene->onStopRunning();
    // Replaced before its end, the incoming scene never arrives: the director
    // stops it with the transition.
    if (m_bHandedOver) {
        m_pInScene->onTransitionInFinished();
    }
}

void GXTransitionScene::cleanup()
{
    GXScene::cleanup();
    if (m_bIsSendCleanupToScene) {
        m_pOutScene->cleanup();
    }
}

}  // namespace gx
