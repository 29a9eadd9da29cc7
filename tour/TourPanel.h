#pragma once

#include "engine/GXTypes.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"

namespace tour {

// A flat, opaque rectangle of the given size: the tour's simplest visible
// node, so a scene shows where its nodes are. Placed and turned about its
// lower-left corner, as a plain node is, rather than centred as a layer.
gx::GXLayerColor* tourPanel(const gx::gxColor3B& color, const gx::GXSize& size);

}  // namespace tour
