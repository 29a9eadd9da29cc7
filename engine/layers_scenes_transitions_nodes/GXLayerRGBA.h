#pragma once

#include "engine/base_nodes/GXRGBANode.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace gx {

// A layer with a colour and an opacity that follow the same cascading rules
// as an RGBA node.
class GXLayerRGBA : public GXRGBANode<GXLayer> {
public:
    static GXLayerRGBA* create();

    bool init() override;
};

}  // namespace gx
