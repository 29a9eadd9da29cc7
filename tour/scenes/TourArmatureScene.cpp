#include "tour/scenes/TourArmatureScene.h"

#include "engine/GXDirector.h"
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

}  // namespace

GXScene* TourArmatureScene::createScene()
{
    auto* scene = new TourArmatureScene();
    scene->init();
    scene->autorelease();
    return scene;
}

bool TourArmatureScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));

    GXArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(kWalkerFile);
    m_pWalker = GXArmature::create("walker");
    if (m_pWalker) {
        m_pWalker->setPosition(GXPoint(480, 160));
        m_pWalker->setScale(4.0f);
        m_pWalker->getAnimation()->play("walk");
        addChild(m_pWalker);
    }
    return true;
}

void TourArmatureScene::onStartRunning()
{
    GXScene::onStartRunning();
    GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void TourArmatureScene::onStopRunning()
{
    GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    GXScene::onStopRunning();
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
