#pragma once

#include "engine/base_nodes/GXNodeRGBA.h"
#include "engine/foundation/GXGeometry.h"

namespace gx {

// What an item calls on its target when activated; the sender is the item.
using GXMenuHandler = void (GXObject::*)(GXObject*);

// A node of a menu that knows whether it is selected and enabled and, when
// activated, calls its handler on its target.
class GXMenuItem : public GXNodeRGBA {
public:
    GXMenuItem();
    ~GXMenuItem() override;

    // Calls the handler when the item is enabled. The item stays alive until
    // the call returns, even when the handler removes it from its menu.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void registerScriptTapHandler(int nHandler);
    virtual void unregisterScriptTapHandler();
    virtual bool isEnabled();
    virtual void setEnabled(bool value);
    virtual bool isSelected();

    // The item's box in its parent's space.
    GXRect rect();
    int getScriptTapHandler() const { return m_nScriptTapHandler; }

protected:
    bool m_bSelected;
    bool m_bEnabled;
    GXObject* m_pListener;
    GXMenuHandler m_pfnSelector;
    int m_nScriptTapHandler;
};

}  // namespace gx
