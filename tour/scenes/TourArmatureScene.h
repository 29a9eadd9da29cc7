#pragma once

#include <memory>
#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"

class b2World;

namespace gx {
class GXDrawNode;
class GXLabelTTF;
}  // namespace gx

namespace gx::extension {
class GXArmature;
}

namespace tour {

// Skeletal animation: three fighters of the game, each playing one of its
// movements with the name of it below, their collision sensors outlined as
// they follow the bones. A tap on a fighter moves every fighter on to its
// next movement.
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
    struct Fighter {
        gx::extension::GXArmature* armature;
        gx::GXLabelTTF* movementName;
        // The letter that starts each of its movements' names.
        char prefix;
    };

    // Adds the fighter of that armature standing at x, with its sensors on a
    // body of the scene's world; false when its files cannot be read.
    bool addFighter(const char* armature, char prefix, float x);
    void playMovement(Fighter& fighter);

    std::unique_ptr<b2World> m_pWorld;
    gx::GXDrawNode* m_pOutlines = nullptr;
    std::vector<Fighter> m_fighters;
    unsigned int m_uMovement = 0;
};

}  // namespace tour
