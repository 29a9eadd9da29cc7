#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace gx {
class GXLayerColor;
}

namespace tour {

// A column of buttons: the first paints the lamp beside them in the next
// colour, the second puts it back, the third is disabled. A pressed button
// shows its pressed look; a tap away from the buttons moves on as anywhere.
class TourMenuScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;

    // Each press of the first button moves the lamp on by one colour.
    void nextColour(gx::GXObject* sender);
    void firstColour(gx::GXObject* sender);

private:
    gx::GXLayerColor* m_pLamp = nullptr;
    unsigned int m_uColour = 0;
};

}  // namespace tour
