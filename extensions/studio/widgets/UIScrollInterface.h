#pragma once

#include "engine/foundation/GXGeometry.h"

namespace gx::ui {

class Widget;

// What a container that scrolls under the finger answers to: its own press,
// drag and release (world points), and the touches of widgets inside it,
// which it may take over once they turn into a drag.
class UIScrollInterface {
public:
    virtual ~UIScrollInterface() = default;

    virtual void handlePress(const GXPoint& touchPoint) = 0;
    virtual void handleMove(const GXPoint& touchPoint) = 0;
    virtual void handleRelease(const GXPoint& touchPoint) = 0;
    // eventType is a touch event type: 0 began, 1 moved, 2 ended, 3 cancelled.
    virtual void interceptChildTouch(int eventType, Widget* sender, const GXPoint& touchPoint) = 0;
};

}  // namespace gx::ui
