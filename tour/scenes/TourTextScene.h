#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// TrueType labels: a title in the game's own font, three lines set left,
// centred and right in one wide box over a lighter strip, and a label
// casting a shadow.
class TourTextScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;
};

}  // namespace tour
