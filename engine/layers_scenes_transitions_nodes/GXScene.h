#pragma once

#include "engine/base_nodes/GXNode.h"

namespace gx {

// The root node of a screen; the director runs one at a time. It fills the
// window and keeps its anchor in the middle.
class GXScene : public GXNode {
public:
    GXScene();

    static GXScene* create();

    bool init() override;
};

}  // namespace gx
