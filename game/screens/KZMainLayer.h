#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"

// The main menu. For now a plain title screen: it does what the game needs
// of the menu at start-up (the singletons, a fresh session, the sound
// options) and shows the title; the menu's buttons come with the screens.
class KZMainLayer : public gx::GXLayer {
public:
    // A scene holding a new main menu, scaled from the 960 by 640 design to
    // the window.
    static gx::GXScene* scene();
    static KZMainLayer* create();
    // False, with a log line, when there is no user data to show.
    bool init() override;
    // Until the menu's buttons come, a tap, Enter or the gamepad's Start begins an arcade run.
    void gxTouchesBegan(gx::GXSet* pTouches, gx::GXEvent* pEvent) override;
    void onStopRunning() override;
};

// Sets the three option flags from the user's option digits 0 to 2 and the
// facade's music and effects volumes to match.
void ApplySoundOptions();
