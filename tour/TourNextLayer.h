#pragma once

#include <cstddef>

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace tour {

// Seconds the fade between two tour scenes takes.
constexpr float kTourFadeTime = 0.6f;

// Where a scene's own controls take their touches: ahead of the layer below,
// and swallowing them, so a tap on a control never turns the page.
constexpr int kTourControlTouchPriority = -2;

// An invisible layer over a tour scene: a tap anywhere (a touch that begins
// and ends on the screen) fades to the next scene, and from the last back to
// the first. It watches touches without taking them, so the scene's own
// touch handling still sees every one. The tour has nothing to go back to,
// so the back key (Escape) ends it.
class TourNextLayer : public gx::GXLayer {
public:
    static TourNextLayer* create(std::size_t sceneIndex);

    bool initWithSceneIndex(std::size_t sceneIndex);

    void registerWithTouchDispatcher() override;
    bool gxTouchBegan(gx::GXTouch* pTouch, gx::GXEvent* pEvent) override;
    void gxTouchEnded(gx::GXTouch* pTouch, gx::GXEvent* pEvent) override;
    void onKeyBack() override;

private:
    std::size_t m_uSceneIndex = 0;
};

}  // namespace tour
