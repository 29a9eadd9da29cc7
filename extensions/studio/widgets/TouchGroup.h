#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace gx {
class GXArray;
}

namespace gx::ui {

class Widget;

// The layer that hosts a tree of widgets and turns the engine's touches into
// theirs. A new touch goes to the deepest, topmost widget under the finger
// that is enabled, touch-enabled and inside every clipping layout above it;
// a touch that hits none is not claimed and passes on to later handlers.
// Every touch the group claimed reports to the widgets hit so far, until one
// of those touches ends.
class TouchGroup : public GXLayer {
public:
    TouchGroup();
    ~TouchGroup() override;

    static TouchGroup* create();

    bool init() override;
    void onStartRunning() override;
    void onStopRunning() override;
    bool gxTouchBegan(GXTouch* pTouch, GXEvent* pEvent) override;
    void gxTouchMoved(GXTouch* pTouch, GXEvent* pEvent) override;
    void gxTouchEnded(GXTouch* pTouch, GXEvent* pEvent) override;
    void gxTouchCancelled(GXTouch* pTouch, GXEvent* pEvent) override;

    // Removes every hosted widget, with cleanup.
    virtual void clear();

    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    // The plain widget all hosted widgets hang under.
    Widget* getRootWidget() const { return m_pRootWidget; }

protected:
    // Offers the touch to the widget's subtree, topmost child first; true
    // when a widget in it took the touch.
    bool checkTouchEvent(Widget* root, GXTouch* pTouch, GXEvent* pEvent);
    // Takes every selected widget off the list and ends or cancels the touch on it.
    void releaseSelectedWidgets(GXTouch* pTouch, GXEvent* pEvent, bool cancelled);

    Widget* m_pRootWidget;
    GXArray* m_pSelectedWidgets;
};

}  // namespace gx::ui
