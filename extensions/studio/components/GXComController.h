#pragma once

#include "engine/support/component/GXComponent.h"
#include "extensions/studio/components/GXInputDelegate.h"

namespace gx::extension {

// The base of controller logic on a node: attached, it keeps the node's
// per-frame update running, which updates the node's components; it takes
// input when switched on. Its own handlers do nothing.
class GXComController : public GXComponent, public GXInputDelegate {
public:
    GXComController();
    // Stops being the accelerometer's delegate, which holds it by a plain
    // pointer; touch and keypad registrations keep it alive, so they cannot
    // outlast it.
    ~GXComController() override;

    static GXComController* create();

    void update(float fDelta) override;
    bool init() override;
    void onAddedToOwner() override;
    void onRemovedFromOwner() override;
    bool isEnabled() const override;
    void setEnabled(bool bEnabled) override;
};

}  // namespace gx::extension
