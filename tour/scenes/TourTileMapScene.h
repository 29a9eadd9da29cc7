#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// Tile maps: an orthogonal map of numbered coloured tiles beside an
// isometric one, each layer drawn by one call.
class TourTileMapScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;
};

}  // namespace tour
