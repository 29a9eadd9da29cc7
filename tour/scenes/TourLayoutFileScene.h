#pragma once

#include <map>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "extensions/studio/widgets/Widget.h"

namespace tour {

// A screen of the game read from its layout file (the player's feats: a
// panel of badge buttons, each with its count) in a touch group. A tap on a
// badge counts it up, as the game's own screen would show a feat won.
class TourLayoutFileScene : public gx::GXScene {
public:
    static gx::GXScene* createScene();

    bool init() override;

    void onBadgeTouched(gx::GXObject* sender, gx::ui::TouchEventType type);

private:
    std::map<gx::ui::Widget*, int> m_counts;
};

}  // namespace tour
