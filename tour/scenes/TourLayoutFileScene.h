#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// A widget tree read from a layout file (one widget of every kind, with its
// sheet and design size) in a touch group, its timeline animation playing:
// the framed picture slides across and back again.
class TourLayoutFileScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;

private:
    // Plays the file's animation from its start, again each time it ends.
    void replay(float dt);
};

}  // namespace tour
