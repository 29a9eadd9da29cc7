/*
 * Makes window-sized scene nodes positioned by their origin, with the anchor kept in the middle.
 * init only reads the window size and returns true.
 */
#include "engine/layers_scenes_transitions_nodes/GXScene.h"

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"

namespace gx {

GXScene::GXScene()
{
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(GXPoint(0.5f, 0.5f));
}

GXScene* GXScene::create()
{
    return gxCreate<GXScene>([&](GXScene* p) { return p->init(); });
}

bool GXScene::init()
{
    setContentSize(GXDirector::sharedDirector()->getWinSize());
    return true;
}

}  // namespace gx
