#include "engine/base_nodes/GXNodeRGBA.h"

namespace gx {

std::uint8_t gxCombineColorChannel(std::uint8_t value, std::uint8_t parent)
{
    return static_cast<std::uint8_t>(value * parent / 255.0);
}

GXNodeRGBA* GXNodeRGBA::create()
{
    GXNodeRGBA* node = new GXNodeRGBA();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool GXNodeRGBA::init()
{
    resetColorAndOpacity();
    return true;
}

}  // namespace gx
