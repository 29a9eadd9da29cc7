#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// A text field: tapping its box opens the keyboard, typed text shows in the
// game's font, Backspace deletes and Return closes the keyboard again.
// Taps outside the box move the tour on as everywhere else.
class TourTextEntryScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;
};

}  // namespace tour
