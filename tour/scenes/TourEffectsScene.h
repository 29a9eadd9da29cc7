#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// The game's effect animations from their sheets: a row of the shared
// effects, then one effect of each of the sixteen characters in its element's
// colours, every one playing over and over.
class TourEffectsScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;
};

}  // namespace tour
