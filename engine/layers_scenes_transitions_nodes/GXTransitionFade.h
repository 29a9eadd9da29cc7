#pragma once

#include "engine/GXTypes.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionScene.h"

namespace gx {

// The tag of the fade's curtain among the transition's children.
constexpr int kSceneFade = static_cast<int>(0xFADEFADE);

// Covers the screen with a solid colour: it fades in over the outgoing scene
// for half the duration, the scenes swap behind it, and it fades out over the
// incoming scene for the other half.
class GXTransitionFade : public GXTransitionScene {
public:
    GXTransitionFade();

    // Null when the transition cannot be made (no director).
    static GXTransitionFade* create(float duration, GXScene* scene, const _gxColor3B& color);

    // Fades through black.
    bool initWithDuration(float t, GXScene* scene) override;
    virtual bool initWithDuration(float t, GXScene* scene, const _gxColor3B& color);

    void onStartRunning() override;
    void onStopRunning() override;

protected:
    _gxColor4B m_tColor;
};

}  // namespace gx
