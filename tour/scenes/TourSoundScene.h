#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// Sound: the tour's tune loops while the scene is shown; a tap in the field
// plays an effect panned by where it lands, a row of 32 marks lights each
// effect source while it plays, and two buttons pause the music and mute
// everything. A tap above the field still leads to the next scene. Without a
// sound device it stays silent and runs on.
class TourSoundScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;
};

}  // namespace tour
