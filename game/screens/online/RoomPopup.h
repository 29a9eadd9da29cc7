#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace gx {
class GXSprite;
}  // namespace gx

// What the room screens share: a modal layer over the whole design screen
// with the game's pop-up panel, updated every frame while it runs, which
// can take itself away from inside its own buttons and updates.
class RoomPopup : public gx::GXLayer {
public:
    bool init() override;
    void onStartRunning() override;
    void onStopRunning() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

protected:
    // It lives to the end of the frame, whatever its parent does.
    void Dismiss();

    gx::GXSprite* m_pPanel = nullptr;
    bool m_bClosing = false;
};
