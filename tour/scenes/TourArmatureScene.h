#pragma once

#include <memory>
#include <vector>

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
// star badge, its collision sensors outlined as they follow the bones; its
// copies read from the XML and the compressed binary encoding walk beside
// it. A touch swaps the walkers' heads for stars and back.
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
    // Adds the armature of that name walking, with its caption below it.
    gx::extension::GXArmature* addWalker(const char* name, const gx::GXPoint& position, float scale,
                                         const char* caption);

    std::unique_ptr<b2World> m_pWorld;
    gx::extension::GXArmature* m_pWalker = nullptr;
    gx::GXDrawNode* m_pOutlines = nullptr;
    // Every walker shown, the one with sensors included.
    std::vector<gx::extension::GXArmature*> m_walkers;
};

}  // namespace tour
