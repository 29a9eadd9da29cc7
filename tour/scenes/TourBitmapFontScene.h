#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// Bitmap-font text: a paragraph in the demo's rounded font, wrapped to a
// width, centred line by line and kerned.
class TourBitmapFontScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;
};

}  // namespace tour
