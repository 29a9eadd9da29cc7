#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// Progress timers: a clock-like cool-down sweeping over a picture, and
// gauge bars filling from the left and from the middle, each driven by a
// progress action over and over.
class TourProgressScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;
};

}  // namespace tour
