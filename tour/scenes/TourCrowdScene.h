#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// Sprite batch node and frame animations: a crowd of little figures from one
// sprite sheet, drawn with a single draw call. The rows nearer the bottom are
// in front; every other row walks to and fro, the others wave.
class TourCrowdScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;
};

}  // namespace tour
