#pragma once

#include "engine/base_nodes/GXNode.h"
#include "engine/base_nodes/GXRGBANode.h"

namespace gx {

// A node with a colour and an opacity that a parent can fade or tint along
// with its whole subtree when it cascades.
class GXNodeRGBA : public GXRGBANode<GXNode> {
public:
    static GXNodeRGBA* create();

    bool init() override;
};

}  // namespace gx
