#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"

namespace tour {

// Nodes: a smiling sun carrying a flower drawn at half size and a pinwheel
// that spins every frame, both placed, scaled and turned with it; a touch
// puts a white marker under the finger.
class TourNodeScene : public gx::GXScene, public gx::GXTouchDelegate {
public:
    static gx::GXScene* createScene();

    bool init() override;
    void onStartRunning() override;
    void onStopRunning() override;
    void update(float dt) override;

    bool gxTouchBegan(gx::GXTouch* pTouch, gx::GXEvent* pEvent) override;
    void gxTouchMoved(gx::GXTouch* pTouch, gx::GXEvent* pEvent) override;

private:
    void moveMarker(gx::GXTouch* pTouch);

    gx::GXSprite* m_pSpinner = nullptr;
    gx::GXLayerColor* m_pMarker = nullptr;
};

}  // namespace tour
