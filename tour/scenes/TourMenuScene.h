#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace gx {
class GXSprite;
}

namespace tour {

// A column of the game's pill buttons, each saying what it does: the first
// paints the candy lamp beside them in the next colour, the second puts it
// back to white, the third is locked. A pressed button
// shows its pressed look; a tap away from the buttons moves on as anywhere.
class TourMenuScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;

    // Each press of the first button moves the lamp on by one colour.
    void nextColour(gx::GXObject* sender);
    void firstColour(gx::GXObject* sender);

private:
    gx::GXSprite* m_pLamp = nullptr;
    unsigned int m_uColour = 0;
};

}  // namespace tour
