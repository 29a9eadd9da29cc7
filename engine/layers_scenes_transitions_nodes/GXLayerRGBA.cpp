#include "engine/layers_scenes_transitions_nodes/GXLayerRGBA.h"

namespace gx {

GXLayerRGBA* GXLayerRGBA::create()
{
    GXLayerRGBA* pLayer = new GXLayerRGBA();
    if (pLayer->init()) {
        pLayer->autorelease();
        return pLayer;
    }
    delete pLayer;
    return nullptr;
}

bool GXLayerRGBA::init()
{
    if (!GXLayer::init()) {
        return false;
    }
    resetColorAndOpacity();
    return true;
}

}  // namespace gx
