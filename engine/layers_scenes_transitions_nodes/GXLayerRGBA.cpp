/*
 * Builds a layer whose colour and opacity are reset once the plain layer's init has succeeded.
 */
#include "engine/layers_scenes_transitions_nodes/GXLayerRGBA.h"

#include "engine/foundation/gxCreate.h"

namespace gx {

GXLayerRGBA* GXLayerRGBA::create()
{
    return gxCreate<GXLayerRGBA>([&](GXLayerRGBA* p) { return p->init(); });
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
