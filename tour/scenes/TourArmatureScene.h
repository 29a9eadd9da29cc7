#pragma once

#include <memory>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"

class b2World;

namespace gx {
class GXDrawNode;
}

namespace gx::extension {
class GXArmature;
}

namespace tour {

// Skeletal animation: the generated walker walks in a loop with its nested
// star badge, its collision sensors outlined as they follow the bones; a
// touch swaps the walker's head for a star and back.
class TourArmatureScene : public gx::GXScene, public gx::GXTouchDelegate {
public:
    static gx::GXScene* createScene();
    TourArmatureScene();
    ~TourArmatureScene() override;

    bool init() override;
    void onStartRunning() override;
    void onStopRunning() override;
    void update(float dt) override;

    bool gxTouchBegan(gx::GXTouch* pTouch, gx::GXEvent* pEvent) override;

private:
    std::unique_ptr<b2World> m_pWorld;
    gx::extension::GXArmature* m_pWalker = nullptr;
    gx::GXDrawNode* m_pOutlines = nullptr;
};

}  // namespace tour
