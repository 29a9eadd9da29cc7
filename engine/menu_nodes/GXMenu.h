#pragma once

#include <cstdarg>

#include "engine/layers_scenes_transitions_nodes/GXLayerRGBA.h"

namespace gx {

class GXArray;
class GXMenuItem;

enum {
    kGXMenuStateWaiting = 0,
    kGXMenuStateTrackingTouch = 1,
};

// Touches reach a menu before the layers of the usual priorities.
const int kGXMenuHandlerPriority = -128;

// A full-window layer of menu items. It follows one finger at a time: the
// item under the finger is selected while the finger stays on it, and the
// one under the finger when it lifts is activated. Only touches that begin
// on an item are claimed; others go on to the layers below.
class GXMenu : public GXLayerRGBA {
public:
    GXMenu();

    // The items up to the first null; a null first item gives an empty menu.
    static GXMenu* create(GXMenuItem* item, ...);
    static GXMenu* createWithItems(GXMenuItem* firstItem, va_list args);
    // Null when init fails.
    static GXMenu* createWithArray(GXArray* pArrayOfItems);

    bool init() override;
    // Each item gets the z order of its index in the array.
    bool initWithArray(GXArray* pArrayOfItems);

    // Only menu items are children.
    void addChild(GXNode* child) override;
    void addChild(GXNode* child, int zOrder) override;
    void addChild(GXNode* child, int zOrder, int tag) override;
    using GXNode::removeChild;
    // Both forget the tracked item when it leaves, so that a finger still
    // down never reaches a removed item.
    void removeChild(GXNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onStopRunning() override;
    void registerWithTouchDispatcher() override;
    bool gxTouchBegan(GXTouch* touch, GXEvent* event) override;
    void gxTouchMoved(GXTouch* touch, GXEvent* event) override;
    void gxTouchEnded(GXTouch* touch, GXEvent* event) override;
    void gxTouchCancelled(GXTouch* touch, GXEvent* event) override;

    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }

    // Stacks the items from the top down, centred on the menu's origin.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    // Lines the items up from left to right, centred on the menu's origin.
    void alignItemsHorizontallyWithPadding(float padding);

protected:
    // The first visible, enabled item in the children array under the touch.
    GXMenuItem* itemForTouch(GXTouch* touch);

    bool m_bEnabled;
    int m_eState;
    // The item under the tracked finger; not retained, the children array
    // holds it.
    GXMenuItem* m_pSelectedItem;
};

}  // namespace gx
