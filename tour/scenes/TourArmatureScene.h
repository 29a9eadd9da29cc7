#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"

namespace gx::extension {
class GXArmature;
}

namespace tour {

// Skeletal animation: the generated walker walks in a loop with its nested
// star badge; a touch swaps the walker's head for a star and back.
class TourArmatureScene : public gx::GXScene, public gx::GXTouchDelegate {
public:
    static gx::GXScene* createScene();

    bool init() override;
    void onStartRunning() override;
    void onStopRunning() override;

    bool gxTouchBegan(gx::GXTouch* pTouch, gx::GXEvent* pEvent) override;

private:
    gx::extension::GXArmature* m_pWalker = nullptr;
};

}  // namespace tour
