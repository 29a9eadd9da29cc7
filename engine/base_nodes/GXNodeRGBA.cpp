/*
 * Combines colour channels through a parent's, and creates colour nodes that start opaque white
 * with nothing cascading.
 */
#include "engine/base_nodes/GXNodeRGBA.h"
#include "engine/foundation/gxCreate.h"

namespace gx {

std::uint8_t gxCombineColorChannel(std::uint8_t value, std::uint8_t parent)
{
    // Example: 200 under a parent of 128 gives 25600 / 255 = 100.39, stored as 100.
    return static_cast<std::uint8_t>(value * parent / 255.0);
}

GXNodeRGBA* GXNodeRGBA::create()
{
    return gxCreate<GXNodeRGBA>([&](GXNodeRGBA* p) { return p->init(); });
}

bool GXNodeRGBA::init()
{
    resetColorAndOpacity();
    return true;
}

}  // namespace gx
