#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// Game art: the game's own generated art and sound together. Character 0
// runs through its movements on the meadow stage beside the net while the
// ball bounces; its five set-level heads and portraits, the interface kit
// (panels over the dim sheet, buttons, icons) fill the rest. Tapping a button
// shows its pressed face and plays its sound; the music button starts and
// stops the match loop; tapping the knight makes it spike. A tap anywhere else
// leads to the next scene.
class TourGameArtScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;
};

}  // namespace tour
