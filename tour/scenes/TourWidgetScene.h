#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "extensions/studio/widgets/Widget.h"

namespace tour {

// Widgets in a touch group: four panels, one for each way a layout places
// its children, with a solid, a gradient, an image and a nine-slice
// background; below them a stencil-clipped and a scissor-clipped panel, each
// cutting off a turning child larger than itself; beside them a scrolling
// list of item panels and a strip of three pages. A tap on a chip changes its
// colour and stays in the scene; a tap anywhere else leads on.
class TourWidgetScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;

    // Steps a released chip to the next colour of the palette.
    void onChipTouched(gx::GXObject* sender, gx::ui::TouchEventType type);
};

}  // namespace tour
