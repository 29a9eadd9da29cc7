#include "engine/layers_scenes_transitions_nodes/GXScene.h"

#include "engine/GXDirector.h"

namespace gx {

GXScene::GXScene()
{
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(GXPoint(0.5f, 0.5f));
}

GXScene* GXScene::create()
{
    GXScene* scene = new GXScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool GXScene::init()
{
    setContentSize(GXDirector::sharedDirector()->getWinSize());
    return true;
}

}  // namespace gx
