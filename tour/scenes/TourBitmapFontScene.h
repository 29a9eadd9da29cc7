#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace tour {

// Bitmap-font text: a paragraph wrapped to a width and centred line by line,
// with the director's statistics shown beneath it while the scene runs.
class TourBitmapFontScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;
    void onStartRunning() override;
    void onStopRunning() override;
};

}  // namespace tour
