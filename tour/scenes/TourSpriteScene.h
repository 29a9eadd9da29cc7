#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// Sprites: frames of a sheet shown plain, stored turned and trimmed, and
// mirrored; a sprite from an image file spinning; tinted and faded copies
// and a tinted blank sprite; one travelling back and forth along the bottom.
class TourSpriteScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;
};

}  // namespace tour
