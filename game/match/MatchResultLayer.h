#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

// What the player sees when a match is over, until the finish screen with
// its rewards comes: who won and the score, over a dimmed court. A tap, Enter
// or the gamepad's Start goes back to the title.
class MatchResultLayer : public gx::GXLayer {
public:
    static MatchResultLayer* create();
    bool init() override;
    void gxTouchesBegan(gx::GXSet* pTouches, gx::GXEvent* pEvent) override;
    void onStopRunning() override;
    // Its position, cancelling the match layer's offset and scale.
    void MakeInitialPos();
};
